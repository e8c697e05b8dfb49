#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/layers.h"

namespace slipline {

class MeshRenderer;

/// The six planes of a view volume, pointing inwards.
struct Frustum {
    std::array<Vec4, 6> planes;

    /// Of a matrix that takes world space to clip space, with depth in -1..1.
    static Frustum FromMatrix(const Mat4& worldToClip);
    /// False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& box) const;
};

/// One sub-mesh with one material, drawn at one pose or, instanced, at many.
struct DrawItem {
    MeshRef mesh;
    std::uint32_t subMesh = 0;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;  ///< Into RenderQueue::instances.
    std::uint32_t instanceCount = 1;
    bool mirrored = false;  ///< A negative scale: the triangles wind the other way.
    float distance = 0;     ///< m from the eye to the nearest instance's bounds.
    Bounds bounds;          ///< Of all the instances, in world space.
};

/// Where a view looks from and how far it bothers to look.
struct ViewSetup {
    Vec3 eye;
    Frustum frustum;
    float viewDistance = 1000;  ///< m.
    /// Things whose size over distance falls below this are left out; 0 keeps everything.
    float detail = 0;
    LayerMask mask = LayerMask::All();
};

/// Static renderers merged by area: what repeats in one stretch of the world with one material becomes one mesh, so
/// that a street of kerbs and walls costs a few draws. Rebuilt when the set of static renderers changes.
class StaticBatches {
public:
    struct Batch {
        MeshRef mesh;  ///< In world space, one sub-mesh.
        MaterialRef material;
        bool castShadows = true;
        int layer = 0;
    };

    /// m along each side of an area.
    float cellSize = 64;

    /// Brings the batches in line with these renderers. True if they had to be rebuilt.
    bool Update(const std::vector<const MeshRenderer*>& renderers);
    const std::vector<Batch>& Batches() const { return batches_; }

private:
    std::vector<Batch> batches_;
    std::uint64_t signature_ = 0;
};

/// Everything that one view draws this frame, culled and sorted: opaque near to far, grouped where the same sub-mesh
/// and material repeat, then transparent far to near.
class RenderQueue {
public:
    std::vector<Mat4> instances;  ///< Object to world, for all the draws.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;

    /// Empties the queue but keeps its memory.
    void Clear();
    /// Culls and adds the renderers; static ones are left out when `batches` draws them.
    void Add(const ViewSetup& view, const std::vector<const MeshRenderer*>& renderers, const StaticBatches* batches);
    /// The shadow casters in a view, grouped by sub-mesh alone.
    void AddCasters(const ViewSetup& view, const std::vector<const MeshRenderer*>& renderers,
                    const StaticBatches* batches);

private:
    struct Candidate {
        MeshRef mesh;
        std::uint32_t subMesh;
        const Material* material;
        bool mirrored;
        float distance;
        Bounds bounds;
        Mat4 matrix;
    };

    bool Visible(const ViewSetup& view, const Bounds& bounds, float cullDistance, float& distance) const;
    void Offer(const ViewSetup& view, const MeshRenderer& renderer, bool casters);
    void Group();

    std::vector<Candidate> candidates_;
};

}  // namespace slipline
