#pragma once

#include <vector>

#include "traffic/core/singleton.h"

namespace slipline {

class GNV_CarController;
class GNV_DontSpawnAround;
class GNV_Lane;
class GNV_TrafficSpawner;
class GNV_Waypoint;

/// The traffic's registry in a scene: its lanes, waypoints and no-spawn zones, found when it is created, and the cars
/// and the one spawner that announce themselves. It wakes before everything else in its scene, and asking for its
/// Instance makes one when the scene has none.
class GNV_SceneManager : public GNV_Singleton<GNV_SceneManager> {
public:
    std::vector<Ref<GNV_Lane>> allLanes;
    std::vector<Ref<GNV_Waypoint>> allWaypoints;
    /// Every enabled traffic car, as the cars announce themselves.
    std::vector<Ref<GNV_CarController>> allVehicles;
    /// The newest spawner; an older one is destroyed when a newer one starts.
    Ref<GNV_TrafficSpawner> spawner;
    /// May list a zone twice; the zone test only asks whether any contains a point.
    std::vector<Ref<GNV_DontSpawnAround>> dontSpawnArounds;

    int ExecutionOrder() const override { return kRegistryOrder; }

    /// Finds the scene's active lanes, waypoints and zones again, and refreshes every lane.
    void UpdateEverything();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void GNV_CarController_OnTrafficSpawned(GNV_CarController& car);
    void GNV_CarController_OnTrafficDeSpawned(GNV_CarController& car);
    void GNV_TrafficSpawner_OnSpawnerSpawned(GNV_TrafficSpawner& newSpawner);
    void GNV_DontSpawnAround_OnDontSpawnAroundSpawned(GNV_DontSpawnAround& zone);
    void GNV_DontSpawnAround_OnDontSpawnAroundDisabled(GNV_DontSpawnAround& zone);
};

}  // namespace slipline
