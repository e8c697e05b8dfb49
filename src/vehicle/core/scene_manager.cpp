/*
 * Keeps the list of vehicles and the player's current one, fed by spawn and destroy events that
 * are subscribed to on creation. Starting the scene launches two routines, one copying the
 * terrains' layer weights and one probing for worker threads, plus a delayed camera check. Each
 * frame compares the player's vehicle with the last one reported and raises the change events, so
 * registering a vehicle takes effect at once but is announced later. Transport moves a vehicle and
 * its trailer together, with Halt doing the work when they must arrive at rest.
 */
#include "vehicle/core/scene_manager.h"

#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/scene/find.h"
#include "vehicle/addons/trailer.h"
#include "vehicle/camera/camera.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/events.h"
#include "vehicle/input/rebind_save_load.h"
#include "vehicle/ui/ui_manager.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kProbeTime = 1;            ///< s that a worker thread has to answer in.
constexpr float kCameraCheckDelay = 0.5f;  ///< s after the start, when the scene's cameras are set up.

// Held in the application-wide store, not in the manager, so the probe's result outlives a scene.
// It reads false until a probe has succeeded.
struct SharedFlags {
    bool mutlithreadingSupported = false;
};

// Does nothing on purpose: the probe only cares whether a job comes back.
void EmptyJob() {}

}  // namespace

bool& QVX_SceneManager::mutlithreadingSupported() { return Shared<SharedFlags>().mutlithreadingSupported; }

void QVX_SceneManager::OnCreate() {
    QVX_Events& events = Shared<QVX_Events>();
    events.OnQVXSpawned.Subscribe(*this, &QVX_SceneManager::OnVehicleSpawned);
    // AI vehicles are only listed. They skip OnVehicleSpawned, so their announcement never makes
    // them the player's.
    events.OnQVXAISpawned.Subscribe(*this, &QVX_SceneManager::AddVehicle);
    events.OnQVXDestroyed.Subscribe(*this, &QVX_SceneManager::RemoveVehicle);
    events.OnQVXAIDestroyed.Subscribe(*this, &QVX_SceneManager::RemoveVehicle);
    events.OnQVXCameraSpawned.Subscribe(Life(), [this](QVX_Camera& camera) { activePlayerCamera = camera; });
    events.OnQVXUISpawned.Subscribe(Life(), [this](QVX_UIManager& canvas) { activePlayerCanvas = canvas; });

    // Without settings the telemetry, time step, frame rate and rebinds are all left as they are;
    // the subscriptions above are in place either way.
    if (const QVX_Settings* const settings = QVXSettings()) {
        if (settings->useTelemetry && settings->QVXTelemetry) settings->QVXTelemetry.Instantiate();
        if (settings->overrideFixedTimeStep) Time::SetStepLength(settings->fixedTimeStep);
        if (settings->overrideFPS) Time::SetTargetFrameRate(settings->maxFPS);
        if (settings->autoSaveLoadInputRebind) QVX_RebindSaveLoad::Load();
    }
}

// The counterpart of the load in OnCreate, under the same setting, so rebinds are either both
// loaded and saved or neither.
void QVX_SceneManager::OnDisable() {
    const QVX_Settings* const settings = QVXSettings();
    if (settings && settings->autoSaveLoadInputRebind) QVX_RebindSaveLoad::Save();
}

void QVX_SceneManager::ChangeCamera() {
    if (activePlayerCamera) activePlayerCamera->ChangeCamera();
}

void QVX_SceneManager::OnStart() {
    StartRoutine(GetAllTerrains());
    StartRoutine(CheckMT());
    StartTimer("CheckURPCamera", kCameraCheckDelay, &QVX_SceneManager::CheckURPCamera);
}

void QVX_SceneManager::OnFrame() {
    // Losing the player's vehicle raises nothing and leaves the last one remembered. Going from A
    // to none and back to A is therefore silent, while going from A to B raises both events once.
    if (activePlayerVehicle && activePlayerVehicle != lastActivePlayerVehicle) {
        QVX_Events::Event_OnVehicleChanged();
        QVX_Events::Event_OnVehicleChangedToVehicle(*activePlayerVehicle);
        lastActivePlayerVehicle = activePlayerVehicle;
    }
    // With no main camera this frame, the earlier reference is kept.
    if (Camera* const main = Camera::Main()) activeMainCamera = main;
}

void QVX_SceneManager::CheckURPCamera() {
    if (Camera* const main = Camera::Main(); main && !main->postProcessing) main->postProcessing = true;
}

