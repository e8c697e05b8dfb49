#pragma once

// Meshes made from a few numbers, for content to assemble into cars, buildings and props. Sizes are metres; each mesh
// is centred on its origin unless said otherwise, has one sub-mesh, normals and uvs, and is tinted with `color`.

#include <span>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace slipline {

/// A box whose edges are rounded by `bevel` metres (0: sharp). The uvs run a unit a metre.
Mesh BuildBox(Vec3 size, float bevel = 0, Color color = kWhite);
/// Upright along y, smooth around; `caps` closes both ends.
Mesh BuildCylinder(float radius, float height, int segments = 16, bool caps = true, Color color = kWhite);
Mesh BuildSphere(float radius, int segments = 16, int rings = 10, Color color = kWhite);
/// Flat on the ground, facing up, divided into cells; the uvs run 0..1 across it.
Mesh BuildPlane(Vec2 size, IVec2 cells = {1, 1}, Color color = kWhite);

/// A closed outline in the xy plane, counter-clockwise seen from -z, pushed out along z from -depth/2 to depth/2,
/// with flat sides and both faces filled.
Mesh BuildExtrusion(std::span<const Vec2> outline, float depth, Color color = kWhite);

/// One ring of a loft: points around a centre, in the plane across the loft's direction (x across, y up).
struct LoftSection {
    Vec3 center;
    std::vector<Vec2> points;  ///< Counter-clockwise seen from the front (+z); every section has as many.
};

struct LoftOptions {
    bool closedRing = true;  ///< Joins each section's last point to its first.
    bool capStart = true;    ///< Fills the first section, as a flat face.
    bool capEnd = true;
    Color color = kWhite;
};

/// A skin through the sections in order, smoothly shaded: how car bodies are made. Fewer than two sections, or
/// sections of different sizes, give an empty mesh.
Mesh BuildLoft(std::span<const LoftSection> sections, const LoftOptions& options = {});
/// Points around a rounded rectangle: |x/halfWidth|^p + |y/halfHeight|^p = 1; a larger `roundness` is squarer.
std::vector<Vec2> SuperellipseOutline(float halfWidth, float halfHeight, int points, float roundness = 4);

/// Appends a part, moved and turned by `transform`; a mirroring transform keeps its faces outwards. Its sub-mesh i goes
/// into sub-mesh `intoSubMesh + i`. A given colour replaces the part's own.
void MergeInto(Mesh& into, const Mesh& part, const Mat4& transform = Mat4(1), std::size_t intoSubMesh = 0,
               const Color* color = nullptr);
/// Every vertex gets this colour.
void Paint(Mesh& mesh, Color color);
/// The same surface with a normal for each face, for the faceted low-poly look of rocks and trees.
Mesh Faceted(const Mesh& mesh);

/// A transform for MergeInto.
Mat4 Placement(Vec3 position, Quat rotation = kIdentity, Vec3 scale = kOne);

}  // namespace slipline
