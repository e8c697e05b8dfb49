#include "game/race/player_manager.h"

#include "game/profile/settings.h"
#include "game/race/gameplay_manager.h"
#include "game/widgets/play_sound.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kDriftSlip = 0.35f;          ///< Sideways slip of the rear-left tyre that counts as drifting.
constexpr float kComboGrace = 1.5f;          ///< s that the combo's timer can run past driftTime.
constexpr float kHighMultiplierPoints = 10;  ///< Thousands of points from which the multiplier drops.
constexpr int kLowMultiplier = 10;
constexpr int kHighMultiplier = 2;
constexpr float kCrashSoundPoints = 10;  ///< A combo above this goes with a crash sound.
constexpr float kCrashVolume = 0.75f;
constexpr float kForceAppPointDistance = 0.1f;
constexpr float kGroundProbe = 10;            ///< m below the first wheel.
constexpr float kGroundSnapTolerance = 0.3f;  ///< m: a car set down this near its resting height stays as placed.
constexpr float kKmhPerMs = 3.6f;

constexpr float kYawHelp = 0.75f;     ///< rad/s² at full steering.
constexpr float kForwardPush = 1500;  ///< N at full sideways slip.
constexpr float kSidePush = 1250;     ///< N at full sideways slip.

constexpr Vec3 kAssisterPosition{0, 0, 1.25f};
constexpr Vec3 kAssisterSize{1.5f, 0.5f, 1.5f};

}  // namespace

Event<KZ_PlayerManager&>& KZ_PlayerManager::OnDriftScoreAchieved() {
    struct Events {
        Event<KZ_PlayerManager&> driftScoreAchieved;
    };
    return Shared<Events>().driftScoreAchieved;
}

QVX_CarController* KZ_PlayerManager::CarController() {
    if (!carController_) carController_ = object.Get<QVX_CarController>();
    return carController_;
}

void KZ_PlayerManager::ResetCombo() {
    driftingNow = false;
    currentDriftPoints = 0;
    currentDriftCoins = 0;
    currentMP = 1;
    totalDriftTime = 0;
}

void KZ_PlayerManager::OnCreate() {
    view_ = object.Get<NetworkView>();
    if (QVX_CarController* const car = CarController()) {
        for (const Ref<QVX_WheelCollider>& wheel : car->AllWheelColliders()) {
            if (WheelCollider* const collider = wheel ? wheel->WheelCollider() : nullptr) {
                collider->forceAppPointDistance = kForceAppPointDistance;
            }
        }
    }
    if (useDriftAssister) AddDriftAssister();
}

void KZ_PlayerManager::AddDriftAssister() {
    // Raised to the middle of the body's box: the car's origin lies on the ground, which the box must never touch.
    Vec3 position = kAssisterPosition;
    if (const BoxCollider* const body = object.GetInChildren<BoxCollider>(Inactive::Include)) {
        const auto bounds = body->WorldBounds();
        position.y = std::max(position.y, (bounds.min.y + bounds.max.y) / 2 - object.Position().y);
    }
    Object& assister = object.AddChild("Drift Assister", position);
    assister.SetLayer(Layers::Find("KZ_DriftAssister"));
    BoxCollider& box = assister.Add<BoxCollider>();
    box.size = kAssisterSize;
    // It marks the car's nose for whatever looks for it; it must neither weigh, nor touch the ground or props.
    box.isTrigger = true;
    box.excludeLayers = LayerMask::All();
}

void KZ_PlayerManager::OnEnable() {
    KZ_Core::OnEnable();
    lastPosition = object.Position();
    CheckGroundGap();
}

bool KZ_PlayerManager::IsRemoteCopy() const { return view_ && Net().InRoom() && !view_->IsMine(); }

void KZ_PlayerManager::OnAurexSerializeView(ViewStream& stream, const MessageInfo& /*info*/) {
    if (stream.IsWriting()) {
        stream.Send(nickName);
        stream.Send(currentDriftPoints);
        stream.Send(totalDriftPoints);
        return;
    }
    std::string name;
    float current = 0, total = 0;
    if (!stream.Receive(name) || !stream.Receive(current) || !stream.Receive(total)) return;
    nickName = std::move(name);
    n_currentDriftPoints = current;
    n_totalDriftPoints = total;
}

void KZ_PlayerManager::CheckGroundGap() {
    const WheelCollider* const wheel = object.GetInChildren<WheelCollider>();
    if (!wheel) return;
    const Vec3 wheelPosition = wheel->object.Position();
    const auto hit = Physics::Raycast(wheelPosition, -kUp, kGroundProbe);
    if (!hit) return;
    // The tyre at half its travel touches the ground, and the car's origin keeps its height from the wheel's top,
    // whether it lies above it or, as on the game's cars, on the ground below it.
    Vec3 position = object.Position();
    const float resting =
        hit->point.y + wheel->radius + wheel->suspensionDistance * 0.5f + (position.y - wheelPosition.y);
    if (std::abs(resting - position.y) < kGroundSnapTolerance) return;
    position.y = resting;
    object.SetPosition(position);
}

