/*
 * A pointer position becomes a share of the track, the share becomes a value, and the value goes
 * back into the anchors of the fill and the handle. Presses, drags and the public setters all end
 * in Set, which updates the anchors before listeners hear of the change.
 */
#include "platform/ui/slider.h"

#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace slipline {

float Slider::NormalizedValue() const { return InverseLerp(minValue, maxValue, value_); }

void Slider::Set(float value, bool notify) {
    // The ends may be given in either order, and std::min and std::max sort them for the clamp.
    value = Clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) value = std::round(value);
    // Compared after rounding: with whole numbers from 0 to 10, shares 0.32 and 0.34 both give 3,
    // so the second raises nothing.
    if (value == value_) return;
    value_ = value;
    Show();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) { FollowPointer(event.position); }

void Slider::FollowPointer(Vec2 pixel) {
    if (!IsInteractable()) return;
    const Object* track = handleRect ? handleRect->object.Parent() : fillRect ? fillRect->object.Parent() : nullptr;
    if (!track) track = &object;
    const RectFrame frame = FrameOf(*track);
    const Vec2 local = ScreenToLocal(*track, pixel);
    // The lower limit keeps a collapsed track from dividing by zero. A pointer beyond the track
    // gives a share outside 0..1, which SetNormalizedValue clamps.
    const Vec2 share = (local - frame.rect.min) / glm::max(frame.rect.Size(), Vec2(1e-3f));
    switch (direction) {
        case Direction::LeftToRight: SetNormalizedValue(share.x); break;
        case Direction::RightToLeft: SetNormalizedValue(1 - share.x); break;
        case Direction::BottomToTop: SetNormalizedValue(share.y); break;
        case Direction::TopToBottom: SetNormalizedValue(1 - share.y); break;
    }
}

void Slider::OnCreate() {
    // Set would return early for an unchanged value and leave the anchors as they were, so Show is
    // called directly, and nobody is notified.
    value_ = Clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue));
    Show();
}

void Slider::Show() {
    const float share = NormalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (fillRect) {
        // At a share of 0.25 from right to left, the fill spans 0.75 to 1 and the handle sits at
        // 0.75.
        fillRect->anchorMin[axis] = reversed ? 1 - share : 0;
        fillRect->anchorMax[axis] = reversed ? 1 : share;
    }
    if (handleRect) handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = reversed ? 1 - share : share;
}

}  // namespace slipline
