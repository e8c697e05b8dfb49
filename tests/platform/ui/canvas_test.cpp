/*
 * Checks how a canvas maps its units to screen pixels and what the UI draw list then holds. The
 * scaling cases start an app per screen and compare rectangles, while the drawing cases use the
 * shared fixture, lay out boxes and read the batches and vertices that BuildUiDrawList returns.
 * Canvas y runs up from the bottom and pixel y runs down from the top, so expected positions flip
 * between the two.
 */
#include "platform/ui/draw.h"
#include "ui_fixture.h"

namespace slipline {
namespace {

struct Screen {
    IVec2 pixels;
    float scale;
    Vec2 canvasSize;
};

class CanvasScaling : public testing::TestWithParam<Screen> {};

TEST_P(CanvasScaling, FitsTheWholeReferenceAndKeepsCornersInTheirCorners) {
    const Screen& screen = GetParam();
    TestApp app(HostSetup{.screenSize = screen.pixels});
    Object& root = Object::Create("Canvas");
    const Canvas& canvas = root.Add<Canvas>();
    // The smaller of width / 1920 and height / 1080 wins. For 1024x768 that is 0.533 rather than
    // 0.711, and 768 / 0.533 makes the canvas 1440 units high.
    EXPECT_NEAR(canvas.ScaleFactor(), screen.scale, 1e-4f);
    EXPECT_THAT(canvas.Size(), IsNear(screen.canvasSize, 0.05f));

    // A back button 20 units in from the top left corner, and a panel centred at 1200x800.
    Object& back = root.AddChild("Back");
    back.Add<RectTransform>().Place({0, 1}, {20, -20}, {120, 120});
    Object& panel = root.AddChild("Panel");
    panel.Add<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {1200, 800});
    const Vec2 pixels(screen.pixels);
    EXPECT_THAT(back.Get<RectTransform>()->ScreenRect().min, IsNear(Vec2(20, 20) * screen.scale, 0.01f));
    const Rect middle = panel.Get<RectTransform>()->ScreenRect();
    EXPECT_THAT(middle.Center(), IsNear(pixels * 0.5f, 0.01f));
    EXPECT_THAT(middle.Size(), IsNear(Vec2(1200, 800) * screen.scale, 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         testing::Values(Screen{{1920, 1080}, 1, {1920, 1080}},
                                         Screen{{1280, 720}, 2.f / 3, {1920, 1080}},
                                         Screen{{1024, 768}, 1024.f / 1920, {1920, 1440}},
                                         Screen{{2400, 1080}, 1, {2400, 1080}}));

class Drawing : public UiTest {
protected:
    Drawing() : UiTest({1280, 720}) {}
};

TEST_F(Drawing, PutsImagesInPixelsFromTheTopLeftAndClipsToMasks) {
    Object& view = Box("View", {0, 0}, {300, 300});
    view.Add<RectMask>();
    view.Get<Image>()->color = kRed;
    Box(view, "Inside", {150, 150}, {300, 300});
    const DrawList2D& list = BuildUiDrawList();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].clip, PixelRect{}) << "the mask's own image is not clipped";
    // A unit is 2/3 of a pixel here, so the 300-unit mask covers 200 pixels and its top edge lies
    // at 720 - 200 = 520.
    EXPECT_EQ(list.batches[1].clip, (PixelRect{0, 520, 200, 200}));
    EXPECT_THAT(list.vertices[0].position, IsNear(Vec2(0, 520), 0.01f));
    EXPECT_EQ(list.vertices[0].rgba, 0xff0000ffu);
}

TEST_F(Drawing, FadesGroupsAndLeavesOutWhatIsInvisibleOrInactive) {
    Object& panel = Box("Panel", {0, 0}, {300, 300});
    CanvasGroup& group = panel.Add<CanvasGroup>();
    group.alpha = 0.5f;
    Box(panel, "Child", {0, 0}, {100, 100}).Get<Image>()->color = kWhite.WithAlpha(0.5f);
    Box("Hidden", {0, 0}, {100, 100}).SetActive(false);
    const DrawList2D& list = BuildUiDrawList();
    // Four vertices each for the panel and its child, and none for the inactive box.
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].rgba >> 24, 128u);
    // The group's alpha multiplies the child's own: 0.5 * 0.5 * 255 = 63.75, which rounds to 64.
    EXPECT_EQ(list.vertices[4].rgba >> 24, 64u);
    group.alpha = 0;
    EXPECT_TRUE(BuildUiDrawList().vertices.empty());
}

}  // namespace
}  // namespace slipline
