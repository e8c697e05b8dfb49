/*
 * Gathers the state of a vehicle's separate parts into one set of readings on the car, and passes
 * presets and contacts out to those parts. Each physics step PlayerInputs copies what the player
 * asks for (the _P fields), VehicleInputs reads what the parts apply (the _V fields), and
 * Drivetrain copies engine, gearbox and differential state and works out speeds from it. Parts may
 * be absent, and what that does to a reading differs by method. Enabling the car resets the
 * readings and, where a behavior preset is in force, has it written to the parts after a short
 * delay.
 */
#include "vehicle/core/car_controller.h"

#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/addons/nos.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/addons/trailer.h"
#include "vehicle/audio/audio.h"
#include "vehicle/core/events.h"
#include "vehicle/damage/damage.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/clutch.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/effects/lights.h"
#include "vehicle/effects/particles.h"
#include "vehicle/handling/stability.h"
#include "vehicle/input/input.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kBehaviorDelay = 0.1f;  ///< s after an enable or a change of preset.
// These two bound the divisors of the means below; 40 is two wheels on each of 20 axles.
constexpr int kMostAxlesAveraged = 20;
constexpr int kMostWheelsAveraged = 40;
constexpr float kBlendBelowSlip = 0.15f;  ///< Forward slip under which the wheel speed leans on the body's.

/// The sum over a list of axles of one input, divided by their count.
float Mean(const std::vector<Ref<QVX_Axle>>& axles, float QVX_Axle::*input) {
    // The lower bound of 1 on the divisor makes an empty list give 0 instead of dividing by zero.
    // The entries are dereferenced untested, so each must be set.
    float sum = 0;
    for (const Ref<QVX_Axle>& axle : axles) sum += (*axle).*input;
    return sum / static_cast<float>(std::clamp(static_cast<int>(axles.size()), 1, kMostAxlesAveraged));
}

/// km/h of a wheel of that radius (m) at that rpm.
float WheelSpeed(float radius, float rpm) { return 2 * kPi * radius * rpm * 60 / 1000; }

}  // namespace

// Null when the add-ons, the attacher or an attached trailer is absent.
QVX_TrailerController* QVX_CarController::ConnectedTrailer() {
    QVX_OtherAddons* const addons = OtherAddonsManager();
    QVX_TrailerAttacher* const attacher = addons ? addons->TrailAttacher() : nullptr;
    return attacher ? attacher->attachedTrailer.Get() : nullptr;
}

bool QVX_CarController::IsGrounded() {
    QVX_Axles* const container = AxleManager();
    if (!container) return false;
    // One grounded axle is enough, and empty entries are passed over.
    return std::ranges::any_of(container->Axles(), [](const Ref<QVX_Axle>& axle) { return axle && axle->isGrounded; });
}

void QVX_CarController::SetEngine(bool state) {
    // Only the engine's flag is written. The car's own engineRunning follows when Drivetrain next
    // copies it back.
    if (QVX_Engine* const engine = Engine()) engine->engineRunning = state;
}

void QVX_CarController::OnEnable() {
    // Listeners hear of the car before ResetVehicle runs, so readings they take at this point may
    // be left from an earlier use. A preset still lands after the reset, because its routine waits
    // first.
    QVX_Events::Event_OnQVXSpawned(*this);
    Listen(Shared<QVX_Events>().OnBehaviorChanged, &QVX_CarController::CheckBehavior);
    CheckBehavior();
    ResetVehicle();
}

void QVX_CarController::OnDisable() { QVX_Events::Event_OnQVXDestroyed(*this); }

void QVX_CarController::CheckBehavior() {
    const QVX_Settings* const settings = QVXSettings();
    // A car with ineffectiveBehavior set keeps its own tuning whatever preset is selected.
    if (ineffectiveBehavior || !settings || !settings->overrideBehavior || !settings->SelectedBehaviorType()) return;
    StartRoutine(CheckBehaviorDelayed());
}

Routine QVX_CarController::CheckBehaviorDelayed() {
    co_await Seconds(kBehaviorDelay);
    // The settings are looked up afresh after the wait, so the preset selected by then is the one
    // applied and no pointer is held across the delay.
    const QVX_Settings* const settings = QVXSettings();
    const QVX_Settings::BehaviorType* const bt = settings ? settings->SelectedBehaviorType() : nullptr;
    if (bt && Rigid()) ApplyBehavior(*bt);
}

