#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/scene/object.h"
#include "platform/scene/template.h"

namespace slipline {

class Image;
class KZ_PlayerManager;
class Slider;
class Text;
class TolvarManager;
class KZ_UI_NetworkPlayerScore;
class KZ_UI_NetworkPlayerEndScore;

/// The race screen: the driving panel from the start to the finish, the game-over panel with the race's totals after
/// it, and the pause panel while paused. While driving it shows the clock, the open combo with its multiplier and
/// coins, and the speed, where the thumbs never cover them; and one standings row for each player in the race.
class KZ_UICanvasManager : public Component {
public:
    // Panels
    Ref<Object> gamePlayPanel;
    Ref<Object> gameOverPanel;
    Ref<Object> optionsPanel;  ///< Shown while the race is paused.
    bool deactiveGameplayPanelAtStart = true;

    // Game-over totals: each text of a list shows the same value.
    std::vector<Ref<Text>> totalPointsText;
    std::vector<Ref<Text>> totalAwardText;
    std::vector<Ref<Text>> totalDriftDistanceText;

    // Live texts
    Ref<Text> countDown;      ///< The race clock, "mm:ss:hh".
    Ref<Text> currentPoints;  ///< The open combo's points.
    Ref<Text> currentCoins;   ///< The open combo's coins.
    Ref<Text> currentMP;      ///< The combo multiplier.
    Ref<Slider> comboSlider;  ///< How much of the combo timer is left before it is banked.
    Ref<Text> speedText;      ///< km/h, or mph when the vehicle settings say so.
    Ref<Text> speedUnitText;
    Ref<Object> keyHints;  ///< What the keys do; shown only without on-screen controls.
    Ref<Object> currentPointsPanel, totalPointsPanel, multiplayerPanel;

    // Standings
    Template networkPlayerScorePrefab;
    Ref<Object> networkPlayerScoreContent;
    std::vector<Ref<KZ_UI_NetworkPlayerScore>> allNetworkPlayerScores;
    Template networkPlayerEndScorePrefab;
    Ref<Object> networkPlayerEndScoreContent;
    std::vector<Ref<KZ_UI_NetworkPlayerEndScore>> allNetworkPlayerEndScores;

    /// The challenge screen, fed late in each frame with the car's speed, combo points and whether it flies.
    Ref<TolvarManager> tolvarManager;

    // State
    Ref<KZ_PlayerManager> player;

    /// The scene's race screen; null in a scene without one.
    static KZ_UICanvasManager* Instance();

    void Restart();
    void Quit();
    void CheckNetworkPlayers();
    void ListNetworkPlayersEndRace();

    /// "mm:ss:hh" of a clock in seconds; empty for -1, the clock that hasn't been set.
    static std::string FormatTimer(float seconds);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void OnPlayerSpawned(KZ_PlayerManager& spawned);
    void OnRaceStarted();
    void OnRaceFinished(KZ_PlayerManager& finished);
    void OnRacePaused(bool paused);
    void ShowCombo();
    void FeedChallenges(int speed);
};

/// One live standings row: place, name and banked points of a player in the race. A player who leaves turns red, and
/// the row goes five seconds later.
class KZ_UI_NetworkPlayerScore : public Component {
public:
    static constexpr float kLeaverSeconds = 5;

    Ref<KZ_PlayerManager> player;
    Ref<Text> playerPlace, playerName, playerScore;
    Ref<Image> background;
    Ref<Object> isinlanmaBtn;  ///< "Teleport" button: drives the player's car beside this player's.
    Color backgroundColor;
    float timeout = 0;  ///< s since the player left.

    void nickeGit();      ///< "Go to the nickname": teleports beside this row's player.
    void btnGeriGetir();  ///< "Bring the button back".

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// One row of the standings on the game-over panel: place, name and all points of a player.
class KZ_UI_NetworkPlayerEndScore : public Component {
public:
    Ref<KZ_PlayerManager> player;
    Ref<Text> playerPlace, playerName, playerScore;

protected:
    void OnFrame() override;
};

/// The name that the room knows the car's owner by; the car's own streamed name outside a room.
const std::string& OwnerNickname(const KZ_PlayerManager& player);

/// The place of a player in the race's standings, from 1; 0 when it has none.
int StandingsPlace(const KZ_PlayerManager& player);

}  // namespace slipline
