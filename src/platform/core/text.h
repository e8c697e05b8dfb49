#pragma once

#include <string>
#include <string_view>

namespace slipline {

/// A number with that many decimals: halves round away from zero, no locale applies, and there is no "-0".
std::string Fixed(float value, int decimals = 2);

/// The length that players meet in limits: UTF-16 units. A byte that isn't valid UTF-8 counts as one.
int Utf16Length(std::string_view text);

/// The longest start of `text` within that many UTF-16 units, with invalid bytes replaced.
std::string TruncateUtf16(std::string_view text, int units);

}  // namespace slipline
