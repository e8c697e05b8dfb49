/*
 * Drives a complete car on simulated ground by setting its pedal and steering inputs, and checks
 * the motion that results: standing still, accelerating through the gears, braking and turning.
 * The tests share a fixture that holds the app, a world with preset settings and the car. They run
 * simulated time until a speed is reached or a limit passes, then judge position, speed and
 * heading.
 */
#include "platform/physics/rigidbody.h"
#include "test_car.h"
#include "vehicle/drivetrain/gearbox.h"

namespace slipline {
namespace {

class Driving : public testing::Test {
protected:
    /// Runs until the car is that fast (km/h); false when that takes more than `seconds`.
    bool ReachSpeed(float speed, float seconds) {
        return app.RunUntil([&] { return driven.Speed() >= speed; }, seconds);
    }

    TestApp app;
    TestWorld world{TestSettingsWithPresets()};
    DrivenCar driven{app};
};

TEST_F(Driving, StandsStillWithoutPedals) {
    // Lets the car settle on its springs first, so that this movement isn't taken for creeping.
    app.Run(2);
    const Vec3 start = driven.Position();
    app.Run(10);
    EXPECT_THAT(driven.Position(), IsNear(start, 0.02f));
}

TEST_F(Driving, AcceleratesStraightThroughTheGears) {
    driven.inputs.throttleInput = 1;
    const QVX_Gearbox& gearbox = *driven.car.Gearbox();
    float firstShiftSpeed = 0;
    const bool reached = app.RunUntil(
        [&] {
            // Zero means that no change has been seen yet, so only the speed at the first one is
            // kept.
            if (gearbox.shiftingNow && firstShiftSpeed == 0) firstShiftSpeed = driven.Speed();
            return driven.Speed() >= 100;
        },
        20);
    ASSERT_TRUE(reached) << "at " << driven.Speed() << " km/h in gear " << driven.car.currentGear;
    EXPECT_GE(driven.car.currentGear, 2);
    // The box leaves first gear at 0.8 of that gear's target speed.
    const float firstTarget = driven.car.Gearbox()->FindTargetSpeed()[0];
    EXPECT_GE(firstShiftSpeed, 0.8f * firstTarget);
    EXPECT_LT(firstShiftSpeed, firstTarget);
    EXPECT_LT(std::abs(driven.Position().x), 0.5f);
}

TEST_F(Driving, BrakesStraight) {
    driven.inputs.throttleInput = 1;
    ASSERT_TRUE(ReachSpeed(100, 20));
    driven.inputs.Clear();
    driven.inputs.brakeInput = 1;
    const Vec3 start = driven.Position();
    ASSERT_TRUE(app.RunUntil([&] { return driven.Speed() < 1; }, 10));
    // From 100 km/h, or 27.8 m/s, stopping within 70 m takes a mean deceleration of about 5.5
    // m/s².
    EXPECT_LT(Distance(start, driven.Position()), 70);
    EXPECT_LT(std::abs(driven.Position().x - start.x), 1);
}

TEST_F(Driving, TurnsWhereItIsSteered) {
    driven.inputs.throttleInput = 1;
    ASSERT_TRUE(ReachSpeed(40, 10));
    driven.inputs.throttleInput = 0.3f;
    driven.inputs.steerInput = 1;
    app.Run(3);
    EXPECT_GT(driven.Position().x, 5) << "a positive steer turns right";
    const float yaw = EulerAngles(driven.car.object.Rotation()).y;
    // The yaw is expected in 0 to 360 degrees, where a slight left turn of 20 would read 340. The
    // two bounds shut out headings within 45 degrees of straight ahead, and the sideways check
    // above settles the direction.
    EXPECT_GT(yaw, 45);
    EXPECT_LT(yaw, 315);
}

}  // namespace
}  // namespace slipline
