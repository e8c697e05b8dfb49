#include "game/race/gameplay_manager.h"

#include "game/profile/api.h"
#include "game/profile/settings.h"
#include "game/race/player_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/time.h"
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

constexpr float kSpawnDelay = 1;  ///< s between the scene's start and the car.

}  // namespace

Event<KZ_PlayerManager&>& KZ_GameplayManager::OnPlayerSpawned() { return Events().playerSpawned; }
Event<>& KZ_GameplayManager::OnRaceStarted() { return Events().raceStarted; }
Event<KZ_PlayerManager&>& KZ_GameplayManager::OnRaceFinished() { return Events().raceFinished; }
Event<bool>& KZ_GameplayManager::OnRacePaused() { return Events().racePaused; }

KZ_GameplayManager* KZ_GameplayManager::Instance() { return FindInstance<KZ_GameplayManager>(); }

void KZ_GameplayManager::OnEnable() {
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
    Time::SetScale(settings.timeScale);
    AudioListener::SetPaused(false);

    // An online race would wait for its room here; a scene without a network view waits one frame.
    co_await NextFrame();

    const int savedType = KZ_API::GetGameType();
    if (savedType == static_cast<int>(GameType::FreeRide) || savedType == static_cast<int>(GameType::Time)) {
        gameType = static_cast<GameType>(savedType);
    }
    offlineMode = !KZ_API::IsMultiplayer();
    if (!offlineMode) {
        Log::Warning("This build has no rooms client; the race runs offline");
        offlineMode = true;
    }

    selectedPlayerCarIndex = KZ_API::GetVehicle();
    AudioListener::SetVolume(Prefs::GetFloat("MasterVolume", settings.defaultAudioVolume));
    currentTimer = gameType == GameType::Time ? targetTime : 0;

    co_await Seconds(kSpawnDelay);
    SpawnPlayerOffline();
    StartRace();
}

void KZ_GameplayManager::SpawnPlayerOffline() {
    Log::Info("Spawning player");
    const KZ_PlayerCars* const catalogue = KZ_PlayerCars::Instance();
    if (!catalogue || catalogue->playerCars.empty()) {
        Log::Error("{} has no car catalogue to spawn from", Describe());
        return;
    }
    // A saved index from an older catalogue falls back to the first car.
    const int index = selectedPlayerCarIndex >= 0 && selectedPlayerCarIndex < int(catalogue->playerCars.size())
                          ? selectedPlayerCarIndex
                          : 0;
    const Object* const spawn = spawnPoints.empty() ? nullptr : spawnPoints.front().Get();
    const Pose pose = spawn ? spawn->WorldPose() : Pose{};
    QVX_CarController* const car =
        QVX::SpawnQVX(catalogue->playerCars[index].car, pose.position, pose.rotation, true, true, true);
    currentPlayerCar = car ? car->object.Get<KZ_PlayerManager>() : nullptr;
    if (!currentPlayerCar) {
        Log::Error("{} spawned a car without its game component", Describe());
        return;
    }
    OnPlayerSpawned().Raise(*currentPlayerCar);
    if (QVX_Lights* const lights = car->Lights()) lights->lowBeamHeadlights = isNight;
}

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
    std::erase_if(allNetworkPlayersInOrder, [](const Ref<KZ_PlayerManager>& player) { return !player; });
    if (allNetworkPlayers.size() > 1) {
        std::ranges::sort(allNetworkPlayersInOrder, [](const Ref<KZ_PlayerManager>& a, const Ref<KZ_PlayerManager>& b) {
            return SortByCoins(*a, *b);
        });
    }
}

bool KZ_GameplayManager::SortByCoins(const KZ_PlayerManager& a, const KZ_PlayerManager& b) {
    return a.SubTotalPoints() > b.SubTotalPoints();
}

void KZ_GameplayManager::SaveCoins() {
    if (!currentPlayerCar) return;
    KZ_API::AddCoins(static_cast<int>(currentPlayerCar->currentDriftCoins));
    KZ_API::AddDriftPoints(static_cast<int>(currentPlayerCar->currentDriftPoints));
}

void KZ_GameplayManager::GetAurexViewByNickname(const std::string& nickname) {
    const auto players = FindAll<KZ_PlayerManager>();
    const auto target =
        std::ranges::find_if(players, [&](const KZ_PlayerManager* p) { return p->nickName == nickname; });
    if (target == players.end()) {
        Log::Warning("Oyuncu bulunamadı: {}", nickname);
        return;
    }
    QVX_CarController* const other = (*target)->CarController();
    QVX_CarController* const own = currentPlayerCar ? currentPlayerCar->CarController() : nullptr;
    if (!other || !other->object.IsActive()) {
        Log::Warning("Oyuncunun arabası bulunamadı: {}", nickname);
        return;
    }
    if (!own) return;
    constexpr float kBeside = 3;  ///< m to the other car's right.
    QVX::Transport(*own, other->object.Position() + other->object.Right() * kBeside, other->object.Rotation(), true);
}

void KZ_GameplayManager::FinishRace() {
    Log::Info("Race Completed");
    raceStarted = false;
    if (!currentPlayerCar) return;
    if (QVX_CarController* const car = currentPlayerCar->CarController()) car->canControl = false;
    currentPlayerCar->canScore = false;
    SaveCoins();
    OnRaceFinished().Raise(*currentPlayerCar);
}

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
    Scenes().Load(kMenuScene);
}

}  // namespace slipline
