#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/devices.h"

namespace slipline {

/// A control named by a binding: "<Gamepad>/leftStick/x" is the gamepad's "leftStick/x".
struct ControlPath {
    DeviceKind device = DeviceKind::Keyboard;
    std::string control;

    /// "<Device>/control".
    std::string ToString() const;
    bool operator==(const ControlPath&) const = default;
};

/// Whether two paths name one control, however each spells it.
bool SameControl(const ControlPath& a, const ControlPath& b);

/// Empty for anything that isn't "<Keyboard>", "<Mouse>", "<Gamepad>" or "<Accelerometer>", a slash and a control.
/// The control isn't checked here: that is for the devices, when a binding first reads it.
std::optional<ControlPath> ParseControlPath(std::string_view path);

/// What a player is shown for a control: "W", "Space", "Left Shift", "Right Trigger", "Left Stick X", "D-Pad Up",
/// "Tilt X". Keys are named as the host names them.
std::string ControlDisplayName(const ControlPath& path);

/// How names compare: lower case, without spaces, so that "Left Shift", "leftShift" and "leftshift" are one.
std::string MatchKey(std::string_view name);
/// As MatchKey, and knowing a few keys by their other names too: "enter" is "Return", "leftArrow" is "Left".
std::string KeyMatchKey(std::string_view keyName);
/// A key's name as a path writes it: "Left Shift" becomes "leftShift", "W" becomes "w".
std::string PathName(std::string_view keyName);

}  // namespace slipline
