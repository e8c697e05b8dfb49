/*
 * Drives the race screen: its panels, the player's own readouts and the rows of the standings.
 * Race events switch the panels and supply the local player; until a player has spawned, the
 * late-frame readouts do nothing. Every frame adds a row for each networked car that lacks one,
 * and the rows then update themselves from the car they refer to. The end-of-race rows are created
 * when a finish is reported and count the combo still running, which the live rows leave out.
 * Places come from the order kept by the gameplay manager.
 */
#include "game/hud/canvas_manager.h"

#include <cmath>

#include "game/challenges/tolvar_manager.h"
#include "game/race/gameplay_manager.h"
#include "game/race/player_manager.h"
#include "platform/input/devices.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/scene/find.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/settings/runtime_settings.h"
#include "vehicle/settings/settings.h"

namespace slipline {
namespace {

// 100 km/h becomes 62.1, which the speedometer cuts to 62.
constexpr float kMilesPerKilometre = 0.621371f;
constexpr Color kLeaverRow{1, 0, 0, 1};
constexpr Color kOwnRow{0, 1, 0, 1};
constexpr float kTeleportButtonBack = 1;  ///< s before the teleport button shows again.

void SetAll(const std::vector<Ref<Text>>& texts, const std::string& value) {
    for (const Ref<Text>& text : texts) {
        if (text) text->text = value;
    }
}

// Rounds to a whole number instead of cutting: 1234.6 gives "1235".
std::string F0(float value) { return fmt::format("{:.0f}", value); }

/// Moves a row to its place among its siblings and shows the place.
void ShowPlace(Object& row, const KZ_PlayerManager& player, Text* placeText) {
    const int place = StandingsPlace(player);
    // Places count from 1 and siblings from 0, so first place goes to index 0. Place 0 means
    // unranked: the row stays where it is, and its label reads 0.
    if (place > 0) row.SetSiblingIndex(place - 1);
    if (placeText) placeText->text = std::to_string(place);
}

/// Sets a text only when it changes, so that an unchanged row neither allocates nor lays out again.
void Show(Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

}  // namespace

const std::string& OwnerNickname(const KZ_PlayerManager& player) {
    // The room's name for the owning player comes first. The car's own nickName serves when there
    // is no network view, no room, or no such player in it. The result is a reference into the
    // room or the car, so it must not outlive them.
    const NetworkView* const view = player.object.Get<NetworkView>();
    const NetRoom* const room = Net().CurrentRoom();
    const NetPlayer* const owner = view && room ? room->Player(view->OwnerActor()) : nullptr;
    return owner ? owner->nickname : player.nickName;
}

int StandingsPlace(const KZ_PlayerManager& player) {
    const KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    if (!race) return 0;
    // Compares addresses, so two players with equal names are still told apart. The result is the
    // index plus 1, or 0 when there is no race or the car is not in the order.
    const auto& order = race->allNetworkPlayersInOrder;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].Get() == &player) return static_cast<int>(i) + 1;
    }
    return 0;
}

KZ_UICanvasManager* KZ_UICanvasManager::Instance() { return FindInstance<KZ_UICanvasManager>(); }

std::string KZ_UICanvasManager::FormatTimer(float seconds) {
    // Exactly -1 stands for no clock and gives empty text; other negative values, such as -0.02,
    // show as 00:00:00.
    if (seconds == -1) return {};
    // A timed race ends in the frame that takes its clock past zero; it shows zero, not a negative hundredth.
    const double timer = std::max(seconds, 0.f);
    // Each part is cut, not rounded: 83.456 s gives 1 minute, 23 seconds and 45 hundredths, shown
    // as 01:23:45. Two digits are a minimum, so 6000 s shows as 100:00:00.
    const int minutes = static_cast<int>(timer / 60);
    const int wholeSeconds = static_cast<int>(std::fmod(timer, 60));
    const int hundredths = static_cast<int>(std::fmod(timer * 100, 100));
    return fmt::format("{:02}:{:02}:{:02}", minutes, wholeSeconds, hundredths);
}

void KZ_UICanvasManager::OnCreate() {
    if (deactiveGameplayPanelAtStart && gamePlayPanel) gamePlayPanel->SetActive(false);
    if (keyHints) {
        const auto settings = QVX_RuntimeSettings::QVXSettingsInstance();
        // The key hints are hidden only when the settings exist and enable the mobile controller;
        // without settings they are shown.
        keyHints->SetActive(!(settings && settings->mobileControllerEnabled));
    }
}

