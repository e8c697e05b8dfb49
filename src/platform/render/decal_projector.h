#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/layers.h"
#include "platform/scene/object.h"

namespace slipline {

class MeshRenderer;

/// Lays a material onto whatever surfaces lie inside a box, like a sticker or a pool of light: the triangles of the
/// renderers that the box meets are cut to it, lifted a hair off their surface and drawn with the material. The
/// material's texture spans the box's width (x, left to right) and height (y, bottom to top), seen along the box's
/// forward axis (z), which is the way it projects; faces turned away from the projector, and glass, get nothing.
///
/// The cut surface is rebuilt only when a receiver moves relative to the projector or its mesh changes, so a decal
/// on its own car costs nothing while the car drives, and one that projects onto the road follows the car. It is drawn
/// by an object of its own at the projector's pose, outside the projector's tree, so that nothing that walks a car's
/// renderers (damage, paint) meets it.
class DecalProjector : public Component {
public:
    MaterialRef material;
    Vec3 size{1, 1, 1};         ///< m along x, y and z of the object's space.
    Vec3 pivot;                 ///< m: the box's centre, in the object's space.
    float drawDistance = 1000;  ///< m; beyond it the decal isn't drawn.
    /// How squarely a face must look back at the projector to take the decal: the cosine of the largest angle.
    float facingCutoff = 0.2f;
    float lift = 0.004f;  ///< m off the surface, so that the decal never flickers into it.
    LayerMask receiverLayers = LayerMask::All();
    /// Only renderers below this object receive it; empty: every renderer of the scene.
    Ref<Object> receiverRoot;
    /// Renderers below this object never receive it, such as the car that casts a glow onto the road.
    Ref<Object> ignoredRoot;
    /// m (and share of a turn) that a receiver may move relative to the projector before the surface is cut again. More
    /// saves work where what it lies on is flat, such as a road under a car.
    float moveTolerance = 1e-4f;
    /// Bounds the work of one rebuild.
    std::size_t maxTriangles = 6000;

    DecalProjector() = default;

    /// What is drawn now, in the object's space; null before the first surface was cut.
    const Mesh* Surface() const { return mesh_.get(); }
    /// Cuts the surface again at once, even when nothing moved.
    void Rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    struct Receiver {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        std::uint32_t meshVersion;
        Mat4 toProjector;
    };

    /// The renderers in and around the box: the ones that each frame looks at.
    void FindCandidates(const Bounds& box);
    void Gather();
    /// Whether what is under the box changed since the last cut.
    bool Moved() const;
    void Cut();
    void CutTriangle(const Vec3 (&p)[3], const Vec3 (&n)[3]);
    MeshRenderer& Drawing();

    std::vector<Receiver> receivers_;
    std::vector<Receiver> cut_;  ///< What the last cut was made of.
    std::vector<Ref<MeshRenderer>> candidates_;
    Vec3 candidatesAt_;
    int candidateFrames_ = 0;
    std::shared_ptr<Mesh> mesh_;
    Ref<Object> drawing_;
    MaterialRef drawnMaterial_;
    bool forced_ = true;
};

}  // namespace slipline
