/*
 * Checks how raw key, button, stick and mouse input becomes the per-frame state that game code
 * reads. Each test reports changes through the setters of Devices(), runs frames on a TestApp and
 * reads the state back. What a setter reports is looked at only after a frame has run, while
 * Consume takes effect at once.
 */
#include "platform/input/devices.h"

#include "support/test_app.h"

namespace slipline {
namespace {

TEST(Devices, AHeldKeyIsPressedInOneFrameAndHeldInTheNext) {
    TestApp app;
    Devices().SetKey("W", true);
    app.RunFrames();
    EXPECT_TRUE(Devices().Key("W").pressed);
    // The key was set as "W" and is read as "w", so the case of a name doesn't matter.
    EXPECT_TRUE(Devices().Key("w").IsHeld());

    app.RunFrames(3);
    // A press is an edge that lasts one frame; three frames later only the held state is left.
    EXPECT_FALSE(Devices().Key("W").pressed);
    EXPECT_TRUE(Devices().Key("W").IsHeld());

    Devices().SetKey("W", false);
    app.RunFrames();
    EXPECT_TRUE(Devices().Key("W").released);
    app.RunFrames();
    EXPECT_FALSE(Devices().Key("W").released);
    EXPECT_FALSE(Devices().Key("W").IsHeld());
}

TEST(Devices, AKeyTappedBetweenFramesStillCountsAsPressed) {
    TestApp app;
    Devices().SetKey("Left Shift", true);
    Devices().SetKey("Left Shift", false);
    app.RunFrames();
    // Down and up arrived before one frame, so both edges show in it though the key is already up.
    // "Left Shift" and "leftShift" name the same key.
    const ControlState shift = Devices().Key("leftShift");
    EXPECT_TRUE(shift.pressed);
    EXPECT_TRUE(shift.released);
    EXPECT_FALSE(shift.IsHeld());
}

TEST(Devices, LosingFocusReleasesEveryKeyAndButtonUntilItComesBack) {
    TestApp app;
    InputDevices& devices = Devices();
    devices.ConnectGamepad(0);
    devices.SetKey("W", true);
    devices.SetMouseButton("leftButton", true);
    devices.SetGamepadControl(0, "buttonSouth", 1);
    devices.SetGamepadControl(0, "leftStick/x", 0.8f);
    app.RunFrames();

    devices.SetFocus(false);
    devices.SetKey("D", true);  // Meant for the window that has the focus now.
    app.RunFrames();
    // No setter reported these four as up: the loss of focus alone releases them, and the stick at
    // 0.8 drops to 0 like the buttons.
    for (const ControlState& control : {devices.Key("W"), devices.MouseButton("leftButton"),
                                        devices.Gamepad("buttonSouth"), devices.Gamepad("leftStick/x")}) {
        EXPECT_TRUE(control.released);
        EXPECT_EQ(control.value, 0);
    }
    EXPECT_FALSE(devices.Key("D").IsHeld());

    devices.SetFocus(true);
    // D has to be sent again, because the one sent without focus left nothing behind that could
    // come back.
    devices.SetKey("D", true);
    app.RunFrames();
    EXPECT_TRUE(devices.Key("D").pressed);
}

TEST(Devices, GamepadsComeAndGo) {
    TestApp app;
    InputDevices& devices = Devices();
    devices.SetGamepadControl(7, "rightTrigger", 1);  // Not connected: nothing.
    devices.ConnectGamepad(1);
    devices.ConnectGamepad(2);
    devices.SetGamepadControl(1, "leftStick/x", 0.3f);
    // Both pads move the same axis. The larger magnitude wins with its sign, so 0.3 and -0.7 read
    // as -0.7, neither their sum nor the greater number.
    devices.SetGamepadControl(2, "leftStick/x", -0.7f);
    devices.SetGamepadControl(2, "buttonEast", 1);
    devices.SetGamepadControl(1, "rightTrigger", 3);
    app.RunFrames();
    EXPECT_EQ(devices.Gamepads(), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(devices.Gamepad("leftStick/x").value, -0.7f) << "the pad that moves it furthest";
    EXPECT_FLOAT_EQ(devices.Gamepad("rightTrigger").value, 1) << "clamped to the trigger's range";
    EXPECT_TRUE(devices.Gamepad("buttonEast").pressed);

    devices.DisconnectGamepad(2);
    app.RunFrames();
    // Pad 1 hasn't sent its 0.3 again: it was kept apart from pad 2's value and shows once that
    // pad is gone.
    EXPECT_FLOAT_EQ(devices.Gamepad("leftStick/x").value, 0.3f);
    EXPECT_TRUE(devices.Gamepad("buttonEast").released) << "a button held on a pad that went away";

    devices.DisconnectGamepad(1);
    app.RunFrames();
    EXPECT_EQ(devices.Gamepad("leftStick/x").value, 0);
    EXPECT_TRUE(devices.Gamepads().empty());
}

TEST(Devices, MouseMotionAddsUpOverAFrameAndThenStarts) {
    TestApp app;
    Devices().AddMouseMotion({3, -1});
    // Motion within a frame is summed: (3, -1) and (2, 4) give (5, 3).
    Devices().AddMouseMotion({2, 4});
    Devices().AddMouseScroll({0, 1});
    Devices().SetMousePosition({100, 50});
    app.RunFrames();
    EXPECT_EQ(Devices().MouseDelta(), Vec2(5, 3));
    EXPECT_EQ(Devices().MouseScroll(), Vec2(0, 1));
    // Nothing moved in this frame, so the delta falls to zero, while the position is a state and
    // stays.
    app.RunFrames();
    EXPECT_EQ(Devices().MouseDelta(), Vec2(0, 0));
    EXPECT_EQ(Devices().MousePosition(), Vec2(100, 50));
}

TEST(Devices, AConsumedKeyReadsAsUpUntilItIsReleased) {
    TestApp app;
    InputDevices& devices = Devices();
    devices.SetKey("Return", true);
    app.RunFrames();
    // The press is already visible in this frame; consuming it hides it without another frame.
    devices.Consume(DeviceKind::Keyboard, devices.FindControlId(DeviceKind::Keyboard, "Return"));
    EXPECT_FALSE(devices.Key("Return").pressed);
    app.RunFrames(2);
    EXPECT_FALSE(devices.Key("Return").IsHeld());

    devices.SetKey("Return", false);
    app.RunFrames();
    // The release ends the consumption but is hidden itself, so the next press is the first thing
    // seen of this key.
    EXPECT_FALSE(devices.Key("Return").released);
    devices.SetKey("Return", true);
    app.RunFrames();
    EXPECT_TRUE(devices.Key("Return").pressed);
}

}  // namespace
}  // namespace slipline