void KZ_UICanvasManager::OnEnable() {
    Listen(KZ_GameplayManager::OnPlayerSpawned(), &KZ_UICanvasManager::OnPlayerSpawned);
    Listen(KZ_GameplayManager::OnRaceStarted(), &KZ_UICanvasManager::OnRaceStarted);
    Listen(KZ_GameplayManager::OnRaceFinished(), &KZ_UICanvasManager::OnRaceFinished);
    Listen(KZ_GameplayManager::OnRacePaused(), &KZ_UICanvasManager::OnRacePaused);
    // Banked combos show in the standings by themselves.
    Listen(KZ_PlayerManager::OnDriftScoreAchieved(), [](KZ_PlayerManager&) {});
}

// Later readouts and challenge values follow this car, and a new spawn replaces it.
void KZ_UICanvasManager::OnPlayerSpawned(KZ_PlayerManager& spawned) { player = &spawned; }

void KZ_UICanvasManager::OnRaceStarted() {
    if (gamePlayPanel) gamePlayPanel->SetActive(true);
    if (gameOverPanel) gameOverPanel->SetActive(false);
}

void KZ_UICanvasManager::OnRacePaused(bool paused) {
    if (optionsPanel) optionsPanel->SetActive(paused);
}

void KZ_UICanvasManager::OnRaceFinished(KZ_PlayerManager& finished) {
    if (gamePlayPanel) gamePlayPanel->SetActive(false);
    if (gameOverPanel) gameOverPanel->SetActive(true);
    // The race can end in the middle of a combo, so its points are added to the banked ones: 1200
    // banked and 300 running show 1500. The coins below are summed in the same way.
    SetAll(totalPointsText, F0(finished.totalDriftPoints + finished.currentDriftPoints));
    SetAll(totalAwardText, F0(finished.currentDriftCoins + finished.totalDriftCoins) + " $");
    SetAll(totalDriftDistanceText, F0(finished.totalDriftDistance) + " M");
    if (gameOverPanel) {
        // Sent after the panel is active and the labels are written, so the receivers find the
        // final figures in place.
        gameOverPanel->Broadcast("Animate");
        gameOverPanel->Broadcast("GetNumber");
    }
    ListNetworkPlayersEndRace();
}

void KZ_UICanvasManager::Restart() {
    if (KZ_GameplayManager* const race = KZ_GameplayManager::Instance()) race->RestartRace();
}

void KZ_UICanvasManager::Quit() {
    if (KZ_GameplayManager* const race = KZ_GameplayManager::Instance()) race->Quit();
}

void KZ_UICanvasManager::CheckNetworkPlayers() {
    const KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    if (!race || !networkPlayerScorePrefab || !networkPlayerScoreContent) return;
    for (const auto& [viewId, car] : race->allNetworkPlayers) {
        if (!car) continue;
        // A car gets one row. The row of a player who has left refers to no car and so matches
        // none here, which means that someone who returns with a new car gets a new row.
        const bool shown = std::ranges::any_of(allNetworkPlayerScores,
                                               [&](const auto& row) { return row && row->player.Get() == car.Get(); });
        if (shown) continue;
        Object& row = networkPlayerScorePrefab.Instantiate(*networkPlayerScoreContent);
        if (KZ_UI_NetworkPlayerScore* const score = row.Get<KZ_UI_NetworkPlayerScore>()) {
            score->player = car;
            allNetworkPlayerScores.push_back(score);
        }
    }
}

void KZ_UICanvasManager::ListNetworkPlayersEndRace() {
    const KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    if (!race || !networkPlayerEndScorePrefab || !networkPlayerEndScoreContent) return;
    for (const auto& [viewId, car] : race->allNetworkPlayers) {
        if (!car) continue;
        // The same check as for the live rows, against the separate end list, so a second finish
        // event adds no duplicates.
        const bool shown = std::ranges::any_of(allNetworkPlayerEndScores,
                                               [&](const auto& row) { return row && row->player.Get() == car.Get(); });
        if (shown) continue;
        Object& row = networkPlayerEndScorePrefab.Instantiate(*networkPlayerEndScoreContent);
        if (KZ_UI_NetworkPlayerEndScore* const score = row.Get<KZ_UI_NetworkPlayerEndScore>()) {
            score->player = car;
            allNetworkPlayerEndScores.push_back(score);
        }
    }
}

void KZ_UICanvasManager::OnFrame() {
    CheckNetworkPlayers();
    KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    // The paused state is accepted too, so that Escape still reaches Pause when raceStarted is
    // false.
    if (race && (race->raceStarted || race->paused) && Devices().Key("Escape").pressed) race->Pause();
}

