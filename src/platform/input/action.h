#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/lifetime.h"
#include "platform/core/math.h"
#include "platform/input/devices.h"

namespace slipline {

class InputActionMap;

/// What an action gives: a button that is pressed and released, a number, or a direction.
enum class ActionKind : std::uint8_t { Button, Value, Vector2 };

/// Waiting for its controls, started (a control moved), or performed (a button went down, a value is live).
enum class ActionPhase : std::uint8_t { Waiting, Started, Performed };

/// Turns a binding's or an action's value on its way out. They apply in the order given.
struct InputProcessor {
    enum class Kind : std::uint8_t { Invert, Scale, DeadZone };

    Kind kind = Kind::Scale;
    Vec2 factor{1, 1};  ///< Scale: per axis; a number takes x.
    float low = 0;      ///< DeadZone: a magnitude up to this reads as 0...
    float high = 1;     ///< ...one from this on as 1, and one between them is stretched to fill 0..1.

    static InputProcessor Invert() { return {.kind = Kind::Invert}; }
    static InputProcessor Scale(float factor) { return {.kind = Kind::Scale, .factor = {factor, factor}}; }
    static InputProcessor Scale(Vec2 factor) { return {.kind = Kind::Scale, .factor = factor}; }
    /// Radial for a direction, so that a stick held at an angle keeps its angle.
    static InputProcessor DeadZone(float low, float high = 1) {
        return {.kind = Kind::DeadZone, .low = low, .high = high};
    }

    float Apply(float value) const;
    Vec2 Apply(Vec2 value) const;
};

/// Several controls read as one binding. An axis is positive minus negative; a vector is right minus left and up
/// minus down, no longer than 1.
enum class Composite : std::uint8_t { None, Axis, Vector };
enum class CompositePart : std::uint8_t { None, Negative, Positive, Up, Down, Left, Right };

/// "negative", "positive", "up", "down", "left", "right", or empty.
std::string_view PartName(CompositePart part);

/// One way to drive an action. A composite is a head with no path, followed at once by its parts.
struct InputBinding {
    std::string path;  ///< "<Keyboard>/w", "<Gamepad>/leftStick", "<Mouse>/delta", "<Accelerometer>/x".
    Composite composite = Composite::None;     ///< Set on the head of a composite.
    CompositePart part = CompositePart::None;  ///< Set on each part of one.
    std::vector<InputProcessor> processors;
    /// What saved overrides know it by. An empty one stands for "Map/Action/index".
    std::string id;

    /// The player's choice, which replaces `path` while it isn't empty.
    std::string overridePath;

    const std::string& EffectivePath() const { return overridePath.empty() ? path : overridePath; }
    bool IsComposite() const { return composite != Composite::None; }
    bool IsPart() const { return part != CompositePart::None; }
};

/// What a rebinding row shows for a binding. `device` and `control` are empty for a composite.
struct BindingDisplay {
    std::string text;     ///< "W", "Space", "Right Trigger", "A/D", "W/A/S/D".
    std::string device;   ///< "Keyboard", "Gamepad"...: the layout, for choosing an icon set.
    std::string control;  ///< "rightTrigger", "dpad/up": the path within the device, for choosing an icon.
};

class InputAction;

/// What the started, performed and canceled callbacks are told.
struct InputActionContext {
    InputAction& action;
    ActionPhase phase;
    float value;       ///< As ReadFloat.
    Vec2 vector;       ///< As ReadVector2.
    int bindingIndex;  ///< The binding that drove it; -1 when nothing did, as when it was disabled.
};

/// Something the player does, such as throttle or look back, and the controls bound to it. It is read each frame
/// while enabled, at the start of the frame; its callbacks run there too.
///
/// A button performs when one of its controls goes down, even one that went up again before the frame, and is
/// canceled when it is up again. A button that is already down when its action is enabled counts only once it has
/// come up and gone down again, so the key that closes a menu doesn't also act on the game behind it. A value or
/// vector starts and performs when it leaves zero, performs again whenever it changes, and is canceled at zero.
/// When several bindings move, the one that moves furthest wins.
class InputAction {
public:
    InputAction(InputActionMap& map, std::string name, ActionKind kind);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;
    ~InputAction();

    const std::string name;
    const ActionKind kind;
    /// Change paths at run time through overrides; the list itself is for building.
    std::vector<InputBinding> bindings;
    /// Apply to the winning binding's value.
    std::vector<InputProcessor> processors;
    /// How far a button's control must move to count as down.
    float pressPoint = InputDevices::kPressPoint;

    Event<const InputActionContext&> started;
    Event<const InputActionContext&> performed;
    Event<const InputActionContext&> canceled;

    // Building

    InputAction& Bind(std::string path, std::vector<InputProcessor> processors = {}, std::string id = {});
    InputAction& BindAxis(std::string negative, std::string positive, std::vector<InputProcessor> processors = {},
                          std::string id = {});
    InputAction& BindVector(std::string up, std::string down, std::string left, std::string right,
                            std::vector<InputProcessor> processors = {}, std::string id = {});

    InputActionMap& Map() const { return map_; }
    /// "Map/Action".
    std::string FullName() const;

    // Running

    void Enable();
    /// Cancels it first if it is under way.
    void Disable();
    bool IsEnabled() const { return enabled_; }

