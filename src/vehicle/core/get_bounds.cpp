/*
 * Merges the world boxes of enabled renderers into one, and picks out the largest single mesh.
 */
#include "vehicle/core/get_bounds.h"

#include "platform/render/mesh_renderer.h"

namespace slipline {

Bounds QVX_GetBounds::RendererBounds(Object& obj) {
    Bounds bounds;
    for (const MeshRenderer* renderer : obj.GetAllInChildren<MeshRenderer>()) {
        if (renderer->IsEnabled()) bounds.Include(renderer->WorldBounds());
    }
    return bounds;
}

Vec3 QVX_GetBounds::GetBoundsCenter(Object& obj) { return RendererBounds(obj).Center(); }

float QVX_GetBounds::MaxBoundsExtent(Object& obj) {
    const Quat rotation = obj.Rotation();
    // The box is aligned to the world axes and grows as the object turns: 2 m by 4 m gives 2 m
    // unturned but about 2.12 m at 45 degrees. The rotation is put back below.
    obj.SetRotation(kIdentity);
    const Vec3 extents = RendererBounds(obj).Extents();
    obj.SetRotation(rotation);
    return std::max({extents.x, extents.y, extents.z});
}

MeshRenderer* QVX_GetBounds::GetBiggestMesh(Object& obj) {
    MeshRenderer* biggest = nullptr;
    // Below any real length, so even a mesh of zero size is chosen over none.
    float biggestSize = -1;
    for (MeshRenderer* renderer : obj.GetAllInChildren<MeshRenderer>(Inactive::Include)) {
        if (!renderer->SharedMesh()) continue;
        const float size = Length(renderer->SharedMesh()->LocalBounds().Size());
        if (size > biggestSize) {
            biggest = renderer;
            biggestSize = size;
        }
    }
    return biggest;
}

}  // namespace slipline
