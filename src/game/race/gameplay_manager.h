#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/race/core.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"
#include "platform/scene/template.h"

namespace slipline {

class KZ_PlayerManager;
class NetworkView;

/// Runs one race in a gameplay scene: waits for the room when the player chose online play, spawns the player's chosen
/// car (offline at the first spawn point, online over the network at the spawn point of the player's number), starts
/// the race, runs its clock (up in free ride, down to the finish in a timed race), keeps the standings of the players
/// in the room, banks every finished drift combo into the profile, and pauses, restarts and quits. One per gameplay
/// scene, on an object that also carries the scene's network view.
class KZ_GameplayManager : public KZ_Core {
public:
    enum class GameType { FreeRide = 0, Time = 1 };

    static constexpr int kMenuScene = 0;
    /// The player property that holds the player's number in the room, a byte from 0: it picks the spawn point.
    static constexpr const char* kPlayerNumberProperty = "pNr";
    /// The remote call that tells every client of the room, late joiners too, which view is a new player's car.
    static constexpr const char* kPlayerSpawnedCall = "NetworkPlayerSpawned";
    /// Where the network's car templates are registered: this and the catalogue car's name.
    static constexpr const char* kNetworkCarsPath = "Player Cars/";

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
    /// Makes the chosen car on every client of the room, owned here, and tells them all that it is a player's.
    void SpawnPlayerOnline();
    /// Another car of the room, or this client's own, joins the standings: once for each view id.
    void NetworkPlayerSpawned(int viewID);
    /// Banks the player's open combo: its coins and its points.
    void SaveCoins();
    /// Puts the player's car three metres to the right of the first car whose player has that name, facing its way.
    void GetAurexViewByNickname(const std::string& nickname);
    /// Standings order: more points first.
    static bool SortByCoins(const KZ_PlayerManager& a, const KZ_PlayerManager& b);
    /// Half a second into an online race, sends the client back to the menu when it has no connection or no room.
    Routine CheckAurexConnectionAndRoom();

    /// The local player's number in the room; none when it has none, or one that is not a byte.
    static std::optional<int> PlayerNumber();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLeftRoom() override;
    void OnDisconnected(DisconnectCause cause) override;

private:
    Routine StartSequence();
    /// Whether the start must wait for the room: the player chose online play and the scene's view has an owner here.
    bool AwaitsRoom() const;
    /// The catalogue's template of the chosen car; the first car for an index that the catalogue doesn't hold.
    const Template* ChosenCar() const;
    /// Where the chosen car is made online.
    Pose OnlineSpawnPose() const;
    /// The car has been made: the race knows it, the HUD hears of it, and its lamps suit the hour.
    void TakePlayerCar(KZ_PlayerManager& car);
    void UpdateStandings();

    Ref<NetworkView> view_;  ///< The scene's own, on this object.
};

}  // namespace slipline
