/*
 * Compares the grid's answers with a brute-force search through a flat mesh of 8192 triangles. For
 * three boxes, one inside the plane, one over its corner and one around it whole, the test gathers
 * the triangles whose own bounds meet the box and expects the grid to visit exactly those, plus a
 * limited surplus.
 */
#include "platform/render/triangle_grid.h"

#include <set>

#include "support/test_app.h"

namespace slipline {
namespace {

/// A flat grid of `cells` by `cells` quads across 8 m, at y = 0.
MeshRef Plane(int cells) {
    auto mesh = std::make_shared<Mesh>();
    const float step = 8.f / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) mesh->positions.push_back({-4 + x * step, 0, -4 + z * step});
    }
    // Rows hold one vertex more than they have cells: with 64 cells, vertex (1, 2) is 2 * 65 + 1 =
    // 131.
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            mesh->SubMesh(0).insert(mesh->SubMesh(0).end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                                             at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    mesh->Changed();
    return mesh;
}

TEST(TriangleGrid, FindsEveryTriangleNearABoxOnceAndTheFarOnesNot) {
    TestApp app;
    const MeshRef mesh = Plane(64);
    const TriangleGrid* const grid = TriangleGrid::Of(mesh, 0);
    ASSERT_NE(grid, nullptr);
    for (const Bounds& box : {Bounds{{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, Bounds{{3.7f, -1, -4.2f}, {4.5f, 0.1f, -3}},
                              Bounds{{-9, -1, -9}, {9, 1, 9}}}) {
        std::set<std::size_t> expected;
        const std::vector<std::uint32_t>& triangles = mesh->subMeshes[0];
        // A triangle is named by the position of its first index, a multiple of 3, and the grid's
        // callback must hand out the same numbers.
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            Bounds own;
            for (int k = 0; k < 3; ++k) own.Include(mesh->positions[triangles[t + k]]);
            if (own.Intersects(box)) expected.insert(t);
        }
        // A multiset keeps repeats, so a triangle visited twice makes its size exceed that of the
        // expected set.
        std::multiset<std::size_t> found;
        std::size_t looked = 0;
        // The grid may also offer triangles that miss the box; they count in `looked` but not in
        // `found`.
        grid->ForEachNear(box, [&](std::size_t t) {
            ++looked;
            Bounds own;
            for (int k = 0; k < 3; ++k) own.Include(mesh->positions[triangles[t + k]]);
            if (own.Intersects(box)) found.insert(t);
        });
        EXPECT_EQ(std::set<std::size_t>(found.begin(), found.end()), expected);
        EXPECT_EQ(found.size(), expected.size()) << "each once";
        EXPECT_LT(looked, expected.size() + 200) << "few beyond the ones near";
    }
    EXPECT_EQ(TriangleGrid::Of(mesh, 0), grid) << "made once";
    EXPECT_EQ(TriangleGrid::Of(Plane(4), 0), nullptr) << "a small mesh is looked through whole";
}

}  // namespace
}  // namespace slipline
