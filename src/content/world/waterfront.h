#pragma once

#include "content/world/area_meshes.h"
#include "content/world/city_looks.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// The dock apron with its quay wall, bollards, gantry cranes and container stacks, wide open in the middle for
/// drifting; all still, so it joins the area meshes.
void BuildDocks(const CityLooks& looks, AreaMeshes& statics);

/// The jump lot west of the ring road: a concrete pad with three lanes of ramps, a kicker, a launch ramp and a
/// table-top.
void BuildJumpLot(const CityLooks& looks, AreaMeshes& statics);

}  // namespace slipline::content
