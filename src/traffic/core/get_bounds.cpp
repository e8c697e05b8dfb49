/*
 * Measures objects through their mesh renderers. GetBounds joins the world boxes of the enabled
 * renderers on and below an object, and the centre and largest-extent queries both derive from it,
 * walking the tree anew on each call. GetBiggestMesh compares meshes in their own local space, so
 * an object's scale has no effect on the choice. TransformBounds works on a given box and looks at
 * no renderer.
 */
#include "traffic/core/get_bounds.h"

#include "platform/render/mesh_renderer.h"

namespace slipline {

// Mesh renderers are the only renderers with bounds: particles and trails are left out of every union here.

Bounds GNV_GetBounds::GetBounds(Object& go) {
    Bounds bounds;
    for (const MeshRenderer* renderer : go.GetAllInChildren<MeshRenderer>()) {
        if (renderer->IsEnabled()) bounds.Include(renderer->WorldBounds());
    }
    return bounds;
}

Vec3 GNV_GetBounds::GetBoundsCenter(Object& transform) { return GetBounds(transform).Center(); }

float GNV_GetBounds::MaxBoundsExtent(Object& transform) {
    const Vec3 extents = GetBounds(transform).Extents();
    return std::max({extents.x, extents.y, extents.z});
}

MeshRenderer* GNV_GetBounds::GetBiggestMesh(Object& transform) {
    MeshRenderer* biggest = nullptr;
    // Below any squared length, so even a mesh of zero size beats "none"; on a tie the renderer
    // found first stays.
    float biggestSize = -1;
    for (MeshRenderer* renderer : transform.GetAllInChildren<MeshRenderer>()) {
        if (!renderer->SharedMesh()) continue;
        const float size = LengthSquared(renderer->SharedMesh()->LocalBounds().Size());
        if (size > biggestSize) {
            biggest = renderer;
            biggestSize = size;
        }
    }
    return biggest;
}

Bounds GNV_GetBounds::TransformBounds(const Object& transform, const Bounds& localBounds) {
    if (localBounds.IsEmpty()) return {};
    const Vec3 center = transform.ToWorldPoint(localBounds.Center());
    const Vec3 extents = localBounds.Extents();
    // Vectors, so they turn and scale with the object but don't move.
    const Mat4& matrix = transform.Matrix();
    const Vec3 axisX = Vec3(matrix * Vec4(extents.x, 0, 0, 0));
    const Vec3 axisY = Vec3(matrix * Vec4(0, extents.y, 0, 0));
    const Vec3 axisZ = Vec3(matrix * Vec4(0, 0, extents.z, 0));
    // Signs are dropped so that the box still encloses the turned one. Half-sizes (1, 0, 2) turned
    // by 90 degrees of yaw give axes along z and x, hence a reach of (2, 0, 1).
    const Vec3 reach = glm::abs(axisX) + glm::abs(axisY) + glm::abs(axisZ);
    return {center - reach, center + reach};
}

}  // namespace slipline
