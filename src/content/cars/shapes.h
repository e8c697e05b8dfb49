#pragma once

// Small solids that the car builder assembles: written straight against Mesh, each with sub-meshes by slot. Faces
// wind so that Cross(b - a, c - a) points out of the solid, as Mesh expects.

#include <cstdint>
#include <span>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace slipline::content::shapes {

std::uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal = kZero);
void AddTriangle(Mesh& mesh, std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c);
/// Corners in order round the face, so that Cross(b - a, d - a) points out.
void AddQuad(Mesh& mesh, std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

/// Appends a part, moved by `transform`, its sub-mesh i into `slotOffset + i`. A mirroring transform keeps the faces
/// pointing out.
void Append(Mesh& into, const Mesh& part, const Mat4& transform = Mat4(1), std::size_t slotOffset = 0);
Mat4 Placement(Vec3 position, Quat rotation = kIdentity, Vec3 scale = kOne);

/// A box with a flat normal on each face, centred on its origin.
Mesh Box(Vec3 size, std::size_t slot = 0);

/// A surface of revolution about the x axis through `profile` (x along the axis, y the radius), smooth around and
/// along. The outside lies on the left of the profile's direction, drawn with x to the right and the radius up.
Mesh Lathe(std::span<const Vec2> profile, int segments, std::size_t slot = 0);

/// A lens: a rounded rectangle (|x/w|^p + |y/h|^p = 1 with p = roundness) facing +z, its face at z = 0 and its sides
/// running back to z = -depth so that it sinks into a curved surface without a gap.
Mesh Lens(Vec2 size, float roundness, float depth, std::size_t faceSlot, std::size_t sideSlot, int points = 20);

}  // namespace slipline::content::shapes
