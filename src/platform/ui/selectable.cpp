/*
 * Pointer events keep two lists of pointer ids, and each frame the target graphic's tint moves
 * towards the colour that those lists and the interactable checks call for. Enabling and disabling
 * set the tint at once, without a fade. A button passes its taps through the same interactable
 * check before it raises its event.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"

namespace slipline {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the widget's own object, so a group there counts too. One enabled group
    // that says no settles it, and no group nearer the widget can overrule it.
    for (const Object* at = &object; at; at = at->Parent()) {
        const CanvasGroup* const group = at->Get<CanvasGroup>();
        if (group && group->IsEnabled() && !group->interactable) return false;
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEvent& event) {
    if (std::ranges::find(pressedBy_, event.pointer) == pressedBy_.end()) pressedBy_.push_back(event.pointer);
}

void Selectable::OnPointerUp(const PointerEvent& event) { std::erase(pressedBy_, event.pointer); }

void Selectable::OnPointerEnter(const PointerEvent& event) {
    if (std::ranges::find(hoveredBy_, event.pointer) == hoveredBy_.end()) hoveredBy_.push_back(event.pointer);
}

void Selectable::OnPointerExit(const PointerEvent& event) { std::erase(hoveredBy_, event.pointer); }

void Selectable::OnEnable() {
    if (targetGraphic) targetGraphic->stateTint = TargetTint();
}

void Selectable::OnDisable() {
    // Cleared before the tint is worked out, so that a press under way neither colours it nor
    // survives until the next enable.
    pressedBy_.clear();
    hoveredBy_.clear();
    if (targetGraphic) targetGraphic->stateTint = TargetTint();
}

Color Selectable::TargetTint() const {
    // The order ranks the states: a widget that is both pressed and hovered shows the pressed
    // tint.
    if (!IsInteractable()) return tints.disabled;
    if (IsPressed()) return tints.pressed;
    if (IsHovered()) return tints.highlighted;
    return tints.normal;
}

void Selectable::OnFrame() {
    if (!targetGraphic) return;
    const Color goal = TargetTint();
    Color& tint = targetGraphic->stateTint;
    if (tint == goal) return;
    // A fade time of zero would divide by zero; a step of 1 spans a channel's whole 0..1 range
    // instead.
    const float step = tints.fadeSeconds > 0 ? Time::RealDelta() / tints.fadeSeconds : 1;
    // Each channel moves by the same share of the whole way, so that the fade takes fadeSeconds from any state.
    tint = {MoveTowards(tint.r, goal.r, step), MoveTowards(tint.g, goal.g, step), MoveTowards(tint.b, goal.b, step),
            MoveTowards(tint.a, goal.a, step)};
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

}  // namespace slipline
