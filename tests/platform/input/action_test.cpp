/*
 * Drives the input system through simulated devices and checks what the actions report. A test
 * sets keys or gamepad controls, runs a frame so that the actions take them in, then reads values
 * or the journal of started, performed and canceled events kept for watched actions. TakeJournal
 * is also called to discard events between steps, so each expectation covers what happened since
 * the last take. Tests that need a special binding or processor build their own instead of using
 * the fixture's asset.
 */
#include "input_fixture.h"
#include "platform/input/control_path.h"
#include "platform/scene/resources.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(InputTest, CompositesCombineTheirParts) {
    struct Case {
        std::vector<const char*> keys;
        float steer;
        Vec2 look;
    };
    // Two keys at right angles give a vector of length 1, so each part is √0.5, about 0.707.
    // Opposite keys cancel before that: Up, Down and Right leave a full (1, 0).
    const float diagonal = std::sqrt(0.5f);
    for (const Case& row : std::vector<Case>{
             {{"A"}, -1, {0, 0}},
             {{"D"}, 1, {0, 0}},
             {{"A", "D"}, 0, {0, 0}},
             {{"Up"}, 0, {0, 1}},
             {{"Down", "Left"}, 0, {-diagonal, -diagonal}},
             {{"Up", "Down", "Right"}, 0, {1, 0}},
         }) {
        for (const char* key : row.keys) Devices().SetKey(key, true);
        app.RunFrames();
        EXPECT_FLOAT_EQ(Action("Steer").ReadFloat(), row.steer) << row.keys.front();
        EXPECT_THAT(Action("Look").ReadVector2(), IsNear(row.look, 1e-5f)) << row.keys.front();
        // Keys stay down until released, so without this the next row would add to the present
        // one.
        for (const char* key : row.keys) Devices().SetKey(key, false);
        app.RunFrames();
    }
}

TEST_F(InputTest, AButtonPerformsOnPressAndCancelsOnRelease) {
    Watch(Action("Handbrake"));
    Devices().SetKey("Space", true);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Handbrake started", "Handbrake performed"));
    EXPECT_TRUE(Action("Handbrake").WasPressedThisFrame());

    app.RunFrames(5);
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "held across frames, it performs once";
    EXPECT_TRUE(Action("Handbrake").IsPressed());

    Devices().SetKey("Space", false);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Handbrake canceled"));
    EXPECT_TRUE(Action("Handbrake").WasReleasedThisFrame());

    // A tap between two frames still reaches the game.
    Devices().SetKey("Space", true);
    // Both changes arrive before a frame runs. Looking at the key's final state alone would miss
    // the press, so the whole sequence of events is expected.
    Devices().SetKey("Space", false);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Handbrake started", "Handbrake performed", "Handbrake canceled"));
}

TEST_F(InputTest, AValuePerformsWhenItChangesAndCancelsAtZero) {
    Watch(Action("Throttle"));
    Devices().SetKey("W", true);
    // Ten frames with the key held give one performed event, since the value changes once.
    app.RunFrames(10);
    EXPECT_THAT(TakeJournal(), ElementsAre("Throttle started", "Throttle performed"));
    EXPECT_EQ(Action("Throttle").ReadFloat(), 1);

    Devices().ConnectGamepad(0);
    Devices().SetGamepadControl(0, "rightTrigger", 0.4f);
    // The trigger takes over in the same frame as the key is released. The value goes from 1 to
    // 0.4 without reaching 0, so the action performs again and is neither canceled nor restarted.
    Devices().SetKey("W", false);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Throttle performed"));
    EXPECT_FLOAT_EQ(Action("Throttle").ReadFloat(), 0.4f);

    Devices().SetGamepadControl(0, "rightTrigger", 0);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Throttle canceled"));
    EXPECT_EQ(Action("Throttle").ReadFloat(), 0);
}

TEST_F(InputTest, DisablingCancelsWhatIsUnderWay) {
    Watch(Action("Throttle"));
    Devices().SetKey("W", true);
    app.RunFrames();
    TakeJournal();

    // The cancel is reported during the call itself, before another frame runs. W stays down
    // throughout, which is why the value has to be checked again after a frame.
    asset.Map(0).Disable();
    EXPECT_THAT(TakeJournal(), ElementsAre("Throttle canceled"));
    app.RunFrames();
    EXPECT_EQ(Action("Throttle").ReadFloat(), 0);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    asset.Map(0).Enable();
    app.RunFrames();
    EXPECT_EQ(Action("Throttle").ReadFloat(), 1) << "a held pedal counts at once";
}

TEST_F(InputTest, AButtonHeldWhenItsMapIsEnabledWaitsToBePressedAgain) {
    Watch(Action("Handbrake"));
    // The press happens while the map is off. Unlike a value action, which picks up a held control
    // on enabling, a button needs a release and a new press.
    asset.Map(0).Disable();
    Devices().SetKey("Space", true);
    app.RunFrames();
    asset.Map(0).Enable();
    app.RunFrames(3);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(Action("Handbrake").IsPressed());

    Devices().SetKey("Space", false);
    app.RunFrames();
    Devices().SetKey("Space", true);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Handbrake started", "Handbrake performed"));
}

