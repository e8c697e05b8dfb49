#pragma once

#include <vector>

#include "platform/scene/template.h"
#include "traffic/core/core.h"

namespace slipline {

class Camera;
class GNV_Waypoint;

/// Keeps a fixed pool of traffic cars around the camera. It makes every car it will ever use once, when it is
/// created, and shuffles them; then, on a repeating check, it puts idle cars on random waypoints of a ring around
/// itself, up to a maximum, and returns cars that are too far away or behind the camera to the pool. It follows the
/// main camera or rides on it. A scene has one; a newer one replaces an older one.
class GNV_TrafficSpawner : public GNV_Core {
public:
    /// What to pool: a template whose root carries a GNV_CarController, and how many copies.
    struct TrafficVehicle {
        Template trafficVehicle;
        int amount = 10;
    };

    enum class FollowType { FollowCamera = 0, ParentCamera = 1, Off = 2 };

    std::vector<TrafficVehicle> trafficVehicles;
    int maximumActiveVehicles = 6;
    float radius = 300;                     ///< m: outer edge of the spawn ring and of the range that cars are kept in.
    float closeRadius = 150;                ///< m: inner edge of the spawn ring.
    bool autoCalculateCloseRadius = true;   ///< `closeRadius` follows half of `radius`.
    bool ignoreCloseRadiusOnEnable = true;  ///< Spawn right up to the spawner for a moment after it is enabled.
    Ref<Camera> mainCamera;
    bool checkMainCameraRuntime = false;  ///< Fill `mainCamera` from the scene's main camera when empty.
    FollowType followType = FollowType::FollowCamera;
    bool dontSpawnBehindCamera = false;
    bool disableVehiclesBehindCamera = false;
    float distanceToDisable = 50;  ///< m: cars behind the camera nearer than this stay.
    /// The pool, in shuffled order.
    std::vector<Ref<GNV_CarController>> spawnedTrafficVehicles;
    Ref<Object> container;  ///< "GNV_TrafficVehiclesContainer", shared by all spawners of the scene.
    /// s between spawn checks (a period, not a rate); 0 or less counts as 1.
    int checkTrafficPerSecond = 1;
    bool isNight = false;  ///< Copied into every pooled car.
    /// The current spawn ring.
    std::vector<Ref<GNV_Waypoint>> waypointsInRadius;

    static Event<GNV_TrafficSpawner&>& OnSpawnerSpawned();

    /// Makes the whole pool, inactive and shuffled. Runs when the spawner is created.
    void CreateAllVehicles();
    void CheckIsNight();
    /// One spawn check.
    void Check();
    /// The waypoints strictly between `closeRadius` and `radius` from the spawner, in registry order.
    void GetClosestWaypoints();
    /// Whether a car placed at its spawn point may drive from there.
    bool CheckTraffic(GNV_CarController& trafficVehicle);
    void ActivateVehicle(GNV_CarController& trafficVehicle, bool ok);
    void DeactivateVehicle(GNV_CarController& trafficVehicle);
    /// The check's period in seconds.
    float CheckPeriod() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    Routine IgnoreCloseRadius();
    /// Behind the camera: the direction from the spawner to the point points away from the camera's view.
    bool IsBehindCamera(Vec3 point) const;
    int ActiveCount() const;
};

}  // namespace slipline
