/*
 * Tests engine, clutch, gearbox, differential and axles of one car, each mostly on its own. Some
 * tests write the inputs of a part and call its method directly, so that no frame can overwrite
 * the values; others set the driver's inputs and run frames to see the result arrive further down
 * the line. The fixture builds the car once for each test and keeps references to its parts.
 */
#include "platform/physics/wheel_collider.h"
#include "test_car.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/clutch.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/input/input.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

class Drivetrain : public testing::Test {
protected:
    TestApp app;
    TestWorld world;
    // Has to stay ahead of the references below, which are initialised from it in declaration
    // order.
    DrivenCar driven{app};
    QVX_CarController& car = driven.car;
    QVX_Engine& engine = *car.Engine();
    QVX_Clutch& clutch = *car.Clutch();
    QVX_Gearbox& gearbox = *car.Gearbox();
    QVX_Differential& differential = *car.Differential();
};

// Wheel speeds given to Split() and the torque each side should then receive.
struct SplitCase {
    QVX_Differential::DifferentialType type;
    float leftRPM, rightRPM;
    float leftNM, rightNM;
};

TEST_F(Drivetrain, DifferentialMovesTorqueToTheSlowerWheel) {
    using Type = QVX_Differential::DifferentialType;
    // 300 N·m through a final drive of 3.73 are 1119 N·m.
    for (const SplitCase& row :
         {SplitCase{Type::Open, 600, 400, 0.3f * 1119, 0.7f * 1119},
          SplitCase{Type::Open, 400, 600, 0.7f * 1119, 0.3f * 1119},
          SplitCase{Type::Limited, 600, 400, 0.46f * 1119, 0.54f * 1119},
          SplitCase{Type::FullLocked, 600, 400, 559.5f, 559.5f}, SplitCase{Type::Direct, 900, 100, 559.5f, 559.5f},
          SplitCase{Type::Open, 0, 0, 559.5f, 559.5f}}) {
        // 600 against 400 rpm is a difference of 200 in a sum of 1000, or 0.2. Open moves that
        // whole share away from the faster wheel, 0.5 - 0.2 = 0.3, and Limited a fifth of it, 0.5
        // - 0.04 = 0.46. The locked and direct types split evenly at any difference here, and so
        // does Open with both wheels at rest, where the sum is zero.
        differential.differentialType = row.type;
        differential.receivedTorqueAsNM = 300;
        differential.Split(row.leftRPM, row.rightRPM);
        differential.Output();
        EXPECT_NEAR(differential.producedTorqueAsNM, 1119, 0.01f);
        EXPECT_NEAR(driven.Rear().producedMotorTorqueNM_Left, row.leftNM, 0.01f);
        EXPECT_NEAR(driven.Rear().producedMotorTorqueNM_Right, row.rightNM, 0.01f);
    }
}

TEST_F(Drivetrain, GearboxTargetsEachGearAtTheTopSpeedsRpm) {
    car.maximumSpeed = 240;
    // The last gear's target is the maximum speed itself. A speed of 70 lies between 46.9 and 81.6
    // and so belongs to gear 1, counted from 0, while 250 is beyond every target and falls back to
    // 0.
    EXPECT_THAT(gearbox.TargetSpeeds(), Pointwise(FloatNear(0.1f), {46.9f, 81.6f, 122.9f, 165.9f, 204.f, 240.f}));
    car.speed = 70;
    EXPECT_EQ(gearbox.FindEligibleGear(), 1);
    car.speed = 250;
    EXPECT_EQ(gearbox.FindEligibleGear(), 0);
}

struct ShiftCase {
    int gear;
    float rpm, speed;
    int expected;  ///< Gear after the change; -1 when none begins.
};

TEST_F(Drivetrain, AutomaticBoxShiftsUpAtItsThresholdAndDownToTheEligibleGear) {
    for (const ShiftCase& row :
         {ShiftCase{0, 5500, 37.6f, 1}, ShiftCase{0, 5500, 37.4f, -1}, ShiftCase{0, 5400, 40, -1},
          ShiftCase{3, 2750, 70, 1}, ShiftCase{3, 2800, 70, -1}, ShiftCase{3, 2750, 250, -1}}) {
        // Clears what the previous row left behind, so it must come before the row's own gear is
        // set.
        gearbox.Reload();
        gearbox.currentGear = row.gear;
        car.maximumSpeed = 240;
        car.engineRPM = row.rpm;
        car.speed = car.wheelRPM2Speed = row.speed;
        // First gear's target is 46.9 km/h, and 0.8 of it is 37.5: 37.6 shifts up and 37.4 does
        // not. Going down, 70 km/h leads from gear 3 straight to 1. At 250 km/h the eligible gear
        // is the fallback 0, and the box must not drop to it.
        gearbox.AutomaticTransmission();
        EXPECT_EQ(gearbox.shiftingNow, row.expected >= 0) << "gear " << row.gear << " at " << row.speed;
        if (row.expected < 0) continue;
        EXPECT_EQ(gearbox.currentGearState.gearState, QVX_Gearbox::GearState::InForwardGear);
        app.Run(gearbox.shiftingTime + 0.05f);
        EXPECT_FALSE(gearbox.shiftingNow);
        EXPECT_EQ(gearbox.currentGear, row.expected) << "gear " << row.gear << " at " << row.speed;
    }
}

