#pragma once

#include <vector>

#include "game/race/gameplay_manager.h"
#include "platform/core/math.h"

namespace slipline {
class KZ_UICanvasManager;
class Object;
class Scene;
}

namespace slipline::content {

/// What a gameplay scene tells the race about itself.
struct RaceSetup {
    std::vector<Pose> spawnPoints;  ///< At least one; the first is the offline start and where a fallen car returns.
    float seaLevel = -2;            ///< m: a car that sinks a few metres below this is put back on the first spawn.
    float mapHalfSize = 2000;       ///< m from the origin to the edge of the volume that catches fallen cars.
    KZ_GameplayManager::GameType gameType = KZ_GameplayManager::GameType::FreeRide;  ///< Unless the player chose.
    bool isNight = false;
};

/// What a scene may add to its race: the race manager, the race screen and its driving panel.
struct RaceScreen {
    KZ_GameplayManager& race;
    KZ_UICanvasManager& hud;
    Object& driving;  ///< Shown from the start to the finish, under the pause and game-over panels.
};

/// Everything a gameplay scene needs for a race: the race manager with its spawn points, the volume under the sea,
/// the race screen with its driving, pause and game-over panels, the on-screen controls, the message line and the
/// music. The scene brings its ground, its cameras and its scene manager, which it adds first.
RaceScreen AddRace(Scene& scene, const RaceSetup& setup);

/// The message line and the music player, which outlive the scene that makes them first. The menu adds them too.
void AddMessageLineAndMusic(Scene& scene);

/// The name of a player car's player, floating over the car for the other players of the room.
void AddNicknameText(Object& car);

}  // namespace slipline::content
