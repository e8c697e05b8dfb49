/*
 * Swaps a binding's text for a picture in two lookups: the device layout selects an icon set, then
 * the control path selects a picture in it. Both run on small constant tables, and a miss in
 * either gives a null picture, which brings the text back. The table of paths holds member
 * pointers, so the same entries serve both sets.
 */
#include "vehicle/input/gamepad_icons.h"

#include <array>
#include <utility>

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

using Icons = QVX_GamepadIcons::GamepadIcons;

// clang-format off
// Sized by its entries: a spare empty one would answer the empty path.
constexpr auto kSprites = std::to_array<std::pair<std::string_view, TextureRef Icons::*>>({
    {"buttonSouth", &Icons::buttonSouth}, {"buttonNorth", &Icons::buttonNorth},
    {"buttonEast", &Icons::buttonEast}, {"buttonWest", &Icons::buttonWest},
    {"start", &Icons::startButton}, {"select", &Icons::selectButton},
    {"leftTrigger", &Icons::leftTrigger}, {"leftTriggerButton", &Icons::leftTrigger},
    {"rightTrigger", &Icons::rightTrigger}, {"rightTriggerButton", &Icons::rightTrigger},
    {"leftShoulder", &Icons::leftShoulder}, {"rightShoulder", &Icons::rightShoulder},
    {"dpad", &Icons::dpad}, {"dpad/up", &Icons::dpadUp}, {"dpad/down", &Icons::dpadDown},
    {"dpad/left", &Icons::dpadLeft}, {"dpad/right", &Icons::dpadRight},
    {"leftStick", &Icons::leftStick}, {"rightStick", &Icons::rightStick},
    {"leftStickPress", &Icons::leftStickPress}, {"rightStickPress", &Icons::rightStickPress},
});
// clang-format on

/// Layouts and the ones they derive from; a layout that isn't listed derives from nothing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kLayoutBases{{
    {"DualSenseGamepadHID", "DualShockGamepad"},
    {"DualShockGamepad", "Gamepad"},
    {"XInputController", "Gamepad"},
}};

bool IsOrDerivesFrom(std::string_view layout, std::string_view base) {
    // Climbs from the layout to its parents: "DualSenseGamepadHID", "DualShockGamepad", "Gamepad",
    // then empty, which ends the loop. A cycle in kLayoutBases would keep it running forever.
    while (!layout.empty()) {
        if (layout == base) return true;
        std::string_view next;
        for (const auto& [name, parent] : kLayoutBases) {
            if (name == layout) next = parent;
        }
        layout = next;
    }
    return false;
}

}  // namespace

TextureRef QVX_GamepadIcons::GamepadIcons::GetSprite(std::string_view controlPath) const {
    for (const auto& [path, sprite] : kSprites) {
        // The whole path must match, including case. A listed path whose picture was not assigned
        // yields an empty reference, which the caller treats like an unknown path.
        if (path == controlPath) return this->*sprite;
    }
    return nullptr;
}

const QVX_GamepadIcons::GamepadIcons* QVX_GamepadIcons::SetFor(std::string_view deviceLayoutName) const {
    // Has to be tested before "Gamepad", because this layout derives from that one as well and
    // would otherwise get the general set. The returned pointer refers to a member of this
    // component.
    if (IsOrDerivesFrom(deviceLayoutName, "DualSenseGamepadHID")) return &ps4;
    if (IsOrDerivesFrom(deviceLayoutName, "Gamepad")) return &xbox;
    return nullptr;
}

void QVX_GamepadIcons::OnUpdateBindingDisplay(Text& bindingText, std::string_view /*bindingDisplayString*/,
                                              std::string_view deviceLayoutName, std::string_view controlPath) {
    if (deviceLayoutName.empty() || controlPath.empty()) return;
    const GamepadIcons* const set = SetFor(deviceLayoutName);
    const TextureRef sprite = set ? set->GetSprite(controlPath) : nullptr;

    Object* const holder = bindingText.object.Parent();
    Object* const iconObject = holder ? holder->FindChild("ActionBindingIcon") : nullptr;
    Image* const icon = iconObject ? iconObject->Get<Image>() : nullptr;
    // Leaves before the text is touched, so a row without an icon object keeps its text visible.
    if (!icon) return;
    // Text and icon are switched by the same condition in opposite ways, so one of them is active
    // and the other is not. Both are set on each refresh, as an earlier binding may have left the
    // icon showing.
    bindingText.object.SetActive(!sprite);
    if (sprite) icon->texture = sprite;
    icon->object.SetActive(bool(sprite));
}

}  // namespace slipline
