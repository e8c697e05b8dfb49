#pragma once

#include "game/profile/settings.h"

namespace slipline::content {

/// The game's tuning as it ships: drift scoring, crash reset, music and sounds, the options' defaults.
KZ_Settings GameSettings();

/// The player cars in the showroom's order, each with its price. Prices climb so that each next car is an evening or
/// two of drifting away: a scoring drift earns 5 coins a second below a 10,000-point combo and 25 above it.
KZ_PlayerCars PlayerCarCatalogue();

/// Registers both as the resources "KZ_Settings" and "KZ_PlayerCars". The car templates must be registered already.
void RegisterGameSettings();

}  // namespace slipline::content