// An unknown layer or an empty map weighs 0, whereas a row or column outside the map is clamped to
// its edge. With width 4 and 3 layers, row 1, column 2, layer 1 is entry (1 * 4 + 2) * 3 + 1 = 19.
float QVX_SceneManager::Terrains::Weight(int row, int column, int layer) const {
    if (alphamapWidth <= 0 || alphamapHeight <= 0 || layer < 0 || static_cast<float>(layer) >= mNumTextures) return 0;
    const int layers = static_cast<int>(mNumTextures);
    row = std::clamp(row, 0, alphamapHeight - 1);
    column = std::clamp(column, 0, alphamapWidth - 1);
    return mSplatmapData[(static_cast<std::size_t>(row) * alphamapWidth + column) * layers + layer];
}

// Collects the enabled terrain colliders, makes sure each has its data, then copies the weights
// out. Each early exit leaves terrainsInitialized as it was, so readers must test that flag before
// using `terrains`.
Routine QVX_SceneManager::GetAllTerrains() {
    co_await PhysicsStep();
    allTerrains.clear();
    for (TerrainCollider* const terrain : FindAll<TerrainCollider>()) {
        if (terrain->IsEnabled()) allTerrains.emplace_back(terrain);
    }
    co_await PhysicsStep();
    if (allTerrains.empty()) co_return;

    bool complete = true;
    // Goes through the whole list before giving up, so every terrain with missing data is logged,
    // one per frame.
    for (const Ref<TerrainCollider>& terrain : allTerrains) {
        if (!terrain || terrain->Data()) continue;
        complete = false;
        Log::Error("Terrain data of the {} is missing! Check the terrain data...", terrain->object.name);
        co_await NextFrame();
    }
    if (!complete) co_return;

    terrains.clear();
    for (const Ref<TerrainCollider>& terrain : allTerrains) {
        if (!terrain) continue;
        // The data can be dereferenced here: a missing one has ended the routine above, and when
        // none is missing nothing suspends between that check and this loop.
        const TerrainData& data = *terrain->Data();
        Terrains& entry = terrains.emplace_back();
        entry.terrain = terrain;
        entry.mTerrainData = terrain->Data();
        entry.terrainCollider = terrain->material;
        entry.alphamapWidth = entry.alphamapHeight = data.AlphamapSize();
        const int layers = data.LayerCount();
        entry.mSplatmapData.reserve(static_cast<std::size_t>(entry.alphamapWidth) * entry.alphamapHeight * layers);
        // Rows outside, columns next, layers innermost: Weight computes its index from this order,
        // so the two must change together. Note that the terrain data takes the column first.
        for (int row = 0; row < entry.alphamapHeight; ++row) {
            for (int column = 0; column < entry.alphamapWidth; ++column) {
                for (int layer = 0; layer < layers; ++layer)
                    entry.mSplatmapData.push_back(data.Weight(column, row, layer));
            }
        }
        // The layer count is recovered from the sizes: a 4 by 4 map with 48 weights has 48 / 16 =
        // 3 layers. An empty map gets 0 instead of a division by zero.
        const int cells = entry.alphamapWidth * entry.alphamapHeight;
        entry.mNumTextures =
            cells == 0 ? 0 : static_cast<float>(entry.mSplatmapData.size()) / static_cast<float>(cells);
    }
    // Set last, once every entry is filled.
    terrainsInitialized = true;
}

void QVX_SceneManager::OnVehicleSpawned(QVX_CarController& vehicle) {
    AddVehicle(vehicle);
    if (registerLastVehicleAsPlayer) RegisterPlayer(vehicle);
}

// A vehicle announced twice is listed once.
void QVX_SceneManager::AddVehicle(QVX_CarController& vehicle) {
    if (std::find(allVehicles.begin(), allVehicles.end(), &vehicle) == allVehicles.end())
        allVehicles.emplace_back(vehicle);
}

// Touches the list only; a vehicle that isn't in it changes nothing.
void QVX_SceneManager::RemoveVehicle(QVX_CarController& vehicle) { std::erase(allVehicles, &vehicle); }

// Leaves control and engine alone. The camera follows at once, while the change events wait for
// the next OnFrame.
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
    // Control has to go before the reference is emptied, since the vehicle can't be reached
    // through it afterwards.
    if (activePlayerVehicle) activePlayerVehicle->canControl = false;
    activePlayerVehicle = nullptr;
    if (activePlayerCamera) activePlayerCamera->RemoveTarget();
}

