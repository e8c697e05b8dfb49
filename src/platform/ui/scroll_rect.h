#pragma once

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace slipline {

class RectTransform;

/// Moves a content rectangle that is larger than its own, by dragging, and carries on gliding after the finger lets
/// go. The content is a direct child; put a RectMask beside it to clip what lies outside, and a graphic (a clear one
/// will do) so that a drag anywhere on it is caught.
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    /// Share of the gliding speed that is left after a second.
    float decelerationRate = 0.135f;
    /// With the normalized position: 0..1 on each axis, 1 at the top and the right.
    Event<Vec2> onValueChanged;

    /// Where the content stands: {0, 1} shows its top left; an axis that doesn't scroll reads 0.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    void OnFrame() override;
    void OnDisable() override { StopMovement(); }
    /// Moves the content by that much in canvas units, kept inside its bounds. Answers how far it really went.
    Vec2 MoveContent(Vec2 offset);
    /// How far the content can move from where it is, each way: lowest and highest offset.
    void Room(Vec2& low, Vec2& high) const;

    Vec2 velocity_{0, 0};  ///< Canvas units a second.
    bool dragging_ = false;
};

}  // namespace slipline
