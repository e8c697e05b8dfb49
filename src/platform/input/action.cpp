/*
 * Turns device controls into the values and events of named actions, and lets their bindings be
 * described and overridden. Update runs the whole path: it resolves binding paths into cached
 * sources, reads each binding through its processors, keeps the one with the greatest magnitude
 * and passes it to UpdateButton or UpdateValue, which move the phase and raise events. Bindings
 * form a flat list in which a composite is followed by its parts, and several methods rely on that
 * order. A change to a path must clear the cached sources, as BindingsChanged does. Handlers may
 * disable the action during an event, so the phase is checked before going on.
 */
#include "platform/input/action.h"

#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/input/control_path.h"
#include "platform/input/input_system.h"

namespace slipline {
namespace {

/// Where a part stands in a composite's display string: "W/A/S/D" and "A/D".
int DisplayRank(CompositePart part) {
    switch (part) {
        case CompositePart::Up: return 0;
        case CompositePart::Left: return 1;
        case CompositePart::Down: return 2;
        case CompositePart::Right: return 3;
        case CompositePart::Negative: return 0;
        case CompositePart::Positive: return 1;
        case CompositePart::None: break;
    }
    return 4;
}

/// How far along a dead zone a magnitude lies.
float Stretch(float magnitude, float low, float high) {
    // With low 0.2 and high 0.9, a magnitude of 0.55 gives 0.35 / 0.7 = 0.5, so the output rises
    // from 0 at the low edge without a jump. The two returns also keep equal edges from dividing
    // by zero.
    if (magnitude <= low) return 0;
    if (magnitude >= high) return 1;
    return (magnitude - low) / (high - low);
}

}  // namespace

// Processors

float InputProcessor::Apply(float value) const {
    switch (kind) {
        case Kind::Invert: return -value;
        case Kind::Scale: return value * factor.x;
        case Kind::DeadZone: return Sign(value) * Stretch(std::abs(value), low, high);
    }
    return value;
}

Vec2 InputProcessor::Apply(Vec2 value) const {
    switch (kind) {
        case Kind::Invert: return -value;
        case Kind::Scale: return value * factor;
        case Kind::DeadZone: {
            const float length = glm::length(value);
            // Only the length is reshaped, so the direction stays: with edges 0.2 and 0.9, (0.33,
            // 0.44) has length 0.55 and becomes (0.3, 0.4). A zero vector has no direction to
            // scale and is returned as it is.
            return length > 0 ? value * (Stretch(length, low, high) / length) : value;
        }
    }
    return value;
}

std::string_view PartName(CompositePart part) {
    switch (part) {
        case CompositePart::Negative: return "negative";
        case CompositePart::Positive: return "positive";
        case CompositePart::Up: return "up";
        case CompositePart::Down: return "down";
        case CompositePart::Left: return "left";
        case CompositePart::Right: return "right";
        case CompositePart::None: break;
    }
    return {};
}

// Building

InputAction::InputAction(InputActionMap& map, std::string name, ActionKind kind)
    : name(std::move(name)), kind(kind), map_(map) {}

InputAction::~InputAction() {
    if (enabledLife_) Shared<LifetimePool>().End(enabledLife_);
}

InputAction& InputAction::Bind(std::string path, std::vector<InputProcessor> processors, std::string id) {
    bindings.push_back({.path = std::move(path), .processors = std::move(processors), .id = std::move(id)});
    return *this;
}

// The head carries the composite's processors and id. The parts follow it directly; another kind
// of binding put between them would cut the composite short.
InputAction& InputAction::BindAxis(std::string negative, std::string positive, std::vector<InputProcessor> processors,
                                   std::string id) {
    bindings.push_back({.composite = Composite::Axis, .processors = std::move(processors), .id = std::move(id)});
    bindings.push_back({.path = std::move(negative), .part = CompositePart::Negative});
    bindings.push_back({.path = std::move(positive), .part = CompositePart::Positive});
    return *this;
}

InputAction& InputAction::BindVector(std::string up, std::string down, std::string left, std::string right,
                                     std::vector<InputProcessor> processors, std::string id) {
    bindings.push_back({.composite = Composite::Vector, .processors = std::move(processors), .id = std::move(id)});
    bindings.push_back({.path = std::move(up), .part = CompositePart::Up});
    bindings.push_back({.path = std::move(down), .part = CompositePart::Down});
    bindings.push_back({.path = std::move(left), .part = CompositePart::Left});
    bindings.push_back({.path = std::move(right), .part = CompositePart::Right});
    return *this;
}

std::string InputAction::FullName() const { return map_.name + "/" + name; }

// Running

void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // Tells the first UpdateButton to check for a button that was down beforehand.
    justEnabled_ = true;
    enabledLife_ = Shared<LifetimePool>().Begin();
    Input().Add(*this, enabledLife_);
}