TEST_F(Drivetrain, GearboxRefusesReverseAbove20Kmh) {
    car.Inputs()->autoReverse = false;
    // The limit itself is still accepted. The accepted row has to be last, because the checks
    // after the loop follow that change to its end.
    for (const auto& [speed, accepted] : {std::pair{25.f, false}, std::pair{20.f, true}}) {
        gearbox.Reload();
        car.speed = speed;
        gearbox.ShiftReverse();
        EXPECT_EQ(gearbox.shiftingNow, accepted) << speed;
    }
    app.Run(0.3f);
    EXPECT_EQ(gearbox.currentGearState.gearState, QVX_Gearbox::GearState::InReverseGear);
    EXPECT_EQ(car.direction, -1);
    EXPECT_TRUE(car.reversingNow);
    EXPECT_EQ(car.currentGear, 0);
}

TEST_F(Drivetrain, NeutralToggles) {
    gearbox.transmissionType = QVX_Gearbox::TransmissionType::Manual;
    gearbox.ShiftToGear(2);
    // Lets the change end first, since a command given during a change is not carried out.
    app.Run(0.3f);
    gearbox.ShiftToN();
    app.RunFrames();
    EXPECT_TRUE(car.NGearNow);
    EXPECT_EQ(gearbox.gearInput, 0);
    gearbox.ShiftToN();
    app.RunFrames();
    EXPECT_EQ(gearbox.currentGearState.gearState, QVX_Gearbox::GearState::InForwardGear);
    EXPECT_EQ(gearbox.currentGear, 2);
}

TEST_F(Drivetrain, CommandsWaitForAChangeToEnd) {
    gearbox.transmissionType = QVX_Gearbox::TransmissionType::Manual;
    gearbox.ShiftUp();
    // Comes while the first change is still running and is dropped, so the box ends in gear 1 and
    // not 2.
    gearbox.ShiftUp();
    app.Run(0.5f);
    EXPECT_EQ(gearbox.currentGear, 1);
}

struct ClutchCase {
    float rpm, throttle;
    // 1 is a clutch fully released from the engine, 0 one that is engaged.
    float target;
};

TEST_F(Drivetrain, AutomaticClutchEngagesAboveItsRpmWithThrottle) {
    // Keeps the simulation from replacing the rpm that each row sets.
    engine.overrideEngineRPM = true;
    for (const ClutchCase& row : {ClutchCase{900, 0.5f, 1}, ClutchCase{3000, 0.05f, 1}, ClutchCase{3000, 0.5f, 0}}) {
        engine.engineRPM = row.rpm;
        driven.inputs.throttleInput = row.throttle;
        app.RunFrames(3);
        EXPECT_EQ(clutch.clutchInputRaw, row.target) << row.rpm << " rpm, throttle " << row.throttle;
    }
}

TEST_F(Drivetrain, GearboxSharesItsTorqueAmongTheActiveDifferentials) {
    QVX_Differential& second = car.object.AddChild("Front Differential").Add<QVX_Differential>();
    // The new differential needs an axle to drive, a subscription to receive torque, and a place
    // in the car's list to be counted when the torque is shared.
    second.connectedAxle = driven.Front();
    gearbox.outputEvent.Subscribe(second, &QVX_Differential::ReceiveOutput);
    car.SetDifferentials({differential, second});
    driven.inputs.throttleInput = 1;
    app.Run(0.5f);
    // Guards the next check, which would also hold if both torques were zero.
    ASSERT_GT(gearbox.producedTorqueAsNM, 100);
    EXPECT_FLOAT_EQ(second.receivedTorqueAsNM, gearbox.producedTorqueAsNM / 2);

    second.SetEnabled(false);
    differential.SetEnabled(false);
    app.RunFrames();
    EXPECT_EQ(gearbox.output.NM, 0) << "with no active differential nothing is handed on";
}

