/*
 * Keeps the registry's lists current in two ways. UpdateEverything searches the scene for lanes,
 * waypoints and zones and replaces those lists, while cars and the spawner arrive only through the
 * events that OnEnable subscribes to. Zones come both ways. Entries are Refs that can turn null
 * when their object goes, so readers must test them.
 */
#include "traffic/core/scene_manager.h"

#include <algorithm>

#include "traffic/car/car_controller.h"
#include "traffic/lanes/dont_spawn_around.h"
#include "traffic/lanes/lane.h"
#include "traffic/lanes/waypoint.h"
#include "traffic/spawner/traffic_spawner.h"

namespace slipline {
namespace {

template <class T>
std::vector<Ref<T>> AllActive() {
    const std::vector<T*> found = FindAll<T>();
    return {found.begin(), found.end()};
}

template <class T>
auto FindEntry(std::vector<Ref<T>>& list, const T& target) {
    // Compares addresses, so null entries are passed over and never match.
    return std::ranges::find_if(list, [&](const Ref<T>& entry) { return entry.Get() == &target; });
}

}  // namespace

void GNV_SceneManager::OnCreate() { UpdateEverything(); }

void GNV_SceneManager::OnEnable() {
    Listen(GNV_CarController::OnTrafficSpawned(), &GNV_SceneManager::GNV_CarController_OnTrafficSpawned);
    Listen(GNV_CarController::OnTrafficDeSpawned(), &GNV_SceneManager::GNV_CarController_OnTrafficDeSpawned);
    Listen(GNV_TrafficSpawner::OnSpawnerSpawned(), &GNV_SceneManager::GNV_TrafficSpawner_OnSpawnerSpawned);
    Listen(GNV_DontSpawnAround::OnDontSpawnAroundSpawned(),
           &GNV_SceneManager::GNV_DontSpawnAround_OnDontSpawnAroundSpawned);
    Listen(GNV_DontSpawnAround::OnDontSpawnAroundDisabled(),
           &GNV_SceneManager::GNV_DontSpawnAround_OnDontSpawnAroundDisabled);
}

// Replaces three lists and leaves allVehicles and spawner alone, because a search would not
// restore what the events have recorded.
void GNV_SceneManager::UpdateEverything() {
    allLanes = AllActive<GNV_Lane>();
    allWaypoints = AllActive<GNV_Waypoint>();
    dontSpawnArounds = AllActive<GNV_DontSpawnAround>();
    // Runs after the searches, since UpdateLane renames, turns and renumbers the objects just
    // found.
    for (const Ref<GNV_Lane>& lane : allLanes) {
        if (lane) lane->UpdateLane();
    }
}

void GNV_SceneManager::GNV_CarController_OnTrafficSpawned(GNV_CarController& car) {
    // A car that announces itself again while listed is not added twice, which keeps the vehicle
    // count right.
    if (FindEntry(allVehicles, car) == allVehicles.end()) allVehicles.emplace_back(car);
}

void GNV_SceneManager::GNV_CarController_OnTrafficDeSpawned(GNV_CarController& car) {
    if (const auto found = FindEntry(allVehicles, car); found != allVehicles.end()) allVehicles.erase(found);
}

void GNV_SceneManager::GNV_TrafficSpawner_OnSpawnerSpawned(GNV_TrafficSpawner& newSpawner) {
    // The identity test keeps a spawner that announces itself twice from being destroyed. An older
    // one loses its whole object, not just the component.
    if (spawner && spawner.Get() != &newSpawner) spawner->object.Destroy();
    spawner = newSpawner;
}

void GNV_SceneManager::GNV_DontSpawnAround_OnDontSpawnAroundSpawned(GNV_DontSpawnAround& zone) {
    // Zones that were destroyed leave null entries; clearing them here keeps the list from
    // growing.
    std::erase_if(dontSpawnArounds, [](const Ref<GNV_DontSpawnAround>& known) { return !known; });
    dontSpawnArounds.emplace_back(zone);
}

void GNV_SceneManager::GNV_DontSpawnAround_OnDontSpawnAroundDisabled(GNV_DontSpawnAround& zone) {
    std::erase_if(dontSpawnArounds, [](const Ref<GNV_DontSpawnAround>& known) { return !known; });
    if (const auto found = FindEntry(dontSpawnArounds, zone); found != dontSpawnArounds.end())
        dontSpawnArounds.erase(found);
}

}  // namespace slipline
