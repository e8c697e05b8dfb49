#pragma once

#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"
#include "vehicle/core/component.h"

namespace slipline {

class RectTransform;

/// An on-screen stick: a finger drags the handle over a round background, and the offset from its centre, no longer
/// than the background's radius, is the stick's direction.
class QVX_UI_Joystick : public QVX_UIComponent, public DragHandler, public PointerUpHandler {
public:
    Ref<RectTransform> backgroundSprite;
    Ref<RectTransform> handleSprite;

    Vec2 inputVector{0, 0};       ///< x right, y up; never longer than 1.
    Vec2 joystickPosition{0, 0};  ///< Pixels from the top left: the background's centre on the screen.

    float inputHorizontal() const { return inputVector.x; }
    float inputVertical() const { return inputVector.y; }

    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent&) override { Recentre(); }

protected:
    void OnEnable() override { Recentre(); }
    void OnDisable() override { Recentre(); }
    void OnStart() override;

private:
    void Recentre();
};

}  // namespace slipline