bool KZ_PlayerManager::MayScore() {
    KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    if (!race) {
        ResetCombo();
        return false;
    }
    // Online, a car scores only on its owner's client, and only while the client is connected; the combo waits.
    if (!race->offlineMode && (!Net().IsConnectedAndReady() || IsRemoteCopy())) return false;
    QVX_CarController* const car = CarController();
    if (!car || !car->canControl) {
        ResetCombo();
        return false;
    }
    return true;
}

void KZ_PlayerManager::OnFrame() {
    if (!MayScore()) return;
    QVX_CarController* const car = CarController();
    const QVX_Axle* const rear = car->RearAxle();
    const QVX_WheelCollider* const rearLeft = rear ? rear->leftWheelCollider.Get() : nullptr;
    const Rigidbody* const body = car->Rigid();
    ScoreFrame(rearLeft ? rearLeft->wheelSlipAmountSideways : 0, body ? Length(body->Velocity()) * kKmhPerMs : 0,
               Time::Delta());
}

void KZ_PlayerManager::ScoreFrame(float rearLeftSlip, float speedKmh, float delta) {
    const KZ_Settings& settings = *KZ_Settings::Instance();
    driftingNow = std::abs(rearLeftSlip) >= kDriftSlip;
    if (canScore && speedKmh >= settings.driftSpeed && driftingNow) {
        totalDriftTime += delta;
        if (totalDriftTime >= settings.driftTime) {
            currentDriftPoints += delta * static_cast<float>(settings.driftPointsMP * currentMP);
            currentDriftCoins += delta * static_cast<float>(settings.driftCoinsMP / currentMP);
        }
        totalDriftDistance += Distance(lastPosition, object.Position());
    } else {
        totalDriftTime -= delta;
    }
    totalDriftTime = std::clamp(totalDriftTime, 0.f, settings.driftTime + kComboGrace);

    if (currentDriftPoints > 0 && totalDriftTime < settings.driftTime) BankCombo();
    UpdateMultiplier();
    lastPosition = object.Position();
}

void KZ_PlayerManager::BankCombo() {
    totalDriftPoints += currentDriftPoints;
    totalDriftCoins += currentDriftCoins;
    OnDriftScoreAchieved().Raise(*this);
    currentDriftPoints = 0;
    currentDriftCoins = 0;
}

void KZ_PlayerManager::UpdateMultiplier() {
    // The combo passes through every thousand, so only these steps are needed: below 10,000 points the combo pays ten
    // times, from there on twice.
    switch (FloorToInt(currentDriftPoints / 1000)) {
        case 0:
        case 1:
        case 3:
        case 5: currentMP = kLowMultiplier; break;
        case static_cast<int>(kHighMultiplierPoints):
        case 2 * static_cast<int>(kHighMultiplierPoints): currentMP = kHighMultiplier; break;
        default: break;
    }
}

void KZ_PlayerManager::OnContactBegin(const Contact& contact) {
    const KZ_Settings& settings = *KZ_Settings::Instance();
    if (IsRemoteCopy() || !settings.resetDriftPointsAfterCollision) return;
    if (const Collider* const other = contact.other.Get()) {
        if ((settings.ignoreLayers & LayerMask::Of(other->object.Layer())).bits != 0) return;
    }
    if (Length(contact.impulse) / 1000 < settings.minimumCollision) return;
    if (currentDriftPoints > kCrashSoundPoints) PlayCrashSound();
    totalDriftTime = 0;
    currentDriftPoints = 0;
}

void KZ_PlayerManager::PlayCrashSound() {
    const auto& clips = KZ_Settings::Instance()->crashedAudioClips;
    if (clips.empty()) return;
    const AudioClipRef& clip = Random().Pick(clips);
    KZ_CreateAudioSource::NewAudioSource(object, "Crashed SFX", 0, 0, kCrashVolume, clip, false, true, true);
}

void KZ_PlayerManager::OnPhysicsStep() {
    if (IsRemoteCopy()) {
        totalDriftPoints = n_totalDriftPoints;
        currentDriftPoints = n_currentDriftPoints;
    }
    QVX_CarController* const car = CarController();
    Rigidbody* const body = car ? car->Rigid() : nullptr;
    if (!body) return;

    float forward = 0, sideways = 0;
    if (const QVX_Axle* const rear = car->RearAxle()) {
        for (const QVX_WheelCollider* const wheel : {rear->leftWheelCollider.Get(), rear->rightWheelCollider.Get()}) {
            if (!wheel) continue;
            forward += wheel->wheelSlipAmountForward / 2;
            sideways += wheel->wheelSlipAmountSideways / 2;
        }
    }
    const float direction = static_cast<float>(car->direction);

    body->AddRelativeTorque({0, car->steerInput_P * direction * kYawHelp, 0}, ForceMode::Acceleration);
    const float spin = forward * std::abs(forward);
    body->AddForceAtPosition(
        object.Forward() * kForwardPush * Square(sideways) * std::min(std::abs(10 * spin), 1.f) * direction,
        object.Position());
    // Across the car against the way the tail slides, into the turn that the slide is tracing.
    body->AddForceAtPosition(-object.Right() * kSidePush * sideways * std::abs(sideways) * direction,
                             object.Position());
}

}  // namespace slipline