TEST_F(Drivetrain, EngineIdlesNearItsMinimum) {
    app.Run(3);
    EXPECT_THAT(engine.engineRPM, FloatNear(engine.minEngineRPM, 0.1f * engine.minEngineRPM));
    EXPECT_GT(engine.idleInput, 0);
}

TEST_F(Drivetrain, RevLimiterCutsFuelUntilTheRpmFalls) {
    gearbox.ShiftToN();
    driven.inputs.throttleInput = 1;
    bool cut = false;
    for (int frame = 0; frame < 250; ++frame) {
        app.RunFrames();
        EXPECT_LE(engine.engineRPM, engine.maxEngineRPM + 100);
        if (engine.cutFuel) {
            cut = true;
            EXPECT_EQ(engine.fuelInput, 0);
            // With a maximum of 7000 rpm, for example, fuel may be cut only from 6765 rpm up, and
            // the check above allows at most 7100.
            EXPECT_GE(engine.engineRPM, 0.995f * engine.maxEngineRPM - 200);
        }
    }
    // The checks inside the branch prove nothing unless the limiter acted at least once.
    EXPECT_TRUE(cut);
}

TEST_F(Drivetrain, TurboBoostsFromHalfTheMaximumRpm) {
    gearbox.ShiftToN();
    engine.turboCharged = true;
    // Left on, the limiter could cut the fuel at the high rpm of the second row and spoil the
    // torque.
    engine.engineRevLimiter = false;
    engine.overrideEngineRPM = true;
    for (const auto& [rpm, psi] : {std::pair{3500.f, 0.f}, std::pair{7000.f, 12.f}}) {
        engine.engineRPM = rpm;
        engine.fuelInput = 1;
        app.RunFrames();
        EXPECT_FLOAT_EQ(engine.turboChargePsi, psi);
        // Full boost of 12 psi adds three quarters: the torque from the curve times 1.75. At 0 psi
        // the factor is 1.
        EXPECT_NEAR(engine.producedTorqueAsNM, engine.NMCurve.Evaluate(rpm) * 300 * (1 + psi / 12 * 0.75f), 0.01f);
    }
    engine.fuelInput = 0;
    app.RunFrames();
    EXPECT_TRUE(engine.turboBlowOut) << "the boost fell with the throttle closed";
}

TEST_F(Drivetrain, EngineStartsOnceAfterItsDelay) {
    engine.engineRunning = false;
    engine.StartEngine();
    EXPECT_TRUE(engine.engineStarting);
    app.Run(0.5f);
    engine.StartEngine();
    // 1.05 s have passed since the first start but only 0.55 s since the second. A delay begun
    // again would still be running.
    app.Run(0.55f);
    EXPECT_TRUE(engine.engineRunning) << "the second start did not begin the delay again";
    EXPECT_FALSE(engine.engineStarting);
}

TEST_F(Drivetrain, SteeringTurnsThreeDegreesAStep) {
    driven.inputs.steerInput = 1;
    // The first frames bring the input through to the axle, so the difference below covers one
    // full step.
    app.RunFrames(2);
    const float before = driven.Front().steerAngle;
    app.RunFrames();
    EXPECT_NEAR(driven.Front().steerAngle - before, 3, 1e-4f);
}

TEST_F(Drivetrain, HandbrakeActsFromAFifthOfItsTravel) {
    // 0.2 of the travel asks for 0.2 of the axle's torque, shared by two wheels: 0.1 each. Below
    // that point nothing is applied.
    for (const auto& [input, perWheel] : {std::pair{0.15f, 0.f}, std::pair{0.2f, 0.1f}}) {
        driven.inputs.handbrakeInput = input;
        app.RunFrames(3);
        EXPECT_NEAR(driven.Rear().leftWheelCollider->WheelCollider()->brakeTorque,
                    perWheel * driven.Rear().maxBrakeTorque, 0.01f);
    }
}

TEST_F(Drivetrain, ParkBrakesEveryBrakedAxle) {
    gearbox.transmissionType = QVX_Gearbox::TransmissionType::Automatic_DNRP;
    gearbox.automaticGearSelector = QVX_Gearbox::SemiAutomaticDNRPGear::P;
    app.RunFrames(2);
    for (QVX_Axle* axle : {&driven.Front(), &driven.Rear()}) {
        // Park asks for the full brake torque of the axle, half of it on each wheel, without any
        // pedal pressed.
        EXPECT_FLOAT_EQ(axle->rightWheelCollider->WheelCollider()->brakeTorque, axle->maxBrakeTorque / 2);
    }
    EXPECT_EQ(gearbox.gearInput, 0);
}

}  // namespace
}  // namespace slipline
