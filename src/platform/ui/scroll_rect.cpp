/*
 * Scrolls the content by drags, by gliding after them and by set positions. All three go through
 * MoveContent, which limits the offset to what Room allows, shifts the anchored position and
 * raises onValueChanged. OnDrag keeps a smoothed velocity, which OnFrame uses up once the drag has
 * ended.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/core/time.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace slipline {
namespace {

/// Slower than this, gliding stops.
constexpr float kRestingSpeed = 1;

}  // namespace

// Offsets are counted from where the content is now: with a view of 0 to 100 and content of 0 to
// 300, low is -200 and high is 0. Content must be set, which MoveContent checks first.
void ScrollRect::Room(Vec2& low, Vec2& high) const {
    const Rect view = FrameOf(object).rect;
    const Rect inside = content->Within(view);
    // The content may move until its edge meets the view's, and not at all along an axis where it is smaller.
    low = view.max - inside.max;
    high = view.min - inside.min;
    // Smaller content stays at the left, and at the top.
    if (inside.Size().x <= view.Size().x) low.x = high.x = view.min.x - inside.min.x;
    if (inside.Size().y <= view.Size().y) low.y = high.y = view.max.y - inside.max.y;
}

Vec2 ScrollRect::MoveContent(Vec2 offset) {
    if (!content) return {0, 0};
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    Vec2 low, high;
    Room(low, high);
    const Vec2 moved = glm::clamp(offset, glm::min(low, high), glm::max(low, high));
    content->anchoredPosition += moved;
    if (moved != Vec2(0)) onValueChanged.Raise(NormalizedPosition());
    return moved;
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!content) return {0, 0};
    const Rect view = FrameOf(object).rect;
    const Rect inside = content->Within(view);
    const Vec2 span = inside.Size() - view.Size();
    Vec2 position{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        // 0 is the left or bottom end. A view of 0 to 100 and content of -50 to 250 give 50 / 200
        // = 0.25; an axis with nothing to scroll stays 0.
        if (span[axis] > 0) position[axis] = Clamp01((view.min[axis] - inside.min[axis]) / span[axis]);
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    if (!content) return;
    const Rect view = FrameOf(object).rect;
    const Rect inside = content->Within(view);
    const Vec2 span = glm::max(inside.Size() - view.Size(), Vec2(0));
    const Vec2 wantedMin = view.min - span * glm::clamp(position, Vec2(0), Vec2(1));
    MoveContent(wantedMin - inside.min);
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {0, 0};
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!content) return;
    // Screen pixels run down; canvas units up.
    const Vec2 local = ScreenToLocal(object, event.position) - ScreenToLocal(object, event.position - event.delta);
    const Vec2 moved = MoveContent(local);
    const float delta = Time::RealDelta();
    // Uses the distance really moved, so pushing against an edge builds up no speed.
    if (delta > 0) velocity_ = Lerp(velocity_, moved / delta, 0.5f);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::OnFrame() {
    if (dragging_ || !content || Length(velocity_) < kRestingSpeed) return;
    const float delta = Time::RealDelta();
    const Vec2 wanted = velocity_ * delta;
    const Vec2 moved = MoveContent(wanted);
    // The rate is the share of speed left after a second, whatever the frame rate: 0.25 leaves
    // half after 0.5 seconds.
    velocity_ *= std::pow(decelerationRate, delta);
    for (int axis = 0; axis < 2; ++axis) {
        // Getting less than half the wanted step means the edge stopped it; that axis rests while
        // the other may glide on.
        if (std::abs(moved[axis]) < std::abs(wanted[axis]) * 0.5f) velocity_[axis] = 0;
    }
}

}  // namespace slipline
