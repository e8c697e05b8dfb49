/*
 * Routes the static event accessors of the car, the spawner and the spawn blocker to one shared
 * GNV_Events object. Each returns a reference to the event held there, so a listener added through
 * a class is on the same event that GNV_Events itself exposes.
 */
#include "traffic/core/events.h"

#include "platform/core/context.h"
#include "traffic/car/car_controller.h"
#include "traffic/lanes/dont_spawn_around.h"
#include "traffic/spawner/traffic_spawner.h"

namespace slipline {

GNV_Events& GNV_Events::Get() { return Shared<GNV_Events>(); }

Event<GNV_CarController&>& GNV_CarController::OnTrafficSpawned() { return GNV_Events::Get().OnTrafficSpawned; }
Event<GNV_CarController&>& GNV_CarController::OnTrafficDeSpawned() { return GNV_Events::Get().OnTrafficDeSpawned; }
Event<GNV_TrafficSpawner&>& GNV_TrafficSpawner::OnSpawnerSpawned() { return GNV_Events::Get().OnSpawnerSpawned; }
Event<GNV_DontSpawnAround&>& GNV_DontSpawnAround::OnDontSpawnAroundSpawned() {
    return GNV_Events::Get().OnDontSpawnAroundSpawned;
}
Event<GNV_DontSpawnAround&>& GNV_DontSpawnAround::OnDontSpawnAroundDisabled() {
    return GNV_Events::Get().OnDontSpawnAroundDisabled;
}

}  // namespace slipline
