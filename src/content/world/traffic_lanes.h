#pragma once

#include <vector>

#include "content/world/road_table.h"
#include "platform/scene/object.h"

namespace slipline::content {

/// m from a node's middle to where cars stop before it: at a signalled junction just short of its crossing, at a
/// roundabout a little outside its ring, at a plain bend where the road's own surface starts.
float StopDistance(const RoadTable& table, int node);

/// The traffic's lanes as laid in a town: how many there are, and which of them end where.
struct LaidLanes {
    int lanes = 0;       ///< Lanes along the roads, both ways.
    int connectors = 0;  ///< Short lanes through the junctions, one for each way across.
    int rings = 0;       ///< One for each roundabout, running round it anticlockwise seen from above.
};

/// Lays the traffic's lanes under `container` from the road table: each road's lanes both ways, on the right-hand side
/// of their direction; at each junction a short lane for every turn that a lane may take (right from the outer lane,
/// left from the inner one where no lights stand, straight on from each), linked so that a car picks one of them;
/// and at each roundabout
/// a ring that the roads' lanes run into and out of. No lane ends without a way on. Waypoints sit on the road's
/// surface, at most 20 m apart on the straights.
LaidLanes LayTrafficLanes(Object& container, const RoadTable& table);

}  // namespace slipline::content
