/*
 * Puts values and their types into words for messages and the log.
 */
#include "protocol/value.h"

#include <fmt/core.h>

namespace slipline::protocol {

// There is no default case, so compilers can warn when a new ValueType is left out. The "?" is for
// a number cast to ValueType that matches no enumerator.
std::string_view TypeName(ValueType type) {
    switch (type) {
        case ValueType::Byte: return "byte";
        case ValueType::Int32: return "int32";
        case ValueType::Float32: return "float32";
        case ValueType::Bool: return "bool";
        case ValueType::String: return "string";
        case ValueType::Vector: return "vector";
        case ValueType::Rotation: return "rotation";
    }
    return "?";
}

// The type comes from the variant's index and the text from the overload for the alternative held.
// A rotation prints w first, though the wire carries it last.
std::string Describe(const Value& value) {
    struct Text {
        std::string operator()(std::uint8_t v) const { return fmt::format("{}", v); }
        std::string operator()(std::int32_t v) const { return fmt::format("{}", v); }
        std::string operator()(float v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return fmt::format("\"{}\"", v); }
        std::string operator()(glm::vec3 v) const { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
        std::string operator()(glm::quat v) const { return fmt::format("({}, {}, {}, {})", v.w, v.x, v.y, v.z); }
    };
    return fmt::format("{} {}", TypeName(TypeOf(value)), std::visit(Text{}, value));
}

}  // namespace slipline::protocol
