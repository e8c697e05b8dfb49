#pragma once

#include "platform/scene/ref.h"
#include "vehicle/core/component.h"

namespace slipline {

class QVX_UIController;
class QVX_UI_Joystick;
class QVX_UI_SteeringWheelController;

/// The scene's on-screen driving controls. Each frame it shows the canvas and the steering controls of the chosen
/// kind (buttons, tilt, wheel or stick) while on-screen control is on, reads them all, and publishes five values that
/// the input hub copies into the driver's record.
///
/// Every control is wired by the scene and may be missing; a missing one is neither shown nor read.
class QVX_MobileInputs : public QVX_GenericComponent {
public:
    Ref<Object> mobileCanvas;  ///< Holds every on-screen control.
    Ref<QVX_UIController> throttle, brake, left, right, ebrake, nos;
    Ref<QVX_UI_SteeringWheelController> steeringWheel;
    Ref<QVX_UI_Joystick> joystick;

    // Published.
    float throttleInput = 0;  ///< 0..1; nitrous opens it too.
    float steerInput = 0;     ///< -1..1.
    float brakeInput = 0;     ///< 0..1.
    float ebrakeInput = 0;    ///< Handbrake, 0..1.
    float nosInput = 0;       ///< 0..1.

    /// The scene's controls, or null; never made.
    static QVX_MobileInputs* Instance();

protected:
    void OnFrame() override;

private:
    void ShowNitrousForPlayer();
    void ShowSteeringControls();
    void Gather();
};

}  // namespace slipline
