/*
 * Shows the on-screen controls that the settings call for and reads them into the published
 * values. Each frame `OnFrame` first decides what is visible, then gathers raw sums from the
 * widgets, adds tilt if chosen, and clamps last. With on-screen control off, it only hides the
 * canvas.
 */
#include "vehicle/ui/mobile_inputs.h"

#include "platform/input/devices.h"
#include "platform/scene/find.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/settings/settings.h"
#include "vehicle/ui/joystick.h"
#include "vehicle/ui/steering_wheel_controller.h"
#include "vehicle/ui/ui_controller.h"

namespace slipline {
namespace {

using Kind = QVX_Settings::MobileController;

/// Shows or hides, only when that changes something.
void Show(Object* target, bool shown) {
    if (target && target->IsActiveSelf() != shown) target->SetActive(shown);
}

template <class T>
void Show(const Ref<T>& widget, bool shown) {
    if (widget) Show(&widget->object, shown);
}

// A missing pedal reads as released, so `Gather` needs no test of its own for it.
float ValueOf(const Ref<QVX_UIController>& widget) { return widget ? widget->input : 0; }

}  // namespace

QVX_MobileInputs* QVX_MobileInputs::Instance() { return FindInstance<QVX_MobileInputs>(); }

void QVX_MobileInputs::OnFrame() {
    const QVX_Settings* const settings = QVXSettings();
    if (!settings || !settings->mobileControllerEnabled) {
        Show(mobileCanvas.Get(), false);
        return;
    }
    Show(mobileCanvas.Get(), true);
    ShowNitrousForPlayer();
    ShowSteeringControls();
    Gather();
    // An x reading of 0.2 at the default sensitivity of 2.5 adds 0.5 to the steering.
    if (settings->mobileController == Kind::Gyro) steerInput += Devices().Acceleration().x * settings->gyroSensitivity;

    // Clamping waits until here because the sums can overshoot: a throttle of 0.8 with nitrous at
    // 0.5 makes 1.3, published as 1.
    throttleInput = Clamp01(throttleInput);
    brakeInput = Clamp01(brakeInput);
    ebrakeInput = Clamp01(ebrakeInput);
    nosInput = Clamp01(nosInput);
    steerInput = Clamp(steerInput, -1, 1);
}

void QVX_MobileInputs::ShowNitrousForPlayer() {
    // Looked up, not made: a scene without a manager has no player whose car could tell.
    const QVX_SceneManager* const sceneManager = Find<QVX_SceneManager>();
    QVX_CarController* const player = sceneManager ? sceneManager->activePlayerVehicle.Get() : nullptr;
    // Without an active player car, the nitrous button keeps the visibility it had.
    if (!player || !player->object.IsActive()) return;
    QVX_OtherAddons* const addons = player->OtherAddonsManager();
    Show(nos, addons && addons->Nos());
}

void QVX_MobileInputs::ShowSteeringControls() {
    // Read without a null test, so call this only after `OnFrame` has checked the settings. Gyro
    // matches none of the kinds below, so tilt steering hides all four widgets.
    const Kind kind = QVXSettings()->mobileController;
    Show(steeringWheel, kind == Kind::SteeringWheel);
    Show(joystick, kind == Kind::Joystick);
    Show(left, kind == Kind::TouchScreen);
    Show(right, kind == Kind::TouchScreen);
}

void QVX_MobileInputs::Gather() {
    throttleInput = ValueOf(throttle);
    // Hidden wheels and sticks still count: disabling them zeroed them.
    if (left && right) steerInput = right->input - left->input;
    if (steeringWheel) steerInput += steeringWheel->input;
    if (joystick) steerInput += joystick->inputHorizontal();
    brakeInput = ValueOf(brake);
    ebrakeInput = ValueOf(ebrake);
    if (nos) nosInput = nos->input;
    // Has to follow the nitrous reading, or the throttle would lag it by a frame. Nitrous at 1
    // with the pedal untouched gives full throttle.
    throttleInput += nosInput;
}

}  // namespace slipline
