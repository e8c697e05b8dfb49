#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace slipline::protocol {

/// The types that properties, call arguments and streams are made of.
enum class ValueType : std::uint8_t { Byte, Int32, Float32, Bool, String, Vector, Rotation };

/// One typed value. Floats are always finite: the decoders refuse the others.
using Value = std::variant<std::uint8_t, std::int32_t, float, bool, std::string, glm::vec3, glm::quat>;

/// Keys to values, ordered by key.
using Properties = std::map<std::string, Value, std::less<>>;

inline ValueType TypeOf(const Value& value) { return static_cast<ValueType>(value.index()); }
std::string_view TypeName(ValueType type);

/// The ValueType of a C++ type, for typed reads.
template <class T>
constexpr ValueType kTypeOf = static_cast<ValueType>(std::is_same_v<T, std::uint8_t>   ? 0
                                                     : std::is_same_v<T, std::int32_t> ? 1
                                                     : std::is_same_v<T, float>        ? 2
                                                     : std::is_same_v<T, bool>         ? 3
                                                     : std::is_same_v<T, std::string>  ? 4
                                                     : std::is_same_v<T, glm::vec3>    ? 5
                                                                                       : 6);

template <class T>
concept WireType = std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec3> ||
    std::is_same_v<T, glm::quat>;

/// For the log: `int32 7`, `string "Ada"`.
std::string Describe(const Value& value);

}  // namespace slipline::protocol
