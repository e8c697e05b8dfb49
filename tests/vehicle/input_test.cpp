/*
 * Checks the part that turns raw driving inputs into what the car uses: the pedal swap in reverse,
 * counter-steering, the steering limits and the player's commands. Most tests write to the record
 * of an outside driver, then either call the processing step directly or run frames so that the
 * values reach the car. PlayerInput drops that record and goes through the keyboard and the hub
 * instead.
 */
#include "vehicle/input/input.h"

#include "content/settings/input_actions.h"
#include "platform/input/devices.h"
#include "platform/physics/wheel_collider.h"
#include "test_car.h"
#include "vehicle/core/events.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/handling/stability.h"
#include "vehicle/input/input_manager.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The order of the members matters: app and world first, then the car, then the references taken
// from it.
class InputPart : public testing::Test {
protected:
    /// The aids applied to a steering input at a speed, without a frame in between.
    float Steered(float steer, float speed) {
        car.speed = speed;
        input.steerInput = steer;
        // The call changes steerInput in place, so both values have to be written again before
        // each use.
        input.VehicleControlledInputs();
        return input.steerInput;
    }

    // Both front wheels get the same slip, so the expected values don't depend on how the two are
    // combined.
    void SetFrontSlip(float slip) {
        driven.Front().leftWheelCollider->wheelSlipAmountSideways = slip;
        driven.Front().rightWheelCollider->wheelSlipAmountSideways = slip;
    }

    TestApp app;
    TestWorld world;
    DrivenCar driven{app};
    QVX_CarController& car = driven.car;
    QVX_Input& input = *car.Inputs();
    QVX_Gearbox& gearbox = *car.Gearbox();
};

TEST_F(InputPart, ReversesWhenBrakingAtAStandstill) {
    // The rows sit at the edges: 3.01 km/h is too fast and a brake of 0.74 too light, while 3 km/h
    // with 0.75 is just enough.
    for (const auto& [speed, brake, reverses] :
         {std::tuple{3.01f, 1.f, false}, std::tuple{3.f, 0.74f, false}, std::tuple{3.f, 0.75f, true}}) {
        // Ends a shift begun by an earlier row, which would otherwise still show in shiftingNow.
        gearbox.Reload();
        car.speed = speed;
        driven.inputs.brakeInput = brake;
        input.VehicleControlledInputs();
        EXPECT_EQ(gearbox.shiftingNow, reverses) << speed << " km/h, brake " << brake;
    }
}

TEST_F(InputPart, SwapsThePedalsInReverseAndLeavesItWhenTheBrakeIsLet_go) {
    driven.inputs.brakeInput = 1;
    ASSERT_TRUE(app.RunUntil([&] { return car.reversingNow; }, 2));
    // The brake is still fully pressed, so after the swap the part reads throttle 1 and brake 0.3.
    driven.inputs.throttleInput = 0.3f;
    app.RunFrames();
    EXPECT_FLOAT_EQ(input.throttleInput, 1) << "the brake pedal drives backwards";
    EXPECT_FLOAT_EQ(input.brakeInput, 0.3f);

    gearbox.transmissionType = QVX_Gearbox::TransmissionType::Manual;
    app.RunFrames();
    EXPECT_FLOAT_EQ(input.brakeInput, 1) << "a manual box swaps nothing";
    // Back to automatic, because the rest of the test expects the box to leave reverse by itself.
    gearbox.transmissionType = QVX_Gearbox::TransmissionType::Automatic;

    driven.inputs.Clear();
    // Waiting for the shift to end as well makes the gear read below the final one.
    ASSERT_TRUE(app.RunUntil([&] { return !car.reversingNow && !car.shiftingNow; }, 2));
    EXPECT_EQ(gearbox.currentGear, 0);
}

TEST_F(InputPart, CounterSteersAgainstTheFrontsSlideWithWhatSteeringIsLeft) {
    // Off, so that only counter-steering changes the input.
    input.steeringLimiter = false;
    SetFrontSlip(0.4f);
    EXPECT_FLOAT_EQ(Steered(1, 0), 1);
    // Half of the 0.4 slip is added, scaled by the steering not yet used. At 0 that is the full
    // 0.2; at -0.5 only half is left, so 0.1 gives -0.4; at 1 nothing is added.
    EXPECT_FLOAT_EQ(Steered(0, 0), 0.2f);
    EXPECT_FLOAT_EQ(Steered(-0.5f, 0), -0.4f);
}