TEST_F(InputTest, TypingInATextFieldDoesNotDriveTheCar) {
    Watch(Action("Throttle"));
    Watch(Input().Submit());
    // W is held from here to the end, so the changes in Throttle below come from text entry and
    // the gamepad.
    Devices().SetKey("W", true);
    app.RunFrames();
    TakeJournal();

    Devices().SetTextEntry(true);
    Devices().SetKey("Space", true);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Throttle canceled"));
    EXPECT_FALSE(Action("Handbrake").IsPressed());

    // The gamepad still drives, and the UI still hears Return.
    Devices().ConnectGamepad(0);
    Devices().SetGamepadControl(0, "rightTrigger", 0.5f);
    Devices().SetKey("Return", true);
    app.RunFrames();
    EXPECT_FLOAT_EQ(Action("Throttle").ReadFloat(), 0.5f);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("Throttle started", "Throttle performed", "Submit started", "Submit performed"));

    Devices().SetTextEntry(false);
    app.RunFrames();
    // The key that was held all along counts again, and its 1 prevails over the trigger's 0.5.
    EXPECT_EQ(Action("Throttle").ReadFloat(), 1);
}

TEST(InputBindings, ReadTheirControls) {
    struct Case {
        const char* path;
        std::function<void(InputDevices&)> move;
        Vec2 expected;
    };
    // The probe reads every control as a vector, so a single value lands in x: leftStick/up at 0.8
    // gives (0.8, 0). A direction such as leftStick/left reports its own side and gives 0 when the
    // stick goes right. Letter case in a path makes no difference, and an unknown control reads as
    // zero.
    const std::vector<Case> cases{
        {"<Keyboard>/enter", [](InputDevices& d) { d.SetKey("Return", true); }, {1, 0}},
        {"<Keyboard>/LEFTSHIFT", [](InputDevices& d) { d.SetKey("Left Shift", true); }, {1, 0}},
        {"<Gamepad>/leftStick", [](InputDevices& d) { d.SetGamepadControl(0, "leftStick/y", -0.5f); }, {0, -0.5f}},
        {"<Gamepad>/leftStick/up", [](InputDevices& d) { d.SetGamepadControl(0, "leftStick/y", 0.8f); }, {0.8f, 0}},
        {"<Gamepad>/leftStick/left", [](InputDevices& d) { d.SetGamepadControl(0, "leftStick/x", 0.6f); }, {0, 0}},
        {"<Gamepad>/dpad", [](InputDevices& d) { d.SetGamepadControl(0, "dpad/left", 1); }, {-1, 0}},
        {"<Mouse>/delta",
         [](InputDevices& d) {
             d.AddMouseMotion({3, 4});
         },
         {3, 4}},
        {"<Mouse>/rightButton", [](InputDevices& d) { d.SetMouseButton("rightButton", true); }, {1, 0}},
        {"<Accelerometer>/x",
         [](InputDevices& d) {
             d.SetAcceleration({0.25f, -1, 0});
         },
         {0.25f, 0}},
        {"<Gamepad>/noSuchControl", [](InputDevices& d) { d.SetGamepadControl(0, "buttonSouth", 1); }, {0, 0}},
    };
    for (const Case& row : cases) {
        // A new application for each row keeps held controls from carrying over.
        TestApp app;
        InputActionAsset probe;
        InputAction& action = probe.AddMap("Probe").AddAction("Probe", ActionKind::Vector2).Bind(row.path);
        probe.Enable();
        // The pad is connected before the row moves its controls; rows for other devices simply
        // don't use it.
        Devices().ConnectGamepad(0);
        row.move(Devices());
        app.RunFrames();
        EXPECT_THAT(action.ReadVector2(), IsNear(row.expected, 1e-5f)) << row.path;
    }
}

TEST(InputProcessors, InvertScaleAndDeadZone) {
    struct Case {
        InputProcessor processor;
        float input;
        float expected;
    };
    // The dead zone maps 0.2 to 0.8 onto 0 to 1 and keeps the sign: 0.5 gives (0.5 - 0.2) / 0.6 =
    // 0.5. Below the range the result is 0, above it 1.
    for (const Case& row : std::vector<Case>{
             {InputProcessor::Invert(), 0.5f, -0.5f},
             {InputProcessor::Scale(2), -0.25f, -0.5f},
             {InputProcessor::DeadZone(0.2f, 0.8f), 0.1f, 0},
             {InputProcessor::DeadZone(0.2f, 0.8f), -0.5f, -0.5f},
             {InputProcessor::DeadZone(0.2f, 0.8f), 0.9f, 1},
         }) {
        EXPECT_FLOAT_EQ(row.processor.Apply(row.input), row.expected) << row.input;
    }
    // Radial on a vector: the stick keeps its angle.
    EXPECT_THAT(InputProcessor::DeadZone(0.2f, 0.8f).Apply(Vec2{0.3f, 0.4f}), IsNear(Vec2(0.3f, 0.4f), 1e-5f));
    // The length decides, here about 0.14 and so inside the zone.
    EXPECT_EQ(InputProcessor::DeadZone(0.2f).Apply(Vec2{0.1f, 0.1f}), Vec2(0, 0));
}

