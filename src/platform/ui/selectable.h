#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace slipline {

/// What widgets share: whether they take input, and a tint on their target graphic that follows their state.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    /// Tints of the target graphic, multiplied with its colour.
    struct Tints {
        Color normal = kWhite;
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
        float fadeSeconds = 0.1f;  ///< Real time, so that a paused game's menus still answer.
    };

    bool interactable = true;
    Tints tints;
    Ref<Graphic> targetGraphic;

    /// Interactable, and no canvas group above it says otherwise.
    bool IsInteractable() const;
    /// Some pointer holds it down.
    bool IsPressed() const { return !pressedBy_.empty(); }
    bool IsHovered() const { return !hoveredBy_.empty(); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    Color TargetTint() const;

    std::vector<int> pressedBy_;  ///< Pointer ids; several fingers may hold one widget.
    std::vector<int> hoveredBy_;
};

/// Runs its click handlers when tapped. One that isn't interactable ignores the tap, while the other handlers on its
/// object still get it.
class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
    /// Clicks it as a tap would, if it is interactable.
    void Press();
};

}  // namespace slipline