void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    // The action was added to the input system under this lifetime; nothing else is done here to
    // withdraw it.
    Shared<LifetimePool>().End(enabledLife_);
    const bool underWay = phase_ != ActionPhase::Waiting;
    phase_ = ActionPhase::Waiting;
    value_ = 0;
    vector_ = {};
    pressedThisFrame_ = releasedThisFrame_ = performedThisFrame_ = false;
    waitingForRelease_ = false;
    // Raised after the reset, so a handler sees the Waiting phase and zero values. The index -1
    // stands for no binding.
    if (underWay) Raise(canceled, -1);
}

float InputAction::ReadFloat() const { return kind == ActionKind::Vector2 ? glm::length(vector_) : value_; }

bool InputAction::IsPressed() const {
    if (kind == ActionKind::Button) return phase_ == ActionPhase::Performed;
    return std::abs(ReadFloat()) >= pressPoint;
}

InputAction::Source InputAction::Resolve(InputDevices& devices, const std::string& path) {
    using Shape = Source::Shape;
    const std::optional<ControlPath> parsed = ParseControlPath(path);
    if (!parsed) {
        // An empty path is an unbound binding and stays quiet.
        if (!path.empty()) Log::Warning("The binding '{}' names no device", path);
        return {};
    }
    const DeviceKind device = parsed->device;
    const std::string& control = parsed->control;
    const auto id = [&](const std::string& name) { return devices.ControlId(device, name); };
    // The exact name is tried before the readings below, so a control that exists under its own
    // name, slash included, is never taken for half of a stick.
    if (const int direct = id(control); direct >= 0) return {device, Shape::Axis, {direct}};

    // "leftStick/up" is the upper half of "leftStick/y".
    if (const std::size_t slash = control.rfind('/'); slash != std::string::npos) {
        const std::string stick = control.substr(0, slash);
        const std::string direction = MatchKey(control.substr(slash + 1));
        const int x = id(stick + "/x");
        const int y = id(stick + "/y");
        if (x >= 0 && y >= 0) {
            if (direction == "up") return {device, Shape::PositiveHalf, {y}};
            if (direction == "down") return {device, Shape::NegativeHalf, {y}};
            if (direction == "right") return {device, Shape::PositiveHalf, {x}};
            if (direction == "left") return {device, Shape::NegativeHalf, {x}};
        }
    }
    // "leftStick" is its two axes, "dpad" its four buttons.
    if (const int x = id(control + "/x"), y = id(control + "/y"); x >= 0 && y >= 0) {
        return {device, Shape::Pair, {x, y}};
    }
    const std::array<int, 4> pad{id(control + "/up"), id(control + "/down"), id(control + "/left"),
                                 id(control + "/right")};
    // All four directions have to exist; their order of up, down, left, right is the one Read
    // expects in its slots.
    if (std::ranges::all_of(pad, [](int control) { return control >= 0; })) return {device, Shape::Pad, pad};

    Log::Warning("The binding '{}' names no control of the {}", path, DeviceName(device));
    return {};
}