TEST_F(InputTest, APadThatGoesAwayLetsGoOfItsActions) {
    Watch(Action("Handbrake"));
    Devices().ConnectGamepad(3);
    Devices().SetGamepadControl(3, "buttonSouth", 1);
    Devices().SetGamepadControl(3, "rightTrigger", 1);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Handbrake started", "Handbrake performed"));

    // Neither control was released first, so the disconnection itself has to end the button and
    // clear the trigger. Pad 3 also shows that the actions listen to pads other than the first.
    Devices().DisconnectGamepad(3);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Handbrake canceled"));
    EXPECT_EQ(Action("Throttle").ReadFloat(), 0);
}

TEST_F(InputTest, AStickInsideItsDeadZoneStartsNothing) {
    Watch(Action("Steer"));
    Devices().ConnectGamepad(0);
    Devices().SetGamepadControl(0, "leftStick/x", 0.08f);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    Devices().SetGamepadControl(0, "leftStick/x", -0.55f);
    app.RunFrames();
    // The value is rescaled from the edge of the dead zone, so there is no jump on leaving it: a
    // zone from 0.1 to 1 gives (0.55 - 0.1) / 0.9 = 0.5, with the sign kept.
    EXPECT_FLOAT_EQ(Action("Steer").ReadFloat(), -0.5f);
}

TEST_F(InputTest, DisplayStringsNameTheControls) {
    struct Case {
        const char* action;
        int binding;
        const char* text;
    };
    // A composite takes one index for itself and one for each part. Steer has A/D at 0, its parts
    // at 1 and 2 and the stick at 3; Look has four parts, which puts its stick at 5. An index past
    // the end gives empty text.
    for (const Case& row : std::vector<Case>{
             {"Throttle", 0, "W"},
             {"Throttle", 1, "Right Trigger"},
             {"Steer", 0, "A/D"},
             {"Steer", 2, "D"},
             {"Steer", 3, "Left Stick X"},
             {"Look", 0, "Up/Left/Down/Right"},
             {"Look", 5, "Right Stick"},
             {"Handbrake", 0, "Space"},
             {"Handbrake", 9, ""},
         }) {
        EXPECT_EQ(Action(row.action).BindingDisplayString(row.binding), row.text) << row.action << row.binding;
    }
    for (const auto& [path, text] : std::vector<std::pair<const char*, const char*>>{
             {"<Keyboard>/leftShift", "Left Shift"},
             {"<Keyboard>/escape", "Escape"},
             {"<Keyboard>/enter", "Return"},
             {"<Keyboard>/f5", "F5"},
             {"<Gamepad>/dpad/up", "D-Pad Up"},
             {"<Gamepad>/buttonSouth", "Button South"},
             {"<Mouse>/leftButton", "Left Button"},
             {"<Accelerometer>/x", "Tilt X"},
         }) {
        EXPECT_EQ(ControlDisplayName(*ParseControlPath(path)), text);
    }

    const BindingDisplay trigger = Action("Throttle").DescribeBinding(1);
    EXPECT_EQ(trigger.device, "Gamepad");
    EXPECT_EQ(trigger.control, "rightTrigger");
    EXPECT_EQ(Action("Throttle").DisplayString(DeviceKind::Gamepad), "Right Trigger");
    EXPECT_EQ(Action("Steer").DisplayString(DeviceKind::Keyboard), "A/D");

    // The text must follow a rebinding, so it has to come from the override and not from the
    // original path.
    ASSERT_TRUE(Action("Throttle").ApplyBindingOverride(0, "<Keyboard>/i"));
    EXPECT_EQ(Action("Throttle").BindingDisplayString(0), "I");
}

TEST_F(InputTest, ActionsAreFoundByPositionAndName) {
    EXPECT_EQ(&asset.Map(1).Action(1), &Action("LookBack"));
    EXPECT_EQ(asset.FindAction("Camera/Look"), asset.FindAction("Look"));
    // The map name is part of the match: Look exists, but not in Driving. A failed search gives
    // null.
    EXPECT_EQ(asset.FindAction("Driving/Look"), nullptr);
    EXPECT_EQ(asset.FindMap("Replay"), nullptr);

    // The game's maps are an asset, built once by a registered function.
    Resources::Register("Controls", [] {
        InputActionAsset built;
        BuildActions(built);
        return built;
    });
    // This is a separate asset from the fixture's, built by the function above, so it has to be
    // enabled itself before it reacts.
    InputActionAsset* const loaded = Resources::Load<InputActionAsset>("Controls");
    ASSERT_NE(loaded, nullptr);
    loaded->Enable();
    Devices().SetKey("B", true);
    app.RunFrames();
    EXPECT_TRUE(loaded->Map(1).Action(1).IsPressed());
}

}  // namespace
}  // namespace slipline
