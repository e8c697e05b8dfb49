/*
 * Turns a picture with the finger and publishes its angle as steering. Pointer events only record
 * where the finger is and whether it holds the wheel; late in each frame `Turn` moves the angle by
 * the finger's change, or back towards the centre, and `input` is then derived from it.
 */
#include "vehicle/ui/steering_wheel_controller.h"

#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace slipline {
namespace {

/// Steps of the published steering.
constexpr float kInputSteps = 100;
/// The return speed is given in hundreds of degrees per second.
constexpr float kResetSpeedScale = 100;

}  // namespace

void QVX_UI_SteeringWheelController::OnCreate() {
    steeringWheelTexture = object.Get<Image>();
    if (!steeringWheelTexture) return;
    steeringWheelRect = object.Get<RectTransform>();
    steeringWheelCanvasGroup = object.Get<CanvasGroup>();
    if (steeringWheelRect) steeringWheelCenter = steeringWheelRect->ScreenRect().Center();
}

// Leaves the angle alone, so a wheel that was disabled while turned springs back from there once
// it runs again.
void QVX_UI_SteeringWheelController::Release() {
    steeringWheelPressed = false;
    input = 0;
}

float QVX_UI_SteeringWheelController::AngleOf(Vec2 touch) const {
    // Pixels run down the screen; turn them into y up before measuring from the wheel's top.
    const Vec2 offset{touch.x - steeringWheelCenter.x, steeringWheelCenter.y - touch.y};
    if (Length(offset) <= 0) return 0;
    // The height over the length is the cosine of the angle from up. Straight right and straight
    // left both give 90, so `Turn` picks the sign. The clamp keeps a rounding error from taking
    // the ratio past 1, where acos yields NaN.
    return std::acos(Clamp(offset.y / Length(offset), -1, 1)) * kRadToDeg;
}

void QVX_UI_SteeringWheelController::OnPointerDown(const PointerEvent& event) {
    steeringWheelPressed = true;
    steeringWheelTouchPos = event.position;
    // Starting from the finger's own angle keeps the wheel from jumping to it when first touched.
    steeringWheelTempAngle = AngleOf(event.position);
}

void QVX_UI_SteeringWheelController::OnLateFrame() {
    Turn();
    // An angle of 100 over a lock of 270 is about 0.3704, which becomes 37 steps and so 0.37.
    input = std::nearbyint(steeringWheelAngle / steeringWheelMaximumsteerAngle * kInputSteps) / kInputSteps;
}

void QVX_UI_SteeringWheelController::Turn() {
    if (!steeringWheelCanvasGroup || !steeringWheelRect) {
        object.SetActive(false);
        return;
    }
    if (!object.IsActiveSelf()) object.SetActive(true);

    if (steeringWheelPressed) {
        steeringWheelNewAngle = AngleOf(steeringWheelTouchPos);
        // Close to the centre, a tiny move of the finger swings its angle widely, so the wheel
        // holds still there.
        if (Distance(steeringWheelTouchPos, steeringWheelCenter) > steeringWheelCenterDeadZoneRadius) {
            const float turned = steeringWheelNewAngle - steeringWheelTempAngle;
            // Clockwise raises the angle from up on the right side and lowers it on the left: 30
            // to 50 on the right and 120 to 100 on the left both turn the wheel by +20.
            steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? turned : -turned;
            steeringWheelAngle =
                Clamp(steeringWheelAngle, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
            // Updated even at the lock, so the wheel turns back as soon as the finger does.
            steeringWheelTempAngle = steeringWheelNewAngle;
        }
    } else if (!Approximately(steeringWheelAngle, 0)) {
        // At the default speed of 20, a released wheel less than 20 degrees from the centre snaps
        // there at once.
        if (steeringWheelResetPosSpeed > std::abs(steeringWheelAngle)) {
            // The picture follows in the next frame.
            steeringWheelAngle = 0;
            return;
        }
        steeringWheelAngle =
            MoveTowards(steeringWheelAngle, 0, steeringWheelResetPosSpeed * kResetSpeedScale * Time::Delta());
    }
    steeringWheelRect->object.SetRotation(Euler(0, 0, -steeringWheelAngle));
}

}  // namespace slipline
