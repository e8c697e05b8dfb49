/*
 * Builds the theme gallery from its template at three screen sizes and checks that it can be read
 * and touched on each. The tests read the screen through lists of visible widgets and texts, and
 * act on it with simulated taps on pointer 0. They run a frame before the first look and after a
 * tap, so that the interface has caught up with what was done to it.
 */
#include "content/screens/gallery.h"
#include "content/screens/widgets.h"
#include "platform/scene/find.h"
#include "platform/scene/template.h"
#include "platform/ui/pointers.h"
#include "platform/ui/query.h"
#include "support/test_app.h"

namespace slipline {
namespace {

class ThemeOnScreen : public testing::TestWithParam<IVec2> {
protected:
    // Members are initialised before this body runs, so the application and its screen size
    // already exist when the gallery is built.
    ThemeOnScreen() { Template("Gallery", BuildThemeGallery).Instantiate(); }

    // The answer points into widgets_, which the next call refills, so use it before calling
    // Widget or Tap again. Null means no visible widget has that name.
    const VisibleWidget* Widget(const std::string& name) {
        widgets_ = VisibleWidgets();
        for (const VisibleWidget& widget : widgets_) {
            if (widget.name == name) return &widget;
        }
        return nullptr;
    }

    // A failed assertion here leaves Tap but not the test that called it.
    void Tap(const std::string& name) {
        const VisibleWidget* const widget = Widget(name);
        ASSERT_TRUE(widget) << name;
        ASSERT_FALSE(widget->covered) << name;
        Pointers().Down(0, widget->center);
        Pointers().Up(0, widget->center);
        app.RunFrames();
    }

    TestApp app{HostSetup{.screenSize = GetParam()}};

private:
    std::vector<VisibleWidget> widgets_;
};

TEST_P(ThemeOnScreen, KeepsEveryTouchTargetWholeUncoveredAndLargeEnoughForAThumb) {
    app.RunFrames();
    const std::vector<VisibleWidget> widgets = VisibleWidgets();
    std::vector<std::string> names;
    for (const VisibleWidget& widget : widgets) names.push_back(widget.name);
    EXPECT_THAT(names, testing::ElementsAre("Back", "Tilt", "Buttons", "Volume", "Quality", "NameField", "Finch",
                                            "Kestrel", "Harrier", "BuyCar", "Play"));
    const Rect screen{{0, 0}, Vec2(GetParam())};
    for (const VisibleWidget& widget : widgets) {
        // Touch size is measured on the canvas, cutting off in screen pixels; a rectangle equals
        // its intersection with the screen just when it lies wholly inside.
        const RectTransform& place = *widget.object->Get<RectTransform>();
        const Rect pixels = place.ScreenRect();
        EXPECT_GE(std::min(place.CanvasRect().Size().x, place.CanvasRect().Size().y), kSmallestTouchTarget)
            << widget.name;
        EXPECT_EQ(pixels.Intersection(screen), pixels) << widget.name << " is cut off";
        EXPECT_FALSE(widget.covered) << widget.name;
    }
}

TEST_P(ThemeOnScreen, ShowsEveryTextWholeAndKeepsPanelsApart) {
    app.RunFrames();
    for (const VisibleText& seen : VisibleTexts()) {
        const Text& text = *seen.object->Get<Text>();
        EXPECT_FALSE(text.Layout(seen.object->Get<RectTransform>()->Size()).truncated) << text.text;
    }
    const Object& root = *FindObject("Gallery");
    const Rect options = root.FindChild("Options")->Get<RectTransform>()->CanvasRect();
    const Rect garage = root.FindChild("Garage")->Get<RectTransform>()->CanvasRect();
    const Rect back = root.FindChild("Back")->Get<RectTransform>()->CanvasRect();
    EXPECT_TRUE(options.Intersection(garage).IsEmpty());
    EXPECT_TRUE(options.Intersection(back).IsEmpty());
}

TEST_P(ThemeOnScreen, DropdownOpensItsListAndTakesTheChosenOption) {
    app.RunFrames();
    // This refers to the component and not to an entry of widgets_, so it stays good through the
    // taps below, which refill that list.
    Dropdown& quality = *Widget("Quality")->object->Get<Dropdown>();
    std::vector<int> heard;
    quality.onValueChanged.Subscribe([&](int value) { heard.push_back(value); });
    Tap("Quality");
    ASSERT_TRUE(quality.IsOpen());
    Tap("Option0");
    EXPECT_FALSE(quality.IsOpen());
    EXPECT_EQ(quality.Value(), 0);
    EXPECT_EQ(quality.caption->text, "Low");
    EXPECT_THAT(heard, testing::ElementsAre(0));

    Tap("Quality");
    // Beside the list, the blocker takes the tap and closes it, and nothing else changes.
    const Vec2 beside = FindObject("Garage")->Get<RectTransform>()->ScreenRect().Center();
    Pointers().Down(0, beside);
    Pointers().Up(0, beside);
    app.RunFrames();
    EXPECT_FALSE(quality.IsOpen());
    EXPECT_EQ(quality.Value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ThemeOnScreen, testing::Values(IVec2{1024, 768}, IVec2{1280, 720}, IVec2{2400, 1080}),
                         [](const testing::TestParamInfo<IVec2>& info) {
                             // Names the runs by size, as in 1024x768.
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

}  // namespace
}  // namespace slipline
