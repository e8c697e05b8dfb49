/*
 * Builds a lens as a flat face at z = 0 with walls running back to -depth and no back face. One
 * outline is walked three times, for the face's rim and the walls' front and back rings, and the
 * triangles index those vertices by their order of creation.
 */
#include "content/cars/lens.h"

#include "content/builders/mesh_builders.h"

namespace slipline::content {

Mesh BuildLens(Vec2 size, float roundness, float depth, std::size_t faceSlot, std::size_t sideSlot, int points) {
    Mesh mesh;
    mesh.name = "Lens";
    const std::vector<Vec2> outline = SuperellipseOutline(size.x / 2, size.y / 2, points, roundness);
    const auto n = static_cast<std::uint32_t>(outline.size());
    const auto vertex = [&](Vec3 position, Vec3 normal, Vec2 uv) {
        mesh.positions.push_back(position);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    };
    // Maps the outline's -size/2 to size/2 onto 0 to 1.
    const auto faceUv = [&](Vec2 p) { return p / size + Vec2{0.5f}; };
    // The face: a fan, counter-clockwise round the outline as Cross needs for +z.
    const std::uint32_t center = vertex(kZero, kForward, {0.5f, 0.5f});
    for (const Vec2& p : outline) vertex({p, 0}, kForward, faceUv(p));
    auto& face = mesh.SubMesh(faceSlot);
    // The modulo closes the fan: with n = 4 the last triangle is 0, 4, 1.
    for (std::uint32_t i = 0; i < n; ++i) face.insert(face.end(), {center, 1 + i, 1 + (i + 1) % n});
    // The sides, with normals of their own so that the face keeps a crisp rim.
    const std::uint32_t front = 1 + n, back = 1 + 2 * n;
    // The neighbours' difference turned a quarter clockwise points outward on a counter-clockwise
    // outline: (0, 2) gives (2, 0).
    for (std::uint32_t i = 0; i < n; ++i) {
        const Vec2 before = outline[(i + n - 1) % n], after = outline[(i + 1) % n];
        vertex({outline[i], 0}, Normalized(Vec3{after.y - before.y, before.x - after.x, 0}), {float(i) / n, 0});
    }
    // The normal is passed by value, so growing the array it comes from does no harm.
    for (std::uint32_t i = 0; i < n; ++i) vertex({outline[i], -depth}, mesh.normals[front + i], {float(i) / n, 1});
    auto& sides = mesh.SubMesh(sideSlot);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        sides.insert(sides.end(), {front + i, back + i, front + j, back + i, back + j, front + j});
    }
    // Comes after the last vertex, to give all 3n + 1 a colour.
    mesh.colors.assign(mesh.positions.size(), kWhite);
    mesh.Changed();
    return mesh;
}

}  // namespace slipline::content
