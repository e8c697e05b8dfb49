#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/task_handle.h"

namespace slipline {

class AudioSource;
class FloatingTextSpawner;
class Image;
class LeaderboardManager;
class QVX_SceneManager;
class RectTransform;
class Slider;
class Text;

/// The city's challenge screen ("tolvar" is the game's word for its free-roam challenges): top speed, drift points,
/// seconds in the air and props knocked over in a streak. Fed late in each frame by the race screen, it slides a
/// challenge's panel in while the challenge runs, counts what it earns while it is open, pays the coins when it closes
/// and keeps personal bests; two seconds after a panel closes it offers the run's bests to today's boards. It also
/// teleports the player to the challenges' zones, switches the drift handling, repairs the car, shows and hides the
/// side panel with the boards, and carries the music button.
class TolvarManager : public Component {
public:
    /// Panel indices, in the order of `panels`.
    static constexpr int kSpeedPanel = 0;
    static constexpr int kDriftPanel = 1;
    static constexpr int kJumpPanel = 2;
    static constexpr int kDestroyPanel = 3;

    /// Thresholds that open a challenge.
    static constexpr int kSpeedToOpen = 90;          ///< Above this speed (HUD unit).
    static constexpr int kDriftPointsToOpen = 8000;  ///< Above this many combo points.
    static constexpr float kJumpToOpen = 0.7f;       ///< s in the air.
    static constexpr int kJumpSpeedToCount = 1;      ///< A jump counts only above this speed.
    static constexpr float kStreakSeconds = 2;       ///< After the last prop, a destruction streak ends.
    static constexpr float kHideDelaySeconds = 2;    ///< Real time between a challenge's end and its panel leaving.
    static constexpr float kTeleportCooldown = 1;    ///< s during which a second teleport is ignored.
    static constexpr float kShowBoardsAfter = 3;     ///< s after the start, the side panel comes in.
    static constexpr float kBoardsHiddenX = 970.5f;  ///< Anchored x of the hidden side panel.

    /// Saved settings.
    static constexpr const char* kBestSpeed = "BestSpeed";
    static constexpr const char* kBestDriftPoint = "BestDriftPoint";
    static constexpr const char* kBestJumpTime = "BestJumpTime";
    static constexpr const char* kBestDestroyPoint = "BestDestroyPoint";
    static constexpr const char* kDriftMode = "dirftMode";  ///< 1 with the drift handling preset, else 0.

    /// The drift handling preset, and the one that drift mode off gives.
    static constexpr int kDriftBehavior = 1;
    static constexpr int kGripBehavior = 2;

    /// One challenge's panel.
    struct PanelData {
        Ref<RectTransform> panel;  ///< Its parent object is shown and hidden with it.
        bool isShown = false;
        /// The delayed slide-out, and then the slide itself; stopping it keeps the panel where it is.
        TaskHandle hideDelayTween;
    };

    // Fed late in each frame by the race screen.
    int currentSpeed = 0;        ///< km/h, or mph when the vehicle settings say so.
    int currentDriftPoint = 0;   ///< Of the player's open combo.
    bool arabaUcuyorMu = false;  ///< "Is the car flying": the player's car is off the ground.

    // State of the challenges
    float currentJumpTime = 0;    ///< s of the current jump.
    int currentDestroyPoint = 0;  ///< Props of the current streak.

    // Displays: the current and the best value of each challenge.
    Ref<Slider> currentSpeedSlider, bestSpeedSlider, currentDriftPointSlider, bestDriftPointSlider,
        currentJumpTimeSlider, bestJumpTimeSlider, currentDestroyPointSlider, bestDestroyPointSlider;
    Ref<Text> currentSpeedTxt, bestSpeedTxt, currentDriftPointTxt, bestDriftPointTxt, currentJumpTimeTxt,
        bestJumpTimeTxt, currentDestroyPointTxt, bestDestroyPointTxt;