void QVX_CarController::ApplyBehavior(const QVX_Settings::BehaviorType& bt) {
    // The body must exist here; CheckBehaviorDelayed tests for it before calling.
    Rigid()->angularDrag = bt.angularDrag;

    if (QVX_Stability* const stability = Stability()) {
        stability->ABS = bt.ABS;
        stability->ESP = bt.ESP;
        stability->TCS = bt.TCS;
        stability->steeringHelper = bt.steeringHelper;
        stability->tractionHelper = bt.tractionHelper;
        stability->angularDragHelper = bt.angularDragHelper;
        // Switches are overwritten, but strengths are only clamped, so the car's own tuning
        // survives inside the preset's range: with limits of 0.2 and 0.5, a strength of 0.3 stays
        // and 0.1 becomes 0.2. The clamp works on the current value, and nothing here restores
        // what an earlier preset moved.
        stability->steerHelperStrength =
            Clamp(stability->steerHelperStrength, bt.steeringHelperStrengthMinimum, bt.steeringHelperStrengthMaximum);
        stability->tractionHelperStrength = Clamp(stability->tractionHelperStrength, bt.tractionHelperStrengthMinimum,
                                                  bt.tractionHelperStrengthMaximum);
        stability->angularDragHelperStrength =
            Clamp(stability->angularDragHelperStrength, bt.angularDragHelperMinimum, bt.angularDragHelperMaximum);
    }

    if (QVX_Input* const input = Inputs()) {
        input->steeringCurve = bt.steeringCurve;
        input->steeringLimiter = bt.limitSteering;
        input->counterSteering = bt.counterSteering;
        input->counterSteerFactor =
            Clamp(input->counterSteerFactor, bt.counterSteeringMinimum, bt.counterSteeringMaximum);
        input->ResetInputs();
    }

    QVX_Axles* const container = AxleManager();
    // With fewer than two axles, the car keeps its axle and wheel settings.
    if (container && container->Axles().size() >= 2) {
        for (const Ref<QVX_Axle>& axle : container->Axles()) {
            if (!axle) continue;
            // The anti-roll force has a floor but no ceiling: a preset can raise it, not lower it.
            axle->antirollForce = std::max(axle->antirollForce, bt.antiRollMinimum);
            axle->steerSpeed = Clamp(axle->steerSpeed, bt.steeringSpeedMinimum, bt.steeringSpeedMaximum);
            for (QVX_WheelCollider* const wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
                if (!wheel) continue;
                wheel->driftMode = bt.driftMode;
                wheel->stableFrictionCurves = bt.highSpeedWheelStabilizer;
                // The wheel's place along its parent's z axis picks the curves, not its axle's
                // order in the list. A wheel at z = 1.3 takes the _F values; one at -1.4, or at
                // exactly 0, takes the _R values.
                if (wheel->object.LocalPosition().z > 0) {
                    wheel->SetFrictionCurvesForward(bt.forwardExtremumSlip_F, bt.forwardExtremumValue_F,
                                                    bt.forwardAsymptoteSlip_F, bt.forwardAsymptoteValue_F);
                    wheel->SetFrictionCurvesSideways(bt.sidewaysExtremumSlip_F, bt.sidewaysExtremumValue_F,
                                                     bt.sidewaysAsymptoteSlip_F, bt.sidewaysAsymptoteValue_F);
                } else {
                    wheel->SetFrictionCurvesForward(bt.forwardExtremumSlip_R, bt.forwardExtremumValue_R,
                                                    bt.forwardAsymptoteSlip_R, bt.forwardAsymptoteValue_R);
                    wheel->SetFrictionCurvesSideways(bt.sidewaysExtremumSlip_R, bt.sidewaysExtremumValue_R,
                                                     bt.sidewaysAsymptoteSlip_R, bt.sidewaysAsymptoteValue_R);
                }
            }
        }
    }

    if (QVX_Gearbox* const gearbox = Gearbox()) {
        gearbox->shiftThreshold = bt.gearShiftingThreshold;
        gearbox->shiftingTime = Clamp(gearbox->shiftingTime, bt.gearShiftingDelayMinimum, bt.gearShiftingDelayMaximum);
    }
    if (QVX_Differential* const differential = Differential()) differential->differentialType = bt.differentialType;
}

void QVX_CarController::ResetVehicle() {
    engineRPM = 0;
    currentGear = 0;
    // Ratios restart at 1, not 0, because Drivetrain divides by them and keeps these values while
    // there is no gearbox or differential to copy from.
    currentGearRatio = lastGearRatio = differentialRatio = 1;
    speed = wheelRPM2Speed = tractionWheelRPM2EngineRPM = targetWheelSpeedForCurrentGear = maximumSpeed = 0;
    producedEngineTorque = producedGearboxTorque = producedDifferentialTorque = 0;
    direction = 1;
    engineStarting = engineRunning = shiftingNow = NGearNow = reversingNow = false;
    steerAngle = 0;
    fuelInput_V = throttleInput_V = brakeInput_V = steerInput_V = handbrakeInput_V = clutchInput_V = gearInput_V =
        nosInput_V = 0;
    throttleInput_P = brakeInput_P = steerInput_P = handbrakeInput_P = clutchInput_P = nosInput_P = 0;
    lowBeamLights = highBeamLights = indicatorsLeftLights = indicatorsRightLights = indicatorsAllLights = false;
}

