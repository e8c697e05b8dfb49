/*
 * Checks generated meshes by their vertex and triangle counts, their bounds and the way their
 * faces point. Several tests share ExpectOutwardFaces, which compares the winding of triangles
 * with their corner normals, and Tube, which supplies the sections for lofts. Unusable loft input
 * must give an empty mesh, and a mirrored part must still face outward after merging.
 */
#include "content/builders/mesh_builders.h"

#include "support/test_app.h"

namespace slipline {
namespace {

/// Every triangle must wind clockwise seen from the side its corners' normals face, and every normal be of unit length.
void ExpectOutwardFaces(const Mesh& mesh) {
    // A failed ASSERT leaves only this helper, so the indexing below is not reached with missing
    // normals, but the calling test goes on.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (const Vec3& normal : mesh.normals) ASSERT_NEAR(Length(normal), 1, 1e-3f);
    int wrong = 0;
    for (const auto& list : mesh.subMeshes) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const Vec3 a = mesh.positions[list[i]], b = mesh.positions[list[i + 1]], c = mesh.positions[list[i + 2]];
            const Vec3 face = Cross(b - a, c - a);
            // A triangle without area has no direction to check.
            if (LengthSquared(face) < 1e-12f) continue;
            const Vec3 normals = mesh.normals[list[i]] + mesh.normals[list[i + 1]] + mesh.normals[list[i + 2]];
            if (Dot(face, normals) <= 0) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Sections lie 1 apart along z, so 3 of them span 2; each outline is an ellipse 2 wide and 1 high.
std::vector<LoftSection> Tube(int sections, int points) {
    std::vector<LoftSection> tube;
    for (int s = 0; s < sections; ++s) {
        tube.push_back({{0, 0, float(s)}, SuperellipseOutline(1, 0.5f, points, 2)});
    }
    return tube;
}

TEST(MeshBuilders, MakeClosedOutwardFacingShapesOfTheExpectedSize) {
    const std::vector<Vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct Case {
        const char* name;
        Mesh mesh;
        std::size_t vertices, triangles;
        Vec3 size;
    };
    // Round walls repeat the seam vertex: 12 sides need 2 * 13 = 26 wall vertices, and a sphere of
    // 8 by 4 has 9 * 5 = 45. The loft shares its seam, so 3 sections of 16 need 48, plus 17 for
    // each cap. Each cap of the L-shape takes 6 - 2 = 4 triangles.
    const Case cases[] = {
        {"box", BuildBox({2, 1, 4}), 24, 12, {2, 1, 4}},
        {"bevelled box", BuildBox({2, 1, 4}, 0.1f), 96, 108, {2, 1, 4}},
        {"cylinder", BuildCylinder(0.5f, 2, 12), 26 + 2 * 14, 24 + 24, {1, 2, 1}},
        {"open cylinder", BuildCylinder(0.5f, 2, 12, false), 26, 24, {1, 2, 1}},
        {"sphere", BuildSphere(1, 8, 4), 9 * 5, 8 * 2 + 8 * 2 * 2, {2, 2, 2}},
        {"plane", BuildPlane({4, 6}, {2, 3}), 12, 12, {4, 0, 6}},
        {"concave extrusion", BuildExtrusion(lShape, 1), 6 * 4 + 2 * 6, 6 * 2 + 2 * 4, {2, 2, 1}},
        {"loft", BuildLoft(Tube(3, 16)), 3 * 16 + 2 * 17, 2 * 16 * 2 + 2 * 16, {2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh.VertexCount(), c.vertices);
        EXPECT_EQ(c.mesh.TriangleCount(), c.triangles);
        EXPECT_THAT(c.mesh.LocalBounds().Size(), IsNear(c.size, 0.05f));
        ExpectOutwardFaces(c.mesh);
    }
}

TEST(MeshBuilders, BevelRoundsTheEdgesButKeepsTheFacesFlat) {
    const Mesh box = BuildBox({2, 2, 2}, 0.2f);
    int diagonal = 0;
    for (std::size_t i = 0; i < box.positions.size(); ++i) {
        const Vec3 n = box.normals[i];
        // For a unit normal this sum is 1 only along an axis; tilted by 45 degrees between two
        // axes it is about 1.41.
        const bool onFace = std::abs(std::abs(n.x) + std::abs(n.y) + std::abs(n.z) - 1) < 1e-4f;
        if (!onFace) ++diagonal;
        // Every vertex lies on the rounded surface: the inner box grown by the bevel along its normal.
        const Vec3 core = glm::clamp(box.positions[i], Vec3(-0.8f), Vec3(0.8f));
        EXPECT_NEAR(Distance(box.positions[i], core), 0.2f, 1e-4f);
    }
    EXPECT_GT(diagonal, 0);
}

TEST(MeshBuilders, LoftIsSmoothAndFacesOutwardWhicheverWayItsPointsRun) {
    for (const bool reversed : {false, true}) {
        std::vector<LoftSection> tube = Tube(4, 24);
        if (reversed) {
            for (LoftSection& section : tube) std::reverse(section.points.begin(), section.points.end());
        }
        const Mesh loft = BuildLoft(tube, {.capStart = false, .capEnd = false});
        ExpectOutwardFaces(loft);
        // An inner section's point at the side of a round tube faces straight out.
        const auto& ring = tube[1].points;
        const auto side = std::max_element(ring.begin(), ring.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
        // Index 24 + i is point i of the second section, because the 24 points of the first
        // section come before it.
        EXPECT_THAT(loft.normals[24 + (side - ring.begin())], IsNear(kRight, 0.05f));
    }
    // A single section spans no surface, and sections with unequal point counts cannot be joined
    // pairwise.
    EXPECT_EQ(BuildLoft(Tube(1, 8)).VertexCount(), 0u);
    std::vector<LoftSection> uneven = Tube(2, 8);
    uneven[1].points.pop_back();
    EXPECT_EQ(BuildLoft(uneven).VertexCount(), 0u);
}

TEST(MeshBuilders, MergeMovesPartsKeepsThemOutwardWhenMirroredAndPaintsThem) {
    Mesh body;
    const Mesh wheel = BuildCylinder(0.3f, 0.2f, 10);
    const Color black = kBlack;
    MergeInto(body, wheel, Placement({1, 0, 0}));
    // A scale of -1 on x reverses the winding, so the merge has to turn these triangles round for
    // the outward check below to pass.
    MergeInto(body, wheel, Placement({-1, 0, 0}, kIdentity, {-1, 1, 1}), 1, &black);
    EXPECT_EQ(body.VertexCount(), 2 * wheel.VertexCount());
    ASSERT_EQ(body.subMeshes.size(), 2u);
    EXPECT_EQ(body.subMeshes[1].size(), wheel.subMeshes[0].size());
    EXPECT_THAT(body.LocalBounds().Center(), IsNear(kZero, 1e-4f));
    EXPECT_EQ(body.colors.back(), kBlack);
    EXPECT_EQ(body.colors.front(), kWhite);
    ExpectOutwardFaces(body);
}

TEST(MeshBuilders, FacetedGivesEachFaceItsOwnNormal) {
    const Mesh sphere = BuildSphere(1, 6, 4);
    const Mesh faceted = Faceted(sphere);
    // Three vertices for each triangle means that no corner is shared, so each face can hold its
    // own normal.
    EXPECT_EQ(faceted.VertexCount(), sphere.TriangleCount() * 3);
    ExpectOutwardFaces(faceted);
    const auto& list = faceted.subMeshes[0];
    EXPECT_EQ(faceted.normals[list[0]], faceted.normals[list[2]]);
}

}  // namespace
}  // namespace slipline
