/*
 * Answers what can be seen and pressed on the UI by walking its nodes afresh on each call. HitAt
 * finds the object under a pixel and WidgetAt climbs from there to one with a handler.
 * VisibleTexts and VisibleWidgets share ForEachShown, which passes on nodes that are opaque enough
 * and at least partly in view, and VisibleWidgets uses WidgetAt to tell whether a centre is
 * covered.
 */
#include "platform/ui/query.h"

#include "platform/core/setup.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/scene/find.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace slipline {
namespace {

/// Fainter than this counts as unseen.
constexpr float kVisibleAlpha = 0.02f;

/// The part of the node on screen and inside its masks, in canvas units.
Rect VisiblePart(const UiNode& node) {
    const Rect screen{{0, 0}, node.canvas->Size()};
    return node.canvasRect.Intersection(node.clip).Intersection(screen);
}

bool IsShown(const UiNode& node) { return node.alpha > kVisibleAlpha && !VisiblePart(node).IsEmpty(); }

template <class Visit>
void ForEachShown(Visit&& visit) {
    WalkUi([&](const UiNode& node) {
        if (node.alpha <= kVisibleAlpha) return false;
        // A node that is off screen or clipped is not visited but still returns true, since a
        // child may reach into view.
        if (IsShown(node)) visit(node);
        return true;
    });
}

bool HasLiveText(const Text& text) {
    return text.IsActiveAndEnabled() && !text.text.empty() && text.font && text.color.a > kVisibleAlpha;
}

}  // namespace

// Enter, exit and end-drag handlers do not count by themselves, so an object with just a hover
// effect is no widget.
bool TakesPointer(const Object& object) {
    bool takes = false;
    object.ForEach<Component>([&](Component& component) {
        takes =
            takes || (component.IsActiveAndEnabled() &&
                      (dynamic_cast<PointerDownHandler*>(&component) || dynamic_cast<PointerUpHandler*>(&component) ||
                       dynamic_cast<PointerClickHandler*>(&component) || dynamic_cast<DragHandler*>(&component) ||
                       dynamic_cast<BeginDragHandler*>(&component)));
    });
    return takes;
}

Object* HitAt(Vec2 pixel) {
    Object* found = nullptr;
    WalkUi([&](const UiNode& node) {
        if (!node.blocksPointers) return true;
        const Vec2 point = node.canvas->ToCanvas(pixel);
        if (!node.clip.Contains(point) || !node.canvasRect.Contains(point)) return true;
        // Later nodes overwrite earlier ones, and the walk goes bottom first, so the topmost
        // graphic wins.
        node.object->ForEach<Graphic>([&](Graphic& graphic) {
            if (graphic.IsActiveAndEnabled() && graphic.raycastTarget) found = node.object;
        });
        return true;
    });
    return found;
}

Object* WidgetAt(Vec2 pixel) {
    // Climbs from the hit object and does not look behind it, so a graphic with no handler on its
    // chain hides the widgets below it.
    for (Object* at = HitAt(pixel); at; at = at->Parent()) {
        if (TakesPointer(*at)) return at;
    }
    return nullptr;
}

std::vector<VisibleText> VisibleTexts() {
    std::vector<VisibleText> texts;
    ForEachShown([&](const UiNode& node) {
        node.object->ForEach<Text>([&](Text& text) {
            if (HasLiveText(text))
                texts.push_back({*node.object, text.text, node.canvas->ToScreen(VisiblePart(node).Center())});
        });
    });
    // Then the texts that stand in the world, where the main camera sees their origin.
    const Camera* const camera = Camera::Main();
    if (!camera) return texts;
    const Vec2 screen(glm::max(Host().screenSize, IVec2(1)));
    for (const Ref<Component>& component : detail::ComponentsOfType<WorldText>()) {
        const auto* const text = static_cast<const WorldText*>(component.Get());
        if (!text || !text->IsActiveAndEnabled() || text->text.empty() || text->color.a <= kVisibleAlpha) continue;
        const Vec3 at = camera->WorldToScreen(text->object.Position());
        const bool inView = at.z > camera->nearClip && at.z < camera->farClip && at.x >= 0 && at.y >= 0 &&
                            at.x <= screen.x && at.y <= screen.y;
        if (inView) texts.push_back({text->object, text->text, {at.x, at.y}});
    }
    return texts;
}

std::vector<VisibleWidget> VisibleWidgets() {
    std::vector<VisibleWidget> widgets;
    ForEachShown([&](const UiNode& node) {
        if (!TakesPointer(*node.object)) return;
        // On a canvas that starts at 0, a button from -100 to 100 gets its centre at 50, where it
        // can be pressed, rather than at 0.
        VisibleWidget widget{*node.object, node.object->name, "", node.canvas->ToScreen(VisiblePart(node).Center())};
        if (const Text* const label = node.object->GetInChildren<Text>()) widget.text = label->text;
        const Selectable* const selectable = node.object->Get<Selectable>();
        widget.enabled = node.interactable && (!selectable || selectable->IsInteractable());
        // Also true when a child widget lies over the centre, as the press then goes to the child.
        // Each widget costs another walk over the UI.
        widget.covered = WidgetAt(widget.center) != node.object;
        widgets.push_back(std::move(widget));
    });
    return widgets;
}

// False for a widget that is not visible or takes no pointers; a disabled one can still be
// reachable.
bool IsReachable(const Object& widget) {
    for (const VisibleWidget& seen : VisibleWidgets()) {
        if (seen.object == &widget) return !seen.covered;
    }
    return false;
}

}  // namespace slipline
