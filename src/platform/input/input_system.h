#pragma once

#include <memory>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/event.h"
#include "platform/core/lifetime.h"
#include "platform/input/action.h"

namespace slipline {

class InputRebinding;

/// Runs the input of one application at the start of each frame: what the host reported becomes the frame's device
/// state, interactive rebindings look for their control, and then the enabled actions read theirs, in the order in
/// which they were enabled. Reach it through Input().
class InputSystem {
public:
    InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;
    ~InputSystem();

    /// An action's bindings changed: an override came or went. Whatever shows a binding refreshes on it.
    Event<InputAction&> bindingsChanged;

    /// The UI's buttons, always enabled and heard while a text field has focus: "Submit" (Return, Keypad Enter, the
    /// gamepad's south button) and "Cancel" (Escape, the gamepad's east button).
    InputActionMap& UiButtons();
    InputAction& Submit() { return UiButtons().Action(0); }
    InputAction& Cancel() { return UiButtons().Action(1); }

    /// At the "input" point of the frame, before the pending starts.
    void Update();

private:
    friend class InputAction;
    friend class InputRebinding;

    template <class T>
    struct Member {
        Lifetime life;  ///< Ends when it stops taking part.
        T* member;
    };

    void Add(InputAction& action, Lifetime life) { actions_.push_back({life, &action}); }
    void Add(InputRebinding& rebinding, Lifetime life) { rebindings_.push_back({life, &rebinding}); }

    std::vector<Member<InputAction>> actions_;
    std::vector<Member<InputRebinding>> rebindings_;
    std::unique_ptr<InputActionMap> uiButtons_;
};

/// The current application's input.
inline InputSystem& Input() { return Shared<InputSystem>(); }

}  // namespace slipline
