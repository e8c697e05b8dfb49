/*
 * Loads the global settings asset, picks the behaviour preset in force and gives the on-screen
 * control kinds their names.
 */
#include "vehicle/settings/settings.h"

#include "platform/scene/resources.h"

namespace slipline {

QVX_Settings* QVX_Settings::Instance() { return Resources::Load<QVX_Settings>("QVX_Settings"); }

const QVX_Settings::BehaviorType* QVX_Settings::SelectedBehaviorType() const {
    if (!overrideBehavior || behaviorSelectedIndex < 0) return nullptr;
    const auto index = static_cast<std::size_t>(behaviorSelectedIndex);
    // With four presets, 3 gives the last and 4 gives null; there is no falling back to the first.
    return index < behaviorTypes.size() ? &behaviorTypes[index] : nullptr;
}

const char* ToString(QVX_Settings::MobileController controller) {
    switch (controller) {
        case QVX_Settings::MobileController::TouchScreen: return "TouchScreen";
        case QVX_Settings::MobileController::Gyro: return "Gyro";
        case QVX_Settings::MobileController::SteeringWheel: return "SteeringWheel";
        case QVX_Settings::MobileController::Joystick: return "Joystick";
    }
    // Reached only by a value outside the enum. Having no default case lets compilers warn about a
    // new kind without a name.
    return "";
}

}  // namespace slipline
