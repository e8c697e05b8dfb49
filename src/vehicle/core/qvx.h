#pragma once

#include "platform/core/math.h"
#include "platform/scene/template.h"
#include "vehicle/addons/recorder.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/settings/settings.h"

namespace slipline {

class QVX_CarController;

/// The short way in to the vehicle simulation for the game and the samples: spawning, choosing the player's vehicle,
/// control, engine, gearbox, behaviour preset and moving vehicles. It keeps nothing; each call goes to the scene
/// manager, a vehicle or one of its parts.
struct QVX {
    /// A vehicle from its template, woken at the pose, with its engine already running or already off. Null when the
    /// template has no vehicle root.
    static QVX_CarController* SpawnQVX(const Template& vehiclePrefab, Vec3 position, Quat rotation,
                                       bool registerAsPlayerVehicle, bool isControllable, bool isEngineRunning);

    static void RegisterPlayerVehicle(QVX_CarController& vehicle);
    static void RegisterPlayerVehicle(QVX_CarController& vehicle, bool isControllable);
    static void RegisterPlayerVehicle(QVX_CarController& vehicle, bool isControllable, bool engineState);
    static void DeRegisterPlayerVehicle();

    static void SetControl(QVX_CarController& vehicle, bool isControllable);
    /// An outside driver takes the vehicle over, or gives it back.
    static void SetExternalControl(QVX_CarController& vehicle, bool isExternal);
    /// At once, without the start delay.
    static void SetEngine(QVX_CarController& vehicle, bool engineState);
    static void SetMobileController(QVX_Settings::MobileController mobileController);
    /// Automatic or manual; nothing without a gearbox.
    static void SetAutomaticGear(QVX_CarController& vehicle, bool state);
    static void SetAutomaticGear(QVX_CarController& vehicle, QVX_Gearbox::TransmissionType transmissionType);
    static void SetBehavior(int behaviorIndex);
    /// The vehicle camera's next view.
    static void ChangeCamera();

    /// Asks the vehicle's damage part to bring back the stock car, over its next frames. Nothing without one.
    static void Repair(QVX_CarController& carController);
    /// The same for the player's vehicle, when there is one.
    static void Repair();

    /// The vehicle's recorder starts or ends a recording, starts or stops a replay of its last clip or of this one,
    /// or goes back to neutral. Nothing without a recorder.
    static void StartStopRecord(QVX_CarController& vehicle);
    static void StartStopReplay(QVX_CarController& vehicle);
    static void StartStopReplay(QVX_CarController& vehicle, QVX_Recorder::RecordedClip recordedClip);
    static void StopRecordReplay(QVX_CarController& vehicle);

    /// The player's vehicle, at rest, with its trailer.
    static void Transport(Vec3 position, Quat rotation);
    static void Transport(QVX_CarController& vehicle, Vec3 position, Quat rotation);
    static void Transport(QVX_CarController& vehicle, Vec3 position, Quat rotation, bool resetVelocity);

    /// Empties every set of tyre marks, or one surface's.
    static void CleanSkidmarks();
    static void CleanSkidmarks(int index);
};

}  // namespace slipline