InputAction::Reading InputAction::Read(const InputDevices& devices, const Source& source) const {
    using Shape = Source::Shape;
    if (source.shape == Shape::None) return {};
    // Typing in a text field must not drive the car.
    if (source.device == DeviceKind::Keyboard && devices.TextEntry() && !map_.keyboardWhileTyping) return {};

    const auto state = [&](int slot) -> const ControlState& { return devices.State(source.device, source.ids[slot]); };
    Reading reading;
    switch (source.shape) {
        case Shape::Axis: reading.value = state(0).value; break;
        case Shape::PositiveHalf: reading.value = std::max(0.f, state(0).value); break;
        case Shape::NegativeHalf: reading.value = std::max(0.f, -state(0).value); break;
        case Shape::Pair: reading.vector = {state(0).value, state(1).value}; break;
        // Right minus left, and up minus down, so opposite buttons held together cancel out.
        case Shape::Pad: reading.vector = {state(3).value - state(2).value, state(0).value - state(1).value}; break;
        case Shape::None: break;
    }
    const bool isVector = source.shape == Shape::Pair || source.shape == Shape::Pad;
    // Value and vector are both filled whatever the shape, so an action of either sort can use the
    // source.
    if (isVector) {
        reading.value = glm::length(reading.vector);
    } else {
        reading.vector = {reading.value, 0};
    }
    reading.magnitude = std::abs(reading.value);
    const int slots = source.shape == Shape::Pad ? 4 : source.shape == Shape::Pair ? 2 : 1;
    for (int slot = 0; slot < slots; ++slot) reading.pressed |= state(slot).pressed;
    // Half an axis is pressed only when that half moved.
    const bool isHalf = source.shape == Shape::PositiveHalf || source.shape == Shape::NegativeHalf;
    if (isHalf && reading.value <= 0) reading.pressed = false;
    return reading;
}

InputAction::Reading InputAction::Settle(Reading reading, std::span<const InputProcessor> processors) const {
    // Processors run on the vector or on the number, whichever the kind uses, and the other is
    // derived from the result. For a Vector2 action the value is a length and so loses its sign:
    // an axis at -0.5 gives the vector (-0.5, 0) and the value 0.5.
    if (kind == ActionKind::Vector2) {
        for (const InputProcessor& processor : processors) reading.vector = processor.Apply(reading.vector);
        reading.value = glm::length(reading.vector);
        reading.magnitude = reading.value;
    } else {
        for (const InputProcessor& processor : processors) reading.value = processor.Apply(reading.value);
        reading.vector = {reading.value, 0};
        reading.magnitude = std::abs(reading.value);
    }
    return reading;
}

InputAction::Reading InputAction::ReadBinding(const InputDevices& devices, int index) const {
    const InputBinding& binding = bindings[index];
    if (!binding.IsComposite()) return Settle(Read(devices, sources_[index]), binding.processors);

    Vec2 sum{};
    bool pressed = false;
    for (int part = index + 1; part < static_cast<int>(bindings.size()) && bindings[part].IsPart(); ++part) {
        Reading reading = Read(devices, sources_[part]);
        for (const InputProcessor& processor : bindings[part].processors)
            reading.value = processor.Apply(reading.value);
        pressed |= reading.pressed;
        // Opposite parts subtract, so holding left and right gives 0 while pressed may still be
        // true.
        switch (bindings[part].part) {
            case CompositePart::Negative:
            case CompositePart::Left: sum.x -= reading.value; break;
            case CompositePart::Positive:
            case CompositePart::Right: sum.x += reading.value; break;
            case CompositePart::Up: sum.y += reading.value; break;
            case CompositePart::Down: sum.y -= reading.value; break;
            case CompositePart::None: break;
        }
    }
    Reading composite{.pressed = pressed};
    if (binding.composite == Composite::Axis) {
        composite.value = sum.x;
        composite.vector = {sum.x, 0};
    } else {
        // Two keys at once go diagonally, not faster.
        composite.vector = glm::length(sum) > 1 ? glm::normalize(sum) : sum;
        // W and D give the sum (1, 1) and the vector (0.71, 0.71), so the length is 1; a sum of
        // (0.3, 0.4) is left alone and keeps its 0.5.
        composite.value = glm::length(composite.vector);
    }
    return Settle(composite, binding.processors);
}

