#pragma once

#include "platform/core/math.h"

namespace slipline {

/// How bright a lamp's or an exhaust's flare looks from a camera: full `flareBrightness` straight ahead of the lamp,
/// falling with distance and with the angle off its forward axis, never below 0. A camera standing on the lamp sees
/// the straight-ahead value rather than a division by zero.
float QVX_FlareBrightness(float flareBrightness, Vec3 lampPosition, Vec3 lampForward, Vec3 cameraPosition);

}  // namespace slipline
