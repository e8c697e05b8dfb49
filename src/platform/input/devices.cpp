/*
 * Gathers what the host reports about keys, mouse, gamepads and tilt, and turns it once a frame
 * into a steady picture for readers. The setters write to live values and note presses and
 * releases as they come; BeginFrame merges the gamepads, copies live into frame and clears the
 * notes. Readers such as State see only frame, so nothing that arrives in between changes their
 * answer, though Consume can blank a control at once. A control's id is its index in its device's
 * arrays: fixed by the tables below for most devices, handed out on first use for keys.
 */
#include "platform/input/devices.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/input/control_path.h"

namespace slipline {
namespace {

// DeviceName indexes this by the enum's number, so the order must follow DeviceKind's.
constexpr std::array<std::string_view, kDeviceKindCount> kDeviceNames{"Keyboard", "Mouse", "Gamepad", "Accelerometer"};

// The sign is dropped, so a stick pushed to the left is held just as one pushed to the right. A
// value exactly at the press point counts as held.
bool IsHeldValue(float value) { return std::abs(value) >= InputDevices::kPressPoint; }

/// Where the host's values are clamped, and whether they add up between frames.
struct FixedControl {
    std::string_view name;
    float low;
    float high;
    // Set for movement: the events between two frames are summed, and BeginFrame starts the sum
    // again from 0.
    bool accumulates = false;
};

constexpr float kUnbounded = 1e9f;

// The order is part of the contract. A row's position becomes its control's id, and each y must
// come straight after its x, because the setters and Pair look up x and take the next id for y.
constexpr std::array kMouseControls{
    FixedControl{"leftButton", 0, 1},
    FixedControl{"rightButton", 0, 1},
    FixedControl{"middleButton", 0, 1},
    FixedControl{"backButton", 0, 1},
    FixedControl{"forwardButton", 0, 1},
    FixedControl{"position/x", -kUnbounded, kUnbounded},
    FixedControl{"position/y", -kUnbounded, kUnbounded},
    FixedControl{"delta/x", -kUnbounded, kUnbounded, true},
    FixedControl{"delta/y", -kUnbounded, kUnbounded, true},
    FixedControl{"scroll/x", -kUnbounded, kUnbounded, true},
    FixedControl{"scroll/y", -kUnbounded, kUnbounded, true},
};

constexpr std::array kGamepadControls{
    FixedControl{"buttonSouth", 0, 1},    FixedControl{"buttonEast", 0, 1},      FixedControl{"buttonWest", 0, 1},
    FixedControl{"buttonNorth", 0, 1},    FixedControl{"leftShoulder", 0, 1},    FixedControl{"rightShoulder", 0, 1},
    FixedControl{"leftTrigger", 0, 1},    FixedControl{"rightTrigger", 0, 1},    FixedControl{"leftStick/x", -1, 1},
    FixedControl{"leftStick/y", -1, 1},   FixedControl{"rightStick/x", -1, 1},   FixedControl{"rightStick/y", -1, 1},
    FixedControl{"leftStickPress", 0, 1}, FixedControl{"rightStickPress", 0, 1}, FixedControl{"dpad/up", 0, 1},
    FixedControl{"dpad/down", 0, 1},      FixedControl{"dpad/left", 0, 1},       FixedControl{"dpad/right", 0, 1},
    FixedControl{"start", 0, 1},          FixedControl{"select", 0, 1},
};

// SetAcceleration writes to ids 0, 1 and 2, so these must stay x, y, z.
constexpr std::array kAccelerometerControls{
    FixedControl{"x", -kUnbounded, kUnbounded},
    FixedControl{"y", -kUnbounded, kUnbounded},
    FixedControl{"z", -kUnbounded, kUnbounded},
};

std::span<const FixedControl> FixedControls(DeviceKind device) {
    switch (device) {
        case DeviceKind::Mouse: return kMouseControls;
        case DeviceKind::Gamepad: return kGamepadControls;
        case DeviceKind::Accelerometer: return kAccelerometerControls;
        // Keys have no table and so no limits; ControlId adds them as they are named.
        case DeviceKind::Keyboard: break;
    }
    return {};
}

}  // namespace

std::string_view DeviceName(DeviceKind device) { return kDeviceNames[static_cast<int>(device)]; }

bool ControlState::IsHeld() const { return IsHeldValue(value); }

// The four arrays grow together, so that one id is good for all of them.
int InputDevices::Controls::Add(std::string name) {
    const int id = static_cast<int>(names.size());
    names.push_back(std::move(name));
    live.emplace_back();
    frame.emplace_back();
    consumed.push_back(0);
    return id;
}

void InputDevices::EnsureTables() {
    if (tablesMade_) return;
    tablesMade_ = true;
    for (int kind = 0; kind < kDeviceKindCount; ++kind) {
        Controls& controls = devices_[kind];
        for (const FixedControl& control : FixedControls(static_cast<DeviceKind>(kind))) {
            controls.byKey.emplace(MatchKey(control.name), controls.Add(std::string(control.name)));
        }
    }
}

// Being const, this neither fills the tables nor adds a key. Before EnsureTables has run it finds
// nothing and answers -1, which State turns into a control at rest.
int InputDevices::FindControlId(DeviceKind device, std::string_view name) const {
    const Controls& controls = Of(device);
    const auto found = controls.byKey.find(device == DeviceKind::Keyboard ? KeyMatchKey(name) : MatchKey(name));
    return found == controls.byKey.end() ? -1 : found->second;
}

int InputDevices::ControlId(DeviceKind device, std::string_view name) {
    EnsureTables();
    const int known = FindControlId(device, name);
    // Only a key may be new. A binding can thus ask for a key that the host hasn't reported yet,
    // and a later event for it finds the same id.
    if (known >= 0 || device != DeviceKind::Keyboard || name.empty()) return known;
    Controls& keys = Of(device);
    // For "Left Shift" the stored name is "leftShift" and the lookup key "leftshift", so either
    // spelling leads back to this id.
    const int id = keys.Add(PathName(name));
    keys.byKey.emplace(KeyMatchKey(name), id);
    return id;
}

const std::string& InputDevices::ControlName(DeviceKind device, int control) const {
    // Unlike State, this throws for an id that is out of range.
    return Of(device).names.at(control);
}

int InputDevices::ControlCount(DeviceKind device) const { return static_cast<int>(Of(device).names.size()); }

const ControlState& InputDevices::State(DeviceKind device, int control) const {
    // Static, so that the reference returned for an unknown control stays valid.
    static const ControlState kNone;
    const Controls& controls = Of(device);
    return control >= 0 && control < static_cast<int>(controls.frame.size()) ? controls.frame[control] : kNone;
}

int InputDevices::FixedId(DeviceKind device, std::string_view name) const {
    const int id = FindControlId(device, name);
    if (id < 0) Log::Warning("{} has no control named '{}'", DeviceName(device), name);
    return id;
}

// Only crossings of the press point are noted, and a note is not taken back here. A key that goes
// 0, 1, 0 between two frames ends at 0 with both wentDown and wentUp set, which is how a quick tap
// survives until BeginFrame.
void InputDevices::SetLive(Live& live, float value) {
    const bool wasHeld = IsHeldValue(live.value);
    live.value = value;
    if (!wasHeld && IsHeldValue(value)) live.wentDown = true;
    if (wasHeld && !IsHeldValue(value)) live.wentUp = true;
}

void InputDevices::SetById(DeviceKind device, int control, float value) {
    if (control < 0) return;
    // This comes before the clamp because NaN fails every comparison; as 0, it lets the control
    // come up.
    if (!std::isfinite(value)) value = 0;
    const std::span<const FixedControl> fixed = FixedControls(device);
    if (control < static_cast<int>(fixed.size())) value = Clamp(value, fixed[control].low, fixed[control].high);
    Live& live = Of(device).live[control];
    // Without focus nothing goes down, but what is down may still come up.
    if (!focused_ && std::abs(value) > std::abs(live.value)) return;
    SetLive(live, value);
}

void InputDevices::SetByName(DeviceKind device, std::string_view name, float value) {
    EnsureTables();
    // A key is added when it is first reported, whereas an unknown name on another device is
    // logged and its -1 ignored by SetById.
    SetById(device, device == DeviceKind::Keyboard ? ControlId(device, name) : FixedId(device, name), value);
}

void InputDevices::SetKey(std::string_view keyName, bool down) {
    SetByName(DeviceKind::Keyboard, keyName, down ? 1.f : 0.f);
}

void InputDevices::SetMouseButton(std::string_view button, bool down) {
    SetByName(DeviceKind::Mouse, button, down ? 1.f : 0.f);
}

void InputDevices::SetMousePosition(Vec2 pixels) {
    EnsureTables();
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    // One lookup serves both axes, as position/y has the next id. Focus isn't asked about here, so
    // the position goes on following the pointer without it.
    Live* const position = &Of(DeviceKind::Mouse).live[FixedId(DeviceKind::Mouse, "position/x")];
    position[0].value = pixels.x;
    position[1].value = pixels.y;
}

void InputDevices::AddMouseMotion(Vec2 pixels) {
    EnsureTables();
    if (!focused_ || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    Live* const delta = &Of(DeviceKind::Mouse).live[FixedId(DeviceKind::Mouse, "delta/x")];
    // Added rather than set: motions of 3 and 4 pixels before the next frame make 7.
    delta[0].value += pixels.x;
    delta[1].value += pixels.y;
}

void InputDevices::AddMouseScroll(Vec2 steps) {
    EnsureTables();
    if (!focused_ || !std::isfinite(steps.x) || !std::isfinite(steps.y)) return;
    Live* const scroll = &Of(DeviceKind::Mouse).live[FixedId(DeviceKind::Mouse, "scroll/x")];
    scroll[0].value += steps.x;
    scroll[1].value += steps.y;
}

void InputDevices::ConnectGamepad(int id) {
    EnsureTables();
    // An id that is already connected keeps its state. The size matches the table, so a control's
    // id indexes the pad's own array too.
    gamepads_.try_emplace(id, kGamepadControls.size());
}

// What the pad held goes with it. The next BeginFrame merges the pads that are left, finds the
// control no longer held and reports it as released.
void InputDevices::DisconnectGamepad(int id) { gamepads_.erase(id); }

void InputDevices::SetGamepadControl(int id, std::string_view control, float value) {
    EnsureTables();
    const auto pad = gamepads_.find(id);
    const int controlId = FixedId(DeviceKind::Gamepad, control);
    if (pad == gamepads_.end() || controlId < 0) return;
    if (!std::isfinite(value)) value = 0;
    value = Clamp(value, kGamepadControls[controlId].low, kGamepadControls[controlId].high);
    // The value goes to the pad's own array, not the device's live one, which BeginFrame rebuilds
    // from the pads each time.
    Live& live = pad->second[controlId];
    if (!focused_ && std::abs(value) > std::abs(live.value)) return;
    SetLive(live, value);
}

void InputDevices::SetAcceleration(Vec3 g) {
    EnsureTables();
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    for (int axis = 0; axis < 3; ++axis) Of(DeviceKind::Accelerometer).live[axis].value = g[axis];
}

void InputDevices::SetFocus(bool focused) {
    EnsureTables();
    if (focused == focused_) return;
    focused_ = focused;
    // Gaining focus restores nothing; a key still down has to be reported again.
    if (focused) return;
    for (Live& key : Of(DeviceKind::Keyboard).live) Release(key);
    Controls& mouse = Of(DeviceKind::Mouse);
    for (std::size_t control = 0; control < kMouseControls.size(); ++control) {
        // An upper limit of 1 picks out the buttons, and the second test the motion and scroll.
        // The pointer's position passes neither and is kept.
        if (kMouseControls[control].high == 1 || kMouseControls[control].accumulates) Release(mouse.live[control]);
    }
    for (auto& [id, pad] : gamepads_) {
        for (Live& control : pad) Release(control);
    }
}

void InputDevices::Consume(DeviceKind device, int control) {
    Controls& controls = Of(device);
    if (control < 0 || control >= static_cast<int>(controls.frame.size())) return;
    // The mark outlasts this frame: without it, BeginFrame would copy the still held live value
    // back into view.
    controls.consumed[control] = 1;
    controls.frame[control] = {};
}

void InputDevices::BeginFrame() {
    EnsureTables();
    // A frame's gamepad is all of them at once: each control as far as any pad moves it.
    Controls& gamepad = Of(DeviceKind::Gamepad);
    // Starting from rest lets a control fall back when the pad that moved it lets go or is
    // disconnected.
    for (Live& combined : gamepad.live) combined = {};
    for (auto& [id, pad] : gamepads_) {
        for (std::size_t control = 0; control < pad.size(); ++control) {
            Live& combined = gamepad.live[control];
            // Distance from zero decides, and the sign is kept: 0.3 on one pad and -0.8 on another
            // give -0.8.
            if (std::abs(pad[control].value) > std::abs(combined.value)) combined.value = pad[control].value;
            // The exchange clears the pad's note as it is passed on, so one press isn't reported
            // again in the next frame.
            combined.wentDown |= std::exchange(pad[control].wentDown, false);
            combined.wentUp |= std::exchange(pad[control].wentUp, false);
        }
    }

    for (int kind = 0; kind < kDeviceKindCount; ++kind) {
        Controls& controls = devices_[kind];
        const std::span<const FixedControl> fixed = FixedControls(static_cast<DeviceKind>(kind));
        for (std::size_t control = 0; control < controls.live.size(); ++control) {
            Live& live = controls.live[control];
            ControlState& frame = controls.frame[control];
            // Read before frame is overwritten below, since it has to tell of the previous frame.
            const bool wasHeld = frame.IsHeld();
            const bool held = IsHeldValue(live.value);
            if (controls.consumed[control]) {
                // Consumed until it comes up; a press that follows within the same gap counts again.
                if (live.wentUp || !held) controls.consumed[control] = 0;
                frame = controls.consumed[control] ? ControlState{}
                                                   : ControlState{live.value, live.wentDown && held, false};
            } else {
                frame.value = live.value;
                // The notes catch a tap that is over already, which reads as pressed and released
                // at once with value 0. The comparison with the last frame catches changes that
                // left no note, such as tilt or a pad that was disconnected.
                frame.pressed = live.wentDown || (!wasHeld && held);
                frame.released = live.wentUp || (wasHeld && !held);
            }
            live.wentDown = live.wentUp = false;
            // Must follow the copy into frame: the 7 pixels gathered are read for this frame, and
            // without new motion the next one reads 0.
            if (control < fixed.size() && fixed[control].accumulates) live.value = 0;
        }
    }
}

ControlState InputDevices::ByName(DeviceKind device, std::string_view name) const {
    // Asking about a key that has never been named doesn't add it; it reads as at rest.
    return State(device, FindControlId(device, name));
}

ControlState InputDevices::Key(std::string_view keyName) const { return ByName(DeviceKind::Keyboard, keyName); }

ControlState InputDevices::MouseButton(std::string_view button) const { return ByName(DeviceKind::Mouse, button); }

ControlState InputDevices::Gamepad(std::string_view control) const { return ByName(DeviceKind::Gamepad, control); }

Vec2 InputDevices::Pair(DeviceKind device, int x) const {
    // The test guards the second read: for x of -1, x + 1 would be 0, the device's first control,
    // which for the mouse is its left button.
    return x < 0 ? Vec2{} : Vec2{State(device, x).value, State(device, x + 1).value};
}

Vec2 InputDevices::MousePosition() const {
    return Pair(DeviceKind::Mouse, FindControlId(DeviceKind::Mouse, "position/x"));
}

Vec2 InputDevices::MouseDelta() const { return Pair(DeviceKind::Mouse, FindControlId(DeviceKind::Mouse, "delta/x")); }

Vec2 InputDevices::MouseScroll() const { return Pair(DeviceKind::Mouse, FindControlId(DeviceKind::Mouse, "scroll/x")); }

Vec3 InputDevices::Acceleration() const {
    const int x = FindControlId(DeviceKind::Accelerometer, "x");
    // Here too, an unfound x would make the next ids point at the wrong axes.
    if (x < 0) return {};
    return {State(DeviceKind::Accelerometer, x).value, State(DeviceKind::Accelerometer, x + 1).value,
            State(DeviceKind::Accelerometer, x + 2).value};
}

std::vector<int> InputDevices::Gamepads() const {
    std::vector<int> ids;
    // Lists connected pads whether or not they are in use; the frame's gamepad state doesn't tell
    // which of them moved a control.
    for (const auto& [id, pad] : gamepads_) ids.push_back(id);
    return ids;
}

}  // namespace slipline
