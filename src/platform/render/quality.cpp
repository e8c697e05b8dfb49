/*
 * Keeps the drawing settings of each quality level in a fixed table and the chosen level in the
 * saved preferences. A read that finds a value out of range falls back to the default, while a
 * write or a table lookup clamps to the nearest level, so an index into the table stays within it.
 */
#include "platform/render/quality.h"

#include <array>

#include "platform/core/math.h"
#include "platform/storage/prefs.h"

namespace slipline::Quality {
namespace {

constexpr const char* kKey = "QualityLevel";

// Indexed by level, so moving a row changes what an already saved number means.
constexpr std::array<QualityProfile, kLevelCount> kProfiles{{
    {.name = "Low",
     .resolutionScale = 0.6f,
     .maxLights = 1,
     .shadows = false,
     .shadowMapSize = 0,
     .shadowDistance = 0,
     .postProcessing = false,
     .viewDistance = 0.55f,
     .detail = 0.008f},
    {.name = "Medium",
     .resolutionScale = 0.8f,
     .maxLights = 2,
     .shadows = false,
     .shadowMapSize = 0,
     .shadowDistance = 0,
     .postProcessing = false,
     .viewDistance = 0.75f,
     .detail = 0.005f},
    {.name = "High",
     .resolutionScale = 1,
     .maxLights = 4,
     .shadows = true,
     .shadowMapSize = 1024,
     .shadowDistance = 60,
     .postProcessing = true,
     .viewDistance = 1,
     .detail = 0.0025f},
    {.name = "Ultra",
     .resolutionScale = 1,
     .maxLights = 4,
     .shadows = true,
     .shadowMapSize = 2048,
     .shadowDistance = 110,
     .postProcessing = true,
     .viewDistance = 1.3f,
     .detail = 0.0012f},
}};

int Valid(int level) { return std::clamp(level, 0, kLevelCount - 1); }

}  // namespace

int Level() {
    const int saved = Prefs::GetInt(kKey, kDefaultLevel);
    // A saved 7 reads as 2, the default, whereas SetLevel(7) stores 3.
    return saved >= 0 && saved < kLevelCount ? saved : kDefaultLevel;
}

void SetLevel(int level) { Prefs::SetInt(kKey, Valid(level)); }

const QualityProfile& Profile(int level) { return kProfiles[Valid(level)]; }

}  // namespace slipline::Quality
