#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// Gathers the city's still geometry by area and look while the builders lay it out, then hands it to the scene as
/// one static renderer for each area and material and one mesh collider for each area and surface. So a whole
/// district draws in a handful of calls, whatever it is made of.
class AreaMeshes {
public:
    /// m along each side of an area.
    explicit AreaMeshes(float areaSize) : areaSize_(areaSize) {}

    /// Seen, not touched. Flat ground casts no shadow worth its cost, so it may leave the shadow pass.
    void Draw(const MaterialRef& look, const Mesh& part, const Mat4& placement = Mat4(1), bool castsShadow = true);
    /// Touched, not seen: its triangles join the area's collider of that surface.
    void Solid(const Mesh& part, const Mat4& placement, const PhysicsMaterialRef& surface);
    void DrawSolid(const MaterialRef& look, const Mesh& part, const Mat4& placement, const PhysicsMaterialRef& surface,
                   bool castsShadow = true) {
        Draw(look, part, placement, castsShadow);
        Solid(part, placement, surface);
    }

    /// Adds an object for each area under `parent`, with its renderers and colliders; the gathered geometry is
    /// handed over.
    void Build(Object& parent);

    std::size_t TriangleCount() const;

private:
    using AreaKey = std::pair<int, int>;
    AreaKey AreaOf(const Mesh& part, const Mat4& placement) const;

    float areaSize_;
    std::map<std::tuple<int, int, const Material*, bool>, std::pair<MaterialRef, std::shared_ptr<Mesh>>> drawn_;
    std::map<std::tuple<int, int, const PhysicsMaterial*>,
             std::pair<PhysicsMaterialRef, std::shared_ptr<CollisionMesh>>>
        solid_;
};

/// m that paint on flat ground stands above it, enough that the depth buffer keeps it on top two hundred metres off.
inline constexpr float kPaintLift = 0.02f;

/// A stripe of paint on flat ground at height `y`, from one point of the ground plane to another: seen, not touched,
/// and casting no shadow.
void PaintStripe(AreaMeshes& statics, const MaterialRef& look, Vec2 from, Vec2 to, float width, Color color,
                 float y = 0);

/// Appends a part to a mesh without refreshing its bounds: call Changed() once when all parts are in.
void AppendPart(Mesh& into, const Mesh& part, const Mat4& placement, const Color* tint = nullptr);

}  // namespace slipline::content
