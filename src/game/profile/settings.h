#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/layers.h"
#include "platform/scene/template.h"

namespace slipline {

/// The game's tuning and defaults: time scale, the coins a new player starts with, how drifts score and when a crash
/// ends a combo, the game's sounds and music, and the defaults of the options. Content registers it as the resource
/// "KZ_Settings"; nothing changes it at run time.
struct KZ_Settings {
    float timeScale = 1;
    int startCurrency = 10000;  ///< Coins of a new profile.

    // Drift scoring
    int driftPointsMP = 200;  ///< Points per second of a scoring drift, before the combo multiplier.
    int driftCoinsMP = 10;    ///< Coins per second of a scoring drift, before division by the multiplier.
    float driftTime = 1;      ///< s of drifting before it scores; a combo is banked when its timer falls below this.
    float driftSpeed = 25;    ///< km/h: slower drifts don't score.
    bool resetDriftPointsAfterCollision = true;
    float minimumCollision = 5;  ///< kN·s of contact impulse that ends a combo.

    // Sounds
    AudioClipRef countingPointsAudioClip;
    AudioClipRef labelSlideAudioClip;               ///< The menu's sliding buttons as they come in.
    std::vector<AudioClipRef> crashedAudioClips;    ///< One of them plays when a crash ends a scoring combo.
    AudioClipRef mainMenuSoundtrack;                ///< Music of the menu scene.
    std::vector<AudioClipRef> gameplaySoundtracks;  ///< Music of the gameplay scenes, one picked at random.
    LayerMask ignoreLayers;                         ///< Contacts with these layers never end a combo.

    // Defaults of the options
    int defaultDrawDistance = 350;  ///< m.
    float defaultAudioVolume = 1;
    float defaultMusicVolume = 1;
    bool defaultPP = false;
    bool defaultShadows = false;
    bool useLeaderboard = false;

    /// The resource "KZ_Settings", or null when there is none of this type.
    static KZ_Settings* Instance();
};

/// The cars that a player can buy, in the showroom's order. A car's index here is what the profile saves as the chosen
/// car; its template's name keys its ownership and, after "Player Cars/", its network resource. Content registers it as
/// the resource "KZ_PlayerCars".
struct KZ_PlayerCars {
    struct SelectablePlayerCars {
        Template car;   ///< A complete player car.
        int price = 0;  ///< Coins; below 1 is free.
    };

    std::vector<SelectablePlayerCars> playerCars;

    static KZ_PlayerCars* Instance();
};

/// The wheels that could be sold on their own, with prices. Kept for the content; the game reads none of it.
struct KZ_SelectableWheels {
    struct Wheels {
        Template wheel;
        int price = 0;
    };

    std::vector<Wheels> wheels;

    static KZ_SelectableWheels* Instance();
};

/// The scenes the build is made of, by name. Kept for the content; the game reads none of it.
struct KZ_Resources {
    std::string mainMenuSceneSetup, gameplaySceneSetup;
    std::string mainMenuScene, gameplay1Scene, gameplay2Scene, gameplay3Scene, gameplay4Scene;

    static KZ_Resources* Instance();
};

/// The set-ups of the menu and the gameplay scenes as templates. Kept for the content; the game reads none of it.
struct KZ_SceneResources {
    Template mainMenu, gameplay;

    static KZ_SceneResources* Instance();
};

/// The version of the build. Kept for the content; the game reads none of it.
struct KZ_Version {
    static constexpr const char* version = "1.0.0";
};

}  // namespace slipline
