#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/lifetime.h"
#include "platform/input/action.h"
#include "platform/input/control_path.h"

namespace slipline {

/// Waits for the player to press a key or button, or to move a trigger or stick, and binds one binding of an action
/// to it as an override: how the options screen lets a player change the controls.
///
/// The cancel key ends it unbound. The control that ends it is consumed, so that it acts on nothing else: Escape
/// doesn't also close the menu. The mouse's motion and the tilt never end it. Destroying it stops it quietly.
class InputRebinding {
public:
    InputRebinding(InputAction& action, int bindingIndex);
    InputRebinding(const InputRebinding&) = delete;
    InputRebinding& operator=(const InputRebinding&) = delete;
    ~InputRebinding();

    /// Only controls of this kind count; without one, any key, mouse button or gamepad control does.
    std::optional<DeviceKind> device;
    /// Controls that are passed over, such as "<Mouse>/leftButton"; "<Mouse>/*" passes over a whole device.
    std::vector<std::string> excludedPaths;
    std::string cancelPath = "<Keyboard>/escape";

    /// Raised once it has bound the control, and once it was canceled. A handler may destroy it.
    Event<InputRebinding&> completed;
    Event<InputRebinding&> canceled;

    InputAction& Action() const { return action_; }
    int BindingIndex() const { return bindingIndex_; }
    /// "Keyboard", "Gamepad"..., or empty when any device will do: for a prompt such as "Waiting for Gamepad input".
    std::string_view ExpectedControlType() const;
    bool IsRunning() const { return bool(runningLife_); }
    /// The path that it bound, once it has.
    const std::string& Chosen() const { return chosen_; }

    /// Starting it again while it runs changes nothing; a binding that the action doesn't have logs an error.
    void Start();
    /// Raises `canceled` if it was running.
    void Cancel();

private:
    friend class InputSystem;

    /// Once a frame while it runs, before the actions: ends it when a control was pressed.
    void Poll(InputDevices& devices);
    /// How the binding should name a control that moved: a stick bound to a vector is the whole stick, to a part or
    /// a button the half that moved, to a value its axis.
    std::string PathFor(const ControlPath& control, float value) const;
    bool IsExcluded(const ControlPath& control) const;
    void Stop() { Shared<LifetimePool>().End(runningLife_); }

    InputAction& action_;
    int bindingIndex_;
    Lifetime runningLife_;
    std::string chosen_;
};

}  // namespace slipline
