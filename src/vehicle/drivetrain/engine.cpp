/*
 * Fuel demand is set once a frame and used by the physics steps that follow. Within a step the
 * order matters: boost and the torque curve read the new rpm, torque reads the new boost, and the
 * over-run fade comes last before the torque is sent on. Overriding the rpm skips the fuel and rpm
 * stages, while torque is still computed from the given rpm and the last fuel demand.
 */
#include "vehicle/drivetrain/engine.h"

#include "platform/core/time.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kStartDelay = 1;              ///< s.
constexpr float kOverRevHeadroom = 100;       ///< rpm that the wanted rpm may pass the maximum by.
constexpr float kOverRevBrakeRange = 400;     ///< rpm over the maximum at which the over-rev brake is full.
constexpr float kOverRevBrakeTorque = 4000;   ///< N·m, full over-rev brake over all powered wheels.
constexpr float kLimiterHysteresis = 0.995f;  ///< Share of the maximum rpm below which fuel flows again.

}  // namespace

void QVX_Engine::StartEngine() {
    if (!engineRunning && !engineStarting) StartRoutine(StartEngineDelayed());
}

Routine QVX_Engine::StartEngineDelayed() {
    engineRunning = false;
    engineStarting = true;
    co_await Seconds(kStartDelay);
    engineRunning = true;
    engineStarting = false;
}

void QVX_Engine::Reload() {
    engineStarting = cutFuel = turboBlowOut = false;
    producedTorqueAsNM = fuelInput = idleInput = turboChargePsi = turboChargePsi_Old = 0;
    // A running engine restarts at idle rpm rather than climbing from zero.
    engineRPM = wantedEngineRPMRaw = engineRunning ? minEngineRPM : 0;
}

void QVX_Engine::Inputs() {
    if (overrideEngineRPM) return;
    QVX_CarController* const vehicle = CarController();
    // Idle control adds fuel as the wanted rpm sinks through a band of 10 percent either side of
    // idle. With idle at 750 the band is 675 to 825, and a wanted 750 gives 0.5.
    idleInput = engineRPM > 1.1f * minEngineRPM
                    ? 0
                    : 1 - InverseLerp(0.9f * minEngineRPM, 1.1f * minEngineRPM, wantedEngineRPMRaw);
    fuelInput = cutFuel || !vehicle ? 0 : Clamp01(vehicle->throttleInput_P + idleInput);
    if (!engineRunning) fuelInput = idleInput = 0;
}

void QVX_Engine::OnPhysicsStep() {
    RPM();
    TurboCharger();
    GenerateKW();
    FeedbackKW();
    Output();
}

void QVX_Engine::RPM() {
    QVX_CarController* const vehicle = CarController();
    if (overrideEngineRPM || !vehicle) return;
    const float dt = Time::StepLength();
    const float c = vehicle->clutchInput_V;
    const float g = vehicle->gearInput_V;
    const float f = Clamp01(fuelInput);
    float& wanted = wantedEngineRPMRaw;

    // From twice the inertia at no fuel to a quarter of it at full fuel.
    const float targetInertia = 2 * engineInertia + (0.25f * engineInertia - 2 * engineInertia) * f;
    sensitiveEngineInertia += Clamp01(2 * dt) * (targetInertia - sensitiveEngineInertia);

    // The last factor is 1 with the clutch pressed or no gear engaged and 0 when fully coupled, so
    // fuel lifts the rpm directly only while the engine turns free. By default, full fuel then
    // adds 5250 rpm a second.
    wanted += dt * engineAccelerationRate * fuelInput * maxEngineRPM * Clamp01(c + 1 - g);
    // Coupled wheels close the gap by 3 times its size per second at the default rate: a gap of
    // 1000 rpm shrinks by 60 in a 0.02 s step.
    wanted += 2 * engineCouplingToWheelsRate * dt * (1 - c) * g * (vehicle->tractionWheelRPM2EngineRPM - wanted);
    wanted -= dt * engineDecelerationRate * wanted * c;
    if (!engineRunning) wanted -= 5 * dt * wanted * engineDecelerationRate * Clamp01(c + 1 - g);

    if (wanted > maxEngineRPM) {
        // Must run before the clamp below, which holds the excess to 100 rpm and would limit this
        // ramp to a quarter. An excess of 200 rpm gives half the brake, scaled by how firmly
        // clutch and gear connect the wheels.
        const float brake = Clamp01((wanted - maxEngineRPM) / kOverRevBrakeRange) * kOverRevBrakeTorque * (1 - c) * g;
        const auto& powered = vehicle->PoweredAxles();
        for (const Ref<QVX_Axle>& axle : powered) {
            for (QVX_WheelCollider* const wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
                if (wheel && wheel->IsActiveAndEnabled()) {
                    wheel->AddBrakeTorque(brake / static_cast<float>(powered.size()));
                }
            }
        }
    }

    wanted = Clamp(wanted, 0, maxEngineRPM + kOverRevHeadroom);
    engineRPM = SmoothDamp(engineRPM, wanted, engineVelocity, sensitiveEngineInertia, Time::Delta());

    if (!engineRevLimiter) {
        cutFuel = false;
    } else if (engineRPM >= maxEngineRPM) {
        cutFuel = true;
    } else if (engineRPM < kLimiterHysteresis * maxEngineRPM) {
        cutFuel = false;
    }
}

void QVX_Engine::TurboCharger() {
    if (!engineRunning || !turboCharged) {
        turboChargePsi = 0;
        turboBlowOut = false;
        return;
    }
    // No boost below half the maximum rpm.
    const float r = Clamp01(engineRPM / maxEngineRPM);
    // At three quarters of the maximum rpm and full fuel this is half boost, 6 of 12 psi.
    turboChargePsi = maxTurboChargePsi * Clamp01(fuelInput * Clamp01(2 * r - 1));
    turboBlowOut = fuelInput == 0 && turboChargePsi < turboChargePsi_Old;
    turboChargePsi_Old = turboChargePsi;
}

void QVX_Engine::GenerateKW() {
    producedTorqueAsNM = NMCurve.Evaluate(engineRPM) * maximumTorqueAsNM * fuelInput * multiplier;
    if (turboCharged)
        producedTorqueAsNM *= 1 + Clamp01(turboChargePsi / maxTurboChargePsi) * (turboChargerCoEfficient - 1);
    // Used up here, so a lasting effect needs Multiply before each step.
    multiplier = 1;
}

void QVX_Engine::FeedbackKW() {
    // Torque fades out as the wheels over-run the engine, by up to half the maximum rpm.
    const QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    // Wheels 1750 rpm ahead of an engine with a 7000 maximum leave half the torque.
    producedTorqueAsNM *= 1 - Clamp01((vehicle->tractionWheelRPM2EngineRPM - engineRPM) / (0.5f * maxEngineRPM));
}

void QVX_Engine::Output() {
    output.NM = producedTorqueAsNM;
    outputEvent.Raise(output);
}

}  // namespace slipline