void QVX_CarController::OnPhysicsStep() {
    // The order matters: Drivetrain uses the clutch and gear inputs that VehicleInputs has read in
    // the same step.
    PlayerInputs();
    VehicleInputs();
    Drivetrain();
}

void QVX_CarController::PlayerInputs() {
    const QVX_Input* const input = Inputs();
    // Without an input component the _P fields keep their last values.
    if (!input) return;
    if (canControl) {
        throttleInput_P = input->throttleInput;
        brakeInput_P = input->brakeInput;
        steerInput_P = input->steerInput;
        handbrakeInput_P = input->handbrakeInput;
        clutchInput_P = input->clutchInput;
        nosInput_P = input->nosInput;
        return;
    }
    // Without control the pedals and steering read as released, while the brake and handbrake each
    // read fully on if the input component asks for that.
    throttleInput_P = steerInput_P = clutchInput_P = nosInput_P = 0;
    brakeInput_P = input->applyBrakeOnDisable ? 1 : 0;
    handbrakeInput_P = input->applyHandBrakeOnDisable ? 1 : 0;
}

void QVX_CarController::VehicleInputs() {
    // Clearing first makes an absent part read as 0 rather than as its value from the last step.
    // The steering angle and the light flags are not cleared, so they keep their last values when
    // the front axle or the lights are missing.
    fuelInput_V = throttleInput_V = brakeInput_V = steerInput_V = handbrakeInput_V = clutchInput_V = gearInput_V =
        nosInput_V = 0;

    if (const QVX_Engine* const engine = Engine()) fuelInput_V = engine->fuelInput;
    if (const auto& axles = PoweredAxles(); !axles.empty()) throttleInput_V = Mean(axles, &QVX_Axle::throttleInput);
    if (const auto& axles = BrakedAxles(); !axles.empty()) brakeInput_V = Mean(axles, &QVX_Axle::brakeInput);
    if (const auto& axles = SteeredAxles(); !axles.empty()) steerInput_V = Mean(axles, &QVX_Axle::steerInput);
    if (const auto& axles = HandbrakedAxles(); !axles.empty()) {
        handbrakeInput_V = Mean(axles, &QVX_Axle::handbrakeInput);
    }
    if (const QVX_Clutch* const clutch = Clutch()) clutchInput_V = clutch->clutchInput;
    if (const QVX_Gearbox* const gearbox = Gearbox()) gearInput_V = gearbox->gearInput;
    if (QVX_OtherAddons* const addons = OtherAddonsManager()) {
        if (const QVX_Nos* const nos = addons->Nos()) nosInput_V = nos->nosInUse ? 1 : 0;
    }
    if (const QVX_Axle* const front = FrontAxle()) steerAngle = front->steerAngle;
    if (const QVX_Lights* const lights = Lights()) {
        lowBeamLights = lights->lowBeamHeadlights;
        highBeamLights = lights->highBeamHeadlights;
        indicatorsLeftLights = lights->indicatorsLeft;
        indicatorsRightLights = lights->indicatorsRight;
        indicatorsAllLights = lights->indicatorsAll;
    }
}

