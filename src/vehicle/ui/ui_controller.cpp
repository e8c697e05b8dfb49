/*
 * Ramps a button's value up or down each frame, according to the press state that pointer events
 * set.
 */
#include "vehicle/ui/ui_controller.h"

#include "platform/core/time.h"
#include "platform/ui/selectable.h"

namespace slipline {

void QVX_UIController::OnCreate() { button = object.Get<Button>(); }

void QVX_UIController::OnPointerDown(const PointerEvent&) { isPressing = true; }

void QVX_UIController::OnPointerUp(const PointerEvent&) { isPressing = false; }

void QVX_UIController::Release() {
    input = 0;
    isPressing = false;
}

void QVX_UIController::OnFrame() {
    if (button && !button->IsInteractable()) {
        // Forgets the press too, so a button enabled again needs a fresh one.
        Release();
        return;
    }
    // At the default 5 per second, a tap of 0.1 seconds reaches 0.5 and a hold is full after 0.2.
    input += (isPressing ? sensitivity : -gravity) * Time::Delta();
    input = Clamp01(input);
}

}  // namespace slipline
