#pragma once

#include "content/world/area_meshes.h"
#include "content/world/city_looks.h"
#include "content/world/road_table.h"

namespace slipline::content {

/// m a pedestrian crossing runs along the road, at the mouth of every junction where three or more roads meet.
inline constexpr float kCrossingLength = 4;

/// Whether a node gets the crossings and traffic lights of a junction: three or more roads, and no roundabout.
bool IsSignalledJunction(const RoadTable& table, int node);

/// The carriageways with their markings, the junctions' squares and crossings, and the roundabouts' rings and islands,
/// all laid from the road table; each is drawn and solid.
void BuildStreets(const RoadTable& table, const CityLooks& looks, AreaMeshes& statics);

/// The centre line of a polyline cut short by `fromStart` and `fromEnd` metres.
std::vector<Vec2> Trimmed(const std::vector<Vec2>& line, float fromStart, float fromEnd);

}  // namespace slipline::content
