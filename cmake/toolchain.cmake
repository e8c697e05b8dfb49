set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Content leaves most fields of a designated initializer at their defaults, on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror -Wno-missing-field-initializers -fno-math-errno)

set(SLIPLINE_SANITIZERS "" CACHE STRING "Value of -fsanitize, or empty")
if(SLIPLINE_SANITIZERS)
    add_compile_options(-fsanitize=${SLIPLINE_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${SLIPLINE_SANITIZERS})
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Without these two settings ccache refuses every file that uses a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
