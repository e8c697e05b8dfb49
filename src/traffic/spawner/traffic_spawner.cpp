/*
 * Fills a pool of inactive cars once and from then on only moves them and switches them on and
 * off. A repeating check gathers the waypoints of the ring, places idle cars on random ones and
 * activates those whose place passes the tests. Separately, every frame clamps the two radii and
 * retires cars beyond the outer one, and the late frame step moves the spawner with the camera.
 * Distances are measured from the spawner's own position, so its following the camera is what
 * carries the traffic along.
 */
#include "traffic/spawner/traffic_spawner.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/find.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/gnv.h"
#include "traffic/core/scene_manager.h"
#include "traffic/lanes/dont_spawn_around.h"
#include "traffic/lanes/lane.h"
#include "traffic/lanes/waypoint.h"

namespace slipline {
namespace {

constexpr std::string_view kContainerName = "GNV_TrafficVehiclesContainer";
constexpr std::string_view kCheckTimerName = "Check";
constexpr float kFirstCheckDelay = 0.04f;   // s after the start
constexpr float kCloseRadiusMargin = 0.1f;  // s beyond one check period that spawning close is allowed
constexpr float kNearestOtherCar = 15;      // m: a spawn point nearer than this to an active car is refused
constexpr float kStartingSpeed = 5;         // m/s that an activated car starts rolling at

}  // namespace

float GNV_TrafficSpawner::CheckPeriod() const {
    // A period of 0 or less would fire every frame and fill the ring at once; it counts as the default second.
    return checkTrafficPerSecond > 0 ? static_cast<float>(checkTrafficPerSecond) : 1.f;
}

void GNV_TrafficSpawner::OnCreate() {
    Object* shared = FindObject(kContainerName);
    if (!shared) shared = &Object::Create(std::string(kContainerName));
    shared->SetPose({kZero, kIdentity});
    container = *shared;
    CreateAllVehicles();
}

void GNV_TrafficSpawner::CreateAllVehicles() {
    for (const TrafficVehicle& entry : trafficVehicles) {
        // An entry without a template is skipped, and an amount of 0 or less makes no cars.
        if (!entry.trafficVehicle) continue;
        for (int copy = 0; copy < entry.amount; ++copy) {
            Object& car = entry.trafficVehicle.Instantiate({kZero, kIdentity}, container.Get());
            // Happens before the controller is looked for, so a copy without one stays inactive in
            // the container and never joins the pool.
            car.SetActive(false);
            if (GNV_CarController* const controller = car.Get<GNV_CarController>())
                spawnedTrafficVehicles.emplace_back(*controller);
        }
    }
    // A shuffle: each car is ordered by one random number of its own.
    RandomStream& random = Random();
    // Check walks the pool from the front, so without mixing, the copies of the first entries
    // would fill the road first.
    std::vector<std::pair<float, Ref<GNV_CarController>>> keyed;
    for (const Ref<GNV_CarController>& car : spawnedTrafficVehicles) keyed.emplace_back(random.Value(), car);
    std::ranges::stable_sort(keyed, {}, &std::pair<float, Ref<GNV_CarController>>::first);
    for (std::size_t i = 0; i < keyed.size(); ++i) spawnedTrafficVehicles[i] = keyed[i].second;
    CheckIsNight();
}

// The flag reaches the cars only through this call; after changing isNight on a filled pool, call
// it again.
void GNV_TrafficSpawner::CheckIsNight() {
    for (const Ref<GNV_CarController>& car : spawnedTrafficVehicles) {
        if (car) car->isNight = isNight;
    }
}

void GNV_TrafficSpawner::OnStart() {
    OnSpawnerSpawned().Raise(*this);
    // The period is worked out once here, when the timer is started.
    StartRepeatingTimer(std::string(kCheckTimerName), kFirstCheckDelay, CheckPeriod(), &GNV_TrafficSpawner::Check);
}

void GNV_TrafficSpawner::OnEnable() {
    if (ignoreCloseRadiusOnEnable) StartRoutine(IgnoreCloseRadius());
}

Routine GNV_TrafficSpawner::IgnoreCloseRadius() {
    const float savedCloseRadius = closeRadius;
    const bool savedAutomatic = autoCalculateCloseRadius;
    // OnFrame would otherwise set the inner radius back to half the outer one on the next frame.
    autoCalculateCloseRadius = false;
    closeRadius = 0;
    // One period plus the margin spans at least one check: by default 1.1 s, which covers those at
    // 0.04 s and 1.04 s after the start. Afterwards both saved values return, replacing whatever
    // was set in between.
    co_await Seconds(CheckPeriod() + kCloseRadiusMargin);
    closeRadius = savedCloseRadius;
    autoCalculateCloseRadius = savedAutomatic;
}

void GNV_TrafficSpawner::OnFrame() {
    if (autoCalculateCloseRadius) closeRadius = radius * 0.5f;
    radius = std::max(radius, 0.f);
    closeRadius = Clamp(closeRadius, 0, radius);

    const Vec3 position = object.Position();
    for (const Ref<GNV_CarController>& car : spawnedTrafficVehicles) {
        // Only the outer radius retires a car. The inner one limits where cars appear, so they may
        // drive right up to the spawner.
        if (car && car->object.IsActiveSelf() && Distance(car->object.Position(), position) > radius)
            DeactivateVehicle(*car);
    }
}

void GNV_TrafficSpawner::OnLateFrame() {
    if (checkMainCameraRuntime && !mainCamera) mainCamera = Camera::Main();
    const Camera* const camera = mainCamera;
    if (!camera || !camera->object.IsActive()) return;
    Object& view = camera->object;
    switch (followType) {
        case FollowType::FollowCamera:
            // Undoes the parenting left over from ParentCamera when the follow type is changed at
            // run time.
            if (object.Parent() == &view) object.SetParent(nullptr, Keep::LocalPose);
            object.SetPose({view.Position(), LookRotation(view.Forward())});
            break;
        case FollowType::ParentCamera:
            if (object.Parent() != &view) {
                object.SetParent(&view, Keep::LocalPose);
                object.SetLocalPose({kZero, kIdentity});
            }
            break;
        case FollowType::Off: break;
    }
}

void GNV_TrafficSpawner::GetClosestWaypoints() {
    waypointsInRadius.clear();
    const Vec3 position = object.Position();
    for (const Ref<GNV_Waypoint>& waypoint : GNVSceneManager().allWaypoints) {
        if (waypoint && Distance(waypoint->object.Position(), position) < radius) waypointsInRadius.push_back(waypoint);
    }
    // With radii of 150 and 300, a waypoint at exactly 150 m or 300 m is left out and one at 151 m
    // stays.
    std::erase_if(waypointsInRadius, [&](const Ref<GNV_Waypoint>& waypoint) {
        return Distance(waypoint->object.Position(), position) <= closeRadius;
    });
}

int GNV_TrafficSpawner::ActiveCount() const {
    return static_cast<int>(std::ranges::count_if(
        spawnedTrafficVehicles, [](const Ref<GNV_CarController>& car) { return car && car->object.IsActiveSelf(); }));
}

bool GNV_TrafficSpawner::IsBehindCamera(Vec3 point) const {
    const Camera* const camera = mainCamera;
    return camera && Dot(Normalized(point - object.Position()), camera->object.Forward()) < 0;
}

void GNV_TrafficSpawner::Check() {
    if (!IsEnabled()) return;
    GetClosestWaypoints();
    if (waypointsInRadius.empty()) return;

    for (const Ref<GNV_CarController>& entry : spawnedTrafficVehicles) {
        GNV_CarController* const car = entry;
        if (!car) continue;
        // The count is taken anew for each car, so one check can start several: with 4 active and
        // a maximum of 6, two more may join.
        if (ActiveCount() < maximumActiveVehicles && !car->object.IsActiveSelf()) {
            GNV_Waypoint& waypoint = *Random().Pick(waypointsInRadius);
            // The pose comes before CheckTraffic, which judges the car by where it stands. A
            // refused car stays idle and draws another random waypoint at a later check.
            car->object.SetPose(waypoint.object.WorldPose());
            car->SetWaypoint(waypoint);
            ActivateVehicle(*car, CheckTraffic(*car));
        }
        if (car->object.IsActiveSelf() && disableVehiclesBehindCamera && mainCamera &&
            IsBehindCamera(car->object.Position()) &&
            Distance(car->object.Position(), object.Position()) >= distanceToDisable)
            DeactivateVehicle(*car);
    }
}

bool GNV_TrafficSpawner::CheckTraffic(GNV_CarController& trafficVehicle) {
    const Vec3 position = trafficVehicle.object.Position();
    for (const Ref<GNV_CarController>& other : spawnedTrafficVehicles) {
        // The car under test is skipped, as it would be at distance 0 from itself.
        if (other && other.Get() != &trafficVehicle && other->object.IsActiveSelf() &&
            Distance(other->object.Position(), position) < kNearestOtherCar)
            return false;
    }
    if (const GNV_Lane* const lane = trafficVehicle.CurrentLane();
        lane && !GNV::EqualVehicleType(trafficVehicle.vehicleType, *lane))
        return false;
    for (const Ref<GNV_DontSpawnAround>& zone : GNVSceneManager().dontSpawnArounds) {
        if (zone && zone->Contains(position)) return false;
    }
    if (mainCamera && dontSpawnBehindCamera && IsBehindCamera(position)) return false;
    return true;
}

void GNV_TrafficSpawner::ActivateVehicle(GNV_CarController& trafficVehicle, bool ok) {
    if (ok) trafficVehicle.object.SetActive(true);
    if (Rigidbody* const body = trafficVehicle.Rigid())
        body->AddRelativeForce(kForward * kStartingSpeed, ForceMode::VelocityChange);
}

void GNV_TrafficSpawner::DeactivateVehicle(GNV_CarController& trafficVehicle) {
    trafficVehicle.object.SetActive(false);
}

}  // namespace slipline
