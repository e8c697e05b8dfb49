/*
 * Taps and sets toggles that share a group, and checks which are on afterwards and what each was
 * told. Lighting one toggle puts the group's other one out, and all states settle before handlers
 * run, with the one that went out told first. Handlers write to the shared Heard list. The quiet
 * setter keeps the same group rule but calls no handler.
 */
#include "platform/ui/toggle.h"

#include "ui_fixture.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Toggles : public UiTest {
protected:
    Toggle& Add(const std::string& label, float x, bool on = false) {
        Toggle& toggle = Box(label, {x, 0}, {100, 100}).Add<Toggle>();
        toggle.group = group;
        // The group is assigned first, so the starting state already obeys it, and the quiet
        // setter keeps that state out of what is heard.
        toggle.SetIsOnWithoutNotify(on);
        toggle.onValueChanged.Subscribe(
            [label](bool on) { Shared<Heard>().lines.push_back(label + (on ? " on" : " off")); });
        return toggle;
    }

    ToggleGroup& group = root.Add<ToggleGroup>();
};

TEST_F(Toggles, TappingOneOfAGroupNotifiesThePreviousOneFirst) {
    Toggle& a = Add("a", 0, true);
    Toggle& b = Add("b", 200);
    Tap({250, 50});
    EXPECT_THAT(TakeHeard(), ElementsAre("a off", "b on"));
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());
    EXPECT_EQ(group.ActiveToggle(), &b);
}

TEST_F(Toggles, TheTappedOneHearsItsStateAsItIsByThen) {
    Add("a", 0, true);
    Toggle& b = Add("b", 200);
    Toggle& c = Add("c", 400);
    // The previous one's handler lights a third, which puts the tapped one out again before it is told.
    group.Toggles().front()->onValueChanged.Subscribe([&](bool on) {
        if (!on) c.SetIsOnWithoutNotify(true);
    });
    Tap({250, 50});
    // The tap lights b and puts a out. While a is being told, its second handler lights c, which
    // puts b out, so b is told "off" and not the "on" it was tapped into. Nothing is heard from c
    // because it was set quietly.
    EXPECT_THAT(TakeHeard(), ElementsAre("a off", "b off"));
    EXPECT_FALSE(b.IsOn());
    EXPECT_TRUE(c.IsOn());
}

TEST_F(Toggles, TappingTheLitOneSwitchesItOffOnlyWhereTheGroupAllowsIt) {
    struct Case {
        bool allowSwitchOff;
        bool staysOn;
        const char* heard;
    };
    // Where switching off isn't allowed the toggle stays on, but its handler is still called, with
    // "a on".
    for (const Case& row : {Case{true, false, "a off"}, Case{false, true, "a on"}}) {
        TestApp app;
        Object& canvas = Object::Create("Canvas");
        canvas.Add<Canvas>();
        ToggleGroup& group = canvas.Add<ToggleGroup>();
        group.allowSwitchOff = row.allowSwitchOff;
        Toggle& a = Box(canvas, "a", {0, 0}, {100, 100}).Add<Toggle>();
        a.group = group;
        a.SetIsOnWithoutNotify(true);
        a.onValueChanged.Subscribe([](bool on) { Shared<Heard>().lines.push_back(on ? "a on" : "a off"); });
        // Tap would convert through the fixture's canvas and run the fixture's app, so the press
        // is spelled out for this row's own canvas and app.
        Pointers().Down(0, canvas.Get<Canvas>()->ToScreen({50, 50}));
        Pointers().Up(0, canvas.Get<Canvas>()->ToScreen({50, 50}));
        app.RunFrames();
        EXPECT_EQ(a.IsOn(), row.staysOn) << "allowSwitchOff " << row.allowSwitchOff;
        EXPECT_THAT(TakeHeard(), ElementsAre(row.heard));
    }
}

TEST_F(Toggles, SettingWithoutNotificationKeepsTheGroupInOrderQuietly) {
    Toggle& a = Add("a", 0, true);
    Toggle& b = Add("b", 200);
    app.RunFrames();
    b.SetIsOnWithoutNotify(true);
    EXPECT_FALSE(a.IsOn());
    EXPECT_THAT(TakeHeard(), IsEmpty());
    a.SetIsOn(true);
    // SetIsOn without a tap notifies in the same order as a tap: first the one that goes out.
    EXPECT_THAT(TakeHeard(), ElementsAre("b off", "a on"));
}

TEST_F(Toggles, ANonInteractableToggleIgnoresTaps) {
    Toggle& a = Add("a", 0);
    group.allowSwitchOff = true;
    a.interactable = false;
    Tap({50, 50});
    EXPECT_FALSE(a.IsOn());
    EXPECT_THAT(TakeHeard(), IsEmpty());
}

}  // namespace
}  // namespace slipline
