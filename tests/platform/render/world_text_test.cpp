/*
 * Tests world text in two ways: by drawing it offscreen and reading the pixel at its centre, and
 * by inspecting the quads it lays out, which takes no graphics context. The drawn scene is built
 * anew by the fixture for its test, which then puts a wall in front and finally makes the text
 * transparent. Both ways load the same font file from the system's folders.
 */
#include "platform/render/world_text.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "support/test_app.h"

namespace slipline {
namespace {

constexpr IVec2 kSize{160, 90};
constexpr const char* kFontFile = "/usr/share/fonts/opentype/inter/Inter-Bold.otf";

/// A red text standing 10 m in front of a camera that looks at it, over a flat-coloured background.
class WorldTextScene : public testing::Test {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so it never meets the null camera
        // and text pointers.
        if (!context) GTEST_SKIP() << context.Failure();
        context.MakeCurrent();
        app.SetScreenSize(kSize);
        Quality::SetLevel(2);
        Object& eye = Object::Create("Camera", {{0, 0, 0}, kIdentity});
        camera = &eye.Add<Camera>();
        camera->clear = Camera::Clear::Color;
        camera->background = Color::Hex(0x000000);
        text = &Object::Create("Name", {{0, 0, 10}, kIdentity}).Add<WorldText>();
        text->text = "HHH";
        text->font = LoadFont(kFontFile);
        text->size = 3;
        text->color = Color::Hex(0xff2020);
        // Without a shadow, the sampled pixel can only come from the text, the wall or the black
        // background.
        text->shadow = kClear;
    }

    // Draws a new frame at each call, so changes made to the scene since the last one show in the
    // result.
    Color Centre() {
        app.MakeCurrent();
        context.MakeCurrent();
        Shared<Renderer>().Draw(kSize);
        const Texture frame = context.ReadPixels();
        // The middle stroke of the middle H.
        const Vec3 screen = camera->WorldToScreen(text->object.Position());
        return frame.GetPixel(FloorToInt(screen.x), FloorToInt(screen.y));
    }

    // Declared before the application, the context is destroyed after it and still exists while
    // the application shuts down.
    OffscreenContext context{kSize};
    TestApp app;
    Camera* camera = nullptr;
    WorldText* text = nullptr;
};

TEST_F(WorldTextScene, StandsInTheWorldAndIsHiddenByWhatIsInFront) {
    const Color shown = Centre();
    EXPECT_GT(shown.r, 0.8f);
    EXPECT_LT(shown.g, 0.3f);
    EXPECT_GT(Shared<Renderer>().LastFrame().triangles, 0);

    // A wall between the camera and the text.
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}, {5, -5, 0}};
    mesh->normals.assign(4, -kForward);
    mesh->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Both triangles are listed in both windings, so the wall shows whichever side is culled.
    mesh->SubMesh(0) = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    mesh->Changed();
    Object& wall = Object::Create("Wall", {{0, 0, 5}, kIdentity});
    // Unlit, the wall keeps its own colour whatever the lighting, and the blue can be compared
    // directly.
    wall.Add<MeshRenderer>(mesh, std::make_shared<Material>(Material::Shader::Unlit, Color::Hex(0x2050ff)));
    const Color hidden = Centre();
    EXPECT_LT(hidden.r, 0.3f);
    EXPECT_GT(hidden.b, 0.7f);

    // Clear, it draws nothing.
    wall.SetActive(false);
    text->color = text->color.WithAlpha(0);
    EXPECT_LT(Centre().r, 0.1f);
}

TEST(WorldText, LaysItsGlyphsOutAroundItsPivotInItsObjectsPlane) {
    TestApp app;
    // Off the origin and turned half round, so that the checks below fail if the vertices are left
    // in the object's own space.
    Object& holder = Object::Create("Name", {{4, 2, 0}, LookRotation(-kForward)});
    WorldText& text = holder.Add<WorldText>();
    text.text = "Ab c";
    text.font = LoadFont(kFontFile);
    text.size = 0.5f;
    std::vector<WorldTextVertex> vertices;
    std::vector<WorldTextBatch> batches;
    text.AppendQuads(vertices, batches);
    // Three glyphs and their shadows, two triangles each; the space draws nothing.
    ASSERT_EQ(vertices.size(), 3u * 2 * 6);
    ASSERT_FALSE(batches.empty());
    // Adds the first batch and, if there are more, the last, so the sum matches only when one or
    // two batches cover the vertices.
    EXPECT_EQ(batches.front().count + (batches.size() > 1 ? batches.back().count : 0), vertices.size());

    // Starts inside out, so the first vertex replaces both corners.
    Vec3 low(1e9f), high(-1e9f);
    for (const WorldTextVertex& vertex : vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    EXPECT_NEAR(low.z, 0, 1e-4f);
    EXPECT_NEAR(high.z, 0, 1e-4f);
    EXPECT_NEAR((low.x + high.x) / 2, 4, 0.1f) << "centred on the object";
    EXPECT_NEAR((low.y + high.y) / 2, 2, 0.15f);
    EXPECT_NEAR(high.y - low.y, 0.5f * 0.95f, 0.15f) << "as high as a line of that size";
    // Turned to face -z, the first glyph lies towards +x: read from the side the object faces away from.
    EXPECT_GT(vertices.front().position.x, 4);
    EXPECT_NEAR(text.BlockSize().y, 0.5f * LoadFont(kFontFile)->LineHeight(), 1e-3f);

    text.text.clear();
    // Quads are appended to what the vector holds, so the 36 old vertices would hide the fact that
    // empty text adds none.
    vertices.clear();
    text.AppendQuads(vertices, batches);
    EXPECT_TRUE(vertices.empty());
}

}  // namespace
}  // namespace slipline
