#pragma once

#include "platform/physics/contact.h"
#include "vehicle/core/main_component.h"
#include "vehicle/settings/settings.h"

namespace slipline {

class QVX_TrailerController;

/// The vehicle's root. It has no physics of its own: each physics step it gathers the player's processed inputs,
/// averages what the axles did with them, and copies the drivetrain's state into one flat record that cameras, sound,
/// stability, network sync and scoring read. It also routes the body's contacts, switches the engine and applies the
/// selected behaviour preset. It runs before the parts in each step.
class QVX_CarController : public QVX_MainComponent, public ContactListener {
public:
    bool canControl = true;            ///< The player's inputs reach the vehicle.
    bool externalControl = false;      ///< An outside driver steers; the input part ignores the player.
    bool ineffectiveBehavior = false;  ///< The behaviour preset never applies to this vehicle.

    // Drivetrain, copied each physics step.
    float engineRPM = 0;        ///< rpm.
    float minEngineRPM = 800;   ///< rpm, idle.
    float maxEngineRPM = 8000;  ///< rpm.
    int currentGear = 0;        ///< 0 is first gear, also in reverse.
    float currentGearRatio = 1;
    float lastGearRatio = 1;                   ///< Of the highest gear.
    float differentialRatio = 1;               ///< Final drive of the first differential.
    float speed = 0;                           ///< km/h along the body's forward axis; negative backwards.
    float wheelRPM2Speed = 0;                  ///< km/h that the powered wheels imply.
    float maximumSpeed = 0;                    ///< km/h in the highest gear at maximum rpm.
    float tractionWheelRPM2EngineRPM = 0;      ///< rpm that the powered wheels imply through the engaged drivetrain.
    float targetWheelSpeedForCurrentGear = 0;  ///< km/h that matches the engine's rpm in this gear.
    float producedEngineTorque = 0;            ///< N·m.
    float producedGearboxTorque = 0;           ///< N·m.
    float producedDifferentialTorque = 0;      ///< N·m, of the first differential.
    int direction = 1;                         ///< -1 in reverse, else 1.
    bool engineStarting = false;
    bool engineRunning = false;
    bool shiftingNow = false;
    bool NGearNow = false;  ///< In neutral.
    bool reversingNow = false;

    // What the vehicle applies (_V), each physics step.
    float steerAngle = 0;  ///< Degrees, of the front axle.
    float fuelInput_V = 0;
    float throttleInput_V = 0;   ///< Mean over the powered axles.
    float brakeInput_V = 0;      ///< Mean over the braked axles.
    float steerInput_V = 0;      ///< -1..1, mean over the steered axles.
    float handbrakeInput_V = 0;  ///< Mean over the handbraked axles.
    float clutchInput_V = 0;     ///< 1 is pressed: no torque passes.
    float gearInput_V = 1;       ///< 1 in a drive or reverse gear, 0 in neutral or park.
    float nosInput_V = 0;        ///< 1 while nitrous is in use.
    // Mirror of the lights part's switches.
    bool lowBeamLights = false, highBeamLights = false;
    bool indicatorsLeftLights = false, indicatorsRightLights = false, indicatorsAllLights = false;

    // The player's processed inputs (_P).
    float throttleInput_P = 0;
    float brakeInput_P = 0;
    float steerInput_P = 0;  ///< -1 (left) .. 1 (right).
    float handbrakeInput_P = 0;
    float clutchInput_P = 0;
    float nosInput_P = 0;

    float physicalSpeed() const { return speed; }
    /// km/h, never negative: what cameras, UI, aerodynamics, limiter and stability read.
    float absoluteSpeed() const { return std::abs(speed); }
    /// The trailer hitched to the vehicle's attacher; null without add-ons holder, attacher or trailer.
    QVX_TrailerController* ConnectedTrailer();
    /// A wheel of some axle touches ground.
    bool IsGrounded();

    int ExecutionOrder() const override { return -10; }

    void SetCanControl(bool state) { canControl = state; }
    bool IsControllableByPlayer() const { return canControl && !externalControl; }
    /// At once, without the engine's start delay. Nothing without an engine.
    void StartEngine() { SetEngine(true); }
    void KillEngine() { SetEngine(false); }
    void SetEngine(bool state);
    /// Applies the selected behaviour preset 0.1 s from now.
    void CheckBehavior();
    void ResetVehicle() override;
    /// A wheel's tyre went flat, or was pumped up again: the audio part hisses.
    void OnWheelDeflated();
    void OnWheelInflated();

    void OnContactBegin(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override;
    void OnContactEnd(const Contact& contact) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    Routine CheckBehaviorDelayed();
    void ApplyBehavior(const QVX_Settings::BehaviorType& bt);
    void PlayerInputs();
    void VehicleInputs();
    void Drivetrain();
};

}  // namespace slipline
