#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/object.h"

namespace slipline {

class KZ_PlayerManager;

/// Runs one race in a gameplay scene: spawns the player's chosen car at the first spawn point, starts the race, runs
/// its clock (up in free ride, down to the finish in a timed race), keeps the standings of the players in the race,
/// banks every finished drift combo into the profile, and pauses, restarts and quits. One per gameplay scene.
class KZ_GameplayManager : public Component {
public:
    enum class GameType { FreeRide = 0, Time = 1 };

    static constexpr int kMenuScene = 0;

    // Settings
    std::vector<Ref<Object>> spawnPoints;    ///< At least one; the first is where an offline race starts.
    GameType gameType = GameType::FreeRide;  ///< Unless the profile chose another.
    float targetTime = 100;                  ///< s of a timed race.
    bool isNight = false;                    ///< The car drives with its low beams on.

    // State
    Ref<KZ_PlayerManager> currentPlayerCar;
    int selectedPlayerCarIndex = 0;
    bool offlineMode = false;
    bool raceStarted = false;
    bool paused = false;
    float currentTimer = -1;  ///< s: up in free ride, down in a timed race; -1 until the race is about to start.
    std::vector<Ref<KZ_PlayerManager>> allNetworkPlayersInOrder;  ///< Best first.
    std::map<int, Ref<KZ_PlayerManager>> allNetworkPlayers;       ///< By their view id.

    // After the player's car is spawned.
    static Event<KZ_PlayerManager&>& OnPlayerSpawned();
    static Event<>& OnRaceStarted();
    // With the player's car, once the race is over.
    static Event<KZ_PlayerManager&>& OnRaceFinished();
    // With the new state, after every pause or resume.
    static Event<bool>& OnRacePaused();

    /// The scene's race manager; null in a scene without one.
    static KZ_GameplayManager* Instance();

    void StartRace();
    void FinishRace();
    void Pause();
    void RestartRace();
    void Quit();

    void SpawnPlayerOffline();
    /// Banks the player's open combo: its coins and its points.
    void SaveCoins();
    /// Puts the player's car three metres to the right of the first car whose player has that name, facing its way.
    void GetAurexViewByNickname(const std::string& nickname);
    /// Standings order: more points first.
    static bool SortByCoins(const KZ_PlayerManager& a, const KZ_PlayerManager& b);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

private:
    Routine StartSequence();
    void UpdateStandings();
};

}  // namespace slipline
