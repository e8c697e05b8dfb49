#include "vehicle/core/scene_manager.h"

#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/camera/camera.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/events.h"
#include "vehicle/input/rebind_save_load.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kProbeTime = 1;  ///< s that a worker thread has to answer in.

struct SharedFlags {
    bool mutlithreadingSupported = false;
};

void EmptyJob() {}

}  // namespace

bool& QVX_SceneManager::mutlithreadingSupported() { return Shared<SharedFlags>().mutlithreadingSupported; }

void QVX_SceneManager::OnCreate() {
    QVX_Events& events = Shared<QVX_Events>();
    events.OnQVXSpawned.Subscribe(*this, &QVX_SceneManager::OnVehicleSpawned);
    events.OnQVXAISpawned.Subscribe(*this, &QVX_SceneManager::AddVehicle);
    events.OnQVXDestroyed.Subscribe(*this, &QVX_SceneManager::RemoveVehicle);
    events.OnQVXAIDestroyed.Subscribe(*this, &QVX_SceneManager::RemoveVehicle);
    events.OnQVXCameraSpawned.Subscribe(Life(), [this](QVX_Camera& camera) { activePlayerCamera = camera; });

    if (const QVX_Settings* const settings = QVXSettings()) {
        if (settings->overrideFixedTimeStep) Time::SetStepLength(settings->fixedTimeStep);
        if (settings->overrideFPS) Time::SetTargetFrameRate(settings->maxFPS);
        if (settings->autoSaveLoadInputRebind) QVX_RebindSaveLoad::Load();
    }
}

void QVX_SceneManager::OnDisable() {
    const QVX_Settings* const settings = QVXSettings();
    if (settings && settings->autoSaveLoadInputRebind) QVX_RebindSaveLoad::Save();
}

void QVX_SceneManager::ChangeCamera() {
    if (activePlayerCamera) activePlayerCamera->ChangeCamera();
}

void QVX_SceneManager::OnStart() { StartRoutine(CheckMT()); }

void QVX_SceneManager::OnFrame() {
    if (activePlayerVehicle && activePlayerVehicle != lastActivePlayerVehicle) {
        QVX_Events::Event_OnVehicleChanged();
        QVX_Events::Event_OnVehicleChangedToVehicle(*activePlayerVehicle);
        lastActivePlayerVehicle = activePlayerVehicle;
    }
}

void QVX_SceneManager::OnVehicleSpawned(QVX_CarController& vehicle) {
    AddVehicle(vehicle);
    if (registerLastVehicleAsPlayer) RegisterPlayer(vehicle);
}

void QVX_SceneManager::AddVehicle(QVX_CarController& vehicle) {
    if (std::find(allVehicles.begin(), allVehicles.end(), &vehicle) == allVehicles.end())
        allVehicles.emplace_back(vehicle);
}

void QVX_SceneManager::RemoveVehicle(QVX_CarController& vehicle) { std::erase(allVehicles, &vehicle); }

void QVX_SceneManager::RegisterPlayer(QVX_CarController& playerVehicle) {
    activePlayerVehicle = playerVehicle;
    if (activePlayerCamera) activePlayerCamera->SetTarget(playerVehicle);
}

void QVX_SceneManager::RegisterPlayer(QVX_CarController& playerVehicle, bool isControllable) {
    playerVehicle.canControl = isControllable;
    RegisterPlayer(playerVehicle);
}

void QVX_SceneManager::RegisterPlayer(QVX_CarController& playerVehicle, bool isControllable, bool engineState) {
    RegisterPlayer(playerVehicle, isControllable);
    playerVehicle.SetEngine(engineState);
}

void QVX_SceneManager::DeRegisterPlayer() {
    if (activePlayerVehicle) activePlayerVehicle->canControl = false;
    activePlayerVehicle = nullptr;
    if (activePlayerCamera) activePlayerCamera->RemoveTarget();
}

void QVX_SceneManager::SetBehavior(int behaviorIndex) {
    if (QVX_Settings* const settings = QVXSettings()) {
        settings->overrideBehavior = true;
        settings->behaviorSelectedIndex = behaviorIndex;
    }
    QVX_Events::Event_OnBehaviorChanged();
}

void QVX_SceneManager::SetMobileController(QVX_Settings::MobileController mobileController) {
    if (QVX_Settings* const settings = QVXSettings()) settings->mobileController = mobileController;
}

void QVX_SceneManager::Transport(Vec3 position, Quat rotation) {
    Transport(activePlayerVehicle.Get(), position, rotation);
}

void QVX_SceneManager::Transport(QVX_CarController* vehicle, Vec3 position, Quat rotation) {
    if (vehicle) Halt(*vehicle, position, rotation);
}

void QVX_SceneManager::Transport(QVX_CarController* vehicle, Vec3 position, Quat rotation, bool resetVelocity) {
    if (!vehicle) return;
    if (resetVelocity) {
        Halt(*vehicle, position, rotation);
    } else {
        vehicle->object.SetPose({position, rotation});
    }
}

void QVX_SceneManager::Halt(QVX_CarController& vehicle, Vec3 position, Quat rotation) {
    Rigidbody* const body = vehicle.Rigid();
    const Rigidbody::Interpolation interpolation = body ? body->interpolation : Rigidbody::Interpolation::None;
    if (body) {
        body->interpolation = Rigidbody::Interpolation::None;
        body->SetVelocity(kZero);
        body->SetAngularVelocity(kZero);
    }
    vehicle.object.SetPose({position, rotation});
    if (body) {
        body->SetVelocity(kZero);
        body->SetAngularVelocity(kZero);
        body->interpolation = interpolation;
    }
    for (const Ref<QVX_WheelCollider>& wheel : vehicle.AllWheelColliders()) {
        if (WheelCollider* const collider = wheel ? wheel->WheelCollider() : nullptr) collider->motorTorque = 0;
    }
}

Routine QVX_SceneManager::CheckMT() {
    asyncAttempted = asyncReceived = false;
    const QVX_Settings* const settings = QVXSettings();
    if (!settings || !settings->multithreading) {
        mutlithreadingSupported() = false;
        co_return;
    }
    StartRoutine(CheckingMT());
    for (float left = kProbeTime; left > 0; left -= Time::Delta()) co_await NextFrame();
    mutlithreadingSupported() = asyncAttempted && asyncReceived;
    if (!mutlithreadingSupported()) {
        Log::Warning(
            "Multithreading is disabled on this platform, async can't be used with it. Regular methods will be used.");
    }
}

Routine QVX_SceneManager::CheckingMT() {
    asyncAttempted = true;
    asyncReceived = false;
    co_await RunJob(&EmptyJob);
    asyncReceived = true;
}

}  // namespace slipline
