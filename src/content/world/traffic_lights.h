#pragma once

#include "content/world/road_table.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// The traffic's lights at the city's signalled junctions, on the poles that the street furniture stands at each
/// junction's mouths: each drives the three lenses of its pole, and while it shows red or yellow it closes a stop box
/// across the lanes that come in beside it. Roads across each other show opposite phases; a road and the one facing
/// it show the same. Returns how many lights there are.
int AddTrafficLights(Object& parent, const RoadTable& table);

}  // namespace slipline::content
