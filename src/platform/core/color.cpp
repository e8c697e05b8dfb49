/*
 * Converts colours between RGB and HSV, with a full turn of hue as 0..1; alpha is dropped one way
 * and set to 1 the other.
 */
#include "platform/core/color.h"

namespace slipline {

Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [&](float sixth) {
        const float k = Repeat(sixth + hue * 6, 6);
        return value * (1 - saturation * Clamp01(std::min(k, 4 - k)));
    };
    return {channel(5), channel(3), channel(1), 1};
}

Vec3 Color::ToHsv() const {
    const float value = std::max({r, g, b});
    const float range = value - std::min({r, g, b});
    // Greys have no hue, and black would divide by zero below.
    if (range <= 0) return {0, 0, value};
    const float sixth = value == r ? (g - b) / range : value == g ? 2 + (b - r) / range : 4 + (r - g) / range;
    return {Repeat(sixth / 6, 1), range / value, value};
}

}  // namespace slipline
