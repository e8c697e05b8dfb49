/*
 * Announces the zone when it is enabled and disabled, passing itself so that listeners know which
 * one.
 */
#include "traffic/lanes/dont_spawn_around.h"

namespace slipline {

void GNV_DontSpawnAround::OnEnable() { OnDontSpawnAroundSpawned().Raise(*this); }

void GNV_DontSpawnAround::OnDisable() { OnDontSpawnAroundDisabled().Raise(*this); }

}  // namespace slipline
