/*
 * Ends a wait for a control by overriding one binding of an action with whatever was pressed.
 * Start begins a lifetime and registers with the input system, which then polls once a frame after
 * the devices have taken in their reports and before the actions read them. Poll looks for the
 * cancel control first, then for a control that qualifies, names it to suit the binding and
 * applies the override. Ending the lifetime is what takes the object out of the polling, so both
 * ways out stop before they raise their event.
 */
#include "platform/input/rebinding.h"

#include "platform/core/log.h"
#include "platform/input/input_system.h"

namespace slipline {
namespace {

/// Mouse motion, scrolling and position never end a rebinding, nor does the tilt: they move all the time.
bool CanEndRebinding(DeviceKind device, const std::string& control) {
    if (device == DeviceKind::Accelerometer) return false;
    // Tells the mouse's buttons from its other controls by the ending of the name, which is case
    // sensitive: "leftButton" passes.
    return device != DeviceKind::Mouse || control.ends_with("Button");
}

}  // namespace

InputRebinding::InputRebinding(InputAction& action, int bindingIndex) : action_(action), bindingIndex_(bindingIndex) {}

InputRebinding::~InputRebinding() { Stop(); }

std::string_view InputRebinding::ExpectedControlType() const { return device ? DeviceName(*device) : ""; }

void InputRebinding::Start() {
    if (IsRunning()) return;
    // A composite is refused because its parts carry the controls; each part is rebound by its own
    // index.
    if (bindingIndex_ < 0 || bindingIndex_ >= static_cast<int>(action_.bindings.size()) ||
        action_.bindings[bindingIndex_].IsComposite()) {
        Log::Error("{} has no binding {} that a control can be bound to", action_.FullName(), bindingIndex_);
        return;
    }
    chosen_.clear();
    runningLife_ = Shared<LifetimePool>().Begin();
    Input().Add(*this, runningLife_);
}

void InputRebinding::Cancel() {
    if (!IsRunning()) return;
    // Stopped before the event, so that a handler sees it as not running and can start it again.
    Stop();
    canceled.Raise(*this);
}

void InputRebinding::Poll(InputDevices& devices) {
    const std::optional<ControlPath> cancelControl = ParseControlPath(cancelPath);
    // A path that doesn't parse, or a control that isn't known, gives -1, and then no control
    // cancels.
    const int cancelId = cancelControl ? devices.FindControlId(cancelControl->device, cancelControl->control) : -1;
    if (cancelId >= 0 && devices.State(cancelControl->device, cancelId).pressed) {
        devices.Consume(cancelControl->device, cancelId);
        Cancel();
        return;
    }

    // The first match in this order wins: with a key and a pad button pressed in one frame, the
    // key is bound.
    for (const DeviceKind kind : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad}) {
        if (device && *device != kind) continue;
        for (int id = 0; id < devices.ControlCount(kind); ++id) {
            const ControlState& state = devices.State(kind, id);
            const ControlPath control{kind, devices.ControlName(kind, id)};
            if (!state.pressed || !CanEndRebinding(kind, control.control) || IsExcluded(control)) continue;
            // Named before Consume, since `state` refers to the devices' own record, which
            // consuming may change.
            chosen_ = PathFor(control, state.value);
            devices.Consume(kind, id);
            Stop();
            action_.ApplyBindingOverride(bindingIndex_, chosen_);
            // The last thing it does: a handler may destroy it.
            completed.Raise(*this);
            return;
        }
    }
}

bool InputRebinding::IsExcluded(const ControlPath& control) const {
    for (const std::string& excluded : excludedPaths) {
        const std::optional<ControlPath> path = ParseControlPath(excluded);
        if (!path) continue;
        // "*" compares the device alone; other names must match the control too.
        if (path->control == "*" ? path->device == control.device : SameControl(*path, control)) return true;
    }
    return false;
}

std::string InputRebinding::PathFor(const ControlPath& control, float value) const {
    const InputBinding& binding = action_.bindings[bindingIndex_];
    // A part of a composite supplies one direction, so it doesn't take a whole stick even when the
    // action is a vector.
    const bool wholeControl = action_.kind == ActionKind::Vector2 && !binding.IsPart();
    const std::string& name = control.control;
    if (control.device == DeviceKind::Gamepad && (name.ends_with("/x") || name.ends_with("/y"))) {
        const std::string stick = name.substr(0, name.size() - 2);
        if (wholeControl) return ControlPath{control.device, stick}.ToString();
        if (binding.IsPart() || action_.kind == ActionKind::Button) {
            const bool vertical = name.back() == 'y';
            // For a part or a button, "leftStick/y" at 0.8 becomes "leftStick/up", and at -0.8
            // "leftStick/down".
            const char* const direction = vertical ? (value > 0 ? "up" : "down") : (value > 0 ? "right" : "left");
            return ControlPath{control.device, stick + "/" + direction}.ToString();
        }
    }
    if (control.device == DeviceKind::Gamepad && wholeControl && name.starts_with("dpad/")) {
        return ControlPath{control.device, "dpad"}.ToString();
    }
    // A stick axis bound to a plain value gets here with its name unchanged, such as
    // "leftStick/x".
    return control.ToString();
}

}  // namespace slipline
