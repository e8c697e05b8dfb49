#include "platform/input/input_system.h"

#include "platform/input/rebinding.h"

namespace slipline {

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() = default;

InputActionMap& InputSystem::UiButtons() {
    if (!uiButtons_) {
        uiButtons_ = std::make_unique<InputActionMap>("UI");
        uiButtons_->keyboardWhileTyping = true;
        uiButtons_->AddAction("Submit", ActionKind::Button)
            .Bind("<Keyboard>/return")
            .Bind("<Keyboard>/keypadEnter")
            .Bind("<Gamepad>/buttonSouth");
        uiButtons_->AddAction("Cancel", ActionKind::Button).Bind("<Keyboard>/escape").Bind("<Gamepad>/buttonEast");
        uiButtons_->Enable();
    }
    return *uiButtons_;
}

void InputSystem::Update() {
    InputDevices& devices = Devices();
    devices.BeginFrame();
    UiButtons();

    // Rebindings go first, so that the control which ends one is consumed before any action sees it. Entries added
    // while this runs wait for the next frame; those that end are passed over.
    std::erase_if(rebindings_, [](const Member<InputRebinding>& entry) { return !entry.life; });
    for (std::size_t index = 0, count = rebindings_.size(); index < count; ++index) {
        const Member<InputRebinding> entry = rebindings_[index];
        if (entry.life) entry.member->Poll(devices);
    }

    std::erase_if(actions_, [](const Member<InputAction>& entry) { return !entry.life; });
    for (std::size_t index = 0, count = actions_.size(); index < count; ++index) {
        const Member<InputAction> entry = actions_[index];
        if (entry.life) entry.member->Update(devices);
    }
}

}  // namespace slipline
