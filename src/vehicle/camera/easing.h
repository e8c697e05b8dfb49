#pragma once

#include <cmath>

namespace slipline {

/// The share of the way to a target that easing at `rate` per second covers in `seconds`. Frames of any length add up
/// to the same path: two half frames cover what one whole frame does.
inline float EaseFactor(float rate, float seconds) { return 1 - std::exp(-rate * seconds); }

}  // namespace slipline
