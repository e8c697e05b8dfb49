#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/math.h"

namespace slipline {

/// The kinds of device that a control path names: "<Keyboard>/w", "<Mouse>/delta", "<Gamepad>/leftStick",
/// "<Accelerometer>/x".
enum class DeviceKind : std::uint8_t { Keyboard, Mouse, Gamepad, Accelerometer };
inline constexpr int kDeviceKindCount = 4;

/// "Keyboard", "Mouse", "Gamepad", "Accelerometer": the name inside the angle brackets of a path.
std::string_view DeviceName(DeviceKind device);

/// One control as the current frame sees it.
struct ControlState {
    float value = 0;        ///< 0 or 1 for a key or button, 0..1 for a trigger, -1..1 for a stick axis.
    bool pressed = false;   ///< Went down since the last frame, even if it is up again already.
    bool released = false;  ///< Went up since the last frame, or its device went away.

    bool IsHeld() const;
};

/// The keyboard, mouse, gamepads and accelerometer of one application, as its host reports them.
///
/// The host reports at any time between frames; each frame sees what had arrived when it began, so a key that went
/// down and up again between two frames still counts as pressed in the next one. Controls are named as the host's
/// library names them: keys by their key name ("W", "Space", "Left Shift"), gamepad controls as "buttonSouth",
/// "leftStick/x", "rightTrigger", "dpad/up", mouse buttons as "leftButton". Reach it through Devices().
class InputDevices {
public:
    /// A key, button, trigger or stick counts as down from this far on.
    static constexpr float kPressPoint = 0.5f;

    // What the host reports.

    void SetKey(std::string_view keyName, bool down);
    /// "leftButton", "rightButton", "middleButton", "backButton", "forwardButton".
    void SetMouseButton(std::string_view button, bool down);
    /// Pixels from the top left of the window.
    void SetMousePosition(Vec2 pixels);
    /// Pixels, x right and y down; what arrives between two frames adds up to the next frame's delta.
    void AddMouseMotion(Vec2 pixels);
    /// Wheel steps, x right and y away from the player; adds up like the motion.
    void AddMouseScroll(Vec2 steps);

    /// `id` is the host's own number for the pad. Connecting one that is connected changes nothing.
    void ConnectGamepad(int id);
    /// Its held buttons are released, and its sticks no longer count.
    void DisconnectGamepad(int id);
    /// Buttons 0 or 1, triggers 0..1, stick axes -1..1 with y up. Values are clamped to the control's range.
    void SetGamepadControl(int id, std::string_view control, float value);

    /// The tilt: gravity and motion in the device's frame, in g (1 is 9.81 m/s²), x to the right of the screen in
    /// landscape, y to its top, z out of it towards the player.
    void SetAcceleration(Vec3 g);

    /// Losing focus releases every key and button and recentres the sticks; until it comes back, nothing goes down.
    void SetFocus(bool focused);
    bool HasFocus() const { return focused_; }

    // What the UI reports.

    /// True while a text field has focus: keyboard bindings then read as released, so typing doesn't drive the car.
    /// The UI's own buttons ("Submit", "Cancel") still hear the keyboard.
    void SetTextEntry(bool active) { textEntry_ = active; }
    bool TextEntry() const { return textEntry_; }

    // What the frame sees.

    /// By name, as the host reports it; false or 0 for a name that it never reported.
    ControlState Key(std::string_view keyName) const;
    ControlState MouseButton(std::string_view button) const;
    /// Of the connected gamepad that moves it furthest; its pressed and released flags come from any of them.
    ControlState Gamepad(std::string_view control) const;
    Vec2 MousePosition() const;
    Vec2 MouseDelta() const;
    Vec2 MouseScroll() const;
    Vec3 Acceleration() const;
    /// The ids of the connected gamepads, in rising order.
    std::vector<int> Gamepads() const;

    /// The state of a control by its number within its device; see ControlId.
    const ControlState& State(DeviceKind device, int control) const;
    /// The number of a control within its device. Key names compare without case and spaces ("leftShift" is
    /// "Left Shift"), and every key name gets a number; other devices have fixed controls, and an unknown name
    /// answers -1.
    int ControlId(DeviceKind device, std::string_view name);
    int FindControlId(DeviceKind device, std::string_view name) const;
    /// How a control is written in a path: "w", "leftShift", "buttonSouth", "leftStick/x".
    const std::string& ControlName(DeviceKind device, int control) const;
    int ControlCount(DeviceKind device) const;

    /// Makes a control read as up and not pressed until it is next released, as if the frame hadn't seen it go
    /// down: the key that finished a rebinding or closed a menu doesn't also act on what comes next.
    void Consume(DeviceKind device, int control);

    /// Turns what has arrived since the last frame into what this frame sees.
    void BeginFrame();

private:
    /// What the host last said about a control, and whether it crossed the press point since the last frame.
    struct Live {
        float value = 0;
        bool wentDown = false;
        bool wentUp = false;
    };

    /// The controls of one device kind. Keyboard names are added as they are met; the others are fixed.
    struct Controls {
        std::vector<std::string> names;              ///< As written in a path.
        std::unordered_map<std::string, int> byKey;  ///< By MatchKey of the name.
        std::vector<Live> live;                      ///< For gamepads: all pads at once, made afresh each frame.
        std::vector<ControlState> frame;
        std::vector<std::uint8_t> consumed;  ///< Reads as up until released.
        int Add(std::string name);
    };

    static void SetLive(Live& live, float value);
    static void Release(Live& live) { SetLive(live, 0); }
    Controls& Of(DeviceKind device) { return devices_[static_cast<int>(device)]; }
    const Controls& Of(DeviceKind device) const { return devices_[static_cast<int>(device)]; }
    void EnsureTables();
    void SetByName(DeviceKind device, std::string_view name, float value);
    void SetById(DeviceKind device, int control, float value);
    ControlState ByName(DeviceKind device, std::string_view name) const;
    /// The control of a fixed device by its path name, which the host must have spelled right.
    int FixedId(DeviceKind device, std::string_view name) const;
    Vec2 Pair(DeviceKind device, int x) const;

    std::array<Controls, kDeviceKindCount> devices_;
    std::map<int, std::vector<Live>> gamepads_;  ///< By the host's id; ordered, so that combining them repeats.
    bool focused_ = true;
    bool textEntry_ = false;
    bool tablesMade_ = false;
};

/// The current application's devices.
inline InputDevices& Devices() { return Shared<InputDevices>(); }

}  // namespace slipline
