#pragma once

#include <memory>
#include <optional>

#include "platform/core/curve.h"
#include "vehicle/core/component.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/input/inputs.h"

namespace slipline {

class QVX_InputManager;
class QVX_Stability;
class QVX_Lights;

/// Turns a driver's input record into the processed inputs that the vehicle root takes each physics step. Each frame
/// it clamps the record and applies the driving aids: automatic reverse, no throttle while shifting, throttle and
/// brake swapped in reverse, counter-steering, the steering limiter and the speed-dependent steering curve.
///
/// It also answers the driver's commands (gears, engine, aids), each only while its vehicle is the player's to drive.
class QVX_Input : public QVX_SinglePart<QVX_Input> {
public:
    /// The record is an outside driver's, set through OverrideInputs.
    bool overridePlayerInputs = false;
    /// The record is used as it is, without the driving aids.
    bool overrideExternalInputs = false;
    std::shared_ptr<QVX_Inputs> inputs = std::make_shared<QVX_Inputs>();
    // Processed.
    float throttleInput = 0;   ///< 0..1.
    float steerInput = 0;      ///< -1..1, or beyond through a steering curve above 1.
    float brakeInput = 0;      ///< 0..1.
    float handbrakeInput = 0;  ///< 0..1.
    float clutchInput = 0;     ///< 0..1.
    float nosInput = 0;        ///< 0..1.
    /// Speed (km/h) to what steering is multiplied by.
    std::optional<Curve> steeringCurve = Curve{{0, 1}, {100, 0.2f}, {200, 0.15f}};
    bool steeringLimiter = true;  ///< Limit steering against the steered wheels' sideways slip above 15 km/h.
    bool counterSteering = true;  ///< Steer against the front wheels' sideways slip.
    float counterSteerFactor = 0.5f;
    bool autoReverse = true;  ///< An automatic box engages reverse when braking at a standstill.
    bool inverseThrottleBrakeOnReverse = true;
    bool cutThrottleWhenShifting = true;
    bool applyBrakeOnDisable = false;     ///< The brake holds while the vehicle is not controllable.
    bool applyHandBrakeOnDisable = true;  ///< The handbrake holds while the vehicle is not controllable.
    bool oldCanControl = false;
    bool oldExternalControl = false;

    bool overrideInternalInputs() const { return overridePlayerInputs; }
    void SetOverrideInternalInputs(bool state) { overridePlayerInputs = state; }

    /// From now on the vehicle follows this record, which the caller may keep writing into.
    void OverrideInputs(std::shared_ptr<QVX_Inputs> overridedInputs);
    void DisableOverrideInputs() { overridePlayerInputs = false; }
    /// A fresh zero record, and zero processed inputs.
    void ResetInputs();
    /// Takes the hub's record, the same object, while the player may drive this vehicle.
    void PlayerInputs();
    /// The input hub, found or made on first use.
    QVX_InputManager* QVXInputManager();
    void VehicleControlledInputs();
    void Reload() override { ResetInputs(); }

    // Command handlers.
    void OnSteeringHelper();
    void OnTractionHelper();
    void OnAngularDragHelper();
    void OnABS();
    void OnESP();
    void OnTCS();
    void OnStartEngine();
    void OnStopEngine();
    void OnGearShiftedUp();
    void OnGearShiftedDown();
    /// 0 is first gear, -1 reverse.
    void OnGearShiftedTo(int gearIndex);
    void OnGearShiftedToN();
    void OnPressedLowBeamLights();
    void OnPressedHighBeamLights();
    void OnPressedLeftIndicatorLights();
    void OnPressedRightIndicatorLights();
    void OnPressedIndicatorLights();
    void OnGearToggle(QVX_Gearbox::TransmissionType transmissionType);
    void OnAutomaticGear(QVX_Gearbox::SemiAutomaticDNRPGear semiAutomaticDNRPGear);
    void OnTrailerDetach();
    void OnRecord();
    void OnReplay();

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    Ref<QVX_InputManager> inputManager_;

    /// The vehicle, when its player may command it.
    QVX_CarController* Commanded();
    void Inform(const std::string& text);
    void ToggleAid(bool QVX_Stability::*aid, const char* name);
    void ToggleLights(bool QVX_Lights::*flag, const char* name);
    /// The gearbox, when the player may command it.
    QVX_Gearbox* CommandedGearbox();
};

}  // namespace slipline
