/*
 * Feeds simulated keys, a gamepad and a mouse button to the input hub and checks both of its
 * outputs: the record of driving values, filled as frames run, and the command events raised by
 * buttons. A device change reaches the hub only when a frame runs, so tests set devices, call
 * Frame and then read the record or the log. Further tests cover replacing the record, a duplicate
 * hub and on-screen controls. The last ones save and load rebound controls through Prefs and look
 * up gamepad pictures by control path.
 */
#include "vehicle/input/input_manager.h"

#include <gtest/gtest.h>

#include "content/settings/input_actions.h"
#include "platform/input/devices.h"
#include "platform/scene/find.h"
#include "platform/scene/resources.h"
#include "platform/storage/prefs.h"
#include "support/test_app.h"
#include "vehicle/input/gamepad_icons.h"
#include "vehicle/input/input_actions.h"
#include "vehicle/input/rebind_save_load.h"
#include "vehicle/settings/runtime_settings.h"

namespace slipline {
namespace {

class InputHubTest : public ::testing::Test {
protected:
    // The body runs after the app member has been built, so the assets are registered in a live
    // app. The hub isn't created here but at the first call of Hub, when both assets are
    // available.
    InputHubTest() {
        Resources::Register("QVX_Settings", [] { return QVX_Settings{}; });
        RegisterInputActions();
    }

    QVX_InputManager& Hub() { return QVX_InputManager::Instance(); }
    // Looks the record up afresh each time, because OverrideInputs can replace the object behind
    // it.
    QVX_Inputs& Record() { return *Hub().inputs; }
    InputActionAsset& Actions() { return *QVX_InputActions::Instance()->inputActions; }

    /// Starts the hub and lets the actions see the devices as they are.
    void Frame() {
        Hub();
        app.RunFrames();
    }

    TestApp app;
};

TEST_F(InputHubTest, KeysFillTheRecord) {
    // A first frame with every key up starts the hub, so the presses below arrive as changes.
    Frame();
    Devices().SetKey("W", true);
    Devices().SetKey("A", true);
    Devices().SetKey("Space", true);
    Devices().SetKey("F", true);
    Frame();
    EXPECT_FLOAT_EQ(Record().throttleInput, 1);
    EXPECT_FLOAT_EQ(Record().steerInput, -1);
    EXPECT_FLOAT_EQ(Record().handbrakeInput, 1);
    EXPECT_FLOAT_EQ(Record().nosInput, 1);
    EXPECT_FLOAT_EQ(Record().brakeInput, 0);

    // The arrow keys take over from the letters on the same actions. Steering goes from -1 to 1,
    // and the throttle returns to 0 because W is released.
    Devices().SetKey("A", false);
    Devices().SetKey("Right", true);
    Devices().SetKey("W", false);
    Devices().SetKey("Down", true);
    Frame();
    EXPECT_FLOAT_EQ(Record().steerInput, 1);
    EXPECT_FLOAT_EQ(Record().throttleInput, 0);
    EXPECT_FLOAT_EQ(Record().brakeInput, 1);
}

TEST_F(InputHubTest, GamepadFillsTheRecord) {
    Frame();
    // The same number has to be used in each later call that sets a control of this pad.
    Devices().ConnectGamepad(7);
    Devices().SetGamepadControl(7, "rightTrigger", 0.6f);
    Devices().SetGamepadControl(7, "leftTrigger", 0.25f);
    Devices().SetGamepadControl(7, "leftStick/x", -1);
    Devices().SetGamepadControl(7, "buttonSouth", 1);
    Frame();
    // Analogue values must come through in proportion, not as on or off, so a small tolerance is
    // used.
    EXPECT_NEAR(Record().throttleInput, 0.6f, 1e-5f);
    EXPECT_NEAR(Record().brakeInput, 0.25f, 1e-5f);
    EXPECT_NEAR(Record().steerInput, -1, 1e-5f);
    EXPECT_FLOAT_EQ(Record().handbrakeInput, 1);

    // A stick at rest within its dead zone doesn't steer.
    Devices().SetGamepadControl(7, "leftStick/x", 0.08f);
    Frame();
    EXPECT_FLOAT_EQ(Record().steerInput, 0);
}

/// Counts what each command event was raised with.
struct CommandLog {
    std::vector<std::string> lines;

