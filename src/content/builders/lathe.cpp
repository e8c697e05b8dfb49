/*
 * Sweeps a profile around the x axis by placing one copy of its points at each step of the turn,
 * then joining neighbouring copies with triangles. The last copy joins back to the first, so no
 * vertices are doubled at the seam. Normals are worked out last, from the finished triangles.
 */
#include "content/builders/lathe.h"

#include <cmath>

namespace slipline {

Mesh BuildLathe(std::span<const Vec2> profile, int segments, Color color) {
    Mesh mesh;
    mesh.name = "Lathe";
    segments = std::max(segments, 3);
    const auto rows = static_cast<std::uint32_t>(profile.size());
    for (int s = 0; s < segments; ++s) {
        const float turn = static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(2 * kPi * turn), sn = std::sin(2 * kPi * turn);
        for (std::uint32_t i = 0; i < rows; ++i) {
            mesh.positions.push_back({profile[i].x, profile[i].y * c, profile[i].y * sn});
            mesh.uvs.push_back({turn, rows > 1 ? static_cast<float>(i) / static_cast<float>(rows - 1) : 0.f});
        }
    }
    auto& list = mesh.SubMesh(0);
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t next = (s + 1) % static_cast<std::uint32_t>(segments);
        for (std::uint32_t i = 0; i + 1 < rows; ++i) {
            // Vertices lie copy after copy. With 3 rows and 4 segments, s = 3 and i = 1 give a =
            // 10 and, wrapping to copy 0, b = 1.
            const std::uint32_t a = s * rows + i, b = next * rows + i;
            // On the axis the two corners coincide, and the triangle would have no area.
            if (profile[i].y > 1e-5f) list.insert(list.end(), {a, b, a + 1});
            if (profile[i + 1].y > 1e-5f) list.insert(list.end(), {a + 1, b, b + 1});
        }
    }
    mesh.colors.assign(mesh.positions.size(), color);
    mesh.RecalculateNormals();
    mesh.Changed();
    return mesh;
}

}  // namespace slipline
