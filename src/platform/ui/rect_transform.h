#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace slipline {

class Canvas;
class Object;

/// An axis-aligned rectangle in canvas units (reference pixels), origin at the bottom left and y up.
struct Rect {
    Vec2 min;
    Vec2 max;

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    Rect Intersection(const Rect& other) const { return {glm::max(min, other.min), glm::min(max, other.max)}; }
    /// The point at a share of its size, 0..1 from the bottom left.
    Vec2 At(Vec2 share) const { return min + Size() * share; }

    bool operator==(const Rect&) const = default;
};

/// Takes a point from an object's own space to its canvas's: a scale, then an offset. UI objects never turn.
struct RectMap {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    Vec2 Apply(Vec2 point) const { return point * scale + offset; }
    Rect Apply(const Rect& rect) const { return {Apply(rect.min), Apply(rect.max)}; }
    Vec2 Invert(Vec2 point) const { return (point - offset) / scale; }
};

/// An object's rectangle in its own space, and the way from there to its canvas.
struct RectFrame {
    Rect rect;
    RectMap map;

    Rect InCanvas() const { return map.Apply(rect); }
};

/// Places a UI object inside its parent's rectangle: the anchors pick a share of the parent, the size delta widens
/// that, and the anchored position moves the pivot away from the anchors' point. An object without one fills its
/// parent.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< Share of the parent's rectangle, 0..1 from its bottom left.
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       ///< Share of its own rectangle that is placed, and that it scales about.
    Vec2 anchoredPosition{0, 0};  ///< Canvas units from the anchors' point to the pivot.
    Vec2 sizeDelta{100, 100};     ///< Canvas units added to the span of the anchors.
    Vec2 scale{1, 1};             ///< Of it and all below it, about the pivot.

    /// Anchors to one point of the parent, with a fixed size. The pivot defaults to the anchor, so that {1, 1} puts
    /// the top right corner `position` away from the parent's.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotShare);
    /// Stretches over the parent, less these insets in canvas units.
    void Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// In its parent's space, before its own scale.
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    /// In its canvas's space, with every scale applied.
    Rect CanvasRect() const;
    /// Pixels; `min` is the top left corner.
    Rect ScreenRect() const;
    /// The root canvas that it draws on, or null.
    Canvas* GetCanvas() const;

    /// Where a rectangle with these settings lies inside `parent`.
    Rect Within(const Rect& parent) const;
    /// How a child's space maps to the canvas, given where this one lies and how its parent maps.
    RectMap ChildMap(const Rect& local, const RectMap& parentMap) const;

    int ExecutionOrder() const override;

private:
    void OnCreate() override;
};

/// Execution order of what solves layout: before every other creation hook of a tree that wakes.
inline constexpr int kLayoutOrder = -500;

/// The rectangle and canvas mapping of any object, whether it has a RectTransform or not.
RectFrame FrameOf(const Object& object);

/// Pixels from the top left, for a point in canvas units of the root canvas above `object`.
Vec2 CanvasToScreen(const Object& object, Vec2 canvasPoint);
/// From screen pixels to `object`'s own space.
Vec2 ScreenToLocal(const Object& object, Vec2 pixel);

}  // namespace slipline
