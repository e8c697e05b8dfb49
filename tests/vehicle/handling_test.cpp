/*
 * Puts a complete test car into a small world, sets inputs or physics state by hand, runs frames
 * and checks what the handling parts and add-ons did. The first fixture shares one driven car
 * among tests of stability, aerodynamics, nitrous, fuel and the speed limiter. The second builds a
 * car per measurement and compares its velocity before and after a few steps, to isolate the
 * sideways push of the drift helpers.
 */
#include "game/race/player_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "test_car.h"
#include "vehicle/addons/fuel_tank.h"
#include "vehicle/addons/limiter.h"
#include "vehicle/addons/nos.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/handling/aerodynamics.h"
#include "vehicle/handling/stability.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

// Members are initialised in the order they are declared: the app and world must exist before the
// driven car, and the references below are taken from that car. Keep this order.
class Handling : public testing::Test {
protected:
    // Reuses the car's add-on holder or creates one, then puts the add-on on a child of it. The
    // holder must come first, because an add-on that finds none above it is disabled.
    template <class Addon>
    Addon& AddAddon() {
        QVX_OtherAddons* holder = car.OtherAddonsManager();
        if (!holder) holder = &car.object.AddChild("Addons").Add<QVX_OtherAddons>();
        return holder->object.AddChild("Addon").Add<Addon>();
    }

    TestApp app;
    TestWorld world;
    DrivenCar driven{app};
    QVX_CarController& car = driven.car;
    QVX_Stability& stability = *car.Stability();
    Rigidbody& body = *car.Rigid();
};

// Both points share one normal, so the result doesn't depend on which point is read.
Contact ContactWithNormal(Vec3 normal) {
    Contact contact;
    contact.points = {{.normal = normal}, {.normal = normal}};
    return contact;
}

TEST_F(Handling, DampsTheYawOnlyAfterALandingAndOnceAStep) {
    body.SetAngularVelocity({0, 2, 0});
    stability.OnCollision(ContactWithNormal(kRight));
    EXPECT_FLOAT_EQ(body.AngularVelocity().y, 2) << "a side impact";
    // A slightly tilted ground: the normal's y is about 0.98, which still counts as a landing. The
    // yaw drops from 2 to 1.9.
    stability.OnCollision(ContactWithNormal(Normalized(Vec3{0, 1, 0.2f})));
    EXPECT_FLOAT_EQ(body.AngularVelocity().y, 2 * 0.95f);
    // A second landing in the same step must not damp again, which would give 1.805.
    stability.OnCollision(ContactWithNormal(kUp));
    EXPECT_FLOAT_EQ(body.AngularVelocity().y, 2 * 0.95f) << "once in a step";
    // A contact without points must be accepted too. The frame that follows ends the step and
    // clears the flag.
    stability.OnCollision(Contact{});
    app.RunFrames();
    EXPECT_FALSE(stability.dampingAngularVelocity);
}

TEST_F(Handling, GroundedFactorRampsUpAndHoldsUnderTheHandbrake) {
    app.Run(3);
    EXPECT_EQ(stability.groundedFactor, 1);
    driven.inputs.handbrakeInput = 1;
    // Four frames with the handbrake on bring the factor from 1 to 0.35, not to zero.
    app.RunFrames(4);
    EXPECT_FLOAT_EQ(stability.groundedFactor, 0.35f);
    driven.inputs.handbrakeInput = 0;
    // Lifted 10 m up, the wheels lose the ground and the factor falls to 0 within three frames.
    car.object.SetPose({{0, 10, 0}, kIdentity});
    app.RunFrames(3);
    EXPECT_EQ(stability.groundedFactor, 0) << "in the air";
}

TEST_F(Handling, AbsNeedsTheBrake) {
    // Strong slip alone must not engage ABS, since the brake input stays at zero.
    driven.Rear().leftWheelCollider->wheelSlipAmountForward = -0.9f;
    app.RunFrames();
    EXPECT_FALSE(stability.ABSEngaged);
}