void InputAction::Update(InputDevices& devices) {
    pressedThisFrame_ = releasedThisFrame_ = performedThisFrame_ = false;
    // The sizes differ after a binding was added and after BindingsChanged emptied the cache.
    // Every binding gets an entry, even a composite or one that didn't resolve, so indices match
    // and a warning isn't repeated each frame.
    if (sources_.size() != bindings.size()) {
        sources_.clear();
        for (const InputBinding& binding : bindings) {
            sources_.push_back(binding.IsComposite() ? Source{} : Resolve(devices, binding.EffectivePath()));
        }
    }

    Reading best;
    int bestIndex = -1;
    bool pressed = false;
    for (int index = 0; index < static_cast<int>(bindings.size()); ++index) {
        if (bindings[index].IsPart()) continue;
        const Reading reading = ReadBinding(devices, index);
        pressed |= reading.pressed;
        // The strongest binding wins, without adding up, and the earlier one on a tie. With
        // nothing moved the index stays -1.
        if (reading.magnitude > best.magnitude) {
            best = reading;
            bestIndex = index;
        }
    }
    // The action's own processors run after the choice, so they don't affect which binding wins.
    best = Settle(best, processors);
    // A press on any binding counts, even if another one won by magnitude.
    best.pressed = pressed;
    if (kind == ActionKind::Button) {
        UpdateButton(best, bestIndex);
    } else {
        UpdateValue(best, bestIndex);
    }
}

void InputAction::UpdateButton(const Reading& reading, int bindingIndex) {
    const bool held = reading.magnitude >= pressPoint;
    // Down already, and not just now: it went down before the action was enabled.
    if (std::exchange(justEnabled_, false) && held && !reading.pressed) waitingForRelease_ = true;
    if (waitingForRelease_) {
        // Nothing is reported until the button is let go. The update that sees this only clears
        // the flag, so a press can count from the next one on.
        waitingForRelease_ = held;
        return;
    }
    value_ = reading.magnitude;
    // The test of reading.pressed catches a tap that was over before this update: started,
    // performed and canceled are then all raised in this call, perhaps with index -1 because the
    // magnitude is already 0.
    if (phase_ == ActionPhase::Waiting && (held || reading.pressed)) {
        pressedThisFrame_ = performedThisFrame_ = true;
        phase_ = ActionPhase::Started;
        Raise(started, bindingIndex);
        if (phase_ != ActionPhase::Started) return;  // A handler disabled it.
        phase_ = ActionPhase::Performed;
        Raise(performed, bindingIndex);
        if (phase_ != ActionPhase::Performed) return;
    }
    if (phase_ == ActionPhase::Performed && !held) {
        releasedThisFrame_ = true;
        phase_ = ActionPhase::Waiting;
        Raise(canceled, bindingIndex);
    }
}

