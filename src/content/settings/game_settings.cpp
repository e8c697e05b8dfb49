/*
 * Produces the game's default settings and its car catalogue, and registers both under the names
 * they are looked up by. Registration hands over functions, so the sounds and car templates are
 * gathered when a function is called, not when it is registered.
 */
#include "content/settings/game_settings.h"

#include <array>

#include "content/cars/car_template.h"
#include "content/cars/player_cars.h"
#include "content/sounds/music.h"
#include "platform/scene/resources.h"

namespace slipline::content {
namespace {

/// Coins, in the order of PlayerCars(): the first car is free.
constexpr std::array kCarPrices = {0, 12000, 20000, 28000, 36000, 45000};

}  // namespace

KZ_Settings GameSettings() {
    KZ_Settings settings;
    settings.timeScale = 1;
    settings.startCurrency = 10000;
    settings.driftPointsMP = 200;
    settings.driftCoinsMP = 50;
    settings.driftTime = 1;
    settings.driftSpeed = 25;
    settings.resetDriftPointsAfterCollision = true;
    settings.minimumCollision = 5;
    settings.defaultDrawDistance = 350;
    settings.defaultAudioVolume = 1;
    settings.defaultMusicVolume = 0.8f;
    settings.defaultPP = false;
    settings.defaultShadows = false;
    settings.useLeaderboard = true;
    settings.countingPointsAudioClip = TickSound();
    settings.labelSlideAudioClip = SlideSound();
    settings.crashedAudioClips = CrashStings();
    settings.mainMenuSoundtrack = MenuTune();
    settings.gameplaySoundtracks = DrivingTunes();
    settings.ignoreLayers = LayerMask::Named({"KZ_DriftAssister"});
    return settings;
}

KZ_PlayerCars PlayerCarCatalogue() {
    KZ_PlayerCars catalogue;
    const auto cars = PlayerCars();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        // The index ties car, template and price together, so reordering PlayerCars() means
        // reordering the prices. Index 5 costs 45000, while a seventh car, at index 6, would have
        // no entry and get price 0.
        catalogue.playerCars.push_back(
            {.car = PlayerCarTemplate(i), .price = i < kCarPrices.size() ? kCarPrices[i] : 0});
    }
    return catalogue;
}

void RegisterGameSettings() {
    // GameSettings() names this layer in its mask, so it is defined before the settings can be
    // asked for.
    Layers::Define("KZ_DriftAssister");
    Resources::Register("KZ_Settings", [] { return GameSettings(); });
    Resources::Register("KZ_PlayerCars", [] { return PlayerCarCatalogue(); });
}

}  // namespace slipline::content
