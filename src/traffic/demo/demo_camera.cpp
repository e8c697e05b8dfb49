/*
 * Follows a target vehicle. SetTarget stores it and may derive the distance and height from its
 * size; OnLateFrame then places the camera anew every frame. If pickRandomVehicleOnStart is set, a
 * routine waits for the first listed car and picks an active one.
 */
#include "traffic/demo/demo_camera.h"

#include "platform/core/random.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/get_bounds.h"
#include "traffic/core/scene_manager.h"

namespace slipline {
namespace {

constexpr float kHeightShare = 0.35f;  // of the target's size

}  // namespace

void GNV_DemoCamera::SetTarget(Object& target) {
    targetVehicle = target;
    if (!autoCalculateDistanceAndHeight) return;
    // The diagonal of the bounding box: a target of 2 by 2 by 1 m measures 3, giving a distance of
    // 3 and a height of 1.05.
    const float size = Length(GNV_GetBounds::GetBounds(target).Size());
    distance = size;
    height = size * kHeightShare;
}

void GNV_DemoCamera::OnStart() { StartRoutine(WaitForVehicles()); }

Routine GNV_DemoCamera::WaitForVehicles() {
    co_await Until([] { return !GNV_SceneManager::Instance().allVehicles.empty(); });
    PickRandom();
}

void GNV_DemoCamera::PickRandom() {
    const std::vector<Ref<GNV_CarController>>& listed = GNV_SceneManager::Instance().allVehicles;
    if (!pickRandomVehicleOnStart) return;
    // The drawing loop below ends only on an active car, so without this test it could run for
    // ever.
    const bool anyActive =
        std::ranges::any_of(listed, [](const Ref<GNV_CarController>& car) { return car && car->object.IsActive(); });
    if (!anyActive) return;
    for (;;) {
        GNV_CarController* const drawn = Random().Pick(listed);
        if (drawn && drawn->object.IsActive()) {
            SetTarget(drawn->object);
            return;
        }
    }
}

void GNV_DemoCamera::OnLateFrame() {
    const Object* const target = targetVehicle;
    if (!target) return;
    object.SetPosition(target->Position());
    object.SetPosition(object.Position() - target->Forward() * distance);
    // Up is the camera's own axis, as its current rotation has it, so the lift tilts with the
    // view. LookAt must come last, once the position is final.
    object.SetPosition(object.Position() + object.Up() * height);
    object.LookAt(target->Position());
}

}  // namespace slipline
