#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/scene/object.h"

namespace slipline {

void Toggle::OnPointerClick(const PointerEvent&) { Tap(); }

void Toggle::Tap() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Set(!isOn_, true);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* const joined = group && IsActiveAndEnabled() ? group.Get() : nullptr;
    // A group set after the toggle woke learns of it here.
    if (joined) joined->Join(*this);
    if (on == isOn_) return;
    isOn_ = on;
    // The group's only lit toggle stays lit where it must, and is notified all the same.
    if (joined && !on && !joined->allowSwitchOff && !joined->AnyOn()) isOn_ = true;
    ShowState();
    if (joined && isOn_) joined->SwitchOthersOff(*this, notify);
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::ShowState() {
    if (checkmark) checkmark->SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (group == newGroup) return;
    if (group && IsActiveAndEnabled()) group->Leave(*this);
    group = newGroup;
    if (group && IsActiveAndEnabled()) group->Join(*this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
    if (group) group->Join(*this);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (group) group->Leave(*this);
}

bool ToggleGroup::AnyOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& toggle : toggles_) {
        if (toggle && toggle->IsOn()) return toggle;
    }
    return nullptr;
}

void ToggleGroup::SetAllOff() {
    const bool allowed = std::exchange(allowSwitchOff, true);
    for (const Ref<Toggle> toggle : std::vector(toggles_)) {
        if (toggle) toggle->SetIsOn(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::Join(Toggle& toggle) {
    if (std::ranges::find(toggles_, Ref<Toggle>(toggle)) != toggles_.end()) return;
    toggles_.push_back(toggle);
    // One that joins lit while another is lit goes dark, quietly: the first one stays.
    if (toggle.IsOn()) {
        for (const Ref<Toggle>& other : toggles_) {
            if (other && other != &toggle && other->IsOn()) {
                toggle.isOn_ = false;
                toggle.ShowState();
                break;
            }
        }
    }
}

void ToggleGroup::Leave(Toggle& toggle) { std::erase(toggles_, Ref<Toggle>(toggle)); }

void ToggleGroup::OnStart() {
    std::erase(toggles_, nullptr);
    if (!allowSwitchOff && !AnyOn() && !toggles_.empty()) toggles_.front()->SetIsOnWithoutNotify(true);
}

void ToggleGroup::SwitchOthersOff(Toggle& lit, bool notify) {
    // Only those lit before: a handler that lights another one meanwhile has the last word.
    std::vector<Ref<Toggle>> previous;
    for (const Ref<Toggle>& other : toggles_) {
        if (other && other != &lit && other->IsOn()) previous.push_back(other);
    }
    for (const Ref<Toggle>& other : previous) {
        if (!other || !other->IsOn()) continue;
        other->isOn_ = false;
        other->ShowState();
        if (notify) other->onValueChanged.Raise(false);
    }
}

}  // namespace slipline
