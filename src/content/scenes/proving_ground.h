#pragma once

#include "platform/scene/scenes.h"

namespace slipline::content {

/// Flat asphalt, clear for 2 km around the origin, with a grid that shows speed; beyond it a wall across z = 2200,
/// a 10° slope, a ramp and strips of each surface. Handling is measured here.
void BuildProvingGround(Scene& scene);

}  // namespace slipline::content
