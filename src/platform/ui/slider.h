#pragma once

#include "platform/ui/selectable.h"

namespace slipline {

class RectTransform;

/// A value between two ends that a press or a drag along its track sets. The track is the parent of the handle, or
/// else of the fill, or else the slider's own rectangle; the slider's rectangle is where it takes presses, and may be
/// taller than the track so that a thumb finds it.
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;    ///< Stretched from the start of the track to the value.
    Ref<RectTransform> handleRect;  ///< Moved to the value.
    Event<float> onValueChanged;

    float Value() const { return value_; }
    /// 0..1 from the start end.
    float NormalizedValue() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    void SetNormalizedValue(float share) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(share))); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void Set(float value, bool notify);
    void FollowPointer(Vec2 pixel);
    void Show();

    float value_ = 0;
};

}  // namespace slipline