TEST_F(Handling, TractionHelperLeavesFullGripWhenStill) {
    // Even at full strength the helper must leave the stiffness factor at 1 while the car stands.
    stability.tractionHelperStrength = 1;
    app.Run(1);
    EXPECT_EQ(driven.Front().tractionHelpedSidewaysStiffness, 1);
}

TEST_F(Handling, AerodynamicsPlaceTheCentreOfMassAndLetTheThrottleLiftDamping) {
    QVX_AeroDynamics& aero = *car.AeroDynamics();
    EXPECT_EQ(aero.COM().LocalPosition(), (Vec3{0, -0.3f, 0})) << "a car with nothing drawn";
    body.drag = 0.5f;
    // A negative default means that no drag has been taken yet, so the next frame reads 0.5 from
    // the body. That value is what the damping returns to once the throttle is released.
    aero.defaultDrag = -1;
    app.RunFrames();
    EXPECT_EQ(aero.defaultDrag, 0.5f);
    driven.inputs.throttleInput = 1;
    app.RunFrames(4);
    EXPECT_EQ(body.drag, 0);
    driven.inputs.throttleInput = 0;
    app.RunFrames(4);
    EXPECT_EQ(body.drag, 0.5f);
}

TEST_F(Handling, OverturnedCarIsPutBackOnItsWheels) {
    constexpr std::uint8_t kFrozen = 0x3F;
    for (const auto& [roll, reset] : {std::pair{45.f, false}, std::pair{90.f, true}}) {
        // Held at 45° it never tips over by itself.
        body.constraints = reset ? 0 : kFrozen;
        car.object.SetPose({{0, 1.2f, 0}, Euler(0, 30, roll)});
        // Both rows use the same car, so the part is reloaded before the second one starts.
        car.AeroDynamics()->Reload();
        app.Run(4);
        // DeltaAngle wraps, so a roll of 359° counts as 1° from upright. The car at 45° must stay
        // at 10° or more, the one at 90° must end below that.
        EXPECT_EQ(std::abs(DeltaAngle(EulerAngles(car.object.Rotation()).z, 0)) < 10, reset) << roll;
    }
}

TEST_F(Handling, NitrousLastsItsChargeThenWaitsToRecharge) {
    QVX_Nos& nos = AddAddon<QVX_Nos>();
    driven.inputs.throttleInput = 0.4f;
    driven.inputs.nosInput = 1;
    app.Run(1);
    EXPECT_FALSE(nos.nosInUse) << "half throttle or less";
    EXPECT_EQ(nos.timer, 3);

    driven.inputs.throttleInput = 1;
    float boosted = 0;
    const bool ended = app.RunUntil(
        [&] {
            // Adds up the simulated time during which the boost is on, one frame at a time.
            boosted += nos.nosInUse ? 1 / app.framesPerSecond : 0;
            // Without the first condition the run would end at once, before the boost has started.
            return boosted > 0 && !nos.nosInUse;
        },
        5);
    EXPECT_TRUE(ended);
    EXPECT_NEAR(boosted, 3, 0.05f);
    driven.inputs.nosInput = 0;
    // 1.9 s is just short of the 2 s wait; the further 0.5 s takes the total to 2.4 s, past it.
    app.Run(1.9f);
    EXPECT_EQ(nos.timer, 0) << "no recharge before 2 s without use";
    app.Run(0.5f);
    EXPECT_GT(nos.timer, 0);
}

TEST_F(Handling, FuelTankBurnsAtIdleAndNeverOverfills) {
    QVX_FuelTank& tank = AddAddon<QVX_FuelTank>();
    app.Run(1);
    EXPECT_LT(tank.fuelTankCapacity, 60);
    EXPECT_GT(tank.currentLitersPerHour, tank.baseLitersPerHour);
    // Far more than the tank holds, so the level must stop at 60.
    tank.Refill(1000);
    EXPECT_EQ(tank.fuelTankCapacity, 60);
    // Little enough to burn up within a second of idling.
    tank.fuelTankCapacity = 0.0001f;
    app.Run(1);
    EXPECT_FALSE(car.Engine()->engineRunning) << "an empty tank stops the engine";
}

