/*
 * Runs small interface components inside a live app and checks what a player would see: label
 * text, colour, position and image alpha. Most tests build one object through the fixture's
 * helper, which wakes it once it is set up, then advance the app by frames or seconds and read the
 * components back. Durations are bracketed by one look before the effect has ended and another
 * after it. Two tests set the time scale to zero first, so what still moves there runs on real
 * time.
 */
#include "game/widgets/animate_text_on_change.h"
#include "game/widgets/entrance_animations.h"
#include "game/widgets/fades.h"
#include "game/widgets/horizontal_selector.h"
#include "game/widgets/pointer_helpers.h"
#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_app.h"

namespace slipline {
namespace {

class Widgets : public testing::Test {
protected:
    /// A label on a canvas, with its components added before it wakes.
    template <class Prepare>
    Object& Label(std::string text, Prepare prepare) {
        Object& canvas = Object::Create("Canvas");
        canvas.Add<Canvas>();
        Object& label = canvas.AddChild("Label");
        // The label stays inactive while it is put together, so its components wake in
        // SetActive(true), with the fields that `prepare` gave them already in place.
        label.SetActive(false);
        label.Add<RectTransform>();
        label.Add<Text>().text = std::move(text);
        // Text and RectTransform are already there, so `prepare` may Get either of them.
        prepare(label);
        label.SetActive(true);
        return label;
    }

