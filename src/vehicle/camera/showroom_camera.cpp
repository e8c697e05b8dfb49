#include "vehicle/camera/showroom_camera.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "vehicle/camera/easing.h"
#include "vehicle/input/input_manager.h"

namespace slipline {
namespace {

/// Degrees per pixel of drag, per unit of drag speed.
constexpr float kDragScale = 0.02f;
/// Per second of real time: menus move while the game is paused.
constexpr float kFollowRate = 10;

}  // namespace

float QVX_ShowroomCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Clamp(angle, min, max);
}

void QVX_ShowroomCamera::OnDrag(const PointerEvent& data) {
    orbitX += data.delta.x * dragSpeed * kDragScale;
    // Screen pixels run down: dragging up tips the view down onto the car.
    orbitY += data.delta.y * dragSpeed * kDragScale;
}

void QVX_ShowroomCamera::OnFrame() {
    // The menu has no car to drive, but the hub must live before the first race.
    QVX_InputManager::Instance();
}

void QVX_ShowroomCamera::OnLateFrame() {
    if (!target) {
        Log::Warning("Camera target not found!");
        SetEnabled(false);
        return;
    }
    if (orbitingNow) orbitX += orbitSpeed * Time::Delta();
    orbitY = ClampAngle(orbitY, minY, maxY);
    const Quat rotation = Euler(orbitY, orbitX, 0);
    const Vec3 position = rotation * Vec3{0, 0, -distance} + target->Position();
    if (smooth) {
        const float ease = EaseFactor(kFollowRate, Time::RealDelta());
        object.SetPose({Lerp(object.Position(), position, ease), Slerp(object.Rotation(), rotation, ease)});
    } else {
        object.SetPose({position, rotation});
    }
}

void QVX_CameraCarSelection::OnEnable() {
    if (!target) return;
    object.SetPosition(target->Position());
    object.SetPosition(object.Position() + object.Forward() * distance);
    object.SetPosition(object.Position() + object.Right() * (distance * 0.5f));
    object.LookAt(target->Position());
    const Vec3 angles = EulerAngles(object.Rotation());
    x = angles.y;
    y = angles.x;
}

void QVX_CameraCarSelection::OnLateFrame() {
    if (!target) return;
    x += speed * 0.5f * Time::Delta();
    y = angle;
    const Quat rotation = Euler(angle, x, 0);
    object.SetPose({rotation * Vec3{0, 0, -distance} + target->Position(), rotation});
}

}  // namespace slipline
