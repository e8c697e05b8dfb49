/*
 * Drives a four-wheeled test car over flat and tilted floors and checks how its wheels carry,
 * grip, steer and report their contacts. Each test or case builds its own app, floor and car, sets
 * torques or velocities, and then steps the simulation before it reads anything, because contacts,
 * slips and poses come out of the steps. Expected loads follow from sharing the body's mass
 * equally between the wheels.
 */
#include "scene.h"

namespace slipline::physics_test {
namespace {

/// The largest speed of the body over the frames, after the first `settle` seconds.
float RunAndWatchSpeed(TestApp& app, Rigidbody& body, float seconds, float settle) {
    // Linear speed in m/s and angular speed in rad/s go into the same maximum, so one limit bounds
    // both sliding and rocking. If no frame lies past the settling time, the result stays 0.
    float fastest = 0;
    for (int frame = 0; frame < RoundToInt(seconds * app.framesPerSecond); ++frame) {
        app.RunFrames();
        if (frame >= settle * app.framesPerSecond) {
            fastest = std::max({fastest, Length(body.Velocity()), Length(body.AngularVelocity())});
        }
    }
    return fastest;
}

TEST(WheelCollider, RestsStillWithoutShaking) {
    TestApp app;
    Floor();
    BoxCar car({{0, BoxCar::kRestHeight, 0}});
    const Vec3 start = car.Root().Position();
    // With a settling time of 0 even the first frames count, so the car must start at its rest
    // height: a small drop would already break the limit.
    EXPECT_LT(RunAndWatchSpeed(app, *car.body, 30, 0), 0.02f);
    EXPECT_LT(Distance(car.Root().Position(), start), 0.02f);
    for (const WheelCollider* wheel : car.wheels) {
        EXPECT_TRUE(wheel->IsGrounded());
        EXPECT_NEAR(wheel->SprungMass(), 1350.f / 4, 1);
    }
}

TEST(WheelCollider, BrakedHoldsOnASlope) {
    struct Case {
        float brake;
        bool holds;
    };
    // The unbraked case proves that the slope is steep enough to move the car, without which
    // holding still would show nothing.
    for (const Case& c : {Case{3000, true}, Case{0, false}}) {
        SCOPED_TRACE(c.brake);
        TestApp app;
        constexpr float kSlope = 10;
        Floor(kSlope);
        const Quat tilt = Euler(kSlope, 0, 0);
        // The rest offset is turned with the floor, so the car starts at its rest height measured
        // along the slope's normal instead of straight up.
        BoxCar car({tilt * Vec3(0, BoxCar::kRestHeight, 0), tilt});
        car.Brake(c.brake);
        const Vec3 start = car.Root().Position();
        app.Run(30);
        if (c.holds) {
            EXPECT_LT(Distance(car.Root().Position(), start), 0.1f);
        } else {
            EXPECT_GT(Distance(car.Root().Position(), start), 5) << "it rolls freely";
        }
    }
}

TEST(WheelCollider, SettlesAtItsRestHeightWhateverItWeighs) {
    for (const float mass : {600.f, 1350.f, 3000.f}) {
        SCOPED_TRACE(mass);
        TestApp app;
        Floor();
        // One metre above rest, the car drops and has to lose that energy in its springs within
        // the six seconds below.
        BoxCar car({{0, BoxCar::kRestHeight + 1, 0}}, mass);
        // Switched off and on again, a wheel still counts once.
        for (WheelCollider* wheel : car.wheels) {
            wheel->SetEnabled(false);
            wheel->SetEnabled(true);
        }
        app.Run(6);
        EXPECT_NEAR(car.Root().Position().y, BoxCar::kRestHeight, 0.01f);
        for (const WheelCollider* wheel : car.wheels) {
            const Vec3 centre = wheel->GetWorldPose().position;
            EXPECT_NEAR(wheel->object.Position().y - centre.y, 0.1f, 0.01f) << "half of its travel";
            // A quarter of the body each: 150, 337.5 and 750 for the three masses. A wheel counted
            // twice would upset these shares.
            EXPECT_NEAR(wheel->SprungMass(), mass / 4, 1);
        }
        EXPECT_LT(Length(car.body->Velocity()), 0.01f);
    }
}

TEST(WheelCollider, SlipSigns) {
    enum class Push { Sideways, Wheelspin, Braking };
    struct Case {
        const char* name;
        Push push;
        float forwardSign;
        float sidewaysSign;
    };
    for (const Case& c : {Case{"pushed to its right", Push::Sideways, 0, 1}, Case{"wheelspin", Push::Wheelspin, 1, 0},
                          Case{"braking", Push::Braking, -1, 0}}) {
        SCOPED_TRACE(c.name);
        TestApp app;
        Floor();
        // A heading away from the world's axes shows up any slip or direction that is measured
        // along world x or z instead of along the wheel.
        const Quat heading = Yaw(30);
        BoxCar car({{0, BoxCar::kRestHeight, 0}, heading});
        // A few frames on the floor give the wheels contacts before they are pushed.
        app.RunFrames(5);
        if (c.push == Push::Sideways) car.body->SetVelocity(heading * Vec3(6, 0, 0));
        if (c.push == Push::Wheelspin) car.Drive(2500);
        if (c.push == Push::Braking) {
            car.body->SetVelocity(heading * Vec3(0, 0, 20));
            // The wheels need time to spin up to the car's 20 m/s. Braked at once, they would slip
            // backwards merely because they weren't turning yet.
            app.RunFrames(5);
            car.Brake(4000);
        }
        app.RunFrames(3);
        for (const WheelCollider* wheel : car.wheels) {
            WheelHit hit;
            ASSERT_TRUE(wheel->GetGroundHit(hit));
            // A sign of 0 means that this direction isn't checked. Otherwise the product is
            // positive only for the expected sign: a slip of -0.3 times -1 passes the limit of
            // 0.1.
            if (c.forwardSign != 0) {
                EXPECT_GT(hit.forwardSlip * c.forwardSign, 0.1f);
            }
            if (c.sidewaysSign != 0) {
                EXPECT_GT(hit.sidewaysSlip * c.sidewaysSign, 0.1f);
            }
            EXPECT_THAT(hit.sidewaysDir, IsNear(heading * kRight, 1e-3f));
        }
    }
}

// Solving the wheels one after another pulls a car sideways; all together, it keeps its line.
TEST(WheelCollider, DrivesStraight) {
    TestApp app;
    Floor();
    BoxCar car({{0, BoxCar::kRestHeight, -150}});
    car.body->SetVelocity({0, 0, 10});
    car.Drive(600);
    app.Run(8);
    EXPECT_GT(car.body->Velocity().z, 20);
    EXPECT_NEAR(car.Root().Position().x, 0, 0.02f);
    EXPECT_NEAR(EulerAngles(car.Root().Rotation()).y, 0, 0.1f);
    for (const WheelCollider* wheel : car.wheels) EXPECT_GT(wheel->Rpm(), 0);
}

TEST(WheelCollider, SteersAndWakesItsBody) {
    TestApp app;
    Floor();
    BoxCar car({{0, BoxCar::kRestHeight, 0}});
    // The car must really be asleep first, or the check that torque and steering wake it would
    // pass by itself.
    ASSERT_TRUE(app.RunUntil([&] { return car.body->IsSleeping(); }, 10));

    car.Drive(500);
    for (WheelCollider* wheel : {car.wheels[0], car.wheels[1]}) wheel->steerAngle = 20;
    app.Run(3);
    EXPECT_FALSE(car.body->IsSleeping());
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    // The hit is from before the step's turn.
    EXPECT_NEAR(SignedAngle(kForward, hit.forwardDir, kUp), 20 + EulerAngles(car.Root().Rotation()).y, 2);
    EXPECT_GT(car.Root().Position().x, 1) << "positive steering turns right";
    EXPECT_GT(car.Root().Position().z, 3);
    const Pose drawn = car.wheels[0]->GetWorldPose();
    EXPECT_NEAR(Distance(drawn.position, car.wheels[0]->object.Position()), 0.1f, 0.02f);
}

}  // namespace
}  // namespace slipline::physics_test
