#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace slipline {

/// What one request to the leaderboards may carry. Anything beyond is refused at the door.
struct LeaderboardLimits {
    std::size_t maxBodyBytes = 1024;
    int maxNameUnits = 24;  ///< UTF-16 units, as players count them.
    std::int64_t maxScore = 2'147'483'647;
    int defaultEntries = 10;
    int maxEntries = 100;
};

/// SHA-256 of a device's token. The token itself is never kept.
using DeviceHash = std::array<std::uint8_t, 32>;

/// A request that can't be served, with the HTTP status and a message for whoever sent it.
struct LeaderboardRefusal {
    int status = 400;
    std::string message;
};

/// "Keep this score, if it is this device's best of the day on that board."
struct LeaderboardUpload {
    std::string board;  ///< Well-formed, lower-case; not yet known to exist.
    DeviceHash device{};
    std::string userName;  ///< Valid UTF-8 without control characters, within the limit.
    std::int64_t score = 0;
};

/// "Today's best entries of that board, marking this device's own."
struct LeaderboardFetch {
    std::string board;
    DeviceHash device{};
    int count = 0;
};

/// The header that carries the device's token on every request.
inline constexpr const char* kDeviceTokenHeader = "Device-Token";

/// Checks an upload: the board key of the path, the token header and the JSON body `{"name": ..., "score": ...}`.
std::variant<LeaderboardUpload, LeaderboardRefusal> DecodeUpload(std::string_view board, std::string_view token,
                                                                 std::string_view body,
                                                                 const LeaderboardLimits& limits);

/// Checks a fetch: the board key of the path, the token header and the optional `count` parameter (empty: default).
std::variant<LeaderboardFetch, LeaderboardRefusal> DecodeFetch(std::string_view board, std::string_view token,
                                                               std::string_view count, const LeaderboardLimits& limits);

}  // namespace slipline
