#pragma once

#include "platform/core/bounds.h"
#include "platform/scene/object.h"

namespace slipline {

class MeshRenderer;

/// Measures what is drawn of an object and all below it.
struct QVX_GetBounds {
    /// World-space centre of the box around every enabled renderer on and below `obj`; the origin when there is none.
    static Vec3 GetBoundsCenter(Object& obj);
    /// m: the largest half-size of that box, measured with `obj` unturned.
    static float MaxBoundsExtent(Object& obj);
    /// The renderer below `obj` whose mesh is largest across; the first of equals; null without any.
    static MeshRenderer* GetBiggestMesh(Object& obj);
    /// The world-space box itself; empty when nothing is drawn.
    static Bounds RendererBounds(Object& obj);
};

}  // namespace slipline
