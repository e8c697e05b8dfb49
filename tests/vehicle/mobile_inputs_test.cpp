/*
 * Presses the on-screen driving controls with simulated fingers and checks what reaches the panel,
 * the input hub and the informer. A press goes to the centre of a widget's rectangle, the widget
 * turns it into a value over some frames, and the panel gathers the values the hub copies. Each
 * test therefore runs frames between an action and its expectation. The kind of steering is read
 * from the shared settings, so a test changes it there and gives the panel a frame to switch
 * widgets.
 */
#include "vehicle/ui/mobile_inputs.h"

#include <gtest/gtest.h>

#include "content/screens/mobile_controls.h"
#include "content/settings/input_actions.h"
#include "platform/input/devices.h"
#include "platform/scene/resources.h"
#include "platform/scene/template.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/test_app.h"
#include "vehicle/core/events.h"
#include "vehicle/input/input_manager.h"
#include "vehicle/settings/runtime_settings.h"
#include "vehicle/ui/informer.h"
#include "vehicle/ui/joystick.h"
#include "vehicle/ui/steering_wheel_controller.h"
#include "vehicle/ui/ui_controller.h"

namespace slipline {
namespace {

using Kind = QVX_Settings::MobileController;

/// The shipped on-screen controls on a 1280x720 screen, switched on.
class MobileControlsTest : public ::testing::Test {
protected:
    MobileControlsTest() {
        // The settings asset and the input actions are registered before anything is built, since
        // Settings() and the controls rely on them.
        Resources::Register("QVX_Settings", [] { return QVX_Settings{}; });
        RegisterInputActions();
        Settings().mobileControllerEnabled = true;
        Template("Screen", [](Object& root) {
            BuildMobileControls(root);
            BuildInformer(root);
        }).Instantiate();
        // Gives the new objects a frame before a test reads their rectangles or presses them.
        app.RunFrames();
    }

    // A reference into the live settings, so a value written through it acts on the controls at
    // their next update.
    static QVX_Settings& Settings() { return *QVX_RuntimeSettings::QVXSettingsInstance(); }
    static QVX_MobileInputs& Controls() { return *QVX_MobileInputs::Instance(); }

    static Vec2 CentreOf(const Component& widget) { return widget.object.Get<RectTransform>()->ScreenRect().Center(); }
    // The finger number tells held pointers apart: two widgets can be held at once, and Release
    // must name the finger that pressed.
    static void Press(const Component& widget, int finger) { Pointers().Down(finger, CentreOf(widget)); }
    static void Release(const Component& widget, int finger) { Pointers().Up(finger, CentreOf(widget)); }

    // Writes the kind and runs one frame, in which the panel hides the widgets of the old kind and
    // shows those of the new one.
    void Choose(Kind kind) {
        Settings().mobileController = kind;
        app.RunFrames();
    }

