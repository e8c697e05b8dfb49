/*
 * Circles the showroom target by keeping a yaw, a pitch and a distance, and turning them into a
 * pose in OnLateFrame. Drags, forwarded by KZ_UIMobileDrag, change the angles and the zoom tween
 * changes the distance; neither moves the object itself, so they can overlap freely.
 */
#include "game/menu/showroom_camera.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/find.h"
#include "platform/scene/tween.h"

namespace slipline {
namespace {

/// Degrees per pixel of drag, per unit of drag speed.
constexpr float kDragScale = 0.02f;
/// Per second of real time, so that the menu moves while the game is paused.
constexpr float kFollowRate = 10;
constexpr float kFarDistance = 100;
constexpr float kNearDistance = 8;
constexpr float kZoomSeconds = 1.5f;

// Starts and ends slowly: progress 0.25 gives about 0.15, 0.5 gives 0.5, and 1 gives 1.
float SineInOut(float progress) { return -(std::cos(kPi * progress) - 1) / 2; }

}  // namespace

float KZ_ShowroomCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Clamp(angle, min, max);
}

void KZ_ShowroomCamera::OnDrag(const PointerEvent& pointerData) {
    // At the default drag speed of 10, a drag of 50 pixels turns the view by 50 * 10 * 0.02 = 10
    // degrees.
    orbitX += pointerData.delta.x * dragSpeed * kDragScale;
    // Screen pixels run down, so a drag upwards has a negative delta and lowers the view.
    orbitY += pointerData.delta.y * dragSpeed * kDragScale;
}

void KZ_ShowroomCamera::SetDistanceSmooth(float targetDistance, float durationSeconds) {
    // Two running tweens would both write `distance`, so the old one stops first. The new one
    // starts from wherever that left the camera, without a jump.
    distanceTween_.Stop();
    const float from = distance;
    distanceTween_ = StartTween(Life(), {.seconds = durationSeconds,
                                         .ease = Ease::Linear,
                                         .time = TimeBase::Real,
                                         .apply = [this, from, targetDistance](float progress) {
                                             distance = LerpUnclamped(from, targetDistance, SineInOut(progress));
                                         }});
}

void KZ_ShowroomCamera::kameraUzaklastir() { SetDistanceSmooth(kFarDistance, kZoomSeconds); }

void KZ_ShowroomCamera::kameraYakinlastir() { SetDistanceSmooth(kNearDistance, kZoomSeconds); }

void KZ_ShowroomCamera::OnLateFrame() {
    if (!target) {
        Log::Warning("Camera target not found!");
        // Disabling the component keeps the warning from repeating every frame.
        SetEnabled(false);
        return;
    }
    if (orbitingNow) orbitX += Time::Delta() * orbitSpeed;
    // The clamped pitch is stored back, so dragging past a limit doesn't build up an excess that
    // has to be dragged back first.
    orbitY = ClampAngle(orbitY, minY, maxY);
    const Quat rotation = Euler(orbitY, orbitX, 0);
    // Steps back from the target along the view direction, which keeps the target in the centre.
    const Vec3 position = target->Position() + rotation * Vec3{0, 0, -distance};
    if (!smooth) {
        object.SetPose({position, rotation});
        return;
    }
    // At 0.02 s per frame this closes a fifth of the gap; from 0.1 s on it lands on the pose
    // exactly.
    const float follow = Clamp01(Time::RealDelta() * kFollowRate);
    object.SetPose(
        {object.Position() + (position - object.Position()) * follow, Slerp(object.Rotation(), rotation, follow)});
}

void KZ_UIMobileDrag::OnCreate() {
    if (!showroomCamera) showroomCamera = Find<KZ_ShowroomCamera>();
}

void KZ_UIMobileDrag::OnDrag(const PointerEvent& event) {
    // Looks again if OnCreate found no camera, for instance because it appeared later.
    if (!showroomCamera) showroomCamera = Find<KZ_ShowroomCamera>();
    if (showroomCamera) showroomCamera->OnDrag(event);
}

}  // namespace slipline