void InputAction::UpdateValue(const Reading& reading, int bindingIndex) {
    // There is no waiting for release here: a stick already tilted when the action is enabled is
    // reported at once.
    justEnabled_ = false;
    // IsPressed reads the stored values, so it has to be asked before they are replaced.
    const bool wasPressed = IsPressed();
    const bool changed = reading.value != value_ || reading.vector != vector_;
    value_ = reading.value;
    vector_ = reading.vector;
    pressedThisFrame_ = !wasPressed && IsPressed();
    releasedThisFrame_ = wasPressed && !IsPressed();

    // A steady value raises nothing new: 0, 0.5, 0.5, 0.8 and 0 on successive updates give
    // nothing, then started and performed, nothing, performed, and canceled.
    const bool live = reading.magnitude > 0;
    if (live && phase_ == ActionPhase::Waiting) {
        phase_ = ActionPhase::Started;
        Raise(started, bindingIndex);
        if (phase_ != ActionPhase::Started) return;  // A handler disabled it.
        phase_ = ActionPhase::Performed;
        performedThisFrame_ = true;
        Raise(performed, bindingIndex);
    } else if (live && changed) {
        performedThisFrame_ = true;
        Raise(performed, bindingIndex);
    } else if (!live && phase_ != ActionPhase::Waiting) {
        phase_ = ActionPhase::Waiting;
        Raise(canceled, bindingIndex);
    }
}

void InputAction::Raise(const Event<const InputActionContext&>& event, int bindingIndex) {
    // The context is built from the stored state, so phase and values must be set before this is
    // called.
    event.Raise({*this, phase_, ReadFloat(), ReadVector2(), bindingIndex});
}

// Bindings

std::string InputAction::BindingId(int index) const {
    if (index < 0 || index >= static_cast<int>(bindings.size())) return {};
    // Without an id of its own a binding is named by position, such as "Car/Steer/2", so inserting
    // a binding before it changes that name. The parts made by BindAxis and BindVector are named
    // this way.
    return bindings[index].id.empty() ? fmt::format("{}/{}", FullName(), index) : bindings[index].id;
}

int InputAction::FindBinding(std::string_view id) const {
    for (int index = 0; index < static_cast<int>(bindings.size()); ++index) {
        if (BindingId(index) == id) return index;
    }
    return -1;
}

int InputAction::CompositeOf(int index) const {
    if (index < 0 || index >= static_cast<int>(bindings.size())) return index;
    // Steps back over the parts to what stands before them: in a list made by one BindVector,
    // index 3 leads to 0. A plain binding, or a part with no composite ahead, is its own answer.
    int head = index;
    while (head > 0 && bindings[head].IsPart()) --head;
    return bindings[head].IsComposite() ? head : index;
}

BindingDisplay InputAction::DescribeBinding(int index) const {
    if (index < 0 || index >= static_cast<int>(bindings.size())) return {};
    const InputBinding& binding = bindings[index];
    if (binding.IsComposite()) {
        std::vector<std::pair<int, std::string>> parts;
        for (int part = index + 1; part < static_cast<int>(bindings.size()) && bindings[part].IsPart(); ++part) {
            parts.emplace_back(DisplayRank(bindings[part].part), DescribeBinding(part).text);
        }
        // BindVector stores up, down, left, right, which would read W/S/A/D; the ranks 0, 2, 1, 3
        // sort that to W/A/S/D. Parts of equal rank keep their order.
        std::ranges::stable_sort(parts, {}, &std::pair<int, std::string>::first);
        BindingDisplay display;
        for (const auto& [rank, text] : parts) display.text += (display.text.empty() ? "" : "/") + text;
        return display;
    }
    const std::optional<ControlPath> path = ParseControlPath(binding.EffectivePath());
    if (!path) return {};
    return {ControlDisplayName(*path), std::string(DeviceName(path->device)), path->control};
}

std::string InputAction::DisplayString(std::optional<DeviceKind> device) const {
    for (int index = 0; index < static_cast<int>(bindings.size()); ++index) {
        if (bindings[index].IsPart()) continue;
        // A composite is on the device of its first part.
        const int first = bindings[index].IsComposite() ? index + 1 : index;
        if (first >= static_cast<int>(bindings.size())) continue;
        const std::optional<ControlPath> path = ParseControlPath(bindings[first].EffectivePath());
        // Without a device the first binding that isn't a part is taken, even one whose path
        // doesn't parse.
        if (!device || (path && path->device == *device)) return DescribeBinding(index).text;
    }
    return {};
}

