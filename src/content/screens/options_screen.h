#pragma once

#include <functional>

namespace slipline {

class KZ_OptionsManager;
class Object;

namespace content {

/// The options panel, centred in `parent`, in three columns: the on-screen controls, graphics (quality, draw distance,
/// post-processing, shadows), and sound and camera. It carries its KZ_OptionsManager, wired to every widget; `back`
/// runs for its back button. The control toggles are named "Touchscreen", "Accelerometer", "SteeringWheel" and
/// "Joystick", the quality toggles "Low", "Medium", "High" and "Ultra".
KZ_OptionsManager& BuildOptionsPanel(Object& parent, std::function<void()> back);

}  // namespace content
}  // namespace slipline