    Ref<LeaderboardManager> leaderboardManager;
    std::array<PanelData, 4> panels;         ///< Speed, drift, jump, destruction.
    float duration = 0.5f;                   ///< s of every panel's slide.
    float hideX = -700;                      ///< Anchored x of a hidden panel.
    float showX = 0;                         ///< Anchored x of a shown panel.
    Ref<AudioSource> sliderGirisSesi;        ///< "Slider entry sound": a panel slides in.
    Ref<AudioSource> sliderCikisSesi;        ///< "Slider exit sound": a challenge ends.
    Ref<FloatingTextSpawner> numberPrefab;   ///< Shows the coins that a challenge paid.
    Ref<FloatingTextSpawner> mapNamePrefab;  ///< Shows the zone a teleport went to.
    Ref<RectTransform> parakazanmaUI;        ///< "Earning money": where both popups rise.

    // Bests of this run, since the scene started ("anlik en iyi": best of the moment).
    int anlikEniyibestSpeed = 0, anlikEniyibestDrift = 0, anlikEniyibestDestroy = 0;
    float anlikEniyibestJumpInt = 0;  ///< s.
    // What was last offered to each board in this run ("son gonderilen": last sent).
    int sonGonderilenbestSpeed = 0, sonGonderilenbestDrift = 0, sonGonderilenbestDestroy = 0;
    float sonGonderilenbestJumpInt = 0;  ///< s.

    bool teleportBlock = false;  ///< A teleport happened less than a second ago.
    Ref<QVX_SceneManager> qvx_SceneManager;
    /// Teleport poses of the drift, destruction ("yikim"), jump and speed zones.
    std::vector<Ref<Object>> driftTargets, yikimTargets, jumpTargets, speedTargets;
    Ref<Image> driftImage;           ///< The drift mode button: green while on, red while off.
    Ref<Object> gizleRsm;            ///< "Hide picture": the side panel's icon while it is shown.
    Ref<Object> gosterRsm;           ///< "Show picture": its icon while it is hidden.
    Ref<RectTransform> globalPanel;  ///< The side panel with the boards.
    float kazanmaOrani = 2;          ///< "Earning rate": counter units per millisecond that a challenge is open.
    // Which challenge is open ("hiz": speed, "zipla": jump, "yikim": destruction), and what it has earned so far
    // ("mil").
    bool hizAcik = false, driftAcik = false, ziplaAcik = false, yikimAcik = false;
    int hizMil = 0, driftMil = 0, ziplaMil = 0, yikimMil = 0;
    Ref<Image> sesIMG;  ///< The music button's icon.

    /// One prop knocked over ("yikim oldu": destruction happened); a streak ends two seconds after its last prop.
    void yikimOldu();
    /// Ends the destruction streak ("reset destruction").
    void YikimSifirla();
    void ShowPanel(int index);
    void HidePanel(int index);
    /// Offers the run's bests to the boards whose top three they would enter ("send all scores to global").
    void TumScoreleriGlobaleGonder();

    /// Each moves the player's car to a random pose of that zone, at rest.
    void TeleportRandomDrift();
    void TeleportRandomJump();
    void TeleportRandomSpeed();
    void TeleportRandomYikim();
    void teleportCooldown() { teleportBlock = false; }

    /// Toggles the drift handling preset ("change drift mode"); it is saved.
    void DriftModeDegistir();
    void DriftModuAc();     ///< Drift mode on.
    void DriftModuKapat();  ///< Drift mode off.
    void RepairNow();
    /// Shows or hides the side panel ("open or close the global panel").
    void GlobalPanelAcKapat();
    void ShowGlobalPanel();
    void HideGlobalPanel();
    /// The next driving tune, or silence after the last.
    void changeMusic();
    void sesAcIMG();     ///< The music icon as playing ("sound on").
    void sesKapatIMG();  ///< The music icon as silent ("sound off").

    /// The counter of a challenge, by panel index.
    int& Counter(int index);
    /// Whether a challenge is open, by panel index.
    bool& IsOpen(int index);

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    /// Speed or drift: its panel is open while the value is above `toOpen`.
    void FollowValue(int index, int value, int toOpen, int& runBest);
    void FollowJump();
    void Earn();
    void ShowSavedBests();
    void TeleportRandom(const std::vector<Ref<Object>>& targets, const char* zoneName);
    void SlidePanel(PanelData& data, float toX, bool hideWhenDone);
    void SlideGlobalPanel(float toX);

    TaskHandle globalSlide_;
};

}  // namespace slipline
