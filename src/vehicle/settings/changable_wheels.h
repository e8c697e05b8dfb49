#pragma once

#include <vector>

#include "platform/scene/template.h"

namespace slipline {

/// The wheel models that the wheel customization offers. Content registers it as the resource "QVX_ChangableWheels".
struct QVX_ChangableWheels {
    struct ChangableWheels {
        Template wheel;
    };

    std::vector<ChangableWheels> wheels;

    static QVX_ChangableWheels* Instance();
};

/// The customization managers that a vehicle can be given, as templates. Content registers it as the resource
/// "QVX_CustomizationSetups".
struct QVX_CustomizationSetups {
    Template customization, decals, neons, paints, sirens, spoilers, upgrades, wheels;

    static QVX_CustomizationSetups* Instance();
};

/// The vehicle package's version.
struct QVX_Version {
    static constexpr const char* version = "1.0.0";
};

}  // namespace slipline
