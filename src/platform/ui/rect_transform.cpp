/*
 * Works out where UI objects lie, from their anchors up through their parents to the root canvas.
 * FrameOf does this recursively and caches nothing, so each query sees the fields as they are now
 * and costs a climb up the tree. LocalRect, CanvasRect, ScreenRect and ScreenToLocal build on it,
 * with Within giving the rectangle and ChildMap the scaling.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

namespace slipline {
namespace {

/// Where a tree that has no canvas above it lies.
RectFrame Unplaced() { return {{{0, 0}, {1920, 1080}}, {}}; }

Canvas* RootCanvasOn(const Object& object) {
    Canvas* const canvas = object.Get<Canvas>();
    return canvas && canvas->IsRoot() ? canvas : nullptr;
}

}  // namespace

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) { Place(anchor, position, size, anchor); }

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotShare) {
    anchorMin = anchorMax = anchor;
    pivot = pivotShare;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Fill(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // In a parent 200 wide, insets of 10 left and 30 right give a width of 160 and a centre
    // shifted by -10, so it spans 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Rect RectTransform::Within(const Rect& parent) const {
    const Vec2 anchorLow = parent.At(anchorMin);
    const Vec2 anchorHigh = parent.At(anchorMax);
    const Vec2 size = anchorHigh - anchorLow + sizeDelta;
    // With a parent from 0 to 200, anchors and pivot at 0.5, a position of 20 and a size delta of
    // 100, the pivot lands on 120 and the span is 70 to 170.
    const Vec2 pivotAt = glm::mix(anchorLow, anchorHigh, pivot) + anchoredPosition;
    const Vec2 min = pivotAt - size * pivot;
    return {min, min + size};
}

RectMap RectTransform::ChildMap(const Rect& local, const RectMap& parentMap) const {
    // Scaling about the pivot: p -> pivot + (p - pivot) * scale, and then the parent's mapping.
    const Vec2 pivotAt = local.At(pivot);
    // With a scale of 2 about a pivot at 100 the offset is -100, so 100 stays put and 110 goes to
    // 120.
    return {parentMap.scale * scale, parentMap.Apply(pivotAt - pivotAt * scale)};
}

int RectTransform::ExecutionOrder() const { return kLayoutOrder; }

void RectTransform::OnCreate() {
    // A child that joins a laid-out parent is put in its place before anything else of it wakes.
    Object* const parent = object.Parent();
    if (parent && parent->Get<LayoutGroup>()) SolveLayoutAround(*parent);
}

RectFrame FrameOf(const Object& object) {
    // A root canvas starts the chain at its own size; a RectTransform on it is not read.
    if (RootCanvasOn(object)) return {{{0, 0}, object.Get<Canvas>()->Size()}, {}};
    const RectFrame parent = object.Parent() ? FrameOf(*object.Parent()) : Unplaced();
    const RectTransform* const transform = object.Get<RectTransform>();
    if (!transform) return parent;
    const Rect local = transform->Within(parent.rect);
    return {local, transform->ChildMap(local, parent.map)};
}

Rect RectTransform::LocalRect() const { return FrameOf(object).rect; }

Rect RectTransform::CanvasRect() const { return FrameOf(object).InCanvas(); }

Canvas* RectTransform::GetCanvas() const {
    for (const Object* at = &object; at; at = at->Parent()) {
        if (Canvas* const canvas = RootCanvasOn(*at)) return canvas;
    }
    return nullptr;
}

Vec2 CanvasToScreen(const Object& object, Vec2 canvasPoint) {
    for (const Object* at = &object; at; at = at->Parent()) {
        if (const Canvas* const canvas = RootCanvasOn(*at)) return canvas->ToScreen(canvasPoint);
    }
    return canvasPoint;
}

Rect RectTransform::ScreenRect() const {
    const Rect rect = CanvasRect();
    const Vec2 a = CanvasToScreen(object, rect.min), b = CanvasToScreen(object, rect.max);
    // Canvas y runs up and screen y down, so the mapped corners have to be sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

Vec2 ScreenToLocal(const Object& object, Vec2 pixel) {
    Vec2 canvasPoint = pixel;
    for (const Object* at = &object; at; at = at->Parent()) {
        if (const Canvas* const canvas = RootCanvasOn(*at)) {
            canvasPoint = canvas->ToCanvas(pixel);
            break;
        }
    }
    const RectFrame frame = FrameOf(object);
    // Divides by the scales of the object and its ancestors, so none may be zero.
    return frame.map.Invert(canvasPoint);
}

}  // namespace slipline
