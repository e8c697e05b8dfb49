/*
 * Builds solids as indexed triangles and joins them into larger meshes. The solids are made from
 * the vertex, triangle and quad helpers, where the index that a new vertex returns is what the
 * faces refer to. Finished solids call Changed themselves; the helpers and Append do not, so
 * whoever edits a mesh with them calls it afterwards.
 */
#include "content/cars/shapes.h"

#include <cmath>

namespace slipline::content::shapes {

// Adds one position and one normal together, which keeps the two lists in step. The default zero
// normal is a placeholder for RecalculateNormals to replace.
std::uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(Mesh& mesh, std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    auto& list = mesh.SubMesh(slot);
    list.insert(list.end(), {a, b, c});
}

void AddQuad(Mesh& mesh, std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, slot, a, b, d);
    AddTriangle(mesh, slot, b, c, d);
}

// `part` must be a different mesh from `into`, or the vertex loop would chase a list that it is
// growing.
void Append(Mesh& into, const Mesh& part, const Mat4& transform, std::size_t slotOffset) {
    // Taken before any vertex is added: with 24 vertices already there, the part's index 0 becomes
    // 24.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    const Mat3 turn{transform};
    // The inverse transpose keeps normals square to their faces under uneven scaling, so no axis
    // may have a scale of zero.
    const Mat3 normalTurn = glm::transpose(glm::inverse(turn));
    // A mirror reverses the winding, so b and c are swapped below to turn the faces outward again.
    const bool mirrored = glm::determinant(turn) < 0;
    // Every vertex of `into` needs a normal once any has one.
    into.normals.resize(into.positions.size(), kUp);
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(Vec3(transform * Vec4(part.positions[i], 1)));
        into.normals.push_back(i < part.normals.size() ? Normalized(normalTurn * part.normals[i]) : kUp);
    }
    for (std::size_t slot = 0; slot < part.subMeshes.size(); ++slot) {
        const auto& source = part.subMeshes[slot];
        auto& target = into.SubMesh(slotOffset + slot);
        for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
            const std::uint32_t b = source[i + 1] + base, c = source[i + 2] + base;
            target.insert(target.end(), {source[i] + base, mirrored ? c : b, mirrored ? b : c});
        }
    }
}

Mat4 Placement(Vec3 position, Quat rotation, Vec3 scale) {
    // Applied from right to left: scale, then rotate, then move.
    return glm::translate(Mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
}

Mesh Box(Vec3 size, std::size_t slot) {
    Mesh mesh;
    const Vec3 half = size / 2.f;
    // Each face from its normal and two edges whose cross product is that normal.
    const Vec3 faces[6][3] = {{kRight, kUp, kForward},  {-kRight, kForward, kUp}, {kUp, kForward, kRight},
                              {-kUp, kRight, kForward}, {kForward, kRight, kUp},  {-kForward, kUp, kRight}};
    for (const auto& [normal, u, v] : faces) {
        // Each direction has one non-zero component, so multiplying by `half` picks that axis's
        // half extent. Faces share no corners, which gives 24 vertices and flat shading.
        const Vec3 c = normal * half, du = u * half, dv = v * half;
        const std::uint32_t a = AddVertex(mesh, c - du - dv, normal), b = AddVertex(mesh, c + du - dv, normal),
                            cc = AddVertex(mesh, c + du + dv, normal), d = AddVertex(mesh, c - du + dv, normal);
        AddQuad(mesh, slot, a, b, cc, d);
    }
    mesh.Changed();
    return mesh;
}

Mesh Lathe(std::span<const Vec2> profile, int segments, std::size_t slot) {
    Mesh mesh;
    const auto rows = static_cast<std::uint32_t>(profile.size());
    for (int s = 0; s < segments; ++s) {
        const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        for (const Vec2& point : profile) {
            AddVertex(mesh, {point.x, point.y * std::cos(angle), point.y * std::sin(angle)});
        }
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // The last segment joins back to ring 0, so no seam of doubled vertices breaks the smooth
        // shading.
        const std::uint32_t next = (s + 1) % static_cast<std::uint32_t>(segments);
        for (std::uint32_t i = 0; i + 1 < rows; ++i) {
            const std::uint32_t a = s * rows + i, b = next * rows + i;
            // A point on the axis would make a sliver of no area.
            if (profile[i].y > 1e-4f) AddTriangle(mesh, slot, a, b, a + 1);
            if (profile[i + 1].y > 1e-4f) AddTriangle(mesh, slot, a + 1, b, b + 1);
        }
    }
    mesh.RecalculateNormals();
    mesh.Changed();
    return mesh;
}

Mesh Lens(Vec2 size, float roundness, float depth, std::size_t faceSlot, std::size_t sideSlot, int points) {
    Mesh mesh;
    // Raising |cos| and |sin| to 2/p makes their p-th powers add up to 1. With roundness 4, the
    // 45° point lies at 0.84 of each half extent.
    const float exponent = 2 / roundness;
    const auto corner = [&](float t) {
        const float c = std::cos(t), s = std::sin(t);
        // The power is taken of the absolute value, since a negative base with a fractional
        // exponent gives NaN; copysign then restores the quadrant.
        return Vec2{std::copysign(std::pow(std::abs(c), exponent), c) * size.x / 2,
                    std::copysign(std::pow(std::abs(s), exponent), s) * size.y / 2};
    };
    const std::uint32_t center = AddVertex(mesh, kZero, kForward);
    std::vector<Vec2> outline;
    for (int i = 0; i < points; ++i) outline.push_back(corner(2 * kPi * static_cast<float>(i) / points));
    const auto n = static_cast<std::uint32_t>(points);
    for (const Vec2& p : outline) AddVertex(mesh, {p, 0}, kForward);
    for (std::uint32_t i = 0; i < n; ++i) AddTriangle(mesh, faceSlot, center, 1 + i, 1 + (i + 1) % n);
    // The sides, with normals of their own so that the face keeps a crisp rim.
    const std::uint32_t front = 1 + n, back = 1 + 2 * n;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The line between the two neighbours approximates the tangent, and turning it clockwise
        // points outward because the outline runs anticlockwise.
        const Vec2 before = outline[(i + n - 1) % n], after = outline[(i + 1) % n];
        const Vec3 out = Normalized(Vec3{after.y - before.y, before.x - after.x, 0});
        AddVertex(mesh, {outline[i], 0}, out);
    }
    // AddVertex takes the normal by value, so reading it from the list that is about to grow is
    // sound.
    for (std::uint32_t i = 0; i < n; ++i) AddVertex(mesh, {outline[i], -depth}, mesh.normals[front + i]);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        AddQuad(mesh, sideSlot, front + i, back + i, back + j, front + j);
    }
    mesh.Changed();
    return mesh;
}

}  // namespace slipline::content::shapes