void QVX_SceneManager::SetBehavior(int behaviorIndex) {
    if (QVX_Settings* const settings = QVXSettings()) {
        settings->overrideBehavior = true;
        settings->behaviorSelectedIndex = behaviorIndex;
    }
    // Raised after the settings are written, so listeners read the new preset. It is raised even
    // when there are no settings.
    QVX_Events::Event_OnBehaviorChanged();
}

void QVX_SceneManager::SetMobileController(QVX_Settings::MobileController mobileController) {
    if (QVX_Settings* const settings = QVXSettings()) settings->mobileController = mobileController;
}

// With no player vehicle this passes null, which the last overload ignores.
void QVX_SceneManager::Transport(Vec3 position, Quat rotation) {
    Transport(activePlayerVehicle.Get(), position, rotation);
}

void QVX_SceneManager::Transport(QVX_CarController* vehicle, Vec3 position, Quat rotation) {
    Transport(vehicle, position, rotation, true);
}

void QVX_SceneManager::Transport(QVX_CarController* vehicle, Vec3 position, Quat rotation, bool resetVelocity) {
    if (!vehicle) return;
    // A hitched trailer comes along, or its joint would drag it across the world after the vehicle. It keeps its place
    // behind the vehicle: where it stands and how it is turned in the vehicle's own axes, read before the move.
    QVX_TrailerController* const trailer = vehicle->ConnectedTrailer();
    // A trailer without a rigid body isn't moved.
    Rigidbody* const trailerBody = trailer ? trailer->Rigid() : nullptr;
    const Pose trailerInVehicle =
        trailerBody ? Pose{vehicle->object.ToLocalDirection(trailer->object.Position() - vehicle->object.Position()),
                           Inverse(vehicle->object.Rotation()) * trailer->object.Rotation()}
                    : Pose{};
    // Turns the stored offset by the new rotation. With no rotation before or after, a trailer 5
    // behind a vehicle at the origin ends up 5 behind the target.
    const Pose trailerThere{position + rotation * trailerInVehicle.position, rotation * trailerInVehicle.rotation};
    if (resetVelocity) {
        Halt(*vehicle, position, rotation);
        if (trailerBody) Halt(*trailerBody, trailer->object, trailerThere);
    } else {
        vehicle->object.SetPose({position, rotation});
        if (trailerBody) trailer->object.SetPose(trailerThere);
        // Brings the physics world in line with the new poses at once, not at some later step.
        Shared<PhysicsWorld>().SyncTransforms();
    }
}

void QVX_SceneManager::Halt(QVX_CarController& vehicle, Vec3 position, Quat rotation) {
    if (Rigidbody* const body = vehicle.Rigid()) {
        Halt(*body, vehicle.object, {position, rotation});
    } else {
        vehicle.object.SetPose({position, rotation});
    }
    // Drive torque left from before the move would push the halted vehicle off again. Empty wheel
    // references and wheels without a collider are skipped.
    for (const Ref<QVX_WheelCollider>& wheel : vehicle.AllWheelColliders()) {
        if (WheelCollider* const collider = wheel ? wheel->WheelCollider() : nullptr) collider->motorTorque = 0;
    }
}

// Interpolation is off during the jump, so no in-between positions are drawn, and the body's own
// mode is restored at the end.
void QVX_SceneManager::Halt(Rigidbody& body, Object& object, const Pose& pose) {
    const Rigidbody::Interpolation interpolation = body.interpolation;
    body.interpolation = Rigidbody::Interpolation::None;
    body.SetVelocity(kZero);
    body.SetAngularVelocity(kZero);
    object.SetPose(pose);
    // Zeroed a second time so that the body ends at rest whatever setting the pose did to its
    // velocities.
    body.SetVelocity(kZero);
    body.SetAngularVelocity(kZero);
    body.interpolation = interpolation;
}

Routine QVX_SceneManager::CheckMT() {
    asyncAttempted = asyncReceived = false;
    const QVX_Settings* const settings = QVXSettings();
    // Switched off or without settings, the answer is no, with neither a probe nor a warning.
    if (!settings || !settings->multithreading) {
        mutlithreadingSupported() = false;
        co_return;
    }
    StartRoutine(CheckingMT());
    // Waits the full time even if the job answers early. Until then the shared flag keeps its
    // earlier value, perhaps from a previous scene.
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
    // If no worker ever finishes the job, the routine stays here and asyncReceived stays false,
    // which is what CheckMT reads.
    co_await RunJob(&EmptyJob);
    asyncReceived = true;
}

}  // namespace slipline
