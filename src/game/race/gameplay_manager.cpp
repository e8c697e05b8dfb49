/*
 * Runs one race in a gameplay scene, from the scene's start to the return to the menu. OnStart
 * launches StartSequence, which reads the saved profile, waits, spawns the local car offline or in
 * the room, and calls StartRace. From then on OnFrame keeps the timer and the standings until
 * FinishRace. Online, a client announces its car's view id by a network call, and the handler
 * registered in OnCreate enters it in the standings. SaveCoins banks drift earnings into the
 * profile during the race and once more at its end.
 */
#include "game/race/gameplay_manager.h"

#include "game/profile/api.h"
#include "game/profile/settings.h"
#include "game/race/player_manager.h"
#include "online/sync/vehicle_sync.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/time.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"
#include "vehicle/core/typed_prefs.h"
#include "vehicle/effects/lights.h"

namespace slipline {
namespace {

struct RaceEvents {
    Event<KZ_PlayerManager&> playerSpawned;
    Event<> raceStarted;
    Event<KZ_PlayerManager&> raceFinished;
    Event<bool> racePaused;
};

RaceEvents& Events() { return Shared<RaceEvents>(); }

constexpr float kSpawnDelay = 1;          ///< s between the scene's start and the car.
constexpr float kConnectionCheck = 0.5f;  ///< s into an online start at which the room must be there.

}  // namespace

Event<KZ_PlayerManager&>& KZ_GameplayManager::OnPlayerSpawned() { return Events().playerSpawned; }
Event<>& KZ_GameplayManager::OnRaceStarted() { return Events().raceStarted; }
Event<KZ_PlayerManager&>& KZ_GameplayManager::OnRaceFinished() { return Events().raceFinished; }
Event<bool>& KZ_GameplayManager::OnRacePaused() { return Events().racePaused; }

KZ_GameplayManager* KZ_GameplayManager::Instance() { return FindInstance<KZ_GameplayManager>(); }

void KZ_GameplayManager::OnCreate() {
    view_ = object.Get<NetworkView>();
    if (!view_) return;
    // Only the car's owner may say that it is a player's; anything else a client claims is left out.
    view_->Answer<std::int32_t>(Life(), kPlayerSpawnedCall, [this](std::int32_t viewID, const MessageInfo& info) {
        const NetworkView* const car = Net().FindView(viewID);
        // An id with no view here passes this test and is turned down in NetworkPlayerSpawned,
        // which looks for the car itself.
        if (car && car->OwnerActor() != info.senderActor) {
            Log::Warning("Player {} announced view {}, which belongs to player {}; it is not in the standings",
                         info.senderActor, viewID, car->OwnerActor());
            return;
        }
        NetworkPlayerSpawned(viewID);
    });
}

void KZ_GameplayManager::OnEnable() {
    // The base registers the room and connection callbacks; without this call OnLeftRoom and
    // OnDisconnected would not bring the menu back.
    KZ_Core::OnEnable();
    Listen(KZ_PlayerManager::OnDriftScoreAchieved(), &KZ_GameplayManager::SaveCoins);
}

void KZ_GameplayManager::OnStart() { StartRoutine(StartSequence()); }

Routine KZ_GameplayManager::StartSequence() {
    const KZ_Settings* const found = KZ_Settings::Instance();
    if (!found) {
        Log::Error("KZ_Settings is missing from the resources; {} cannot start a race", Describe());
        co_return;
    }
    const KZ_Settings& settings = *found;
    // Pause changes both the time scale and the audio pause, so a race restarted while paused has
    // to get running time and sound back here.
    Time::SetScale(settings.timeScale);
    AudioListener::SetPaused(false);

    if (AwaitsRoom()) {
        Until inRoom([] { return Net().InRoom(); });
        co_await inRoom;
    } else {
        co_await NextFrame();
    }

    const int savedType = KZ_API::GetGameType();
    // Only these two values are taken over; with any other saved number gameType keeps the value
    // it already had.
    if (savedType == static_cast<int>(GameType::FreeRide) || savedType == static_cast<int>(GameType::Time)) {
        gameType = static_cast<GameType>(savedType);
    }
    offlineMode = !KZ_API::IsMultiplayer();
    // Runs beside this sequence: its check falls at 0.5 s, ahead of the spawn at 1 s, so a lost
    // connection is reported before a car is asked for.
    if (!offlineMode) StartRoutine(CheckAurexConnectionAndRoom());

    selectedPlayerCarIndex = KZ_API::GetVehicle();
    AudioListener::SetVolume(Prefs::GetFloat("MasterVolume", settings.defaultAudioVolume));
    currentTimer = gameType == GameType::Time ? targetTime : 0;

    co_await Seconds(kSpawnDelay);
    if (offlineMode) {
        SpawnPlayerOffline();
    } else {
        SpawnPlayerOnline();
    }
    // Reached even when no car could be spawned, which is why StartRace, SaveCoins and FinishRace
    // test currentPlayerCar before they use it.
    StartRace();
}

// The start waits for the room only when this object's view is owned by an actor listed among the
// current room's players. Otherwise StartSequence goes on after one frame.
bool KZ_GameplayManager::AwaitsRoom() const {
    if (!QVX_TypedPrefs::GetBool(KZ_API::kMultiplayer, true) || !view_) return false;
    const NetRoom* const room = Net().CurrentRoom();
    const int owner = view_->OwnerActor();
    return owner != 0 && room && room->Player(owner);
}

Routine KZ_GameplayManager::CheckAurexConnectionAndRoom() {
    co_await Seconds(kConnectionCheck);
    const Network& net = Net();
    if (!net.IsConnectedAndReady()) {
        Log::Error("Not connected to the server! Returning back to the lobby...");
    } else if (!net.InRoom()) {
        Log::Error("Not in a room! Returning back to the lobby...");
    } else {
        co_return;
    }
    Scenes().Load(kMenuScene);
    // A disabled manager hears no more network callbacks, so a later disconnect doesn't load the
    // menu a second time.
    SetEnabled(false);
}

void KZ_GameplayManager::OnLeftRoom() { Net().LoadLevel(kMenuScene); }

void KZ_GameplayManager::OnDisconnected(DisconnectCause /*cause*/) { Net().LoadLevel(kMenuScene); }

const Template* KZ_GameplayManager::ChosenCar() const {
    const KZ_PlayerCars* const catalogue = KZ_PlayerCars::Instance();
    if (!catalogue || catalogue->playerCars.empty()) {
        Log::Error("{} has no car catalogue to spawn from", Describe());
        return nullptr;
    }
    // A saved index from an older catalogue falls back to the first car.
    const int index = selectedPlayerCarIndex >= 0 && selectedPlayerCarIndex < int(catalogue->playerCars.size())
                          ? selectedPlayerCarIndex
                          : 0;
    return &catalogue->playerCars[index].car;
}

void KZ_GameplayManager::TakePlayerCar(KZ_PlayerManager& car) {
    currentPlayerCar = car;
    OnPlayerSpawned().Raise(car);
    if (QVX_CarController* const vehicle = car.CarController()) {
        if (QVX_Lights* const lights = vehicle->Lights()) lights->lowBeamHeadlights = isNight;
    }
}

void KZ_GameplayManager::SpawnPlayerOffline() {
    Log::Info("Spawning player");
    const Template* const chosen = ChosenCar();
    if (!chosen) return;
    // Offline play uses the first spawn point; an empty list or an entry without an object leaves
    // the default pose.
    const Object* const spawn = spawnPoints.empty() ? nullptr : spawnPoints.front().Get();
    const Pose pose = spawn ? spawn->WorldPose() : Pose{};
    QVX_CarController* const car = QVX::SpawnQVX(*chosen, pose.position, pose.rotation, true, true, true);
    KZ_PlayerManager* const player = car ? car->object.Get<KZ_PlayerManager>() : nullptr;
    if (!player) {
        Log::Error("{} spawned a car without its game component", Describe());
        return;
    }
    // Offline the car is nobody's copy: it carries no network parts.
    if (QVX_AurexSync* const sync = car->object.Get<QVX_AurexSync>()) sync->Destroy();
    if (NetworkView* const view = car->object.Get<NetworkView>()) view->Destroy();
    TakePlayerCar(*player);
}

// Reads the local player's number from its room properties. No local player, no such property and
// a value that isn't a byte all give nullopt, which OnlineSpawnPose answers with the join order
// instead.
std::optional<int> KZ_GameplayManager::PlayerNumber() {
    const NetPlayer* const local = Net().LocalPlayer();
    if (!local) return std::nullopt;
    const auto found = local->properties.find(kPlayerNumberProperty);
    if (found == local->properties.end()) return std::nullopt;
    const std::uint8_t* const number = std::get_if<std::uint8_t>(&found->second);
    if (!number) {
        Log::Warning("The player number \"{}\" is {}, not a byte; it is taken as unset", kPlayerNumberProperty,
                     protocol::Describe(found->second));
        return std::nullopt;
    }
    return *number;
}

Pose KZ_GameplayManager::OnlineSpawnPose() const {
    if (spawnPoints.empty()) return {};
    const int last = static_cast<int>(spawnPoints.size()) - 1;
    int index = 0;
    // A number is capped at the last point, and being a byte it can't be negative: with 4 points,
    // 2 stays 2 and 9 becomes 3. Without one, the actor number wraps round the list: actor 1 gets
    // point 0, actor 4 point 3 and actor 5 point 0 again, while max keeps an actor below 1 at
    // point 0.
    if (const std::optional<int> number = PlayerNumber()) {
        index = std::min(*number, last);
    } else {
        // Without a number the order of joining keeps the first players apart.
        index = std::max(Net().LocalActor() - 1, 0) % (last + 1);
        Log::Warning("The player has no number in the room; the car starts at spawn point {}", index);
    }
    const Object* const spawn = spawnPoints[index].Get();
    return spawn ? spawn->WorldPose() : Pose{};
}

void KZ_GameplayManager::SpawnPlayerOnline() {
    Log::Info("Spawning player");
    const Template* const chosen = ChosenCar();
    if (!chosen) return;
    const Pose pose = OnlineSpawnPose();
    Object* const spawned = Net().Instantiate(kNetworkCarsPath + chosen->Name(), pose.position, pose.rotation, 0);
    KZ_PlayerManager* const player = spawned ? spawned->Get<KZ_PlayerManager>() : nullptr;
    if (!player) {
        Log::Error("{} could not make the player's car in the room", Describe());
        return;
    }
    player->nickName = KZ_API::GetPlayerName();
    if (const NetworkView* const carView = spawned->Get<NetworkView>(); carView && view_) {
        // The target takes in the caller too, because this client's own car gets into its
        // standings the same way, through NetworkPlayerSpawned.
        view_->Call(kPlayerSpawnedCall, CallTarget::AllBuffered, static_cast<std::int32_t>(carView->ViewId()));
    }
    TakePlayerCar(*player);
}

void KZ_GameplayManager::NetworkPlayerSpawned(int viewID) {
    // A view id is entered once, so a repeated announcement can't list the same car twice.
    if (allNetworkPlayers.contains(viewID)) return;
    const NetworkView* const view = Net().FindView(viewID);
    KZ_PlayerManager* const player = view ? view->object.Get<KZ_PlayerManager>() : nullptr;
    if (!player) {
        Log::Warning("View {} is no player's car here; it is not in the standings", viewID);
        return;
    }
    allNetworkPlayers.emplace(viewID, player);
    allNetworkPlayersInOrder.emplace_back(player);
}

// Raises the event, registers the car and then sets raceStarted, which OnFrame waits for; the
// timer therefore stands still through the spawn delay.
void KZ_GameplayManager::StartRace() {
    Log::Info("Race Started");
    OnRaceStarted().Raise();
    if (currentPlayerCar) {
        if (QVX_CarController* const car = currentPlayerCar->CarController())
            QVX::RegisterPlayerVehicle(*car, true, true);
    }
    raceStarted = true;
}

void KZ_GameplayManager::OnFrame() {
    if (!raceStarted) return;
    if (gameType == GameType::Time) {
        currentTimer -= Time::Delta();
        if (currentTimer <= 0) FinishRace();
    } else {
        currentTimer += Time::Delta();
    }
    UpdateStandings();
}

void KZ_GameplayManager::UpdateStandings() {
    // SortByCoins gets plain references, so refs that no longer lead to a car must be gone before
    // the sort dereferences them. allNetworkPlayers isn't trimmed with them.
    std::erase_if(allNetworkPlayersInOrder, [](const Ref<KZ_PlayerManager>& player) { return !player; });
    if (allNetworkPlayers.size() > 1) {
        std::ranges::sort(allNetworkPlayersInOrder, [](const Ref<KZ_PlayerManager>& a, const Ref<KZ_PlayerManager>& b) {
            return SortByCoins(*a, *b);
        });
    }
}

bool KZ_GameplayManager::SortByCoins(const KZ_PlayerManager& a, const KZ_PlayerManager& b) {
    // The comparison must stay strict: with >=, two equal scores would each come before the other,
    // which std::ranges::sort doesn't allow.
    return a.SubTotalPoints() > b.SubTotalPoints();
}

// Banks the local car's current combo with fractions dropped: 149.9 coins add 149. The totals are
// read but not reset here, so a second call on the same totals adds them again.
void KZ_GameplayManager::SaveCoins() {
    if (!currentPlayerCar) return;
    // Truncated; a combo beyond the range of int banks the most that the profile holds.
    KZ_API::AddCoins(TruncateToInt(currentPlayerCar->currentDriftCoins));
    KZ_API::AddDriftPoints(TruncateToInt(currentPlayerCar->currentDriftPoints));
}

// Puts the local car next to that of the player with this nickname, going from the nickname to the
// room's player, from there to the actor number, and then to the car whose network view that actor
// owns. If several players share the nickname, the first in the room's order wins.
void KZ_GameplayManager::GetAurexViewByNickname(const std::string& nickname) {
    // "Player not found", and "the player's car was not found".
    const NetRoom* const room = Net().CurrentRoom();
    const NetPlayer* target = nullptr;
    if (room) {
        const auto found =
            std::ranges::find_if(room->players, [&](const auto& entry) { return entry.second.nickname == nickname; });
        if (found != room->players.end()) target = &found->second;
    }
    if (!target) {
        Log::Warning("Oyuncu bulunamadı: {}", nickname);
        return;
    }
    const auto cars = FindAll<QVX_CarController>();
    const auto other = std::ranges::find_if(cars, [&](const QVX_CarController* car) {
        const NetworkView* const view = car->object.GetInParents<NetworkView>();
        return view && view->OwnerActor() == target->actor;
    });
    if (other == cars.end()) {
        Log::Warning("Oyuncunun arabası bulunamadı: {}", nickname);
        return;
    }
    QVX_CarController* const own = currentPlayerCar ? currentPlayerCar->CarController() : nullptr;
    if (!own) return;
    constexpr float kBeside = 3;  ///< m to the other car's right.
    const Object& beside = (*other)->object;
    QVX::Transport(*own, beside.Position() + beside.Right() * kBeside, beside.Rotation(), true);
}

void KZ_GameplayManager::FinishRace() {
    Log::Info("Race Completed");
    raceStarted = false;
    // Without a car there is nothing to bank or report, so the race ends with no finish event.
    if (!currentPlayerCar) return;
    // Control and scoring stop before the last combo is banked, and the event goes out after it,
    // so listeners that read the profile find the final coins.
    if (QVX_CarController* const car = currentPlayerCar->CarController()) car->canControl = false;
    currentPlayerCar->canScore = false;
    SaveCoins();
    OnRaceFinished().Raise(*currentPlayerCar);
}

// Switches between paused and running on each call. Offline it stops the clock and the sound;
// online the other players' race goes on, so it only flips the flag and tells the listeners.
void KZ_GameplayManager::Pause() {
    paused = !paused;
    if (offlineMode) {
        Time::SetScale(paused ? 0 : KZ_Settings::Instance()->timeScale);
        AudioListener::SetPaused(paused);
    }
    if (paused) {
        Log::Info("Paused");
    } else {
        Log::Info("Resumed");
    }
    OnRacePaused().Raise(paused);
}

void KZ_GameplayManager::RestartRace() {
    Log::Info("Restarting");
    Scenes().Load(Scenes().ActiveIndex());
}

void KZ_GameplayManager::Quit() {
    Log::Info("Quitting");
    Network& net = Net();
    // offlineMode comes from the saved choice that StartSequence read, while OfflineMode is the
    // network's own state; either of them is enough to skip the disconnect.
    if (offlineMode || !net.IsConnected() || net.OfflineMode()) {
        // A client that has no connection to close goes straight back.
        Scenes().Load(kMenuScene);
    } else {
        // Leaving the room and the connection brings the menu, through OnLeftRoom and OnDisconnected.
        net.Disconnect();
    }
}

}  // namespace slipline
