// The traffic car's small drivetrain: engine speed, automatic clutch and gearbox, and the wheels' torques.

#include "platform/physics/wheel_collider.h"
#include "traffic/car/car_controller.h"

namespace slipline {
namespace {

constexpr float kIdleShare = 1.2f;         // of the idle speed, below which the engine feeds itself
constexpr float kEngagedPull = 5;          // per second: how fast an engaged engine follows the wheels
constexpr float kRevLoss = 0.15f;          // of the rev range per second
constexpr float kEngineSmoothing = 0.15f;  // s
constexpr float kClutchSmoothing = 0.15f;  // s
constexpr float kClutchEngagedSpeed = 20;  // km/h: from here the clutch is closed
constexpr float kClutchRate = 20;          // per second
constexpr int kMostDrivenWheels = 40;
constexpr float kWheelRpmToKmh = 2 * kPi * 60 / 1000;  // times the radius in m

/// The ratio of a gear; 0 for a gear that the box doesn't have.
float RatioOf(const std::vector<float>& ratios, int gear) {
    return gear >= 0 && gear < static_cast<int>(ratios.size()) ? ratios[static_cast<std::size_t>(gear)] : 0;
}

}  // namespace

void GNV_CarController::Engine() {
    const float dt = Time::Delta();
    const float idle = minEngineRPM * kIdleShare;
    idleInput = currentEngineRPM > idle ? 0 : 1 - Clamp01(currentEngineRPM / idle);
    fuelInput = currentEngineRPM >= maxEngineRPM ? 0 : Clamp01(throttleInput + idleInput);
    if (!engineRunning) fuelInput = idleInput = 0;

    // The driven wheels' mean speed and radius.
    float wheelRpm = 0;
    float radius = 0;
    int driven = 0;
    for (const Wheel& wheel : wheels) {
        const WheelCollider* const collider = wheel.wheelCollider;
        if (!collider || !collider->IsEnabled() || !wheel.isTraction) continue;
        wheelRpm += std::abs(collider->Rpm());
        radius += collider->radius;
        ++driven;
    }
    const float count = static_cast<float>(std::clamp(driven, 1, kMostDrivenWheels));
    if (wheelRpm > 0.1f) wheelRpm /= count;
    if (radius >= 0.1f) radius /= count;

    const float ratio = RatioOf(gearRatios, currentGear);
    tractionWheelRPM2EngineRPM = wheelRpm * differentialRatio * ratio * (1 - clutchInput);

    wantedEngineRPMRaw += dt * clutchInput * fuelInput * maxEngineRPM;
    wantedEngineRPMRaw += dt * (1 - clutchInput) * (tractionWheelRPM2EngineRPM - wantedEngineRPMRaw) * kEngagedPull;
    wantedEngineRPMRaw -= maxEngineRPM * kRevLoss * dt;
    wantedEngineRPMRaw = Clamp(wantedEngineRPMRaw, 0, maxEngineRPM);
    currentEngineRPM = SmoothDamp(currentEngineRPM, wantedEngineRPMRaw, engineVelocity, kEngineSmoothing, dt);

    wheelRPM2Speed = wheelRpm * radius * kWheelRpmToKmh;
    targetWheelSpeedForCurrentGear = ratio == 0 || differentialRatio == 0
                                         ? 0
                                         : currentEngineRPM / ratio / differentialRatio * radius * kWheelRpmToKmh;
}

void GNV_CarController::Clutch() {
    const float speed = std::abs(currentSpeed);
    if (currentEngineRPM <= engageClutchRPM) {
        clutchInputRaw = 1;
    } else if (speed >= kClutchEngagedSpeed) {
        clutchInputRaw = 0;
    } else {
        const float engaged = std::min(std::abs(throttleInput * static_cast<float>(direction)), 1.f) *
                              (0.5f + 0.5f * std::min(speed / kClutchEngagedSpeed, 1.f));
        clutchInputRaw = Lerp(clutchInputRaw, 1 - engaged, Time::Delta() * kClutchRate);
    }
    if (gearShiftingNow) clutchInputRaw = 1;
    clutchInput = SmoothDamp(clutchInput, clutchInputRaw, clutchVelocity, kClutchSmoothing, Time::Delta());
}

void GNV_CarController::Gearbox() {
    const int gears = static_cast<int>(gearRatios.size());
    if (gears == 0) return;
    const float upshiftSpeed = TargetSpeed(currentGear);
    const bool upshift = currentGear < gears && currentEngineRPM >= gearShiftUpRPM && wheelRPM2Speed >= upshiftSpeed &&
                         currentSpeed >= upshiftSpeed;
    const int eligible = FindEligibleGear();
    // Faster than the last gear's upshift speed no gear is eligible: the box stays where it is rather than drop
    // into first.
    const bool beyondLastGear = currentSpeed >= TargetSpeed(gears - 1);
    const bool downshift =
        currentGear >= 1 && currentEngineRPM <= gearShiftDownRPM && eligible != currentGear && !beyondLastGear;
    if (!dontGearShiftTimer) lastTimeShifted = 0;

    constexpr float kShiftPause = 0.02f;  // s of the pause after a shift that still holds the next one back
    if (gearShiftingNow || lastTimeShifted > kShiftPause) return;
    if (downshift) {
        StartRoutine(ShiftTo(eligible));
    } else if (upshift) {
        ShiftUp();
    }
}

void GNV_CarController::ShiftToGear(int gear) { StartRoutine(ShiftTo(gear)); }

void GNV_CarController::ShiftUp() {
    if (currentGear < static_cast<int>(gearRatios.size()) - 1) StartRoutine(ShiftTo(currentGear + 1));
}

Routine GNV_CarController::ShiftTo(int gear) {
    lastTimeShifted = 1;
    gearShiftingNow = true;
    co_await Seconds(gearShiftingTime);
    gearShiftingNow = false;
    currentGear = std::clamp(gear, 0, std::max(static_cast<int>(gearRatios.size()) - 1, 0));
}

void GNV_CarController::CreateEngineTorqueCurve() {
    engineTorqueCurve = Curve{
        {minEngineRPM, engineTorque * 0.5f}, {maxEngineTorqueAtRPM, engineTorque}, {maxEngineRPM, engineTorque / 1.5f}};
}

void GNV_CarController::WheelColliders() {
    const float ratio = RatioOf(gearRatios, currentGear);
    const bool belowGearSpeed = wheelRPM2Speed * 0.5f < targetWheelSpeedForCurrentGear;
    const float drive = engineTorqueCurve.Evaluate(currentEngineRPM) * ratio * differentialRatio * throttleInput *
                        static_cast<float>(direction) * (1 - clutchInput) * fuelInput;
    for (const Wheel& wheel : wheels) {
        WheelCollider* const collider = wheel.wheelCollider;
        if (!collider) continue;
        collider->motorTorque = wheel.isTraction && belowGearSpeed ? drive : 0;
        collider->steerAngle = wheel.isSteering ? steerInput * steerAngle : 0;
        collider->brakeTorque = wheel.isBraking ? brakeInput * brakeTorque : 0;
    }
}

void GNV_CarController::WheelAlign() {
    if (!wheelAligning) return;
    for (const Wheel& wheel : wheels) {
        const WheelCollider* const collider = wheel.wheelCollider;
        Object* const model = wheel.wheelModel;
        if (collider && model) model->SetPose(collider->GetWorldPose());
    }
}

}  // namespace slipline
