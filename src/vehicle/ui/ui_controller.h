#pragma once

#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"
#include "vehicle/core/component.h"

namespace slipline {

class Button;

/// An on-screen pedal or button: its value rises while a finger holds it and falls when it lets go, so that a tap
/// is a short, soft press and a hold is a full one.
class QVX_UIController : public QVX_UIComponent, public PointerDownHandler, public PointerUpHandler {
public:
    float sensitivity = 5;  ///< Rise per second while pressed.
    float gravity = 5;      ///< Fall per second when released.

    Ref<Button> button;  ///< The button on the same object; a non-interactable one holds the value at 0.
    float input = 0;     ///< 0..1.
    bool isPressing = false;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnEnable() override { Release(); }
    void OnDisable() override { Release(); }
    void OnFrame() override;

private:
    void Release();
};

}  // namespace slipline
