#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/scene/object.h"

namespace slipline {

/// Lays a closed path of evenly spaced waypoints through a track's checkpoints, along the navigation mesh, when the
/// scene starts, and places a "WP_" object at each, under itself. The drift stabiliser steers cars back towards it.
class KZ_WaypointManager : public Component {
public:
    // Settings
    std::vector<Ref<Object>> trackCheckpoints;  ///< In lap order; the last connects back to the first.
    float waypointSpacing = 2;                  ///< m between generated points along each leg of a path.
    float sampleRadius = 1;                     ///< m within which points are snapped onto the navigation mesh.
    bool alignToSurfaceNormal = false;          ///< Waypoint objects take the ground's normal as their up.
    bool doSmoothing = true;
    int smoothingPasses = 2;
    bool snapSmoothedPointsToNavMesh = true;

    // State
    std::vector<Ref<Object>> generatedWaypoints;  ///< The "WP_" objects, in path order.

    /// The cached manager, else the first one in the loaded scenes; null when there is none.
    static KZ_WaypointManager* Instance();

    /// Builds the path again from the checkpoints.
    void GenerateLapWaypoints();
    /// Where the waypoint objects that still exist are, in path order.
    std::vector<Vec3> GetWaypointPositions() const;
    /// Drops every checkpoint onto whatever lies below it. For authoring; nothing in the game calls it.
    void AlignCheckpoints();

    /// Every point becomes the mean of itself and its two neighbours. In a closed loop the first and last are
    /// neighbours; in an open list an end stands in for its missing neighbour. Fewer than three points are returned as
    /// they are.
    static std::vector<Vec3> SmoothWaypoints(const std::vector<Vec3>& points, bool closedLoop);

protected:
    void OnStart() override;

private:
    void ClearWaypoints();
    /// Samples the mesh every `waypointSpacing` along each leg of the path; a leg's end is the next leg's start.
    void AddPathPoints(const NavMeshPath& path, std::vector<Vec3>& points) const;
    void CreateWaypointObjects(const std::vector<Vec3>& points);
};

}  // namespace slipline
