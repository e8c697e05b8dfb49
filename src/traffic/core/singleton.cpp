/*
 * Reduces a type's name to its bare class name by demangling it and cutting off all qualifiers.
 */
#include "traffic/core/singleton.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace slipline {

std::string GNV_ClassName(const std::type_info& type) {
    // The demangler allocates with malloc, so the buffer must go back through free.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    const std::string qualified = demangled ? demangled.get() : type.name();
    // "slipline::GNV_SceneManager" has its last colon at 9, so the cut starts at 10. Without a
    // colon, npos + 1 wraps to 0 and the whole name stays.
    return qualified.substr(qualified.rfind(':') + 1);
}

}  // namespace slipline
