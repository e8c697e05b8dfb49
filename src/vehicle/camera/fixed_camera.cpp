#include "vehicle/camera/fixed_camera.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "vehicle/camera/camera.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline {
namespace {

/// Degrees either side of the car's heading in which it looks for a place.
constexpr float kSpread = 15;
/// m it stands off a surface, towards the car.
constexpr float kOffSurface = 3;
/// Field of view while the car is very near, degrees.
constexpr float kNearFOV = 70;

}  // namespace

QVX_Camera* QVX_FixedCamera::TrackingCamera() {
    QVX_SceneManager* const sceneManager = Find<QVX_SceneManager>();
    QVX_Camera* const camera = sceneManager ? sceneManager->activePlayerCamera.Get() : nullptr;
    return camera && camera->cameraTarget.playerVehicle ? camera : nullptr;
}

void QVX_FixedCamera::OnLateFrame() {
    QVX_Camera* const camera = canTrackNow ? TrackingCamera() : nullptr;
    if (!camera) return;
    const QVX_CarController& car = *camera->cameraTarget.playerVehicle;
    const Vec3 carPosition = car.object.Position();

    distance = Distance(object.Position(), carPosition);
    const float widest = distance > maxDistance / 10 ? maximumFOV : kNearFOV;
    camera->targetFieldOfView = Lerp(widest, minimumFOV, Clamp01(1.5f * distance / maxDistance));
    targetPosition = carPosition + car.object.Rotation() * Vec3{0, 0, car.absoluteSpeed() * 0.025f};
    // It drifts back along the car's heading, measured in its own axes, so that a fast car seems to rush past.
    const Vec3 drift = car.object.Forward() * (-car.absoluteSpeed() / 50 * Time::Delta());
    object.SetPosition(object.Position() + object.Rotation() * drift);
    object.LookAt(targetPosition);
    if (distance > maxDistance) ChangePosition();
}

void QVX_FixedCamera::ChangePosition() {
    QVX_Camera* const camera = canTrackNow ? TrackingCamera() : nullptr;
    if (!camera) return;
    const Object& car = camera->cameraTarget.playerVehicle->object;
    const Vec3 carPosition = car.Position();
    const Vec3 ahead = AngleAxis(Random().Range(-kSpread, kSpread), car.Up()) * car.Forward();

    for (const RaycastHit& hit : Physics::RaycastAll(carPosition, ahead, maxDistance)) {
        if (!hit.collider || hit.collider->isTrigger || hit.collider->object.IsWithin(car)) continue;
        object.SetPosition(hit.point);
        object.LookAt(carPosition);
        object.SetPosition(object.Position() + object.Forward() * kOffSurface);
        return;
    }
    object.SetPosition(carPosition + Vec3{0, Random().Range(2.5f, 7.5f), 0} + ahead * (0.9f * maxDistance));
}

}  // namespace slipline
