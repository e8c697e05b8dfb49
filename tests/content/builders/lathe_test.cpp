#include "content/builders/lathe.h"

#include "support/test_app.h"

namespace slipline {
namespace {

double EnclosedVolume(const Mesh& mesh) {
    double volume = 0;
    for (const auto& list : mesh.subMeshes) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            volume += Dot(mesh.positions[list[i]], Cross(mesh.positions[list[i + 1]], mesh.positions[list[i + 2]])) / 6;
        }
    }
    return volume;
}

TEST(Lathe, ClosesOnTheAxisAndEnclosesWhatItTurns) {
    // A cylinder of radius 0.5 and length 2, capped by running the profile to the axis at both ends.
    const Vec2 can[] = {{-1, 0}, {-1, 0.5f}, {1, 0.5f}, {1, 0}};
    const Mesh mesh = BuildLathe(can, 64);
    EXPECT_EQ(mesh.positions.size(), 4u * 64);
    EXPECT_EQ(mesh.TriangleCount(), 4u * 64) << "no slivers on the axis";
    EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
    EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
    EXPECT_NEAR(EnclosedVolume(mesh), kPi * 0.25 * 2, 0.02);
    EXPECT_THAT(mesh.LocalBounds().Size(), IsNear(Vec3(2, 1, 1), 1e-3f));
}

TEST(Lathe, FacesTheLeftOfItsProfile) {
    // The same band run both ways: outwards one way, towards the axis the other.
    const Vec2 out[] = {{0, 1}, {1, 1}};
    const Vec2 in[] = {{1, 1}, {0, 1}};
    const Mesh outside = BuildLathe(out, 16), inside = BuildLathe(in, 16);
    EXPECT_GT(outside.normals[0].y, 0.99f);
    EXPECT_LT(inside.normals[0].y, -0.99f);
}

}  // namespace
}  // namespace slipline
