#pragma once

#include "platform/core/curve.h"
#include "vehicle/core/component.h"
#include "vehicle/drivetrain/output.h"

namespace slipline {

/// Turns the fuel demand into engine rpm and torque. Each physics step it integrates a wanted rpm from throttle, idle
/// control, the pull of the driven wheels and deceleration, smooths the shown rpm towards it with a load-dependent
/// inertia, runs the rev limiter and the turbocharger, reads the torque curve and hands the torque to the clutch.
class QVX_Engine : public QVX_SinglePart<QVX_Engine> {
public:
    bool overrideEngineRPM = false;  ///< An outside driver sets `engineRPM`; the engine's own integration is skipped.
    bool engineRunning = true;
    bool engineStarting = false;              ///< The start delay is in progress.
    float engineRPM = 0;                      ///< rpm, smoothed.
    float minEngineRPM = 750;                 ///< rpm, idle.
    float maxEngineRPM = 7000;                ///< rpm, the rev limit.
    float engineAccelerationRate = 0.75f;     ///< How fast fuel raises the wanted rpm.
    float engineCouplingToWheelsRate = 1.5f;  ///< How fast the engaged wheels pull the wanted rpm to theirs.
    float engineDecelerationRate = 0.35f;     ///< How fast a pressed clutch lets the wanted rpm fall.
    float wantedEngineRPMRaw = 0;             ///< rpm, the integrated target.
    float engineVelocity = 0;                 ///< Smoothing state of `engineRPM`.
    /// rpm to a share of `maximumTorqueAsNM`.
    Curve NMCurve{{750, 0.8f}, {4500, 1}, {7000, 0.85f}};
    bool autoCreateNMCurve = true;  ///< For the template's editor; no effect.
    float maxTorqueAtRPM = 4500;    ///< rpm; for the template's editor; no effect.
    bool engineRevLimiter = true;
    bool cutFuel = false;  ///< Set by the rev limiter, and by the speed limiter.
    bool turboCharged = false;
    float turboChargePsi = 0;               ///< psi of boost.
    float turboChargePsi_Old = 0;           ///< psi in the previous step.
    float maxTurboChargePsi = 12;           ///< psi.
    float turboChargerCoEfficient = 1.75f;  ///< Torque factor at full boost.
    bool turboBlowOut = false;              ///< The boost just fell with the throttle closed.
    float multiplier = 1;                   ///< Torque factor for the next step only (nitrous).
    float engineFriction = 0.2f;            ///< Kept for the template; no effect.
    float engineInertia = 0.15f;            ///< s, base smoothing time of the rpm.
    float sensitiveEngineInertia = 0.15f;   ///< s, the load-dependent smoothing time now.
    float fuelInput = 0;                    ///< 0..1, this frame's demand.
    float idleInput = 0;                    ///< 0..1, the idle controller's demand.
    float maximumTorqueAsNM = 300;          ///< N·m at curve value 1.
    float producedTorqueAsNM = 0;           ///< N·m of this step.
    QVX_Event_Output outputEvent;
    QVX_Output output;

    /// Off, then running after a second. Nothing while it runs or is starting.
    void StartEngine();
    /// A start in progress still ends with the engine running.
    void StopEngine() { engineRunning = false; }
    void OverrideRPM(float targetRPM) { engineRPM = targetRPM; }
    void Multiply(float factor) { multiplier = factor; }
    void Reload() override;

protected:
    void OnFrame() override { Inputs(); }
    void OnPhysicsStep() override;

private:
    Routine StartEngineDelayed();
    void Inputs();
    void RPM();
    void TurboCharger();
    void GenerateKW();
    void FeedbackKW();
    void Output();
};

}  // namespace slipline
