/*
 * Decides which cars a lane admits and rebuilds the lane's data from the object tree. UpdateLane
 * takes sibling order as the truth: it renames the lane, collects the waypoints below it, and
 * gives each its position, facing, index and end flags. It follows the existing links between
 * waypoints but does not change them, so links must be set before it runs.
 */
#include "traffic/lanes/lane.h"

#include <string>

#include "traffic/lanes/waypoint.h"

namespace slipline {

bool GNV_Lane::Supports(GNV_VehicleTypes::VehicleType vehicleType) const {
    using Type = GNV_VehicleTypes::VehicleType;
    switch (vehicleType) {
        case Type::Light: return supportedLight;
        case Type::Medium: return supportedMedium;
        case Type::Heavy: return supportedHeavy;
        case Type::Sedan: return supportedSedan;
        case Type::Taxi: return supportedTaxi;
        case Type::Bus: return supportedBus;
        case Type::Exotic: return supportedExotic;
        case Type::Van: return supportedVan;
        case Type::Police: return supportedPolice;
    }
    // Reached only by a number outside the enumeration, which no lane admits.
    return false;
}

void GNV_Lane::UpdateLane() {
    laneIndex = object.SiblingIndex();
    object.name = "Lane_" + std::to_string(laneIndex);

    const std::vector<GNV_Waypoint*> found = object.GetAllInChildren<GNV_Waypoint>();
    // The list is replaced, so waypoints added, removed or reordered in the tree take effect here.
    waypoints.assign(found.begin(), found.end());
    const int count = static_cast<int>(found.size());
    for (int i = 0; i < count; ++i) {
        GNV_Waypoint& waypoint = *found[static_cast<std::size_t>(i)];
        Object& node = waypoint.object;
        waypoint.waypointPosition = node.Position();
        if (waypoint.nextWaypoint && waypoint.firstWaypoint) node.LookAt(waypoint.nextWaypoint->object.Position());
        // Comes second and so has the last word: on a closed circuit the first waypoint also has a
        // predecessor and faces away from it.
        if (waypoint.previousWaypoint) {
            // Faces away from its predecessor: along the way the lane came.
            node.LookAt(waypoint.previousWaypoint->object.Position());
            node.Rotate(Yaw(180));
        }

        waypoint.index = node.SiblingIndex();
        if (waypoint.index == 0) {
            waypoint.firstWaypoint = true;
            // A lone waypoint counts as the first and not as the last.
            waypoint.lastWaypoint = false;
        } else if (count >= 2) {
            waypoint.firstWaypoint = false;
            // Of four waypoints that are the lane's only children, index 3 is the last.
            waypoint.lastWaypoint = waypoint.index == count - 1;
        }
        // Both ends keep their gizmos: of five waypoints, numbers 1 to 3 are hidden.
        waypoint.ignoreGizmos = hideMiddleWaypointsGizmos && i != 0 && i != count - 1;
        node.name = "Waypoint" + std::to_string(i);
        // Called last, when the waypoint's position, facing, index and flags are all up to date.
        waypoint.UpdateWaypoint();
    }
}

}  // namespace slipline
