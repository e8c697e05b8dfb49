/*
 * Formats numbers and measures or cuts UTF-8 text by UTF-16 units. Both text functions repair
 * their input first, because the unchecked decoder they step with requires valid UTF-8.
 */
#include "platform/core/text.h"

#include <cmath>
#include <iterator>

#include <fmt/core.h>
#include <utf8cpp/utf8.h>

namespace slipline {
namespace {

std::string Repaired(std::string_view text) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    return valid;
}

int Utf16Units(char32_t codePoint) { return codePoint > 0xffff ? 2 : 1; }

}  // namespace

std::string Fixed(float value, int decimals) {
    // Round the number that the float stands for: 0.35f is a hair under 0.35, yet a half to whoever reads it.
    constexpr double kFloatSlack = 1 + 6e-8;
    const double scale = std::pow(10.0, decimals);
    const double scaled = static_cast<double>(value) * scale;
    // With one decimal, 0.35f scales to 3.49999994; the slack lifts it just over 3.5, so it rounds
    // to 0.4. From 1e6 up, the slack would add 0.06 or more, so it is left out.
    const double rounded = std::round(std::abs(scaled) < 1e6 ? scaled * kFloatSlack : scaled) / scale;
    return fmt::format("{:.{}f}", rounded == 0 ? 0.0 : rounded, decimals);
}

int Utf16Length(std::string_view text) {
    const std::string valid = Repaired(text);
    int units = 0;
    for (auto next = valid.begin(); next != valid.end();) units += Utf16Units(utf8::unchecked::next(next));
    return units;
}

std::string TruncateUtf16(std::string_view text, int units) {
    std::string valid = Repaired(text);
    for (auto next = valid.begin(); next != valid.end();) {
        const auto start = next;
        units -= Utf16Units(utf8::unchecked::next(next));
        // A character is kept whole or dropped: with one unit left, one that needs two takes
        // `units` to -1 and the text ends before it.
        if (units < 0) return {valid.begin(), start};
    }
    return valid;
}

}  // namespace slipline
