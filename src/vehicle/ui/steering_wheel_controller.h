#pragma once

#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"
#include "vehicle/core/component.h"

namespace slipline {

class CanvasGroup;
class Image;
class RectTransform;

/// An on-screen steering wheel: a finger turns the picture about its centre, up to a lock, and the wheel springs back
/// to the centre when let go. Its angle over the lock is the steering.
class QVX_UI_SteeringWheelController : public QVX_UIComponent,
                                       public PointerDownHandler,
                                       public DragHandler,
                                       public EndDragHandler {
public:
    float steeringWheelMaximumsteerAngle = 270;   ///< Degrees from the centre to the lock.
    float steeringWheelResetPosSpeed = 20;        ///< Return speed: this times 100 degrees per second.
    float steeringWheelCenterDeadZoneRadius = 5;  ///< Pixels; a finger this near the centre doesn't turn it.

    Ref<Image> steeringWheelTexture;  ///< The picture, on the same object.
    Ref<RectTransform> steeringWheelRect;
    Ref<CanvasGroup> steeringWheelCanvasGroup;  ///< Required: without it the wheel is hidden.

    float input = 0;                   ///< -1..1, in steps of 0.01.
    float steeringWheelAngle = 0;      ///< Degrees, positive clockwise (right).
    float steeringWheelTempAngle = 0;  ///< Degrees between up and the finger, in the previous frame.
    float steeringWheelNewAngle = 0;   ///< The same, in this frame.
    bool steeringWheelPressed = false;
    Vec2 steeringWheelCenter{0, 0};    ///< Pixels from the top left, taken when created.
    Vec2 steeringWheelTouchPos{0, 0};  ///< Pixels from the top left.

    bool IsPressed() const { return steeringWheelPressed; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override { steeringWheelTouchPos = event.position; }
    /// Only the end of a drag lets go of the wheel; a tap without one keeps holding it.
    void OnEndDrag(const PointerEvent&) override { steeringWheelPressed = false; }

protected:
    void OnCreate() override;
    void OnEnable() override { Release(); }
    void OnDisable() override { Release(); }
    void OnLateFrame() override;

private:
    /// Degrees between the screen's up and the finger, 0..180; 0 on the centre itself.
    float AngleOf(Vec2 touch) const;
    void Turn();
    void Release();
};

}  // namespace slipline
