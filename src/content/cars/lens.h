#pragma once

#include <cstddef>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace slipline::content {

/// A lens, a grille or a seam on a car: a rounded rectangle (see SuperellipseOutline) facing +z, its face at z = 0 in
/// `faceSlot`, its sides in `sideSlot` running back to z = -depth so that it sinks into a curved body without a gap.
/// It has no back, which the body hides.
Mesh BuildLens(Vec2 size, float roundness, float depth, std::size_t faceSlot, std::size_t sideSlot, int points = 16);

}  // namespace slipline::content
