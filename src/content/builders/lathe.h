#pragma once

#include <span>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace slipline {

/// A surface of revolution about the x axis through `profile` (x along the axis, y the distance from it), smooth
/// around and along: tyres, rims, exhaust tips, knobs. The outside lies on the left of the profile's direction, drawn
/// with x to the right and the distance up; a point on the axis closes the surface there. The uvs run 0..1 around and
/// along the profile. One sub-mesh, tinted with `color`.
Mesh BuildLathe(std::span<const Vec2> profile, int segments = 24, Color color = kWhite);

}  // namespace slipline
