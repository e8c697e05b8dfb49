// Feeds arbitrary bytes to the leaderboards' request decoding, and traps when a request it lets through breaks a rule
// that the service relies on from then on.
//
// The input is split at its first two newlines: board key, device token, then the body (also tried as a fetch's count).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/leaderboard/requests.h"

namespace {

using slipline::LeaderboardLimits;

bool IsLowerHexKey(std::string_view key) {
    if (key.size() != 64) return false;
    for (const char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\n');
    const std::size_t second = first == std::string_view::npos ? first : input.find('\n', first + 1);
    const std::string_view board = input.substr(0, first);
    const std::string_view token =
        first == std::string_view::npos ? std::string_view{} : input.substr(first + 1, second - first - 1);
    const std::string_view body = second == std::string_view::npos ? std::string_view{} : input.substr(second + 1);

    const LeaderboardLimits limits;
    const auto upload = slipline::DecodeUpload(board, token, body, limits);
    if (const auto* decoded = std::get_if<slipline::LeaderboardUpload>(&upload)) {
        Check(IsLowerHexKey(decoded->board));
        Check(decoded->score >= 0 && decoded->score <= limits.maxScore);
        Check(decoded->userName.size() <= 4 * static_cast<std::size_t>(limits.maxNameUnits));
        for (const char c : decoded->userName) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        Check(body.size() <= limits.maxBodyBytes);
    } else {
        Check(!std::get<slipline::LeaderboardRefusal>(upload).message.empty());
    }

    const auto fetch = slipline::DecodeFetch(board, token, body, limits);
    if (const auto* decoded = std::get_if<slipline::LeaderboardFetch>(&fetch)) {
        Check(IsLowerHexKey(decoded->board));
        Check(decoded->count >= 1 && decoded->count <= limits.maxEntries);
    }
    return 0;
}
