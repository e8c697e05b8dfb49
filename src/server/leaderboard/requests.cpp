/*
 * Turns the raw parts of a request into a checked LeaderboardUpload or LeaderboardFetch, or into a
 * refusal with its status and message. Both decoders check the board key first, then the token,
 * then what is their own, and stop at the first fault. Each helper answers a variant of a value or
 * a refusal, which the decoder hands on as it is. No state is kept between calls, so several
 * threads may decode at once. Whether the board exists is left to the caller.
 */
#include "server/leaderboard/requests.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace slipline {
namespace {

constexpr std::size_t kBoardKeyDigits = 64;
constexpr std::size_t kTokenDigits = 64;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Changes only A to F, which is enough because callers have already checked that the text is
// hexadecimal.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

LeaderboardRefusal Refuse(std::string message) { return {.status = 400, .message = std::move(message)}; }

// A malformed key gets 404, the same status that the service gives a well-formed key it doesn't
// know.
std::variant<std::string, LeaderboardRefusal> CheckBoard(std::string_view board) {
    if (board.size() != kBoardKeyDigits || !std::ranges::all_of(board, IsHex))
        return LeaderboardRefusal{.status = 404, .message = "A board key is 64 hexadecimal digits"};
    return Lower(board);
}

std::variant<DeviceHash, LeaderboardRefusal> CheckToken(std::string_view token) {
    if (token.empty()) return Refuse("The Device-Token header is missing");
    if (token.size() != kTokenDigits || !std::ranges::all_of(token, IsHex))
        return Refuse("The Device-Token header must be 64 hexadecimal digits");
    // Lower-casing first gives a token one identity however its digits are written.
    const std::string lower = Lower(token);
    DeviceHash hash{};
    unsigned int length = 0;
    // The hash covers the 64 characters, not the 32 bytes they spell. Hashing anything else would
    // cut devices off from the rows already stored under their hashes.
    EVP_Digest(lower.data(), lower.size(), hash.data(), &length, EVP_sha256(), nullptr);
    return hash;
}

/// UTF-16 units of text that is known to be valid UTF-8: four-byte sequences take two.
int Utf16Units(std::string_view text) {
    int units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) are skipped, so each character counts once, at its lead
        // byte. "é" (C3 A9) counts 1, and an emoji such as F0 9F 98 80 counts 2, so a limit of 24
        // holds 12 of those.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

bool HasControlCharacter(std::string_view text) {
    // C1 controls are U+0080..U+009F, encoded as C2 80..C2 9F.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, the bytes of multi-byte characters are negative and would pass for
        // values below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        // In valid UTF-8 the byte after C2 is at least 80, so the upper bound is enough: C2 85 is
        // refused, C2 A0 passes.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

/// A score of any JSON number type, when it is whole and within the limit.
std::variant<std::int64_t, LeaderboardRefusal> CheckScore(const nlohmann::json& score,
                                                          const LeaderboardLimits& limits) {
    const std::string range = "The score must be a whole number from 0 to " + std::to_string(limits.maxScore);
    // This case comes first because is_number_integer() is true for unsigned numbers too.
    // Comparing as uint64 keeps values beyond the int64 range from wrapping.
    if (score.is_number_unsigned()) {
        const auto value = score.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(limits.maxScore)) return Refuse(range);
        return static_cast<std::int64_t>(value);
    }
    // The parser stores whole numbers without a minus sign as unsigned, so from a body only signed
    // ones get here: -5 is refused, -0 passes as 0.
    if (score.is_number_integer()) {
        const auto value = score.get<std::int64_t>();
        if (value < 0 || value > limits.maxScore) return Refuse(range);
        return value;
    }
    if (score.is_number_float()) {
        const double value = score.get<double>();
        // 100.0 and 1e3 pass, 12.5 doesn't. The range must be checked before the cast below, since
        // casting a double that int64 can't hold is undefined.
        if (!std::isfinite(value) || value != std::floor(value) || value < 0 ||
            value > static_cast<double>(limits.maxScore))
            return Refuse(range);
        return static_cast<std::int64_t>(value);
    }
    return Refuse(range);
}

// An empty text passes: only the type, the length and control characters are checked.
std::variant<std::string, LeaderboardRefusal> CheckName(const nlohmann::json& name, const LeaderboardLimits& limits) {
    // The parser has already refused text that isn't UTF-8.
    if (!name.is_string()) return Refuse("The name must be a text");
    const auto& text = name.get_ref<const std::string&>();
    if (Utf16Units(text) > limits.maxNameUnits)
        return Refuse("The name may be at most " + std::to_string(limits.maxNameUnits) + " characters long");
    if (HasControlCharacter(text)) return Refuse("The name may not hold control characters");
    return text;
}

}  // namespace

std::variant<LeaderboardUpload, LeaderboardRefusal> DecodeUpload(std::string_view board, std::string_view token,
                                                                 std::string_view body,
                                                                 const LeaderboardLimits& limits) {
    LeaderboardUpload upload;
    auto key = CheckBoard(board);
    if (auto* refusal = std::get_if<LeaderboardRefusal>(&key)) return std::move(*refusal);
    upload.board = std::move(std::get<std::string>(key));
    auto device = CheckToken(token);
    if (auto* refusal = std::get_if<LeaderboardRefusal>(&device)) return std::move(*refusal);
    upload.device = std::get<DeviceHash>(device);

    // Checked before parsing, so the parser never works on more than the limit.
    if (body.size() > limits.maxBodyBytes)
        return LeaderboardRefusal{
            .status = 413, .message = "The body may be at most " + std::to_string(limits.maxBodyBytes) + " bytes"};
    // Without exceptions, malformed JSON comes back as a discarded value, which the next check
    // turns into a refusal.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object())
        return Refuse(R"(The body must be a JSON object: {"name": "...", "score": 123})");
    // Both members must be known to exist before they are read below: operator[] on a const object
    // has undefined behaviour for a missing key. Other members are ignored.
    if (!json.contains("name")) return Refuse("The name is missing");
    if (!json.contains("score")) return Refuse("The score is missing");

    auto name = CheckName(json["name"], limits);
    if (auto* refusal = std::get_if<LeaderboardRefusal>(&name)) return std::move(*refusal);
    upload.userName = std::move(std::get<std::string>(name));
    auto score = CheckScore(json["score"], limits);
    if (auto* refusal = std::get_if<LeaderboardRefusal>(&score)) return std::move(*refusal);
    upload.score = std::get<std::int64_t>(score);
    return upload;
}

std::variant<LeaderboardFetch, LeaderboardRefusal> DecodeFetch(std::string_view board, std::string_view token,
                                                               std::string_view count,
                                                               const LeaderboardLimits& limits) {
    LeaderboardFetch fetch{.count = limits.defaultEntries};
    auto key = CheckBoard(board);
    if (auto* refusal = std::get_if<LeaderboardRefusal>(&key)) return std::move(*refusal);
    fetch.board = std::move(std::get<std::string>(key));
    auto device = CheckToken(token);
    if (auto* refusal = std::get_if<LeaderboardRefusal>(&device)) return std::move(*refusal);
    fetch.device = std::get<DeviceHash>(device);

    if (!count.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
        // from_chars stops at the first character that doesn't fit, so "10x" yields 10 with `end`
        // before the x, and only the comparison with the text's end refuses it. Numbers too large
        // for an int set `error`.
        if (error != std::errc() || end != count.data() + count.size() || value < 1 || value > limits.maxEntries)
            return Refuse("The count must be a whole number from 1 to " + std::to_string(limits.maxEntries));
        fetch.count = value;
    }
    return fetch;
}

}  // namespace slipline
