#pragma once

#include <string_view>

#include "platform/render/texture.h"
#include "vehicle/core/component.h"

namespace slipline {

class Text;

/// Shows a gamepad binding as the pad's own button picture instead of its name, in one of two icon sets.
class QVX_GamepadIcons : public QVX_GenericComponent {
public:
    /// One pad's pictures.
    struct GamepadIcons {
        TextureRef buttonSouth, buttonNorth, buttonEast, buttonWest;
        TextureRef startButton, selectButton;
        TextureRef leftTrigger, rightTrigger, leftShoulder, rightShoulder;
        TextureRef dpad, dpadUp, dpadDown, dpadLeft, dpadRight;
        TextureRef leftStick, rightStick, leftStickPress, rightStickPress;

        /// The picture for a control path such as "buttonSouth" or "dpad/up"; null for one the set doesn't show.
        TextureRef GetSprite(std::string_view controlPath) const;
    };

    GamepadIcons xbox;
    GamepadIcons ps4;

    /// Called when a rebinding row refreshes: shows the icon next to `bindingText` (its sibling "ActionBindingIcon")
    /// in place of the text when the set has one, and the text otherwise. Nothing for an empty layout or path.
    void OnUpdateBindingDisplay(Text& bindingText, std::string_view bindingDisplayString,
                                std::string_view deviceLayoutName, std::string_view controlPath);
    /// The set for a device layout: ps4 for "DualSenseGamepadHID" and its kin, xbox for other gamepads; null else.
    const GamepadIcons* SetFor(std::string_view deviceLayoutName) const;
};

}  // namespace slipline
