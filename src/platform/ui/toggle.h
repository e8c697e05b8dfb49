#pragma once

#include <vector>

#include "platform/ui/selectable.h"

namespace slipline {

class ToggleGroup;

/// A switch that is on or off, and that shows a graphic while on.
///
/// In a group, tapping it switches it on, switches the group's lit toggle off and notifies that one, and then notifies
/// the tapped one with whatever its state is by then. Tapping the lit toggle switches it off and notifies it where the
/// group allows that; elsewhere it stays on, and is notified all the same.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<ToggleGroup> group;  ///< Set it while building, or through SetGroup.
    Ref<Object> checkmark;   ///< Active while on, and inactive while off.

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    /// Keeps the group in order as SetIsOn does, and notifies nobody.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* newGroup);
    /// What a tap does, if it is interactable.
    void Tap();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void ShowState();

    bool isOn_ = false;
};

/// Keeps at most one of its toggles on; unless it allows switching off, exactly one once any is.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyOn() const;
    /// The lit toggle, or null.
    Toggle* ActiveToggle() const;
    /// Switches every toggle off, with notification.
    void SetAllOff();
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

private:
    friend class Toggle;

    void OnStart() override;
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    /// Switches off every toggle but `lit`.
    void SwitchOthersOff(Toggle& lit, bool notify);

    std::vector<Ref<Toggle>> toggles_;  ///< In the order they joined.
};

}  // namespace slipline