    // Each handler captures `this`, so the log must stay where it is, and no event may be raised
    // after it is gone while `life` still lasts.
    explicit CommandLog(Lifetime life) {
        QVX_InputManager::Commands& events = QVX_InputManager::Events();
        // The argument goes into the text, so a comparison of lines checks the value as well as
        // the event.
        events.OnGearShiftedTo.Subscribe(life, [this](int gear) { lines.push_back(fmt::format("gear {}", gear)); });
        events.OnLookBackCamera.Subscribe(life, [this](bool on) { lines.push_back(fmt::format("look back {}", on)); });
        events.OnHoldOrbitCamera.Subscribe(life, [this](bool on) { lines.push_back(fmt::format("orbit {}", on)); });
        events.OnChangedCamera.Subscribe(life, [this] { lines.push_back("camera"); });
        events.OnPressedLowBeamLights.Subscribe(life, [this] { lines.push_back("low beam"); });
        events.OnGearShiftedUp.Subscribe(life, [this] { lines.push_back("up"); });
        events.OnGearShiftedToN.Subscribe(life, [this] { lines.push_back("neutral"); });
        events.OnRecord.Subscribe(life, [this] { lines.push_back("record"); });
    }
};

TEST_F(InputHubTest, ButtonActionsRaiseTheirCommands) {
    struct Row {
        std::string key;
        std::vector<std::string> onPress;
        std::vector<std::string> onRelease;
    };
    // Number keys count from one and gears from zero, so "1" gives gear 0 and "6" gives gear 5,
    // while R gives -1. Of these keys only B also raises an event on release.
    const std::vector<Row> rows{
        {"R", {"gear -1"}, {}},  {"1", {"gear 0"}, {}},      {"6", {"gear 5"}, {}},
        {"N", {"neutral"}, {}},  {"Left Shift", {"up"}, {}}, {"C", {"camera"}, {}},
        {"L", {"low beam"}, {}}, {"F9", {"record"}, {}},     {"B", {"look back true"}, {"look back false"}},
    };
    Frame();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Each row gets its own listener, so that a command is logged for the current row only.
        Object& listener = Object::Create("Listener");
        CommandLog log(listener.Life());
        Devices().SetKey(row.key, true);
        Frame();
        // Comparing the whole list also catches a command raised twice or an extra one from
        // another action.
        EXPECT_EQ(log.lines, row.onPress);
        // Cleared so that the release is judged apart from the press.
        log.lines.clear();
        Devices().SetKey(row.key, false);
        Frame();
        EXPECT_EQ(log.lines, row.onRelease);
        // Ends this row's subscriptions before the log they point to goes out of scope.
        listener.DestroyNow();
    }

    Object& listener = Object::Create("Listener");
    CommandLog log(listener.Life());
    // The orbit command follows the button's state: true when it goes down, false when it comes
    // up.
    Devices().SetMouseButton("rightButton", true);
    Frame();
    Devices().SetMouseButton("rightButton", false);
    Frame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"orbit true", "orbit false"}));
}

