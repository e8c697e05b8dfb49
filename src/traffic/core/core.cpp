/*
 * Answers the gearbox's questions about shift speeds and puts a car back to rest, working on
 * whatever `carController` points to. TargetSpeed is the base of the queries: FindTargetSpeed
 * lists it for each gear, and FindEligibleGear searches it for the gear that suits the current
 * speed. Without a car the queries return 0 or an empty list, and the resets do nothing.
 */
#include "traffic/core/core.h"

#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/scene_manager.h"

namespace slipline {

GNV_SceneManager& GNV_Core::GNVSceneManager() {
    if (!sceneManager) sceneManager = GNV_SceneManager::Instance();
    return *sceneManager;
}

// Heading along +z with a target along +x gives 1. Navigation signals a turn from 0.5 either way,
// which is 30 degrees.
float GNV_Core::AngleDir(Vec3 fwd, Vec3 targetDir, Vec3 up) { return Dot(Cross(fwd, targetDir), up); }

float GNV_Core::TargetSpeed(int gear) const {
    const GNV_CarController* const car = carController;
    // An empty gear list must leave here, before its size becomes the divisor.
    if (!car || car->gearRatios.empty()) return 0;
    const float perGear = car->maximumSpeed / static_cast<float>(car->gearRatios.size());
    // With a maximumSpeed of 160, five gears and a threshold of 0.8, gear 0 shifts up at 25.6 and
    // gear 4 at 128.
    return perGear * static_cast<float>(gear + 1) * car->gearShiftThreshold;
}

std::vector<float> GNV_Core::FindTargetSpeed() const {
    const GNV_CarController* const car = carController;
    std::vector<float> speeds(car ? car->gearRatios.size() : 0);
    for (std::size_t gear = 0; gear < speeds.size(); ++gear) speeds[gear] = TargetSpeed(static_cast<int>(gear));
    return speeds;
}

int GNV_Core::FindEligibleGear() const {
    const GNV_CarController* const car = carController;
    if (!car) return 0;
    const int gears = static_cast<int>(car->gearRatios.size());
    for (int gear = 0; gear < gears; ++gear) {
        // Relies on the shift speeds rising with the gear. With those at 25.6, 51.2 and 76.8, a
        // car at 60 gets gear 2.
        if (TargetSpeed(gear) > car->currentSpeed) return gear;
    }
    // The same result as for first gear, so Gearbox checks separately for a car beyond its last
    // gear's speed.
    return 0;
}

void GNV_Core::ResetVehicle() {
    GNV_CarController* const car = carController;
    if (!car) return;
    GNV_CarController& c = *car;

    c.targetWheelSpeedForCurrentGear = c.tractionWheelRPM2EngineRPM = c.wheelRPM2Speed = c.desiredSpeed = 0;
    c.currentGear = 0;
    // Gearbox holds shifts back while this is above its short pause, so 0 lets the next one start
    // at once.
    c.lastTimeShifted = 0;
    c.gearShiftingNow = false;
    c.throttleInput = c.brakeInput = c.steerInput = c.clutchInput = c.fuelInput = c.idleInput = 0;
    c.throttleInputRaw = c.brakeInputRaw = c.steerInputRaw = c.clutchInputRaw = 0;
    c.direction = 1;
    c.interconnecting = c.willTurnLeft = c.willTurnRight = false;
    c.crashed = c.stoppedForReason = c.passingObstacle = c.stopNow = false;
    // A car recycled in the middle of backing out would otherwise ignore its inputs for good.
    c.ignoreInputs = false;
    c.reversing_.Stop();
    c.stoppedTime = c.overtakingTimer = c.waitForHorn = c.raycastHitDistance = c.currentSpeed = 0;
    c.waitingAtWaypoint = c.indicatorTimer = c.m_disableAfterCrash = c.m_checkUpsideDown = 0;
    c.raycastedVehicle = nullptr;

    if (Rigidbody* const body = c.Rigid()) {
        body->SetVelocity(kZero);
        body->SetAngularVelocity(kZero);
    }
    for (const GNV_CarController::Wheel& wheel : c.wheels) {
        if (WheelCollider* const collider = wheel.wheelCollider) {
            collider->motorTorque = 0;
            collider->steerAngle = 0;
            collider->brakeTorque = 0;
        }
    }
    // Both speeds are set together, or Engine would smooth one towards the other's stale value.
    c.wantedEngineRPMRaw = c.currentEngineRPM = c.engineRunning ? c.minEngineRPM : 0;
    for (AudioSource* const source : {c.engineSoundOnSource.Get(), c.engineSoundOffSource.Get()}) {
        if (source) {
            source->volume = 0;
            source->pitch = 0;
        }
    }
}

void GNV_Core::DestroyAllAudioSources() {
    GNV_CarController* const car = carController;
    if (!car) return;
    // Pointers to the car's own references, so that each can be cleared after its object is
    // destroyed; a second call then finds nothing to do.
    for (Ref<AudioSource>* const source : {&car->engineSoundOnSource, &car->engineSoundOffSource}) {
        if (*source) (*source)->object.Destroy();
        *source = nullptr;
    }
}

}  // namespace slipline