    ActionPhase Phase() const { return phase_; }
    /// A button's 0..1, a value, or a vector's length.
    float ReadFloat() const;
    /// A vector, or a value as x.
    Vec2 ReadVector2() const { return kind == ActionKind::Vector2 ? vector_ : Vec2{value_, 0}; }
    /// A button that is down, or a value or vector past the press point.
    bool IsPressed() const;
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }
    bool WasPerformedThisFrame() const { return performedThisFrame_; }

    // Bindings

    /// The index of the binding with that id, or -1.
    int FindBinding(std::string_view id) const;
    /// Its id, or the one that stands for an empty id.
    std::string BindingId(int index) const;
    /// The index of the composite that a part belongs to; the index itself for anything else.
    int CompositeOf(int index) const;
    /// Of the binding as it now reads, overrides included; a composite joins its parts: "A/D", "W/A/S/D".
    BindingDisplay DescribeBinding(int index) const;
    std::string BindingDisplayString(int index) const { return DescribeBinding(index).text; }
    /// Of the first binding on that kind of device, or the first one of all; empty without bindings.
    std::string DisplayString(std::optional<DeviceKind> device = std::nullopt) const;

    /// An index out of range, or a path that doesn't parse, changes nothing and answers false.
    bool ApplyBindingOverride(int index, std::string path);
    void RemoveBindingOverride(int index);
    void RemoveAllBindingOverrides();
    bool HasBindingOverrides() const;

private:
    friend class InputSystem;

    /// Where a binding's controls sit on their device, worked out once for each path.
    struct Source {
        enum class Shape : std::uint8_t { None, Axis, PositiveHalf, NegativeHalf, Pair, Pad };
        DeviceKind device = DeviceKind::Keyboard;
        Shape shape = Shape::None;
        std::array<int, 4> ids{-1, -1, -1, -1};  ///< Axis and halves: one; pair: x, y; pad: up, down, left, right.
    };

    /// A binding's reading this frame.
    struct Reading {
        Vec2 vector{};
        float value = 0;
        float magnitude = 0;
        bool pressed = false;  ///< One of its controls went down since the last frame.
    };

    static Source Resolve(InputDevices& devices, const std::string& path);
    Reading Read(const InputDevices& devices, const Source& source) const;
    Reading ReadBinding(const InputDevices& devices, int index) const;
    /// Settles a reading as this kind of action sees it: a float for a button or value, a vector for a vector.
    Reading Settle(Reading reading, std::span<const InputProcessor> processors) const;
    void Update(InputDevices& devices);
    void UpdateButton(const Reading& reading, int bindingIndex);
    void UpdateValue(const Reading& reading, int bindingIndex);
    void Raise(const Event<const InputActionContext&>& event, int bindingIndex);
    void BindingsChanged();

    InputActionMap& map_;
    std::vector<Source> sources_;  ///< By binding; empty until the first update after a change.
    Lifetime enabledLife_;         ///< How the input system knows that it is still enabled.
    bool enabled_ = false;
    bool justEnabled_ = false;
    bool waitingForRelease_ = false;
    ActionPhase phase_ = ActionPhase::Waiting;
    float value_ = 0;
    Vec2 vector_{};
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool performedThisFrame_ = false;
};

/// A group of actions that are enabled together, such as driving or the camera. Actions are addressed by position,
/// which the asset fixes, or by name.
class InputActionMap {
public:
    explicit InputActionMap(std::string name) : name(std::move(name)) {}
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string name;
    /// Its keyboard bindings work while a text field has focus: for the UI's own buttons.
    bool keyboardWhileTyping = false;

    InputAction& AddAction(std::string name, ActionKind kind);

    int ActionCount() const { return static_cast<int>(actions_.size()); }
    /// A position that the map doesn't have is a fault of the code that asks.
    InputAction& Action(int index) const;
    InputAction* FindAction(std::string_view name) const;

    void Enable();
    void Disable();
    /// Whether Enable was called last; actions may still be switched one by one.
    bool IsEnabled() const { return enabled_; }

private:
    std::vector<std::unique_ptr<InputAction>> actions_;
    bool enabled_ = false;
};

/// The action maps of a game, by position and by name, with the player's binding overrides. It is an asset: build it
/// in a function and register it with Resources.
///
/// Overrides are saved as JSON: {"bindings": [{"action": "Map/Action", "id": "...", "path": "<Keyboard>/i"}]}.
class InputActionAsset {
public:
    InputActionMap& AddMap(std::string name);

    int MapCount() const { return static_cast<int>(maps_.size()); }
    /// A position that the asset doesn't have is a fault of the code that asks.
    InputActionMap& Map(int index) const;
    InputActionMap* FindMap(std::string_view name) const;
    /// By "Map/Action", or by a bare action name in any map.
    InputAction* FindAction(std::string_view name) const;

    void Enable();
    void Disable();

    std::string SaveBindingOverrides() const;
    /// Replaces every override by those of the JSON. JSON that can't be read changes nothing and answers false; an
    /// entry for an action or binding that no longer exists is left out.
    bool LoadBindingOverrides(std::string_view json);
    void RemoveAllBindingOverrides();

private:
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

}  // namespace slipline
