/*
 * Checks that bindings can be overridden, saved as text, loaded again and announced. An override
 * is addressed by an action and a place in its binding list. Its effect is read either as a value
 * after a frame or at once from the display string.
 */
#include "input_fixture.h"

namespace slipline {
namespace {

TEST_F(InputTest, OverridesSurviveASaveAndALoad) {
    ASSERT_TRUE(Action("Throttle").ApplyBindingOverride(0, "<Keyboard>/i"));
    // Binding 2 is the d half of the axis. The head at 0 shows both halves, hence "A/L" below.
    ASSERT_TRUE(Action("Steer").ApplyBindingOverride(2, "<Keyboard>/l"));
    const std::string saved = asset.SaveBindingOverrides();

    InputActionAsset restored;
    // Built by the same function, so the ids in the saved text find their counterparts here.
    BuildActions(restored);
    restored.Enable();
    ASSERT_TRUE(restored.LoadBindingOverrides(saved));
    Devices().SetKey("I", true);
    Devices().SetKey("L", true);
    app.RunFrames();
    EXPECT_EQ(restored.FindAction("Throttle")->ReadFloat(), 1);
    EXPECT_EQ(restored.FindAction("Steer")->ReadFloat(), 1);
    EXPECT_EQ(restored.FindAction("Steer")->BindingDisplayString(0), "A/L");

    Devices().SetKey("I", false);
    Devices().SetKey("W", true);
    app.RunFrames();
    EXPECT_EQ(restored.FindAction("Throttle")->ReadFloat(), 0) << "the default key no longer drives";
}

TEST_F(InputTest, LoadingReplacesEveryOverrideAndNoneRestoresTheDefaults) {
    // Saved before there is an override, this text still loads and clears them all, unlike the
    // "{}" that the next test expects to be refused.
    const std::string none = asset.SaveBindingOverrides();
    Action("Throttle").ApplyBindingOverride(0, "<Keyboard>/i");
    Action("Handbrake").ApplyBindingOverride(0, "<Keyboard>/h");
    // The text names only Handbrake, which goes from H to J. Throttle isn't in it and so falls
    // back to W.
    ASSERT_TRUE(asset.LoadBindingOverrides(
        R"({"bindings":[{"action":"Driving/Handbrake","id":"Driving/Handbrake/0","path":"<Keyboard>/j"}]})"));
    EXPECT_EQ(Action("Throttle").BindingDisplayString(0), "W");
    EXPECT_EQ(Action("Handbrake").BindingDisplayString(0), "J");

    ASSERT_TRUE(asset.LoadBindingOverrides(none));
    EXPECT_EQ(Action("Handbrake").BindingDisplayString(0), "Space");
    EXPECT_FALSE(Action("Handbrake").HasBindingOverrides());
}

TEST_F(InputTest, UnreadableOverridesLeaveTheControlsAlone) {
    Action("Throttle").ApplyBindingOverride(0, "<Keyboard>/i");
    for (const char* json : {"", "not json", "[]", R"({"bindings":3})", R"({"bindings":[)", "{}"}) {
        EXPECT_FALSE(asset.LoadBindingOverrides(json)) << json;
        EXPECT_EQ(Action("Throttle").BindingDisplayString(0), "I") << json;
    }
}

TEST_F(InputTest, SavedEntriesThatNoLongerFitAreLeftOut) {
    // Entries are judged one by one: an unknown action, an index past Throttle's two bindings, a
    // path that names no control, a composite's head and two of the wrong type are skipped. The
    // load still succeeds, and the valid entry after them is applied.
    ASSERT_TRUE(asset.LoadBindingOverrides(R"({"bindings":[
        {"action":"Driving/Nitrous","id":"Driving/Nitrous/0","path":"<Keyboard>/f"},
        {"action":"Driving/Throttle","id":"Driving/Throttle/7","path":"<Keyboard>/f"},
        {"action":"Driving/Throttle","id":"Driving/Throttle/0","path":"nowhere"},
        {"action":"Driving/Steer","id":"Driving/Steer/0","path":"<Keyboard>/f"},
        {"action":5},
        "text",
        {"action":"Driving/Handbrake","id":"Driving/Handbrake/1","path":"<Gamepad>/buttonWest"}]})"));
    EXPECT_EQ(Action("Throttle").BindingDisplayString(0), "W");
    EXPECT_EQ(Action("Steer").BindingDisplayString(0), "A/D") << "a composite's head has no path of its own";
    EXPECT_EQ(Action("Handbrake").BindingDisplayString(1), "Button West");
}

TEST_F(InputTest, ChangedBindingsAreAnnounced) {
    std::vector<std::string> changed;
    Input().bindingsChanged.Subscribe([&](InputAction& action) { changed.push_back(action.name); });
    Action("Throttle").ApplyBindingOverride(0, "<Keyboard>/i");
    // Repeating the same path changes nothing and isn't announced; only the change to i and the
    // return to w are.
    Action("Throttle").ApplyBindingOverride(0, "<Keyboard>/i");
    Action("Throttle").ApplyBindingOverride(0, "<Keyboard>/w");  // The default: no override any more.
    EXPECT_FALSE(Action("Throttle").HasBindingOverrides());
    // A path without its device part is refused, and nothing is announced.
    EXPECT_FALSE(Action("Throttle").ApplyBindingOverride(0, "w"));
    EXPECT_THAT(changed, testing::ElementsAre("Throttle", "Throttle"));
}

}  // namespace
}  // namespace slipline
