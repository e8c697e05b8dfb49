#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/object.h"
#include "traffic/core/vehicle_types.h"

namespace slipline {

class GNV_Waypoint;

/// One lane of road: its waypoints are its child objects in sibling order, linked to the next and the previous one.
/// It says which kinds of car may drive or be spawned on it.
class GNV_Lane : public Component {
public:
    /// The lane's active waypoints, as UpdateLane last found them.
    std::vector<Ref<GNV_Waypoint>> waypoints;
    int laneIndex = 0;  ///< The lane object's index among its siblings.
    bool supportedLight = true;
    bool supportedMedium = true;
    bool supportedHeavy = true;
    bool supportedSedan = true;
    bool supportedTaxi = true;
    bool supportedBus = true;
    bool supportedExotic = true;
    bool supportedVan = true;
    bool supportedPolice = true;
    bool hideMiddleWaypointsGizmos = false;  ///< Drawing of the tools only.

    /// Names the lane and its waypoints, lists them, turns each to face along the lane and works out their speeds.
    void UpdateLane();
    /// Whether a car of that kind may use the lane; false for a value outside the enumeration.
    bool Supports(GNV_VehicleTypes::VehicleType vehicleType) const;
};

}  // namespace slipline
