/*
 * Each physics step the clutch settles its pedal position, then passes on the share of engine
 * torque that the position leaves. An outside driver replaces only the first half; torque still
 * flows through Output.
 */
#include "vehicle/drivetrain/clutch.h"

#include "platform/core/time.h"
#include "vehicle/core/car_controller.h"

namespace slipline {
namespace {

constexpr float kPressedBelowThrottle = 0.1f;
constexpr float kPressedBelowSpeed = 10;  ///< km/h.
constexpr float kPressedFromHandbrake = 0.75f;
constexpr float kSnap = 0.05f;  ///< Within this of either end, the clutch goes all the way.

}  // namespace

void QVX_Clutch::Reload() {
    receivedTorqueAsNM = producedTorqueAsNM = 0;
    clutchInput = clutchInputRaw = 1;
}

void QVX_Clutch::OnPhysicsStep() {
    if (!overrideClutch) Input();
    Output();
}

void QVX_Clutch::Input() {
    const QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    if (!automaticClutch) {
        clutchInput = vehicle->clutchInput_P;
    } else {
        float& raw = clutchInputRaw;
        // At or below engageRPM the clutch is held pressed, so slow wheels cannot drag the engine
        // down.
        if (vehicle->engineRPM > engageRPM) {
            raw = vehicle->throttleInput_V < kPressedBelowThrottle && std::abs(vehicle->speed) <= kPressedBelowSpeed;
        } else {
            raw = 1;
        }
        raw = Clamp01(raw);
        if (pressClutchWhileShiftingGears && vehicle->shiftingNow) raw = 1;
        if (pressClutchWhileHandbraking && vehicle->handbrakeInput_V >= kPressedFromHandbrake) raw = 1;

        clutchInput = SmoothDamp(clutchInput, raw, velocity, 0.5f * clutchInertia, Time::Delta());
        // Smoothing only creeps towards its target, so the last 0.05 is skipped to reach exactly 1
        // or 0.
        if (raw > 1 - kSnap && clutchInput > 1 - kSnap) clutchInput = 1;
        if (clutchInput < kSnap && raw < kSnap) clutchInput = 0;
    }
    if (forceToPressClutch) clutchInput = 1;
    clutchInput = Clamp01(clutchInput);
}

void QVX_Clutch::Output() {
    // At clutchInput 0.25, a received 300 N·m leaves as 225.
    producedTorqueAsNM = receivedTorqueAsNM * (1 - clutchInput);
    output.NM = producedTorqueAsNM;
    outputEvent.Raise(output);
}

}  // namespace slipline
