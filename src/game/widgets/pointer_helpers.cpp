/*
 * Small UI components that react to keys, the pointer or a slider, independent of one another.
 * Pointer enter and exit mostly just record a state or switch an object on and off; the visible
 * work, such as placing the box or blending a colour, happens in OnFrame. References that aren't
 * set are looked up on the object, its parents or its children.
 */
#include "game/widgets/pointer_helpers.h"

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/input/devices.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

constexpr float kHighlightRate = 5;

/// Puts a UI object's pivot on a point of the screen, in pixels from the top left.
void PlaceAtPixel(Object& box, Vec2 pixel) {
    RectTransform* const rect = box.Get<RectTransform>();
    Object* const parent = box.Parent();
    if (!rect || !parent) return;
    const Vec2 local = ScreenToLocal(*parent, pixel);
    // An anchored position counts from the anchor, not from the parent's origin, so the anchor's
    // point in the parent's rectangle is taken off. Only anchorMin is used, which fits a box whose
    // two anchors coincide.
    rect->anchoredPosition = local - FrameOf(*parent).rect.At(rect->anchorMin);
}

}  // namespace

void KZ_UIKeyEnter::OnStart() {
    if (!button) button = object.Get<Button>();
}

void KZ_UIKeyEnter::OnFrame() {
    // Looks again for a button that was added after the start or has gone since; without one the
    // component turns itself off after a single log entry.
    if (!button) button = object.Get<Button>();
    if (!button) {
        Log::Error("Button not found on this {}. Disabling it.", object.name);
        SetEnabled(false);
        return;
    }
    if (inputName.empty()) return;
    const InputAction* const action = Input().UiButtons().FindAction(inputName);
    // Raises the click event directly, so listeners run as they do for a click, once per press and
    // not while the key is held.
    if (action && action->WasPressedThisFrame()) button->onClick.Raise();
}

void KZ_UIShowInfoOnMouseEnter::OnCreate() {
    if (info) return;
    Log::Error("Info is not selected on {}, disabling it.", object.name);
    SetEnabled(false);
}

void KZ_UIShowInfoOnMouseEnter::OnStart() {
    if (info) info->SetActive(false);
}

void KZ_UIShowInfoOnMouseEnter::OnPointerEnter(const PointerEvent& event) {
    // The event may arrive while this component is disabled, and the box must stay hidden then.
    if (!IsActiveAndEnabled() || !info) return;
    // Kept as the position for input without a mouse, where OnFrame has nothing newer to read.
    pointer_ = event.position;
    info->SetActive(true);
}

void KZ_UIShowInfoOnMouseEnter::OnPointerExit(const PointerEvent& /*event*/) {
    if (info) info->SetActive(false);
}

void KZ_UIShowInfoOnMouseEnter::OnFrame() {
    if (!info || !info->IsActiveSelf()) return;
    const RectTransform* const own = object.Get<RectTransform>();
    const Canvas* const canvas = own ? own->GetCanvas() : nullptr;
    if (!canvas) return;
    // A mouse moves on while it hovers; a finger's enter is all there is.
    if (Devices().MousePosition() != Vec2{0, 0}) pointer_ = Devices().MousePosition();

    // The box goes right of the pointer, unless it would run off the screen there.
    const Vec2 at = canvas->ToCanvas(pointer_);
    const RectTransform* const box = info->Get<RectTransform>();
    const float width = box ? box->Size().x : 0;
    // On a canvas 1920 wide with an offset of 135 and a box of 300, a pointer at 1000 needs 1435
    // and fits. At 1600 it would need 2035, so the box goes to 1600 - 135 - 300 = 1165.
    const bool fitsRight = at.x + offsetX + width <= canvas->Size().x;
    const Vec2 wanted{at.x + (fitsRight ? offsetX : -offsetX - width), at.y + offsetY};
    PlaceAtPixel(*info, canvas->ToScreen(wanted));
}

void KZ_UISliderTextReader::OnCreate() {
    if (!slider) slider = object.GetInParents<Slider>();
    if (!text) text = object.GetInChildren<Text>(Inactive::Include);
}

void KZ_UISliderTextReader::OnFrame() {
    if (!slider || !text) return;
    // The flag forces the first write: a slider that starts at 0 equals the initial shown_, and
    // the label would otherwise keep its old text.
    if (showing_ && shown_ == slider->Value()) return;
    shown_ = slider->Value();
    showing_ = true;
    text->text = Fixed(shown_, decimals);
}

void KZ_UI_ButtonTextHighlighter::OnCreate() {
    if (!text) text = object.GetInChildren<Text>(Inactive::Include);
    // Taken before any hover can tint the label, because Reset and the blend in OnFrame both
    // return to this colour.
    if (text) defaultTextColor = text->color;
}

void KZ_UI_ButtonTextHighlighter::OnEnable() { Reset(); }

void KZ_UI_ButtonTextHighlighter::OnDisable() { Reset(); }

// Run on enable and on disable, so a button hidden in the middle of a hover comes back in its own
// colour and not half blended.
void KZ_UI_ButtonTextHighlighter::Reset() {
    hovering = false;
    if (text) text->color = defaultTextColor;
}

void KZ_UI_ButtonTextHighlighter::OnPointerEnter(const PointerEvent& /*event*/) { hovering = true; }

void KZ_UI_ButtonTextHighlighter::OnPointerExit(const PointerEvent& /*event*/) { hovering = false; }

void KZ_UI_ButtonTextHighlighter::OnFrame() {
    if (!text) return;
    // Moves a share of the remaining way each frame, so the colour changes fast at first and then
    // settles, and a hover that ends early turns back from wherever it is.
    text->color =
        Lerp(text->color, hovering ? targetTextColor : defaultTextColor, Clamp01(Time::Delta() * kHighlightRate));
}

}  // namespace slipline
