#pragma once

#include "platform/scene/object.h"

namespace slipline {

class GNV_Lane;

/// One node of a lane. Its forward axis is the direction of travel; cars aim through it and slow for the bend that
/// follows it. It may offer a junction into another lane.
class GNV_Waypoint : public Component {
public:
    Vec3 waypointPosition;        ///< World space, as of the last UpdateLane.
    Ref<GNV_Lane> connectedLane;  ///< The nearest lane among its parents.
    Ref<GNV_Waypoint> nextWaypoint;
    Ref<GNV_Waypoint> previousWaypoint;
    /// A waypoint of another lane that a car may turn into here.
    Ref<GNV_Waypoint> interConnectionWaypoint;
    int index = 0;  ///< Sibling index of its object.
    bool firstWaypoint = false;
    bool lastWaypoint = false;
    float radius = 1.5f;                                ///< m: a car's aim point this near passes it.
    float targetSpeed = 80;                             ///< km/h on a straight continuation.
    float wait = 0;                                     ///< s that a car passing it stands still.
    float desiredSpeedForNextWaypoint = 50;             ///< km/h.
    float desiredSpeedForInterConnectionWaypoint = 50;  ///< km/h.
    float distanceToNextWaypoint = 0;                   ///< m.
    float distanceToInterConnectionWaypoint = 0;        ///< m.
    float angleToNextWaypoint = 0;                      ///< Degrees off its forward axis.
    float angleToInterConnectionWaypoint = 0;           ///< Degrees off its forward axis.
    bool ignoreGizmos = false;                          ///< Drawing of the tools only.

    /// Works out the lane, distances, angles and speeds from its links and its pose.
    void UpdateWaypoint();
};

}  // namespace slipline