TEST_F(Handling, LimiterCutsFuelAboveTheGearsLimitOnly) {
    QVX_Limiter& limiter = AddAddon<QVX_Limiter>();
    // The list is indexed by gear: 20 is the limit for gear 0.
    limiter.limitSpeedAtGear = {20, -1};
    driven.inputs.throttleInput = 1;
    ASSERT_TRUE(app.RunUntil([&] { return limiter.limitingNow; }, 10));
    EXPECT_TRUE(car.Engine()->cutFuel);
    app.Run(2);
    // Speed may overshoot the limit a little while fuel is cut, hence 25. The gear must still be
    // 0, or another entry would apply.
    EXPECT_LT(car.absoluteSpeed(), 25);
    EXPECT_EQ(car.currentGear, 0);
}

TEST_F(Handling, AddOnsAreDisabledWithoutAHolder) {
    // The part has a vehicle above it but no holder in between, and that is enough to disable it.
    QVX_Nos& nos = car.object.AddChild("Loose Nos").Add<QVX_Nos>();
    EXPECT_FALSE(nos.IsEnabled());
}

/// A car whose tail slides out to the left, as in a drift through a right-hand turn, with its rear wheels spinning, on
/// tyres that have lost all their grip: only the helpers move it.
class DriftPushes : public testing::Test {
protected:
    /// m/s that the helpers of `preset` give the car towards its right in a few steps.
    float TowardsTheInside(int preset, bool driftAssist) {
        // The preset is chosen before the world and car are created, so the car starts with it.
        QVX_Settings settings = TestSettingsWithPresets();
        settings.behaviorSelectedIndex = preset;
        TestWorld world(settings);
        DrivenCar driven(app);
        QVX_CarController& car = driven.car;
        // This component on the car brings in the game's drift assist. It is the only difference
        // between the two tests that use preset 2.
        if (driftAssist) car.object.Add<KZ_PlayerManager>();
        app.Run(1);  // The grounded factor builds up.
        for (QVX_Axle* axle : {&driven.Front(), &driven.Rear()}) {
            for (QVX_WheelCollider* wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
                // The wheel part is switched off so that its own update can't replace the slip
                // values set below.
                wheel->SetEnabled(false);
                wheel->WheelCollider()->forwardFriction.stiffness = 0;
                wheel->WheelCollider()->sidewaysFriction.stiffness = 0;
                // Only the rear wheels slide and spin; the front ones just lose their grip.
                if (axle != &driven.Rear()) continue;
                wheel->wheelSlipAmountSideways = -0.6f;
                wheel->wheelSlipAmountForward = 0.6f;
            }
        }
        // Only the change from here on counts, not the speed gained while the car settled.
        const Vec3 before = car.Rigid()->Velocity();
        app.RunFrames(5);
        // The change projected on the car's right: positive means towards the inside of a
        // right-hand turn.
        return Dot(car.Rigid()->Velocity() - before, car.object.Right());
    }

    TestApp app;
};

TEST_F(DriftPushes, NothingPushesOnTheGripPresetWithoutTheDriftAssist) {
    EXPECT_NEAR(TowardsTheInside(2, false), 0, 1e-4f);
}

TEST_F(DriftPushes, TheDriftPresetsForcesPushIntoTheTurn) { EXPECT_GT(TowardsTheInside(1, false), 0.005f); }

TEST_F(DriftPushes, TheGamesDriftAssistPushesIntoTheTurn) { EXPECT_GT(TowardsTheInside(2, true), 0.005f); }

}  // namespace
}  // namespace slipline