void QVX_CarController::Drivetrain() {
    // The copies come first because the speeds further down are worked out from them. An absent
    // part leaves its readings as they were.
    if (const QVX_Engine* const engine = Engine()) {
        engineStarting = engine->engineStarting;
        engineRunning = engine->engineRunning;
        engineRPM = engine->engineRPM;
        minEngineRPM = engine->minEngineRPM;
        maxEngineRPM = engine->maxEngineRPM;
    }
    if (const QVX_Gearbox* const gearbox = Gearbox()) {
        const QVX_Gearbox::GearState state = gearbox->currentGearState.gearState;
        currentGear = gearbox->currentGear;
        currentGearRatio = gearbox->GearRatio(currentGear);
        // The last entry of gearRatios serves as the top gear, which sets maximumSpeed below.
        lastGearRatio = gearbox->GearRatio(static_cast<int>(gearbox->gearRatios.size()) - 1);
        // Neutral counts as forwards here; NGearNow tells it apart.
        direction = state == QVX_Gearbox::GearState::InReverseGear ? -1 : 1;
        shiftingNow = gearbox->shiftingNow;
        reversingNow = state == QVX_Gearbox::GearState::InReverseGear;
        NGearNow = state == QVX_Gearbox::GearState::Neutral;
    }
    if (const QVX_Differential* const differential = Differential()) differentialRatio = differential->finalDriveRatio;

    // Means over the powered wheels.
    const auto& powered = PoweredAxles();
    float rpm = 0, radius = 0, slip = 0;
    for (const Ref<QVX_Axle>& axle : powered) {
        for (const QVX_WheelCollider* const wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
            const WheelCollider* const collider = wheel ? wheel->WheelCollider() : nullptr;
            if (!collider || !collider->IsEnabled()) continue;
            // The absolute value keeps the mean positive in reverse and stops wheels that spin
            // opposite ways from cancelling out.
            rpm += std::abs(collider->Rpm());
            radius += collider->radius;
            slip += wheel->wheelSlipAmountForward;
        }
    }
    const auto wheelCount =
        static_cast<float>(std::clamp(2 * static_cast<int>(powered.size()), 1, kMostWheelsAveraged));
    if (rpm > 0.1f) rpm /= wheelCount;
    if (radius >= 0.1f) radius /= wheelCount;
    // The threshold is on the sum, not the mean. Over four wheels a total of 0.2 gives 0.05, while
    // a total of 0.08, or a negative one, counts as no slip.
    slip = slip >= 0.1f ? slip / wheelCount : 0;

    // Only motion along the car's own forward axis counts, so sliding sideways adds nothing and
    // rolling backwards gives a negative speed. 20 m/s forwards reads as 72 km/h.
    if (const Rigidbody* const body = Rigid()) speed = object.ToLocalDirection(body->Velocity()).z * kMpsToKmh;

    float wheelSpeed = WheelSpeed(radius, rpm);
    // The body's share grows with slip up to 0.1 and is then whole until the limit. With the
    // wheels at 60 km/h, the body at 50 and a slip of 0.05, the share is 0.5 and the result 55. At
    // zero slip, or from 0.15 up, the wheels' own speed stands.
    if (slip != 0 && std::abs(slip) < kBlendBelowSlip)
        wheelSpeed += (speed - wheelSpeed) * Clamp01(10 * std::abs(slip));
    wheelRPM2Speed = wheelSpeed;
    // Engine speed as the wheels would drive it: 500 rpm through ratios of 4 and 2 is 4000, and a
    // clutch input of 0.25 with the gear input at 1 leaves 3000. A clutch input of 1 or a gear
    // input of 0 gives 0.
    tractionWheelRPM2EngineRPM = rpm * differentialRatio * currentGearRatio * (1 - clutchInput_V) * gearInput_V;
    // Dividing by both ratios turns engine speed into wheel speed, so neither may be 0. At 6000
    // rpm with ratios of 2 and 3 the wheels turn at 1000 rpm, which on a radius of 0.34 m is about
    // 128 km/h.
    targetWheelSpeedForCurrentGear = WheelSpeed(radius, engineRPM / currentGearRatio / differentialRatio);
    // The same sum at the engine's highest speed in the last gear. It is 0 when no powered wheel
    // has an enabled collider, as the mean radius is then 0.
    maximumSpeed = WheelSpeed(radius, maxEngineRPM / lastGearRatio / differentialRatio);

    if (const QVX_Engine* const engine = Engine()) producedEngineTorque = engine->producedTorqueAsNM;
    if (const QVX_Gearbox* const gearbox = Gearbox()) producedGearboxTorque = gearbox->producedTorqueAsNM;
    if (const QVX_Differential* const differential = Differential()) {
        producedDifferentialTorque = differential->producedTorqueAsNM;
    }
}

void QVX_CarController::OnContactBegin(const Contact& contact) {
    // The event goes out before the car's own parts react, so its listeners run ahead of the
    // damage from this contact.
    QVX_Events::Event_OnQVXCollision(*this, contact);
    if (QVX_Damage* const damage = Damage()) damage->OnCollision(contact);
    if (QVX_Particles* const particles = Particles()) particles->OnCollision(contact);
    if (QVX_Audio* const audio = Audio()) audio->OnCollision(contact);
    if (QVX_Stability* const stability = Stability()) stability->OnCollision(contact);
}

void QVX_CarController::OnWheelDeflated() {
    if (QVX_Audio* const audio = Audio()) audio->DeflateWheel();
}

void QVX_CarController::OnWheelInflated() {
    if (QVX_Audio* const audio = Audio()) audio->InflateWheel();
}

void QVX_CarController::OnContactStay(const Contact& contact) {
    // A lasting contact raises the same event as a new one, so listeners can hear of one collision
    // many times. Damage, audio and stability are told only when it begins.
    QVX_Events::Event_OnQVXCollision(*this, contact);
    if (QVX_Particles* const particles = Particles()) particles->OnCollisionStay(contact);
}

void QVX_CarController::OnContactEnd(const Contact& contact) {
    // The end of a contact raises no event; only the particles are told.
    if (QVX_Particles* const particles = Particles()) particles->OnCollisionExit(contact);
}

}  // namespace slipline