void KZ_UICanvasManager::OnLateFrame() {
    if (!player) return;
    const KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    if (countDown && race) countDown->text = FormatTimer(race->currentTimer);
    ShowCombo();
    QVX_CarController* const car = player->CarController();
    if (!car) return;
    const auto settings = QVX_RuntimeSettings::QVXSettingsInstance();
    const bool mph = settings && settings->useMPH;
    // The cast drops the fraction. The same number goes to the challenges, so they receive it in
    // the unit chosen in the settings.
    const int speed = static_cast<int>(car->absoluteSpeed() * (mph ? kMilesPerKilometre : 1));
    if (speedText) {
        speedText->text = std::to_string(speed);
        if (speedUnitText) speedUnitText->text = mph ? "mph" : "km/h";
    }
    FeedChallenges(speed);
}

void KZ_UICanvasManager::FeedChallenges(int speed) {
    // The challenge manager is optional. The points are cut to whole numbers, just as ShowCombo
    // displays them.
    if (!tolvarManager) return;
    tolvarManager->currentDriftPoint = static_cast<int>(player->currentDriftPoints);
    tolvarManager->currentSpeed = speed;
    QVX_CarController* const car = player->CarController();
    tolvarManager->arabaUcuyorMu = car && !car->IsGrounded();
}

void KZ_UICanvasManager::ShowCombo() {
    // Needs a player, which OnLateFrame has checked. Less than one whole point counts as no combo:
    // at 0.9 the points read 0, and the multiplier and coins are blank.
    const int points = static_cast<int>(player->currentDriftPoints);
    if (currentPoints) currentPoints->text = std::to_string(points);
    if (currentMP) currentMP->text = points > 0 ? fmt::format("x{}", player->currentMP) : "";
    if (currentCoins) {
        currentCoins->text = points > 0 ? fmt::format("+{} $", static_cast<int>(player->currentDriftCoins)) : "";
    }
    if (comboSlider) {
        comboSlider->SetValueWithoutNotify(player->totalDriftTime);
    }
}

void KZ_UI_NetworkPlayerScore::OnStart() {
    // Kept before OnFrame paints the row red or green, so that the ordinary colour can be put
    // back.
    if (background) backgroundColor = background->color;
}

void KZ_UI_NetworkPlayerScore::OnFrame() {
    if (!player) {
        // A row without a car turns red and adds up frame times until kLeaverSeconds is passed,
        // then hides itself.
        timeout += Time::Delta();
        if (background) background->color = kLeaverRow;
        if (timeout > kLeaverSeconds) object.SetActive(false);
        return;
    }
    // Starts the count afresh, so that an earlier gap does not shorten the next one.
    timeout = 0;
    Show(playerName, OwnerNickname(*player));
    Show(playerScore, F0(player->totalDriftPoints));
    const KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    const bool own = race && race->currentPlayerCar.Get() == player.Get();
    if (own) {
        // The player's own row offers no teleport button. This is repeated on each frame, so a
        // timer that shows the button again does not bring it back for long.
        if (isinlanmaBtn) isinlanmaBtn->SetActive(false);
        if (background) background->color = kOwnRow;
    } else if (background) {
        // Restores the saved colour in case the row was red or green before.
        background->color = backgroundColor;
    }
    ShowPlace(object, *player, playerPlace);
}

void KZ_UI_NetworkPlayerScore::nickeGit() {
    KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    // The lookup uses the text the row displays, which OnFrame keeps equal to the owner's
    // nickname.
    if (race && playerName) race->GetAurexViewByNickname(playerName->text);
    // Hidden for a second after a tap, so that the button cannot be tapped again straight away.
    if (isinlanmaBtn) isinlanmaBtn->SetActive(false);
    StartTimer("btnGeriGetir", kTeleportButtonBack, &KZ_UI_NetworkPlayerScore::btnGeriGetir);
}

void KZ_UI_NetworkPlayerScore::btnGeriGetir() {
    if (isinlanmaBtn) isinlanmaBtn->SetActive(true);
}

void KZ_UI_NetworkPlayerEndScore::OnFrame() {
    if (!player) {
        // Unlike a live row, this one disappears at once when its car is gone, with no red period.
        object.SetActive(false);
        return;
    }
    Show(playerName, OwnerNickname(*player));
    // Includes the running combo, to agree with the total that OnRaceFinished shows.
    Show(playerScore, F0(player->totalDriftPoints + player->currentDriftPoints));
    ShowPlace(object, *player, playerPlace);
}

}  // namespace slipline
