/*
 * Runs four challenges from one table, whose row for a panel index names the save key, displays,
 * open flag, counter and board fields, so that shared code needs no branch per challenge. Each
 * late frame holds speed, drift and jump against their thresholds, shows or hides panels, raises
 * bests and then lets open challenges earn. Destruction is driven by yikimOldu and a streak timer
 * instead. Hiding a panel pays its coins at once; its slide out and the offer to the boards wait
 * for a delay that showing it again stops. Teleports, drift mode and the side panel stand apart
 * from this flow.
 */
#include "game/challenges/tolvar_manager.h"

#include <cmath>

#include "game/leaderboard/leaderboard_manager.h"
#include "game/profile/api.h"
#include "game/widgets/soundtrack.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/scene/tween.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/popup.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"
#include "vehicle/core/scene_manager.h"

namespace slipline {
namespace {

constexpr Color kOn{0, 1, 0, 1};
constexpr Color kOff{1, 0, 0, 1};
constexpr Color kMusicPlaying{1, 1, 1, 1};
constexpr Color kMusicSilent{1, 0, 0, 1};
constexpr float kMillisecondsPerSecond = 1000;

/// Where one challenge's values and displays live on the screen, and on the board it is offered to.
struct ChallengeFields {
    const char* bestKey;
    // Must not be null: RaiseBest reads its first character to tell whether there is anything to
    // log.
    const char* recordLog;  ///< Logged when the saved best falls; empty for none.
    bool tenths;            ///< Shown with one decimal, and saved as a float.
    int coinDivisor;        ///< Counter units per coin.
    // Pointers to members name a field without an object, so one constant table serves; they are
    // applied as `this->*fields.currentSlider`. The rows must keep the order of the panel indices,
    // as nothing else ties a row to its panel.
    Ref<Slider> TolvarManager::*currentSlider;
    Ref<Text> TolvarManager::*currentText;
    Ref<Slider> TolvarManager::*bestSlider;
    Ref<Text> TolvarManager::*bestText;
    bool TolvarManager::*open;
    int TolvarManager::*counter;
    Ref<Slider> LeaderboardManager::*boardSlider;
    Ref<Text> LeaderboardManager::*boardText;
};

using T = TolvarManager;
using L = LeaderboardManager;

// By panel index.
constexpr std::array<ChallengeFields, 4> kChallenges{{
    {T::kBestSpeed, "", false, 900, &T::currentSpeedSlider, &T::currentSpeedTxt, &T::bestSpeedSlider, &T::bestSpeedTxt,
     &T::hizAcik, &T::hizMil, &L::topspeedSlider, &L::topspeedSliderTxt},
    {T::kBestDriftPoint, "Kisi kendi drift rekorunu kirdi", false, 1000, &T::currentDriftPointSlider,
     &T::currentDriftPointTxt, &T::bestDriftPointSlider, &T::bestDriftPointTxt, &T::driftAcik, &T::driftMil,
     &L::driftpointSlider, &L::driftpointSliderTxt},
    {T::kBestJumpTime, "Kisi kendi JUMP rekorunu kirdi", true, 500, &T::currentJumpTimeSlider, &T::currentJumpTimeTxt,
     &T::bestJumpTimeSlider, &T::bestJumpTimeTxt, &T::ziplaAcik, &T::ziplaMil, &L::jumptimeSlider,
     &L::jumptimeSliderTxt},
    {T::kBestDestroyPoint, "Kisi kendi yikim rekorunu kirdi", false, 1200, &T::currentDestroyPointSlider,
     &T::currentDestroyPointTxt, &T::bestDestroyPointSlider, &T::bestDestroyPointTxt, &T::yikimAcik, &T::yikimMil,
     &L::destroypointSlider, &L::destroypointSliderTxt},
}};

// With tenths the text is rounded, 1.26 to "1.3", while the slider gets the value unrounded.
std::string Shown(const ChallengeFields& fields, double value) {
    return fields.tenths ? fmt::format("{:.1f}", value) : std::to_string(static_cast<int>(value));
}

// Slider and text are checked separately, so a challenge that has just one of them still shows its
// value.
void Show(Slider* slider, Text* text, const ChallengeFields& fields, double value) {
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
    if (text) text->text = Shown(fields, value);
}

/// In double, which holds every int exactly: through a float, a best past sixteen million could not be beaten by one.
double SavedBest(const ChallengeFields& fields) {
    return fields.tenths ? Prefs::GetFloat(fields.bestKey) : Prefs::GetInt(fields.bestKey);
}

// Branches on `tenths` just as SavedBest does, because a key has to be written with the type it is
// read with.
void SaveBest(const ChallengeFields& fields, double value) {
    if (fields.tenths) {
        Prefs::SetFloat(fields.bestKey, static_cast<float>(value));
    } else {
        Prefs::SetInt(fields.bestKey, static_cast<int>(value));
    }
}

void PlayIfThere(AudioSource* source) {
    if (source) source->Play();
}

}  // namespace

// Returns a reference, so callers can add to the counter or clear it in place. An index outside 0
// to 3 throws from at(), a negative one too, since it turns into a huge size_t.
int& TolvarManager::Counter(int index) { return this->*kChallenges.at(static_cast<std::size_t>(index)).counter; }
bool& TolvarManager::IsOpen(int index) { return this->*kChallenges.at(static_cast<std::size_t>(index)).open; }

void TolvarManager::OnStart() {
    ShowSavedBests();
    // Any value but 0 counts as on here, while the toggle looks for exactly 1. The call below
    // writes 0 or 1 back, so the two agree from then on.
    if (Prefs::GetInt(kDriftMode) != 0) {
        DriftModuAc();
    } else {
        DriftModuKapat();
    }
    StartTimer("ShowGlobalPanel", kShowBoardsAfter, &TolvarManager::ShowGlobalPanel);
    // The music player outlives the scene; its button here is the one to recolour.
    if (KZ_SoundtrackManager* const music = KZ_SoundtrackManager::Instance()) music->musicIcon = sesIMG;
}

void TolvarManager::ShowSavedBests() {
    for (const ChallengeFields& fields : kChallenges) {
        Show(this->*fields.bestSlider, this->*fields.bestText, fields, SavedBest(fields));
    }
}

// Earn comes last so that it sees the open flags of this frame: a challenge that opens now earns
// this frame's time, and one that has just closed has been paid and earns nothing more.
void TolvarManager::OnLateFrame() {
    FollowValue(kSpeedPanel, currentSpeed, kSpeedToOpen, anlikEniyibestSpeed);
    FollowValue(kDriftPanel, currentDriftPoint, kDriftPointsToOpen, anlikEniyibestDrift);
    FollowJump();
    Earn();
}

namespace {

/// Raises the run's best, and the saved best and today's leader when it beats them too.
template <class Value>
void RaiseBest(TolvarManager& screen, int index, Value value, Value& runBest) {
    // The run's best starts from 0 whatever is saved, so that the boards are offered what this run
    // achieved. With 200 saved, a run that reaches 150 raises its own best to 150 and then stops
    // at the saved best below.
    if (!(value > runBest)) return;
    runBest = value;
    const ChallengeFields& fields = kChallenges[static_cast<std::size_t>(index)];
    if (!(static_cast<double>(value) > SavedBest(fields))) return;
    SaveBest(fields, static_cast<double>(value));
    if (*fields.recordLog) Log::Info("{}", fields.recordLog);
    Slider* const best = (screen.*fields.bestSlider).Get();
    Show(best, screen.*fields.bestText, fields, static_cast<double>(value));
    LeaderboardManager* const boards = screen.leaderboardManager.Get();
    // The comparison below reads the value back from this slider, so without it today's leader
    // cannot be compared.
    if (!boards || !best) return;
    Slider* const leader = (boards->*fields.boardSlider).Get();
    // Moves just the leader's display on this screen, on a tie too; the upload waits for
    // TumScoreleriGlobaleGonder.
    if (leader && best->Value() >= leader->Value()) {
        Show(leader, boards->*fields.boardText, fields, static_cast<double>(value));
    }
}

}  // namespace

// Runs in each late frame. ShowPanel and HidePanel return at once when the panel is already in the
// wanted state, so the sounds and the payout come only on a change.
void TolvarManager::FollowValue(int index, int value, int toOpen, int& runBest) {
    const ChallengeFields& fields = kChallenges[static_cast<std::size_t>(index)];
    Show(this->*fields.currentSlider, this->*fields.currentText, fields, value);
    // The threshold itself does not open the panel: speed 90 keeps it closed, 91 opens it. Values
    // that do not pass it never reach the run's best either.
    if (value > toOpen) {
        ShowPanel(index);
        RaiseBest(*this, index, value, runBest);
    } else {
        HidePanel(index);
    }
}

void TolvarManager::FollowJump() {
    const ChallengeFields& fields = kChallenges[kJumpPanel];
    Show(this->*fields.currentSlider, this->*fields.currentText, fields, currentJumpTime);
    if (!arabaUcuyorMu) {
        // The display above has already been given the jump's last time, so it shows that for the
        // landing frame and 0 from the next one.
        currentJumpTime = 0;
        HidePanel(kJumpPanel);
        return;
    }
    // A car that is off the ground but hardly moving pauses the count; the time gathered so far is
    // kept until it lands.
    if (currentSpeed <= kJumpSpeedToCount) return;
    currentJumpTime += Time::Delta();
    if (currentJumpTime > kJumpToOpen) {
        ShowPanel(kJumpPanel);
        RaiseBest(*this, kJumpPanel, currentJumpTime, anlikEniyibestJumpInt);
    }
}

// Pays by time open, not by score: each open challenge gets the same units in a frame, and several
// can earn at once.
void TolvarManager::Earn() {
    if (!hizAcik && !driftAcik && !ziplaAcik && !yikimAcik) return;
    // The fraction is dropped in each frame. At the default rate of 2, a frame of 0.0167 s gives
    // 33.4, counted as 33, so a second brings roughly 2000 units.
    const int earned = static_cast<int>(Time::Delta() * kazanmaOrani * kMillisecondsPerSecond);
    for (const ChallengeFields& fields : kChallenges) {
        if (this->*fields.open) this->*fields.counter += earned;
    }
}

void TolvarManager::yikimOldu() {
    Log::Info("yikim oldu");
    ++currentDestroyPoint;
    ShowPanel(kDestroyPanel);
    const ChallengeFields& fields = kChallenges[kDestroyPanel];
    Show(this->*fields.currentSlider, this->*fields.currentText, fields, currentDestroyPoint);
    RaiseBest(*this, kDestroyPanel, currentDestroyPoint, anlikEniyibestDestroy);
    // Starts the wait afresh, so one timer is pending at a time: props hit at 0 s and 1.5 s end
    // the streak at 3.5 s. Without the cancel, the first prop's timer could end it at 2 s.
    CancelTimer("YikimSifirla");
    StartTimer("YikimSifirla", kStreakSeconds, &TolvarManager::YikimSifirla);
}

// Runs when the streak's timer fires. Hiding the panel pays for the time it was open; the count of
// props goes into the bests only.
void TolvarManager::YikimSifirla() {
    HidePanel(kDestroyPanel);
    currentDestroyPoint = 0;
    const ChallengeFields& fields = kChallenges[kDestroyPanel];
    // Destruction has no per-frame follower, so the display has to be set back to 0 here.
    Show(this->*fields.currentSlider, this->*fields.currentText, fields, 0);
}

// Does the work once per opening: `isShown` says the panel is wanted on screen, while the open
// flag, set further down, is what lets the challenge earn.
void TolvarManager::ShowPanel(int index) {
    PanelData& data = panels.at(static_cast<std::size_t>(index));
    if (data.isShown) return;
    data.isShown = true;
    // Also keeps this panel's boards from being offered the run's bests.
    data.hideDelayTween.Stop();
    if (data.panel) {
        // The holder was switched off when the last slide out ended, so it has to be active before
        // the panel moves.
        if (Object* const holder = data.panel->object.Parent()) holder->SetActive(true);
        SlidePanel(data, showX, false);
    }
    IsOpen(index) = true;
    PlayIfThere(sliderGirisSesi);
}

// Closes the challenge in two stages: the payout happens now, the slide out and the offer to the
// boards after the delay. A challenge that reopens in between has therefore been paid already and
// counts from 0 again.
void TolvarManager::HidePanel(int index) {
    PanelData& data = panels.at(static_cast<std::size_t>(index));
    if (!data.isShown) return;
    data.isShown = false;
    data.hideDelayTween.Stop();
    // The callback keeps a reference to `data`, which holds because `panels` is a fixed array
    // inside this component; a container that moves its elements would leave it dangling.
    data.hideDelayTween = CallLater(Life(), kHideDelaySeconds, TimeBase::Real, [this, &data] {
        SlidePanel(data, hideX, true);
        TumScoreleriGlobaleGonder();
    });
    if (IsOpen(index)) {
        const ChallengeFields& fields = kChallenges[static_cast<std::size_t>(index)];
        // Whole coins only, and the rest is dropped when the counter is cleared: 2600 speed units
        // at 900 per coin pay 2 coins, and 800 units are lost.
        const int coins = Counter(index) / fields.coinDivisor;
        Log::Info("{} kazanildi", coins);  // "earned"
        if (numberPrefab) numberPrefab->Spawn(fmt::format("+{} $", coins));
        KZ_API::AddCoins(coins);
        Counter(index) = 0;
        IsOpen(index) = false;
    }
    PlayIfThere(sliderCikisSesi);
}

// Starts from wherever the panel is now, so a slide out that was stopped halfway turns round
// without a jump. The steps hold a Ref to the panel and check it each time, as it may be gone
// before the slide ends.
void TolvarManager::SlidePanel(PanelData& data, float toX, bool hideWhenDone) {
    if (!data.panel) return;
    RectTransform& rect = *data.panel;
    Tween slide{.from = rect.anchoredPosition.x, .to = toX, .seconds = duration};
    const Ref<RectTransform> target = &rect;
    slide.apply = [target](float x) {
        if (target) target->anchoredPosition.x = x;
    };
    if (hideWhenDone) {
        // The holder is switched off only at the end of the slide, or the panel would vanish
        // before it had moved out.
        slide.done = [target] {
            if (target && target->object.Parent()) target->object.Parent()->SetActive(false);
        };
        // The slide replaces the delay that started it, so that a panel shown again stops it where it is.
        data.hideDelayTween = StartTween(Life(), std::move(slide));
    } else {
        StartTween(Life(), std::move(slide));
    }
}

// Offers all four bests, whichever panel closed, so the best of a challenge that is still open can
// go out too.
void TolvarManager::TumScoreleriGlobaleGonder() {
    Log::Info("ScoreGonderiyorum");  // "sending the scores"
    LeaderboardManager* const boards = leaderboardManager.Get();
    if (!boards) return;
    // Each board in turn; the jump's seconds are compared as they are, before the board rounds them up.
    const auto offer = [](const char* board, auto best, auto& lastSent, int worst, auto upload) {
        // A best must beat both the board's worst entry and what this run last sent. With a worst
        // of 120, a best of 150 is sent once; later calls skip it until the best passes 150. The
        // worst is converted to the best's type, so a jump of 3.4 s passes a worst of 3.
        if (!(best > static_cast<decltype(best)>(worst)) || !(best > lastSent)) return;
        lastSent = best;
        Log::Info("{} gönderiyorum: {} > {}", board, best, worst);  // "sending"
        upload(best);
    };
    offer("DestroyPoint", anlikEniyibestDestroy, sonGonderilenbestDestroy, boards->WorstDestroyPoint,
          [boards](int best) { boards->UploadDestroyPoint(best); });
    offer("TopSpeed", anlikEniyibestSpeed, sonGonderilenbestSpeed, boards->WorstSpeed,
          [boards](int best) { boards->UploadTopSpeed(best); });
    offer("DriftPoint", anlikEniyibestDrift, sonGonderilenbestDrift, boards->WorstDriftPoint,
          [boards](int best) { boards->UploadDriftPoint(best); });
    offer("JumpTime", anlikEniyibestJumpInt, sonGonderilenbestJumpInt, boards->WorstJumpTime,
          [boards](float best) { boards->UploadJumpTime(best); });
}

void TolvarManager::TeleportRandomDrift() { TeleportRandom(driftTargets, "Drift Zone "); }
void TolvarManager::TeleportRandomJump() { TeleportRandom(jumpTargets, "Jump Zone "); }
void TolvarManager::TeleportRandomSpeed() { TeleportRandom(speedTargets, "Speed Zone "); }
void TolvarManager::TeleportRandomYikim() { TeleportRandom(yikimTargets, "Destruction Zone "); }

void TolvarManager::TeleportRandom(const std::vector<Ref<Object>>& targets, const char* zoneName) {
    QVX_CarController* const car = qvx_SceneManager ? qvx_SceneManager->activePlayerVehicle.Get() : nullptr;
    if (!car || targets.empty() || teleportBlock) return;
    // Set before the car is moved, so that a trigger it touches on the way or on arrival cannot
    // start another teleport until the cooldown clears the flag.
    teleportBlock = true;
    CancelTimer("teleportCooldown");
    StartTimer("teleportCooldown", kTeleportCooldown, &TolvarManager::teleportCooldown);
    // The result is used as an index directly, which relies on the upper bound being left out.
    const int i = Random().Int(0, static_cast<int>(targets.size()));
    const Object* const target = targets[static_cast<std::size_t>(i)].Get();
    if (!target) return;
    QVX::Transport(*car, target->Position(), target->Rotation(), true);
    // Zones are numbered from 0, by their place in the list.
    if (mapNamePrefab) mapNamePrefab->Spawn(zoneName + std::to_string(i));
}

void TolvarManager::DriftModeDegistir() {
    if (Prefs::GetInt(kDriftMode) == 1) {
        DriftModuKapat();
    } else {
        DriftModuAc();
    }
}

void TolvarManager::DriftModuAc() {
    if (driftImage) driftImage->color = kOn;
    // Saved whether or not there is a scene manager, so the choice is applied at the next start
    // even if it cannot be now.
    Prefs::SetInt(kDriftMode, 1);
    if (qvx_SceneManager) qvx_SceneManager->SetBehavior(kDriftBehavior);
}

void TolvarManager::DriftModuKapat() {
    if (driftImage) driftImage->color = kOff;
    Prefs::SetInt(kDriftMode, 0);
    if (qvx_SceneManager) qvx_SceneManager->SetBehavior(kGripBehavior);
}

void TolvarManager::RepairNow() {
    if (QVX_CarController* const car = qvx_SceneManager ? qvx_SceneManager->activePlayerVehicle.Get() : nullptr) {
        QVX::Repair(*car);
    }
}

// The panel counts as shown only when it rests at x 0. During a slide in either direction x is
// something else, so a press then sends it in.
void TolvarManager::GlobalPanelAcKapat() {
    if (globalPanel && Approximately(globalPanel->anchoredPosition.x, 0)) {
        HideGlobalPanel();
    } else {
        ShowGlobalPanel();
    }
}

// The icons change as the slide starts, not when it ends.
void TolvarManager::ShowGlobalPanel() {
    SlideGlobalPanel(0);
    if (gizleRsm) gizleRsm->SetActive(true);
    if (gosterRsm) gosterRsm->SetActive(false);
}

void TolvarManager::HideGlobalPanel() {
    SlideGlobalPanel(kBoardsHiddenX);
    if (gizleRsm) gizleRsm->SetActive(false);
    if (gosterRsm) gosterRsm->SetActive(true);
}

// The new slide begins at the present x: a panel stopped at 400 on its way out comes back from
// 400.
void TolvarManager::SlideGlobalPanel(float toX) {
    if (!globalPanel) return;
    // A slide that is still under way gives way to the new one.
    globalSlide_.Stop();
    const Ref<RectTransform> target = globalPanel;
    globalSlide_ = StartTween(
        Life(), {.from = globalPanel->anchoredPosition.x, .to = toX, .seconds = duration, .apply = [target](float x) {
                     if (target) target->anchoredPosition.x = x;
                 }});
}

void TolvarManager::changeMusic() {
    if (KZ_SoundtrackManager* const music = KZ_SoundtrackManager::Instance()) music->PlayNextGameplayTrack();
}

void TolvarManager::sesAcIMG() {
    if (sesIMG) sesIMG->color = kMusicPlaying;
}

void TolvarManager::sesKapatIMG() {
    if (sesIMG) sesIMG->color = kMusicSilent;
}

}  // namespace slipline