    TestApp app;
};

TEST_F(Widgets, HorizontalSelectorWrapsRoundItsTextsAndTellsOfEachStep) {
    Object& holder = Label("", [](Object& label) {
        KZ_UI_HorizontalSelector& selector = label.Add<KZ_UI_HorizontalSelector>();
        selector.texts = {"Free ride", "Time attack", "Night"};
        selector.selectorText = label.Get<Text>();
    });
    KZ_UI_HorizontalSelector& selector = *holder.Get<KZ_UI_HorizontalSelector>();
    std::vector<int> told;
    selector.onUpdate.Subscribe([&](KZ_UI_HorizontalSelector& changed) { told.push_back(changed.value); });
    // With three texts the indices run from 0 to 2: Next from 2 gives 0, and Prev from 0 gives 2.
    const struct {
        int from;
        bool next;
        int to;
    } steps[] = {{2, true, 0}, {0, false, 2}, {0, true, 1}, {1, false, 0}};
    for (const auto& step : steps) {
        // Setting the value directly tells no subscriber: `told` ends with four entries, one for
        // each Next or Prev.
        selector.value = step.from;
        step.next ? selector.Next() : selector.Prev();
        EXPECT_EQ(selector.value, step.to) << step.from;
    }
    EXPECT_THAT(told, testing::ElementsAre(0, 2, 1, 0));
    app.RunFrames();
    EXPECT_EQ(holder.Get<Text>()->text, "Free ride");
}

TEST_F(Widgets, CountsALabelUpFromNothingInAboutTheTimeItsNumberNeeds) {
    Object& label = Label("25,000", [](Object& object) { object.Add<KZ_CountAnimation>(); });
    KZ_CountAnimation& count = *label.Get<KZ_CountAnimation>();
    // Reads "25,000" past its comma into originalValue and sets the label to "0", ready for Count
    // to climb from there.
    count.GetNumber();
    EXPECT_EQ(label.Get<Text>()->text, "0");
    EXPECT_EQ(count.originalValue, 25000);
    // The count runs on real time, so that a paused game's result screen still counts.
    Time::SetScale(0);
    count.Count();
    // Unfinished after 1.5 s and done 0.3 s later, so counting to 25000 takes between 1.5 and 1.8
    // s. The final text has no comma.
    app.Run(1.5f);
    EXPECT_LT(std::stof(label.Get<Text>()->text), 25000);
    app.Run(0.3f);
    EXPECT_EQ(label.Get<Text>()->text, "25000");
    EXPECT_TRUE(count.endedAnimation);
    EXPECT_FALSE(count.IsEnabled());
}

TEST_F(Widgets, SlidesInFromOffScreenAtItsSpeedWhileTheGameIsPaused) {
    Object& label = Label("Drive", [](Object& object) {
        // Set before the slide component is added and wakes, so this is the place it must come
        // back to.
        object.Get<RectTransform>()->anchoredPosition = {0, 120};
        object.Add<KZ_ButtonSlideAnimation>().slideFrom = KZ_ButtonSlideAnimation::SlideFrom::Left;
    });
    KZ_ButtonSlideAnimation& slide = *label.Get<KZ_ButtonSlideAnimation>();
    Time::SetScale(0);
    app.RunFrames();
    // It waits 2000 units left of its place, with the height of 120 kept.
    EXPECT_EQ(label.Get<RectTransform>()->anchoredPosition, Vec2(-2000, 120));
    slide.Animate();
    // Still moving after 0.36 s and in place by 0.42 s, so 2000 units are covered at roughly 4,800
    // to 5,600 a second.
    app.Run(0.36f);
    EXPECT_FALSE(slide.endedAnimation);
    app.Run(0.06f);
    EXPECT_EQ(label.Get<RectTransform>()->anchoredPosition, Vec2(0, 120));
    EXPECT_TRUE(slide.endedAnimation);
    app.RunFrames();
    EXPECT_FALSE(slide.IsEnabled()) << "a slide that acts only when asked retires once it is in place";
}

TEST_F(Widgets, TurnsAFallingScoreRedAndEasesBackAfterItsAnimation) {
    Object& label = Label("120", [](Object& object) {
        object.Add<Animator>().clips.push_back({.name = "Pop", .seconds = 0.2f, .scale = Curve{{0, 1.2f}, {0.2f, 1}}});
        object.Add<KZ_AnimateTextOnChange>().changeColorToRedOnLowerValue = true;
    });
    app.Run(1.1f);
    label.Get<Text>()->text = "80";
    app.RunFrames();
    EXPECT_EQ(label.Get<Text>()->color, kRed);
    EXPECT_TRUE(label.Get<Animator>()->IsPlaying());
    // 95 is a rise from 80, though still below the 120 it began with.
    label.Get<Text>()->text = "95";
    app.RunFrames();
    EXPECT_EQ(label.Get<Text>()->color, kRed) << "a rise keeps the colour, which eases back once the text rests";
    // Long enough for the 0.2 s clip to end and the colour to ease fully back to white.
    app.Run(1.5f);
    EXPECT_EQ(label.Get<Text>()->color, kWhite);
}

TEST_F(Widgets, ReadsNumbersOutOfTexts) {
    // The whole text must be a number, leading spaces aside: "12 coins" gives 0, not 12.
    const struct {
        const char* text;
        float value;
    } cases[] = {{"120", 120}, {"-3.5", -3.5f}, {"  7", 7}, {"", 0}, {"12 coins", 0}, {"abc", 0}};
    for (const auto& row : cases) EXPECT_EQ(KZ_AnimateTextOnChange::StringToFloat(row.text), row.value) << row.text;
}

TEST_F(Widgets, PulsesAnImageInATriangleWave) {
    Object& image = Label("", [](Object& object) {
        Image& pulse = object.Add<Image>();
        object.Add<AlphaAnimasyon>().targetImage = pulse;
    });
    const float minAlpha = 0.3f;
    // At speed 2 the alpha climbs from the low end to the top in half a second and falls again in the next.
    const struct {
        // Ascending, since one run of the clock serves all the samples.
        float at;
        float alpha;
    } samples[] = {{0.25f, (minAlpha + 1) / 2}, {0.5f, 1}, {1, minAlpha}};
    for (const auto& sample : samples) {
        // The small allowance keeps rounding in the summed frame times from costing an extra
        // frame.
        ASSERT_TRUE(app.RunUntil([&] { return Time::Now() >= sample.at - 1e-4; }));
        // Alpha moves 0.7 in half a second, or 1.4 a second, so 0.03 allows for about 0.02 s of
        // lateness.
        EXPECT_NEAR(image.Get<Image>()->color.a, sample.alpha, 0.03f) << sample.at;
    }
}

TEST_F(Widgets, AKeyShortcutWithoutAButtonSaysSoAndStops) {
    Object& label = Label("", [](Object& object) { object.Add<KZ_UIKeyEnter>(); });
    app.RunFrames();
    EXPECT_TRUE(app.Logged("Button not found on this Label. Disabling it."));
    EXPECT_FALSE(label.Get<KZ_UIKeyEnter>()->IsEnabled());
}

TEST_F(Widgets, AHoverBoxWithoutItsInfoSaysSoAndStops) {
    Object& label = Label("", [](Object& object) { object.Add<KZ_UIShowInfoOnMouseEnter>(); });
    // No frame has run yet: the check happens as the label wakes, whereas the key shortcut above
    // is given frames first.
    EXPECT_TRUE(app.Logged("Info is not selected on Label, disabling it."));
    EXPECT_FALSE(label.Get<KZ_UIShowInfoOnMouseEnter>()->IsEnabled());
}

}  // namespace
}  // namespace slipline
