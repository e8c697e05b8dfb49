# What `./run` builds.
add_custom_target(programs)

# Headers that nearly every file reaches and that never change.
set(SLIPLINE_COMMON_HEADERS
    <algorithm> <array> <cmath> <coroutine> <deque> <functional> <map> <memory> <optional> <span> <string>
    <string_view> <unordered_map> <variant> <vector> <fmt/core.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_XYZW_ONLY)

function(slipline_sources variable folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# slipline_library(<folder of src> USES <our libraries> LINKS <third-party libraries, kept private>)
#
# A library may include only from itself and from what it USES, directly or not; the build fails otherwise.
function(slipline_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LINKS")
    set(folder ${PROJECT_SOURCE_DIR}/src/${name})
    slipline_sources(sources ${folder})
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${arg_USES})
    else()
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${arg_USES} fmt::fmt PRIVATE ${arg_LINKS})
        target_precompile_headers(${name} PRIVATE ${SLIPLINE_COMMON_HEADERS})
    endif()

    set(visible ${name})
    foreach(used ${arg_USES})
        get_property(inherited GLOBAL PROPERTY SLIPLINE_VISIBLE_${used})
        list(APPEND visible ${inherited})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    set_property(GLOBAL PROPERTY SLIPLINE_VISIBLE_${name} ${visible})

    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${folder}/*.h)
    if(sources)
        add_custom_command(OUTPUT ${name}.includes
            COMMAND ${PROJECT_SOURCE_DIR}/cmake/check_includes.sh ${folder} ${visible}
            COMMAND ${CMAKE_COMMAND} -E touch ${name}.includes
            DEPENDS ${sources} ${headers}
            COMMENT "Checking the includes of ${name}")
        target_sources(${name} PRIVATE ${name}.includes)
    endif()
endfunction()

# slipline_program(<name> SOURCES <files> LINKS <libraries>)
function(slipline_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
    add_dependencies(programs ${name})
endfunction()