TEST_F(InputHubTest, ADisabledHubHearsNoButtons) {
    Frame();
    Object& listener = Object::Create("Listener");
    CommandLog log(listener.Life());
    // Switched off after a normal frame, so the hub had started and was listening before.
    Hub().SetEnabled(false);
    Devices().SetKey("C", true);
    Frame();
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(InputHubTest, AnOverriddenRecordIsLeftAlone) {
    Frame();
    // The first value is the throttle and the third the steering, as the checks below show.
    auto own = std::make_shared<QVX_Inputs>(0.3f, 0, 0.5f, 0, 0, 0, Vec2{});
    Hub().OverrideInputs(own);
    // If the hub still wrote to the record, W would turn the throttle from 0.3 into 1.
    Devices().SetKey("W", true);
    Frame();
    EXPECT_EQ(Hub().inputs, own);
    EXPECT_FLOAT_EQ(own->throttleInput, 0.3f);
    EXPECT_FLOAT_EQ(own->steerInput, 0.5f);

    // Ending the override doesn't bring back the earlier record. The hub keeps this object and
    // writes to it again: W gives throttle 1, and with no steering key down the 0.5 becomes 0.
    Hub().DisableOverrideInputs();
    Frame();
    EXPECT_EQ(Hub().inputs, own);
    EXPECT_FLOAT_EQ(own->throttleInput, 1);
    EXPECT_FLOAT_EQ(own->steerInput, 0);
}

TEST_F(InputHubTest, ASecondHubGoesAndTheFirstStays) {
    QVX_InputManager& first = Hub();
    // Kept to show that the surviving hub also keeps its record, which other parts may share.
    const std::shared_ptr<QVX_Inputs> record = first.inputs;
    Object& other = Object::Create("Another hub");
    other.Add<QVX_InputManager>();
    // The count is taken after a frame, which gives the extra hub time to be removed.
    app.RunFrames();
    EXPECT_EQ(FindAll<QVX_InputManager>().size(), 1u);
    EXPECT_EQ(&Hub(), &first);
    EXPECT_EQ(first.inputs, record);
}

TEST_F(InputHubTest, OnScreenControlsTakeOverAndLeaveClutchAndLook) {
    Frame();
    Devices().SetKey("X", true);
    Frame();
    // The clutch must be at 1 before the switch, or the check that it is kept would prove nothing.
    ASSERT_FLOAT_EQ(Record().clutchInput, 1);

    // No on-screen controls in the scene: the record keeps what it had.
    QVX_RuntimeSettings::QVXSettingsInstance()->mobileControllerEnabled = true;
    // With on-screen control on, the keyboard no longer drives: W is down, yet the throttle stays
    // at 0.
    Devices().SetKey("W", true);
    Frame();
    EXPECT_FLOAT_EQ(Record().throttleInput, 0);
    EXPECT_FLOAT_EQ(Record().clutchInput, 1);
}

// Saved controls

class RebindTest : public InputHubTest {
protected:
    // Looks the action up by its map and name. The returned reference is to the hub's shared
    // asset, so overrides made through it are the ones that Save and Load work on.
    InputAction& Throttle() { return *Actions().FindAction("Driving/Throttle"); }
};

TEST_F(RebindTest, SavedOverridesComeBack) {
    ASSERT_TRUE(Throttle().ApplyBindingOverride(0, "<Keyboard>/i"));
    QVX_RebindSaveLoad::Save();
    // Removes the override from the live action, so that what comes back can only have been read
    // from storage.
    Throttle().RemoveAllBindingOverrides();
    ASSERT_FALSE(Throttle().HasBindingOverrides());

    QVX_RebindSaveLoad::Load();
    EXPECT_EQ(Throttle().bindings[0].EffectivePath(), "<Keyboard>/i");
}

TEST_F(RebindTest, WhatCantBeReadLeavesTheDefaults) {
    struct Row {
        std::string saved;
        bool keepsOverride;
    };
    // Covers text that isn't JSON and valid JSON of the wrong shape, an object with a number for
    // its bindings and a bare array.
    const std::vector<Row> rows{
        {"", true},  // Nothing saved: nothing is loaded.
        {"not json at all", false},
        {R"({"bindings": 5})", false},
        {R"([1, 2, 3])", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved);
        // An override is set before each load, because otherwise a load that clears it would look
        // the same as one that does nothing.
        ASSERT_TRUE(Throttle().ApplyBindingOverride(0, "<Keyboard>/i"));
        // Writes to the key directly, since Save wouldn't produce such text.
        Prefs::SetString(QVX_RebindSaveLoad::kKey, row.saved);
        QVX_RebindSaveLoad::Load();
        EXPECT_EQ(Throttle().HasBindingOverrides(), row.keepsOverride);
        // After unreadable text the default W is back: Load drops the current override instead of
        // keeping it.
        EXPECT_EQ(Throttle().bindings[0].EffectivePath(), row.keepsOverride ? "<Keyboard>/i" : "<Keyboard>/w");
    }

    // A value of another type reads as nothing saved.
    ASSERT_TRUE(Throttle().ApplyBindingOverride(0, "<Keyboard>/i"));
    Prefs::SetInt(QVX_RebindSaveLoad::kKey, 3);
    QVX_RebindSaveLoad::Load();
    EXPECT_TRUE(Throttle().HasBindingOverrides());
}

TEST_F(RebindTest, SavingNoOverridesAndLoadingThatRestoresTheDefaults) {
    // Saving without overrides still stores something. Loading it removes the override made
    // afterwards, whereas with nothing saved the override would have stayed.
    QVX_RebindSaveLoad::Save();
    ASSERT_TRUE(Throttle().ApplyBindingOverride(0, "<Keyboard>/i"));
    QVX_RebindSaveLoad::Load();
    EXPECT_FALSE(Throttle().HasBindingOverrides());
}

TEST(GamepadIcons, APathShowsItsPictureOrNone) {
    // Each picture is a separate object, so returning the wrong one shows up in the comparison.
    const auto picture = [](const char* name) { return std::make_shared<const Texture>(name, IVec2{8, 8}); };
    QVX_GamepadIcons::GamepadIcons icons;
    icons.leftTrigger = picture("LT");
    icons.dpadUp = picture("Up");
    icons.rightStickPress = picture("R3");
    struct Row {
        const char* path;
        TextureRef shown;
    };
    // The trigger's axis and its button share one picture. A stick direction has none here and
    // gives null.
    for (const Row& row : {Row{"leftTrigger", icons.leftTrigger}, Row{"leftTriggerButton", icons.leftTrigger},
                           Row{"dpad/up", icons.dpadUp}, Row{"rightStickPress", icons.rightStickPress},
                           Row{"leftStick/up", nullptr}, Row{"", nullptr}}) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(icons.GetSprite(row.path), row.shown);
    }
}

}  // namespace
}  // namespace slipline
