/*
 * Turns the rig a share of the way each frame towards a yaw opposite the followed car's, keeping
 * its own pitch and roll, so that it swings round smoothly when the car turns.
 */
#include "vehicle/camera/cinematic_camera.h"

#include "platform/core/time.h"
#include "vehicle/camera/camera.h"
#include "vehicle/camera/easing.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline {
namespace {

/// m ahead of the car.
constexpr float kAhead = 10;
/// Per second.
constexpr float kTurnRate = 3;

}  // namespace

void QVX_CinematicCamera::OnStart() {
    if (!pivot) pivot = &object.AddChild("Pivot");
}

void QVX_CinematicCamera::OnFrame() {
    const QVX_SceneManager* const sceneManager = Find<QVX_SceneManager>();
    const QVX_Camera* const camera = sceneManager ? sceneManager->activePlayerCamera.Get() : nullptr;
    const QVX_CarController* const car = camera ? camera->cameraTarget.playerVehicle.Get() : nullptr;
    if (!car) return;
    const Vec3 own = EulerAngles(object.Rotation());
    const float facing = EulerAngles(car->object.Rotation()).y + 180;
    object.SetRotation(Slerp(object.Rotation(), Euler(own.x, facing, own.z), EaseFactor(kTurnRate, Time::Delta())));
    // The rig looks back at the car, so going against its forward leads ahead of the car. This
    // needs the rotation set just above.
    targetPosition = car->object.Position() - object.Forward() * kAhead;
    object.SetPosition(targetPosition);
}

}  // namespace slipline
