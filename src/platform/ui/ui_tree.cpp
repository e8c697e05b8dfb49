/*
 * Goes down each root canvas depth-first and hands the visitor a node that gathers frame, clip,
 * alpha and input flags from the objects above. Each object works on its own copy of its parent's
 * node, so what it changes reaches its descendants and not its siblings.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/scene/find.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

namespace slipline {
namespace {

constexpr float kEverywhere = 1e30f;

void Walk(Object& object, const UiNode& parent, const std::function<bool(const UiNode&)>& visit) {
    if (!object.IsActive()) return;
    UiNode node = parent;
    node.object = &object;
    // The canvas's own object keeps the frame that WalkUi gave it. Other objects without a
    // RectTransform take over their parent's frame.
    const RectTransform* const transform = &object == &parent.canvas->object ? nullptr : object.Get<RectTransform>();
    if (transform) {
        const Rect local = transform->Within(parent.frame.rect);
        node.frame = {local, transform->ChildMap(local, parent.frame.map)};
    }
    node.canvasRect = node.frame.InCanvas();
    if (const CanvasGroup* const group = object.Get<CanvasGroup>(); group && group->IsEnabled()) {
        // Nested alphas multiply, so 0.5 within 0.5 gives 0.25, and an inner group can't turn back
        // on a flag that an outer one turned off.
        node.alpha *= Clamp01(group->alpha);
        node.interactable = node.interactable && group->interactable;
        node.blocksPointers = node.blocksPointers && group->blocksPointers;
    }
    if (!visit(node)) return;
    if (const RectMask* const mask = object.Get<RectMask>(); mask && mask->IsEnabled()) {
        // Narrowed after the visit, so a mask clips its descendants but not its own object.
        node.clip = node.clip.Intersection(node.canvasRect);
        node.clipped = true;
        if (node.clip.IsEmpty()) return;
    }
    for (std::size_t i = 0; i < object.Children().size(); ++i) Walk(*object.Children()[i], node, visit);
}

}  // namespace

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : FindAll<Canvas>()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) canvases.push_back(canvas);
    }
    // Stable, so canvases with equal sort orders keep the order in which FindAll gave them.
    std::ranges::stable_sort(canvases, {}, &Canvas::sortOrder);
    return canvases;
}

void WalkUi(const std::function<bool(const UiNode&)>& visit) {
    for (Canvas* canvas : RootCanvases()) {
        UiNode root;
        root.canvas = canvas;
        root.frame = {{{0, 0}, canvas->Size()}, {}};
        root.clip = {{-kEverywhere, -kEverywhere}, {kEverywhere, kEverywhere}};
        Walk(canvas->object, root, visit);
    }
}

void SolveAllLayouts() {
    for (Canvas* canvas : RootCanvases()) SolveLayout(canvas->object);
}

}  // namespace slipline
