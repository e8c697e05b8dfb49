#pragma once

#include <string>

#include "game/race/core.h"
#include "platform/core/event.h"
#include "platform/physics/contact.h"
#include "platform/scene/object.h"

namespace slipline {

class NetworkView;
class QVX_CarController;

/// The game's component on every player car. On the player's own car it turns drifts into a combo of points and coins:
/// a drift counts while the rear-left tyre slides sideways, scores after a moment at speed, and is banked once the car
/// has run straight for long enough; a hard crash throws the combo's points away. On every car it also helps the car
/// drift, each physics step: a yaw that follows the steering, and pushes from the rear wheels' slip along and across
/// the car. Online, the owner streams the player's name and scores, and every other client's copy shows them.
class KZ_PlayerManager : public KZ_Core, public ContactListener {
public:
    /// The car whose combo ended, before the combo is zeroed: the race banks it.
    static Event<KZ_PlayerManager&>& OnDriftScoreAchieved();

    // Settings
    bool useDriftAssister = true;  ///< Gives the car the "Drift Assister" box in front of its middle.

    // State
    std::string nickName;            ///< The player's name, as other players see it.
    bool driftingNow = false;        ///< The rear-left tyre slides sideways this frame.
    float totalDriftPoints = 0;      ///< Of the combos banked since the car was spawned.
    float currentDriftPoints = 0;    ///< Of the open combo.
    float currentDriftCoins = 0;     ///< Of the open combo; a crash leaves them to the next one.
    float totalDriftCoins = 0;       ///< Of the banked combos.
    int currentMP = 1;               ///< Combo multiplier.
    float totalDriftTime = 0;        ///< s, the combo's timer: up while drifting, down otherwise.
    float totalDriftDistance = 0;    ///< m driven while scoring.
    bool canScore = true;            ///< Cleared when the race is over.
    Vec3 lastPosition;               ///< Where the car was at the end of the last frame.
    float n_currentDriftPoints = 0;  ///< As the car's owner last streamed them, on other players' copies.
    float n_totalDriftPoints = 0;

    /// The vehicle root on the same object.
    QVX_CarController* CarController();
    float SubTotalPoints() const { return totalDriftPoints + currentDriftPoints; }
    float SubTotalCoins() const { return currentDriftCoins + totalDriftCoins; }

    /// The combo as at the start of a race: no drift, no points or coins in it, the first multiplier.
    void ResetCombo();
    /// One frame of scoring, from the rear-left tyre's sideways slip and the car's speed in km/h.
    void ScoreFrame(float rearLeftSlip, float speedKmh, float delta);
    /// A hard contact ends the combo's points.
    void OnContactBegin(const Contact& contact) override;

    /// The score stream: name, open combo's points, banked points. A copy keeps an update only when it is whole.
    void OnAurexSerializeView(ViewStream& stream, const MessageInfo& info) override;
    /// In a room, another client's car: it never scores here, and shows what its owner streams.
    bool IsRemoteCopy() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    /// Whether this car may score here: there is a race, the player drives this car, and online the room is there.
    bool MayScore();
    void BankCombo();
    void UpdateMultiplier();
    /// Puts the car on the ground below it, at the height at which its springs carry it.
    void CheckGroundGap();
    void AddDriftAssister();
    void PlayCrashSound();

    Ref<QVX_CarController> carController_;
    Ref<NetworkView> view_;  ///< Null offline, where the car carries none.
};

}  // namespace slipline
