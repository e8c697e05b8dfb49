/*
 * Turns a finger's offset from the background's centre, measured once at start, into a direction
 * and moves the handle to match.
 */
#include "vehicle/ui/joystick.h"

#include "platform/ui/rect_transform.h"

namespace slipline {

void QVX_UI_Joystick::OnStart() {
    if (!backgroundSprite) return;
    joystickPosition = backgroundSprite->ScreenRect().Center();
}

void QVX_UI_Joystick::OnDrag(const PointerEvent& event) {
    if (!backgroundSprite) return;
    // Screen pixels run down; the stick's y runs up.
    const Vec2 offset{event.position.x - joystickPosition.x, joystickPosition.y - event.position.y};
    const float radius = backgroundSprite->ScreenRect().Size().x / 2;
    if (radius <= 0) return;
    // With a radius of 50, an offset of (30, 40) gives (0.6, 0.8); (60, 80) lies outside and is
    // shortened to the same.
    inputVector = Length(offset) > radius ? Normalized(offset) : offset / radius;
    if (handleSprite) handleSprite->anchoredPosition = inputVector * (backgroundSprite->Size().x / 2);
}

void QVX_UI_Joystick::Recentre() {
    inputVector = {0, 0};
    if (handleSprite) handleSprite->anchoredPosition = {0, 0};
}

}  // namespace slipline
