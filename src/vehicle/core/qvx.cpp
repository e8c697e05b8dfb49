/*
 * Gives game code one static entry point for vehicles and forwards each request to whatever owns
 * the state. Calls about the player, camera, presets, mobile controls and moves go to the scene
 * manager singleton, which is made on demand, while control flags, engine, gearbox, damage and
 * recorder are reached through the vehicle passed in. Optional parts are looked up on each call
 * and tested for null, so a vehicle lacking one ignores the request.
 */
#include "vehicle/core/qvx.h"

#include "platform/scene/object.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/damage/damage.h"
#include "vehicle/effects/skidmarks.h"

namespace slipline {
namespace {

QVX_SceneManager& SceneManager() { return QVX_SceneManager::Instance(); }

// Null both when the vehicle has no add-ons manager and when that manager has no recorder, so the
// record and replay calls need only one check.
QVX_Recorder* RecorderOf(QVX_CarController& vehicle) {
    QVX_OtherAddons* const addons = vehicle.OtherAddonsManager();
    return addons ? addons->Recorder() : nullptr;
}

}  // namespace

QVX_CarController* QVX::SpawnQVX(const Template& vehiclePrefab, Vec3 position, Quat rotation,
                                 bool registerAsPlayerVehicle, bool isControllable, bool isEngineRunning) {
    // The copy is made active before its controller is looked up and configured.
    Object& copy = vehiclePrefab.Instantiate({position, rotation});
    copy.SetActive(true);
    QVX_CarController* const vehicle = copy.Get<QVX_CarController>();
    if (!vehicle) return nullptr;
    // Set before registering, because the one-argument RegisterPlayer leaves canControl as it
    // finds it.
    vehicle->canControl = isControllable;
    // This registers the vehicle whatever registerLastVehicleAsPlayer says. While that flag is
    // set, the scene manager also registers vehicles as they announce themselves, even with false
    // here.
    if (registerAsPlayerVehicle) SceneManager().RegisterPlayer(*vehicle);
    vehicle->SetEngine(isEngineRunning);
    return vehicle;
}

void QVX::RegisterPlayerVehicle(QVX_CarController& vehicle) { SceneManager().RegisterPlayer(vehicle); }

void QVX::RegisterPlayerVehicle(QVX_CarController& vehicle, bool isControllable) {
    SceneManager().RegisterPlayer(vehicle, isControllable);
}

// The scene manager sets control first, then makes the vehicle the player's, then switches the
// engine.
void QVX::RegisterPlayerVehicle(QVX_CarController& vehicle, bool isControllable, bool engineState) {
    SceneManager().RegisterPlayer(vehicle, isControllable, engineState);
}

void QVX::DeRegisterPlayerVehicle() { SceneManager().DeRegisterPlayer(); }

void QVX::SetControl(QVX_CarController& vehicle, bool isControllable) { vehicle.canControl = isControllable; }

void QVX::SetExternalControl(QVX_CarController& vehicle, bool isExternal) { vehicle.externalControl = isExternal; }

void QVX::SetEngine(QVX_CarController& vehicle, bool engineState) { vehicle.SetEngine(engineState); }

void QVX::SetMobileController(QVX_Settings::MobileController mobileController) {
    SceneManager().SetMobileController(mobileController);
    Log::Info("Mobile Controller has been changed to {}", ToString(mobileController));
}

void QVX::SetAutomaticGear(QVX_CarController& vehicle, bool state) {
    SetAutomaticGear(vehicle, state ? QVX_Gearbox::TransmissionType::Automatic : QVX_Gearbox::TransmissionType::Manual);
}

// Writes the gearbox field directly; the bool overload ends here too, with true as Automatic and
// false as Manual.
void QVX::SetAutomaticGear(QVX_CarController& vehicle, QVX_Gearbox::TransmissionType transmissionType) {
    if (QVX_Gearbox* const gearbox = vehicle.Gearbox()) gearbox->transmissionType = transmissionType;
}

void QVX::SetBehavior(int behaviorIndex) {
    SceneManager().SetBehavior(behaviorIndex);
    Log::Info("Behavior has been changed to {}", behaviorIndex);
}

void QVX::ChangeCamera() { SceneManager().ChangeCamera(); }

// Only raises a flag, so the car isn't repaired yet when this returns.
void QVX::Repair(QVX_CarController& carController) {
    if (QVX_Damage* const damage = carController.Damage()) damage->repairNow = true;
}

void QVX::Repair() {
    if (QVX_CarController* const vehicle = SceneManager().activePlayerVehicle) Repair(*vehicle);
}

void QVX::StartStopRecord(QVX_CarController& vehicle) {
    if (QVX_Recorder* const recorder = RecorderOf(vehicle)) recorder->Record();
}

void QVX::StartStopReplay(QVX_CarController& vehicle) {
    if (QVX_Recorder* const recorder = RecorderOf(vehicle)) recorder->Play();
}

// The clip is taken by value and moved on, so the caller's copy stays its own.
void QVX::StartStopReplay(QVX_CarController& vehicle, QVX_Recorder::RecordedClip recordedClip) {
    if (QVX_Recorder* const recorder = RecorderOf(vehicle)) recorder->Play(std::move(recordedClip));
}

void QVX::StopRecordReplay(QVX_CarController& vehicle) {
    if (QVX_Recorder* const recorder = RecorderOf(vehicle)) recorder->Stop();
}

void QVX::Transport(Vec3 position, Quat rotation) { SceneManager().Transport(position, rotation); }

// Without a resetVelocity argument the vehicle is brought to rest, as if true had been passed.
void QVX::Transport(QVX_CarController& vehicle, Vec3 position, Quat rotation) {
    SceneManager().Transport(&vehicle, position, rotation);
}

void QVX::Transport(QVX_CarController& vehicle, Vec3 position, Quat rotation, bool resetVelocity) {
    SceneManager().Transport(&vehicle, position, rotation, resetVelocity);
}

void QVX::CleanSkidmarks() { QVX_SkidmarksManager::Instance().CleanSkidmarks(); }
void QVX::CleanSkidmarks(int index) { QVX_SkidmarksManager::Instance().CleanSkidmarks(index); }

}  // namespace slipline
