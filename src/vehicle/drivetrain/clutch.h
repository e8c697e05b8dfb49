#pragma once

#include "vehicle/core/component.h"
#include "vehicle/drivetrain/output.h"

namespace slipline {

/// Decides how much of the engine's torque reaches the gearbox: by itself from rpm, throttle, speed, shifting and
/// handbrake, or from the player's clutch pedal.
class QVX_Clutch : public QVX_SinglePart<QVX_Clutch> {
public:
    bool overrideClutch = false;   ///< An outside driver sets the clutch.
    float clutchInput = 1;         ///< 0..1; 1 is pressed and passes nothing.
    float clutchInputRaw = 1;      ///< The target before smoothing.
    float clutchInertia = 0.125f;  ///< s; the smoothing time is half of it.
    bool automaticClutch = true;
    bool forceToPressClutch = false;
    bool pressClutchWhileShiftingGears = true;
    bool pressClutchWhileHandbraking = true;
    float engageRPM = 1000;        ///< rpm above which the automatic clutch may engage.
    float receivedTorqueAsNM = 0;  ///< N·m from the engine.
    float producedTorqueAsNM = 0;  ///< N·m passed on.
    QVX_Event_Output outputEvent;
    QVX_Output output;
    float velocity = 0;  ///< Smoothing state.

    void ReceiveOutput(const QVX_Output& received) { receivedTorqueAsNM = received.NM; }
    void OverrideInput(float targetInput) { clutchInput = clutchInputRaw = targetInput; }
    void Reload() override;

protected:
    void OnPhysicsStep() override;

private:
    void Input();
    void Output();
};

}  // namespace slipline
