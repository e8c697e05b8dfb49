#pragma once

#include "platform/core/color.h"

namespace slipline {

/// The settings asset's record of what a new car's lamps start with: intensities and colours by kind. Tools that set up
/// a car's lamps read it; nothing at run time does.
struct QVX_LightSetupData {
    float defaultIntensityForHeadlights = 2.5f;
    float defaultIntensityForBrakeLights = 1;
    float defaultIntensityForReverseLights = 1;
    float defaultIntensityForIndicatorLights = 1;
    Color headlightColor{1, 1, 0.9f, 1};
    Color brakelightColor{1, 0.1f, 0.05f, 1};
    Color taillightColor{1, 0.05f, 0.05f, 1};
    Color reverselightColor{0.9f, 1, 1, 1};
    Color indicatorColor{1, 0.5f, 0, 1};
    bool useLensFlares = true;
};

}  // namespace slipline
