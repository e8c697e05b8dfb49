#pragma once

#include "platform/core/bounds.h"
#include "platform/scene/object.h"

namespace slipline {

class MeshRenderer;

/// Measures what is drawn of an object and all below it.
struct GNV_GetBounds {
    /// World-space union of every enabled renderer on and below `go`; empty, centred on the origin, when none.
    static Bounds GetBounds(Object& go);
    /// Centre of that union.
    static Vec3 GetBoundsCenter(Object& transform);
    /// The largest half-size of that union.
    static float MaxBoundsExtent(Object& transform);
    /// The renderer on or below `transform` with the largest mesh, by the squared length of its size.
    static MeshRenderer* GetBiggestMesh(Object& transform);
    /// A box in the object's local space, as a world-space box.
    static Bounds TransformBounds(const Object& transform, const Bounds& localBounds);
};

}  // namespace slipline