TEST_F(InputPart, LimitsSteeringAgainstTheSteeredWheelsSlipAbove15Kmh) {
    // Counter-steering and the speed curve are both taken out, which leaves the limiter alone.
    input.counterSteering = false;
    input.steeringCurve.reset();
    for (QVX_WheelCollider* wheel : {driven.Front().leftWheelCollider.Get(), driven.Front().rightWheelCollider.Get()}) {
        // The limiter looks at steered wheels, so the front ones are turned first.
        wheel->WheelCollider()->steerAngle = 5;
    }
    SetFrontSlip(-0.3f);
    // A slip of -0.3 takes 0.3 off steering to the right, while steering to the left keeps its
    // full -1. At 14.9 km/h nothing is taken off.
    EXPECT_FLOAT_EQ(Steered(1, 20), 0.7f);
    EXPECT_FLOAT_EQ(Steered(-1, 20), -1);
    EXPECT_FLOAT_EQ(Steered(1, 14.9f), 1);
    // The mirrored case: the opposite slip limits the other direction.
    SetFrontSlip(0.3f);
    EXPECT_FLOAT_EQ(Steered(-1, 20), -0.7f);
}

TEST_F(InputPart, ScalesSteeringBySpeed) {
    input.counterSteering = input.steeringLimiter = false;
    EXPECT_FLOAT_EQ(Steered(1, 100), 0.2f);
    EXPECT_FLOAT_EQ(Steered(1, -100), 0.2f) << "by the speed's size";
    EXPECT_NEAR(Steered(1, 150), 0.175f, 1e-4f);
}

TEST_F(InputPart, FollowsANewRecordAfterControlChanges) {
    driven.inputs.throttleInput = 0.8f;
    app.RunFrames(3);
    EXPECT_FLOAT_EQ(input.throttleInput, 0.8f);
    EXPECT_FLOAT_EQ(car.throttleInput_P, 0.8f);
    // The outside record still holds 0.8, yet one frame later the car must no longer follow it.
    car.SetCanControl(false);
    app.RunFrames();
    EXPECT_EQ(input.throttleInput, 0) << "the outside driver's record is dropped";
    EXPECT_EQ(car.throttleInput_P, 0);
    EXPECT_EQ(car.brakeInput_P, 0);
    EXPECT_EQ(car.handbrakeInput_P, 1) << "the handbrake holds a car that nobody drives";
}

TEST(PlayerInput, DrivesOnTheHubsRecordAndCommandsWhileThePlayerDrives) {
    TestApp app;
    TestWorld world;
    // The hub needs these actions, which the fixture above doesn't register.
    RegisterInputActions();
    DrivenCar driven{app};
    QVX_CarController& car = driven.car;
    QVX_Input& input = *car.Inputs();
    // The test car starts on an outside record; without this call the keyboard would never reach
    // it.
    input.DisableOverrideInputs();
    app.RunFrames();
    Devices().SetKey("W", true);
    app.RunFrames(3);
    EXPECT_EQ(input.inputs, input.QVXInputManager()->inputs) << "the same record, not a copy";
    EXPECT_GT(input.throttleInput, 0.5f);

    const bool abs = car.Stability()->ABS;
    // The handler runs during the raise, so the change can be checked without a frame.
    QVX_InputManager::Events().OnABS.Raise();
    EXPECT_EQ(car.Stability()->ABS, !abs);
    input.SetEnabled(false);
    // A part still listening would switch ABS back to its first value here.
    QVX_InputManager::Events().OnABS.Raise();
    EXPECT_EQ(car.Stability()->ABS, !abs) << "a disabled part hears no commands";
}

TEST_F(InputPart, AnswersCommandsOnlyForThePlayersVehicle) {
    std::vector<std::string> informed;
    Shared<QVX_Events>().OnQVXUIInformer.Subscribe([&](const std::string& text) { informed.push_back(text); });
    QVX_Stability& stability = *car.Stability();
    // With the debugger off the command still works and only its message is left out.
    input.OnABS();
    EXPECT_FALSE(stability.ABS);
    EXPECT_THAT(informed, IsEmpty()) << "the debugger is off";

    QVX_Settings& settings = *input.QVXSettings();
    settings.useInputDebugger = true;
    input.OnABS();
    input.OnGearShiftedUp();
    input.OnGearShiftedUp();
    input.OnGearShiftedTo(-1);
    input.OnGearToggle(QVX_Gearbox::TransmissionType::Manual);
    // Each command reports itself, even the shifts that the gearbox then ignores.
    EXPECT_THAT(informed, ElementsAre("Switched ABS To True", "Shifted Up", "Shifted Up", "Shifted To: -1",
                                      "Automatic Gearbox = Manual"));
    app.Run(0.5f);
    EXPECT_EQ(gearbox.currentGear, 1) << "one shift; the others came while it was in progress";

    // Under external control commands are ignored: TCS stays on, and no sixth message is sent.
    car.externalControl = true;
    input.OnTCS();
    EXPECT_TRUE(stability.TCS);
    EXPECT_EQ(informed.size(), 5u);
}

}  // namespace
}  // namespace slipline
