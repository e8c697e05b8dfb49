#pragma once

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace slipline {

/// An sRGB colour in the linear space that the shaders light in. They decode by squaring, a gamma of 2, because a
/// power costs dozens of instructions on every pixel of a software rasteriser and a square one.
inline Vec3 Linear(Color color) {
    const Vec3 encoded{color.r, color.g, color.b};
    return encoded * encoded;
}

}  // namespace slipline
