#pragma once

#include "platform/core/event.h"

namespace slipline {

class GNV_CarController;
class GNV_DontSpawnAround;
class GNV_TrafficSpawner;

/// The traffic package's five announcements, one set per application. Cars, spawners and no-spawn zones raise them
/// through their classes' static accessors; the scene's registry listens.
struct GNV_Events {
    Event<GNV_CarController&> OnTrafficSpawned;             ///< A traffic car was enabled.
    Event<GNV_CarController&> OnTrafficDeSpawned;           ///< A traffic car was disabled.
    Event<GNV_TrafficSpawner&> OnSpawnerSpawned;            ///< A spawner started.
    Event<GNV_DontSpawnAround&> OnDontSpawnAroundSpawned;   ///< A no-spawn zone was enabled.
    Event<GNV_DontSpawnAround&> OnDontSpawnAroundDisabled;  ///< A no-spawn zone was disabled.

    static GNV_Events& Get();
};

}  // namespace slipline
