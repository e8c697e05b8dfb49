#pragma once

// Include <nlohmann/json.hpp> as well, and only in the .cpp files that read or write JSON: it is slow to compile.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace slipline {

/// Keeps keys in the order they were written, and numbers as floats, so that 0.2f is written 0.2.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

}  // namespace slipline
