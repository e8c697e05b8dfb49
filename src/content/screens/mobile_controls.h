#pragma once

#include "platform/core/color.h"
#include "platform/ui/font.h"

namespace slipline {

class Object;

/// How the on-screen controls look; the screen that holds them passes its theme's font and accent.
struct MobileControlsStyle {
    FontRef font;  ///< Null leaves the controls without labels.
    Color pad = Color::Hex(0x10141c, 0.55f);
    Color accent = Color::Hex(0xff6a2b);
    Color label = Color::Hex(0xf2f4f8);
};

/// The on-screen driving controls of all four kinds, laid out for two thumbs on a landscape phone: steering on the
/// left (buttons, wheel or stick, as chosen), pedals, handbrake and nitrous on the right. The canvas carries the
/// controls panel; the widgets are named `Throttle`, `Brake`, `Left`, `Right`, `Handbrake`, `Nitrous`,
/// `SteeringWheel` and `Joystick`.
Object& BuildMobileControls(Object& parent, const MobileControlsStyle& style = {});

/// The message line of the vehicle package, near the top of the screen.
Object& BuildInformer(Object& parent, const MobileControlsStyle& style = {});

}  // namespace slipline
