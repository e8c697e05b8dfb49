/*
 * Checks terrain meshes by counting triangles and drawn blocks, then by reading pixels back from a
 * rendered frame. The first test needs no graphics context, while the second skips itself when an
 * offscreen one can't be made. Both feed a small height grid through the material and drawing
 * builders and look at the child objects that result.
 */
#include "platform/render/terrain.h"

#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "support/test_app.h"

namespace slipline {
namespace {

constexpr IVec2 kSize{160, 120};

TextureRef Plain(Color color) {
    auto texture = std::make_shared<Texture>("Plain", IVec2{4, 4});
    texture->Fill(color);
    return texture;
}

TEST(TerrainDrawing, LeavesOutTheCellsThatSomethingElseCovers) {
    TestApp app;
    const TerrainData data({9, 9}, {80, 80}, 16, 1);  // 8 by 8 cells of 10 m
    // Tests a cell's low corner: columns starting at 0, 10, 20 and 30 m are covered, so 32 of the
    // 64 cells remain, at two triangles a cell.
    const auto westHalf = [](Vec2 low, Vec2) { return low.x < 40; };
    EXPECT_EQ(BuildTerrainMesh(data, {0, 0}, {8, 8}).TriangleCount(), 128u);
    EXPECT_EQ(BuildTerrainMesh(data, {0, 0}, {8, 8}, westHalf).TriangleCount(), 64u);

    Object& terrain = Object::Create("Terrain");
    const std::array<TerrainLayerLook, 1> layers{{{Plain(kWhite), 4}}};
    AddTerrainDrawing(terrain, data, BuildTerrainMaterial(data, layers), 4, westHalf);
    EXPECT_EQ(terrain.Children().size(), 2u) << "the two western blocks of four have nothing left to draw";
}

TEST(TerrainDrawing, BlendsTheLayersByTheSplatMap) {
    OffscreenContext context{kSize};
    if (!context) GTEST_SKIP() << context.Failure();
    context.MakeCurrent();
    TestApp app;
    app.SetScreenSize(kSize);
    Quality::SetLevel(1);
    Shared<Environment>().fog = false;

    // West half red, east half blue, a strip of both between them.
    TerrainData data({9, 9}, {80, 80}, 16, 2);
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            // Texels 0 to 6 are wholly the first layer, 9 to 15 wholly the second, and 7 and 8
            // share both equally; the weights add up to 1.
            const float east = x < 7 ? 0.f : x > 8 ? 1.f : 0.5f;
            data.SetWeights(x, z, std::array<float, 2>{1 - east, east});
        }
    }
    const std::array<TerrainLayerLook, 2> layers{{{Plain(Color::Hex(0xd02020)), 4}, {Plain(Color::Hex(0x2040d0)), 4}}};
    // Shifted by half its 80 m size, the terrain has its middle, and so the blended strip, at the
    // world origin.
    Object& terrain = Object::Create("Terrain", {{-40, 0, -40}, kIdentity});
    AddTerrainDrawing(terrain, data, BuildTerrainMaterial(data, layers), 4);
    EXPECT_EQ(terrain.Children().size(), 4u) << "two by two blocks of four cells";

    Object& eye = Object::Create("Camera", {{0, 60, 0}, kIdentity});
    // The view runs straight down, parallel to the world's vertical, so forward has to settle
    // which way is up in the picture.
    eye.LookAt({0, 0, 0}, kForward);
    Camera& camera = eye.Add<Camera>();
    Shared<Renderer>().Draw(kSize);
    ASSERT_EQ(Shared<Renderer>().Failure(), "");
    const Texture frame = context.ReadPixels();
    const auto at = [&](Vec3 world) {
        const Vec3 screen = camera.WorldToScreen(world);
        return frame.GetPixel(FloorToInt(screen.x), FloorToInt(screen.y));
    };
    const Color west = at({-20, 0, 0}), east = at({20, 0, 0}), seam = at({0, 0, 0});
    EXPECT_GT(west.r, west.b + 0.3f) << "the first layer";
    EXPECT_GT(east.b, east.r + 0.3f) << "the second layer";
    EXPECT_GT(seam.r, 0.1f);
    EXPECT_GT(seam.b, 0.1f) << "both, blended";
}

}  // namespace
}  // namespace slipline