    TestApp app{HostSetup{.screenSize = {1280, 720}}};
};

TEST_F(MobileControlsTest, PedalsRampAndTheHubCopiesThem) {
    QVX_InputManager& hub = QVX_InputManager::Instance();
    Press(*Controls().throttle, 1);
    Press(*Controls().ebrake, 2);
    // The panel reads its widgets before or after they move, so it may be a frame behind.
    app.Run(0.1f);
    // The band runs from 0.39 to 0.51. A pedal that gains a tenth in each 0.02 s frame stands at
    // 0.5 after five frames, or 0.4 if the panel is one behind, and both pass.
    EXPECT_NEAR(Controls().throttleInput, 0.45f, 0.06f);
    app.Run(0.2f);
    EXPECT_FLOAT_EQ(Controls().throttleInput, 1);
    EXPECT_FLOAT_EQ(Controls().ebrakeInput, 1);
    // The hub's record holds the panel's values, with the panel's ebrake arriving as the
    // handbrake.
    EXPECT_FLOAT_EQ(hub.inputs->throttleInput, 1);
    EXPECT_FLOAT_EQ(hub.inputs->handbrakeInput, 1);

    // Letting one finger go leaves the other's control held.
    Release(*Controls().throttle, 1);
    // As long as the way up took, so the released pedal has time to fall back to 0.
    app.Run(0.3f);
    EXPECT_FLOAT_EQ(Controls().throttleInput, 0);
    EXPECT_FLOAT_EQ(Controls().ebrakeInput, 1);
}

TEST_F(MobileControlsTest, SteeringButtons) {
    Choose(Kind::TouchScreen);
    Press(*Controls().right, 1);
    app.Run(0.24f);
    EXPECT_FLOAT_EQ(Controls().steerInput, 1);
    Press(*Controls().left, 2);
    app.Run(0.24f);
    // Both buttons are held now, and their full values cancel: 1 for right less 1 for left.
    EXPECT_FLOAT_EQ(Controls().steerInput, 0);
}

TEST_F(MobileControlsTest, NitrousAlsoOpensTheThrottle) {
    Press(*Controls().nos, 1);
    app.Run(0.1f);
    EXPECT_GT(Controls().nosInput, 0.3f);
    // No finger is on the throttle pedal, so its value here comes from the nitrous button alone.
    EXPECT_FLOAT_EQ(Controls().throttleInput, Controls().nosInput);
}

TEST_F(MobileControlsTest, AButtonThatIsNotInteractableHoldsNothing) {
    Controls().brake->button->interactable = false;
    Press(*Controls().brake, 1);
    // Long enough for a held pedal to reach full, so a 0 can't be a ramp that has barely begun.
    app.Run(0.3f);
    EXPECT_FLOAT_EQ(Controls().brakeInput, 0);
}

TEST_F(MobileControlsTest, EachKindShowsItsOwnSteering) {
    struct Row {
        Kind kind;
        bool wheel, stick, buttons;
    };
    // Tilting has no widget of its own, so its row expects none of the three. The pedals stay in
    // every kind.
    for (const Row& row : {Row{Kind::TouchScreen, false, false, true}, Row{Kind::Gyro, false, false, false},
                           Row{Kind::SteeringWheel, true, false, false}, Row{Kind::Joystick, false, true, false}}) {
        SCOPED_TRACE(ToString(row.kind));
        Choose(row.kind);
        EXPECT_EQ(Controls().steeringWheel->object.IsActive(), row.wheel);
        EXPECT_EQ(Controls().joystick->object.IsActive(), row.stick);
        EXPECT_EQ(Controls().left->object.IsActive(), row.buttons);
        EXPECT_EQ(Controls().right->object.IsActive(), row.buttons);
        EXPECT_TRUE(Controls().throttle->object.IsActive());
    }

    // Switching the controls off hides the whole canvas, whatever kind was chosen last.
    Settings().mobileControllerEnabled = false;
    app.RunFrames();
    EXPECT_FALSE(Controls().mobileCanvas->IsActive());
}

TEST_F(MobileControlsTest, TiltSteers) {
    Choose(Kind::Gyro);
    Devices().SetAcceleration({0.2f, 0, -1});
    app.RunFrames();
    // The tilt is scaled by the sensitivity and then limited to ±1. The first case needs a
    // sensitivity of at most 5 (0.2 * 5 = 1), the second at least about 1.12 (0.9 * 1.12 is just
    // over 1).
    EXPECT_NEAR(Controls().steerInput, 0.2f * Settings().gyroSensitivity, 1e-5f);
    Devices().SetAcceleration({-0.9f, 0, -1});
    app.RunFrames();
    EXPECT_FLOAT_EQ(Controls().steerInput, -1);
}

TEST_F(MobileControlsTest, JoystickStaysWithinItsRim) {
    Choose(Kind::Joystick);
    app.RunFrames();
    QVX_UI_Joystick& stick = *Controls().joystick;
    const RectTransform& background = *stick.backgroundSprite;
    // Measured on the screen, because pointer positions are screen positions. The handle's offset
    // further down is compared with Size(), the background's own measure, since anchoredPosition
    // is in those units.
    const float radius = background.ScreenRect().Size().x / 2;
    const Vec2 centre = CentreOf(stick);

    Pointers().Down(1, centre);
    Pointers().Move(1, centre + Vec2{radius * 0.5f, 0});
    app.RunFrames();
    EXPECT_NEAR(stick.inputHorizontal(), 0.5f, 0.02f);
    // Up the screen is up for the stick.
    Pointers().Move(1, centre + Vec2{0, -radius * 0.5f});
    app.RunFrames();
    EXPECT_NEAR(stick.inputVertical(), 0.5f, 0.02f);

    // Two radii out is beyond the rim: the input is cut to length 1 and the handle stops one
    // radius from the centre.
    Pointers().Move(1, centre + Vec2{2 * radius, 0});
    app.RunFrames();
    EXPECT_NEAR(stick.inputHorizontal(), 1, 1e-4f);
    EXPECT_NEAR(Length(stick.handleSprite->anchoredPosition), background.Size().x / 2, 0.01f);
    EXPECT_NEAR(Controls().steerInput, 1, 1e-4f);

    Pointers().Up(1, centre + Vec2{2 * radius, 0});
    app.RunFrames();
    // Letting go recentres both the value and the handle, even though the finger lifts outside the
    // rim.
    EXPECT_EQ(stick.inputVector, Vec2(0, 0));
    EXPECT_EQ(stick.handleSprite->anchoredPosition, Vec2(0, 0));
}

TEST_F(MobileControlsTest, SteeringWheelTurnsToItsLockAndSpringsBack) {
    Choose(Kind::SteeringWheel);
    app.RunFrames();
    QVX_UI_SteeringWheelController& wheel = *Controls().steeringWheel;
    const Vec2 centre = wheel.steeringWheelCenter;
    constexpr float kReach = 100;

    // From the top, a quarter turn to the right.
    Pointers().Down(1, centre + Vec2{0, -kReach});
    // The quarter turn is made in two moves of 45 degrees each, as the wheel follows the finger's
    // change of direction around the centre.
    Pointers().Move(1, centre + Vec2{kReach * 0.7f, -kReach * 0.7f});
    Pointers().Move(1, centre + Vec2{kReach, 0});
    // The wheel turns late in the frame; the panel reads it in the next.
    app.RunFrames(2);
    EXPECT_NEAR(wheel.steeringWheelAngle, 90, 0.5f);
    // 90 of the lock's 270 degrees is 0.3333, yet 0.33 is expected to within 0.00001: the input is
    // rounded to two decimals.
    EXPECT_NEAR(wheel.input, 0.33f, 1e-5f);
    EXPECT_NEAR(Controls().steerInput, 0.33f, 1e-5f);

    // A finger on the hub doesn't turn it.
    Pointers().Move(1, centre + Vec2{2, 3});
    app.RunFrames();
    // The finger went to about 3.6 units from the centre, where a slight movement would mean a
    // large change of angle.
    EXPECT_NEAR(wheel.steeringWheelAngle, 90, 0.5f);

    Pointers().Up(1, centre + Vec2{2, 3});
    app.RunFrames();
    EXPECT_FALSE(wheel.IsPressed());

    struct Row {
        float angle, input;
    };
    // Sets the angle directly to check the scale of angle / 270: 135 gives 0.5, and -67.5 gives
    // -0.25.
    for (const Row& row : {Row{135, 0.5f}, Row{270, 1}, Row{-67.5f, -0.25f}}) {
        wheel.steeringWheelAngle = row.angle;
        // Held, so that the wheel doesn't spring back before its input is worked out.
        wheel.steeringWheelPressed = true;
        app.RunFrames();
        EXPECT_FLOAT_EQ(wheel.input, row.input) << row.angle;
    }

    // Let go at less than one frame's return, it snaps to the centre.
    wheel.steeringWheelPressed = false;
    wheel.steeringWheelAngle = 15;
    // The return runs at 2000 degrees a second, or 40 in a frame of 0.02 s. From 15 that would
    // overshoot, so the wheel stops at 0; from 200 it comes to 160.
    app.RunFrames();
    EXPECT_EQ(wheel.steeringWheelAngle, 0);
    wheel.steeringWheelAngle = 200;
    app.RunFrames();
    EXPECT_NEAR(wheel.steeringWheelAngle, 200 - 2000 * 0.02f, 1e-3f);
}

TEST_F(MobileControlsTest, SwitchingFromWheelToStickLeavesNoSteeringBehind) {
    Choose(Kind::SteeringWheel);
    QVX_UI_SteeringWheelController& wheel = *Controls().steeringWheel;
    wheel.steeringWheelAngle = 270;
    wheel.steeringWheelPressed = true;
    // With the touch on the hub the held wheel keeps its angle of 270, which is full lock.
    wheel.steeringWheelTouchPos = wheel.steeringWheelCenter;
    app.RunFrames(2);
    ASSERT_FLOAT_EQ(Controls().steerInput, 1);
    // The wheel is hidden while still held at full lock. If its last input stayed in the panel's
    // sum, the car would go on steering with the stick at rest.
    Choose(Kind::Joystick);
    app.RunFrames();
    EXPECT_FLOAT_EQ(Controls().steerInput, 0);
}

TEST_F(MobileControlsTest, InformerShowsEachTextForItsOwnThreeSeconds) {
    QVX_UI_Informer& informer = *QVX_UI_Informer::Instance();
    Object& panel = informer.cGroup->object;
    ASSERT_FALSE(panel.IsActive());

    QVX_Events::Event_OnQVXUIInformer("Switched ABS To True");
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(informer.informerText->text, "Switched ABS To True");
    app.Run(2);
    informer.Display("Shifted Up");
    // Now 4.5 s after the first text but 2.5 s after the second. A timer left over from the first
    // would have hidden the panel at 3 s.
    app.Run(2.5f);
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(informer.informerText->text, "Shifted Up");
    // Brings the second text to 3.1 s, just past its own time.
    app.Run(0.6f);
    EXPECT_FALSE(panel.IsActive());
}

TEST_F(MobileControlsTest, TargetsAreLargeEnoughForThumbs) {
    for (const Ref<QVX_UIController>& widget : {Controls().throttle, Controls().brake, Controls().left,
                                                Controls().right, Controls().ebrake, Controls().nos}) {
        // The shorter side counts, so a long but thin button fails too.
        const Vec2 size = widget->object.Get<RectTransform>()->Size();
        EXPECT_GE(std::min(size.x, size.y), 88) << widget->object.name;
    }
}

}  // namespace
}  // namespace slipline
