#pragma once

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace slipline {

class Object;

/// What a pointer handler is told. Positions are screen pixels from the top left.
struct PointerEvent {
    int pointer = 0;  ///< The mouse is 0; each finger has its own id.
    Vec2 position{0, 0};
    Vec2 delta{0, 0};  ///< Since the pointer's last event.
    Vec2 pressPosition{0, 0};
    Ref<Object> hit;      ///< The topmost object under the pointer, if any.
    Ref<Object> pressed;  ///< The object that took the press, if any.
    bool dragging = false;
};

// A component takes pointer events by implementing these. Each enabled one on the object that is hit is called, in
// component order; when the object has none of a kind, its nearest ancestor that has one takes the event instead.

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

/// Goes to the object that took the press, wherever the pointer is let go.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

/// Pressed and let go on the same handler, without a drag taking the press away.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

/// The drag handlers all go to the object that was pressed, once the pointer has moved far enough.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

/// Enter and exit go to every object from the hit one up to the canvas that handles them.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

}  // namespace slipline