bool InputAction::ApplyBindingOverride(int index, std::string path) {
    // A composite has no path of its own to replace; its parts are overridden one by one.
    if (index < 0 || index >= static_cast<int>(bindings.size()) || bindings[index].IsComposite()) return false;
    if (!ParseControlPath(path)) return false;
    InputBinding& binding = bindings[index];
    // Choosing the default again is having no override.
    if (path == binding.path) path.clear();
    // Already in effect, which counts as success but raises no event.
    if (path == binding.overridePath) return true;
    binding.overridePath = std::move(path);
    BindingsChanged();
    return true;
}

void InputAction::RemoveBindingOverride(int index) {
    if (index < 0 || index >= static_cast<int>(bindings.size()) || bindings[index].overridePath.empty()) return;
    bindings[index].overridePath.clear();
    BindingsChanged();
}

void InputAction::RemoveAllBindingOverrides() {
    // Keeps an action without overrides from raising bindingsChanged; otherwise it is raised once,
    // however many overrides go.
    if (!HasBindingOverrides()) return;
    for (InputBinding& binding : bindings) binding.overridePath.clear();
    BindingsChanged();
}

bool InputAction::HasBindingOverrides() const {
    return std::ranges::any_of(bindings, [](const InputBinding& binding) { return !binding.overridePath.empty(); });
}

void InputAction::BindingsChanged() {
    // The empty cache no longer matches the bindings in size, so the next Update resolves them
    // afresh.
    sources_.clear();
    Input().bindingsChanged.Raise(*this);
}

// Maps and assets

InputAction& InputActionMap::AddAction(std::string name, ActionKind kind) {
    // Held by pointer, so the returned reference stays valid as more actions are added.
    InputAction& action = *actions_.emplace_back(std::make_unique<InputAction>(*this, std::move(name), kind));
    if (enabled_) action.Enable();
    return action;
}

InputAction& InputActionMap::Action(int index) const {
    if (index < 0 || index >= ActionCount()) {
        Log::Fatal(fmt::format("The action map '{}' has no action {}", name, index));
    }
    return *actions_[index];
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& action : actions_) {
        if (action->name == name) return action.get();
    }
    return nullptr;
}

void InputActionMap::Enable() {
    // Kept for AddAction; enabling or disabling a single action doesn't change it.
    enabled_ = true;
    for (const auto& action : actions_) action->Enable();
}

void InputActionMap::Disable() {
    enabled_ = false;
    for (const auto& action : actions_) action->Disable();
}

InputActionMap& InputActionAsset::AddMap(std::string name) {
    return *maps_.emplace_back(std::make_unique<InputActionMap>(std::move(name)));
}

InputActionMap& InputActionAsset::Map(int index) const {
    if (index < 0 || index >= MapCount()) Log::Fatal(fmt::format("The input actions have no map {}", index));
    return *maps_[index];
}

InputActionMap* InputActionAsset::FindMap(std::string_view name) const {
    for (const auto& map : maps_) {
        if (map->name == name) return map.get();
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view name) const {
    // "Car/Steer" is split at the first slash and looked up in that map alone; an unknown map
    // gives null. A bare name goes to the first map that has such an action.
    if (const std::size_t slash = name.find('/'); slash != std::string_view::npos) {
        const InputActionMap* const map = FindMap(name.substr(0, slash));
        return map ? map->FindAction(name.substr(slash + 1)) : nullptr;
    }
    for (const auto& map : maps_) {
        if (InputAction* const action = map->FindAction(name)) return action;
    }
    return nullptr;
}

void InputActionAsset::Enable() {
    for (const auto& map : maps_) map->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& map : maps_) map->Disable();
}

void InputActionAsset::RemoveAllBindingOverrides() {
    for (const auto& map : maps_) {
        for (int index = 0; index < map->ActionCount(); ++index) map->Action(index).RemoveAllBindingOverrides();
    }
}

}  // namespace slipline
