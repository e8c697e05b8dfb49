/*
 * Exercises the slider, the animator and the floating text spawner on the shared canvas, partly by
 * pointer and partly by running the app for a stretch of time. Each is driven through its public
 * calls, then judged by the transforms, alpha and text it changed and by the notifications it
 * sent. Time advances in frames, so values in mid-animation are compared loosely and end values
 * exactly.
 */
#include "platform/scene/tween.h"
#include "platform/ui/animator.h"
#include "platform/ui/popup.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Widgets : public UiTest {};

TEST_F(Widgets, SliderFollowsThePressAlongItsTrackAndTellsOnlyWhenAsked) {
    Object& area = Box("Volume", {100, 0}, {1000, 100});
    Slider& slider = area.Add<Slider>();
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    Object& fill = Box(area, "Fill", {0, 0}, {0, 0});
    fill.Get<RectTransform>()->Fill();
    slider.fillRect = *fill.Get<RectTransform>();
    std::vector<float> heard;
    slider.onValueChanged.Subscribe([&](float value) { heard.push_back(value); });

    Down({350, 50});
    Move({800, 50});
    Up({800, 50});
    app.RunFrames();
    // The track runs from x 100 to 1100, so a press at 350 is 250 / 1000 of 100, or 25, and the
    // move to 800 gives 70. The release at the same spot changes nothing and isn't told.
    EXPECT_THAT(heard, ElementsAre(25, 70));
    EXPECT_EQ(fill.Get<RectTransform>()->CanvasRect().max.x, 100 + 700);

    slider.SetValueWithoutNotify(150);
    // Values beyond maxValue are clamped, in the quiet setter too.
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_THAT(heard, ElementsAre(25, 70));
}

TEST_F(Widgets, AnimatorPlaysAClipByNameOrByMessage) {
    Object& banner = Box("Banner", {0, 0}, {400, 100});
    banner.Add<CanvasGroup>();
    Animator& animator = banner.Add<Animator>();
    animator.clips.push_back(
        {.name = "Animate", .seconds = 0.4f, .y = {{0, -100}, {0.4f, 200}}, .alpha = {{0, 0}, {0.4f, 1}}});
    std::vector<std::string> finished;
    animator.finished.Subscribe([&](const std::string& name) { finished.push_back(name); });

    EXPECT_FALSE(animator.Play("Missing"));
    root.Broadcast("Animate");
    // The clip's first keys apply during the broadcast itself, before any frame, so the banner
    // doesn't flash at its old place.
    EXPECT_EQ(banner.Get<RectTransform>()->anchoredPosition.y, -100);
    EXPECT_EQ(banner.Get<CanvasGroup>()->alpha, 0);
    app.Run(0.2f);
    // 0.2 of 0.4 seconds is halfway from -100 to 200, which is 50.
    EXPECT_NEAR(banner.Get<RectTransform>()->anchoredPosition.y, 50, 1);
    app.Run(0.5f);
    // 0.7 seconds have passed, well beyond the clip's end, and the last keys hold.
    EXPECT_EQ(banner.Get<RectTransform>()->anchoredPosition.y, 200);
    EXPECT_EQ(banner.Get<CanvasGroup>()->alpha, 1);
    EXPECT_THAT(finished, ElementsAre("Animate"));
    EXPECT_FALSE(animator.IsPlaying());
}

TEST_F(Widgets, FloatingNumbersRiseFadeAndGo) {
    Object& area = Box("Points", {0, 0}, {800, 200});
    FloatingTextSpawner& spawner = area.Add<FloatingTextSpawner>();
    spawner.font = LoadFont(kTestFont);
    spawner.seconds = 1;
    spawner.SpawnNumber(1250, 0, "+");
    ASSERT_EQ(spawner.LiveCount(), 1);
    Object& popup = *area.Children().back();
    EXPECT_EQ(popup.Get<Text>()->text, "+1250");
    const float startY = popup.Get<RectTransform>()->CanvasRect().Center().y;

    app.Run(0.75f);
    EXPECT_GT(popup.Get<RectTransform>()->CanvasRect().Center().y, startY + 100);
    EXPECT_LT(popup.Get<Text>()->color.a, 1);
    // This brings the total to 1.25 seconds, past the popup's life of 1, so the popup reference
    // must not be used from here on.
    app.Run(0.5f);
    EXPECT_EQ(spawner.LiveCount(), 0);
}

}  // namespace
}  // namespace slipline
