#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

class KZ_WaypointManager;
class QVX_CarController;

/// A drift assist for tracks, on a car's root: while the car slides and a point ahead of its nose strays from the
/// scene's waypoint path, it pulls the car back towards the path and damps its sideways slide. Without a waypoint
/// manager in the scene it switches itself off.
class KZ_DriftStabilizer : public Component {
public:
    static constexpr float kLookAhead = 1.5f;  ///< m ahead of the car's origin, along its nose, that must stay near.

    // Settings
    Ref<QVX_CarController> carController;  ///< On the same object; looked up once.
    Ref<KZ_WaypointManager> waypointManager;
    float lateralThreshold = 1.15f;          ///< m the look-ahead point may stray before the car is pulled back.
    float correctiveForceMultiplier = 0.8f;  ///< m/s² of pull for each metre strayed, at full slide and speed.

    // State
    std::vector<Vec3> waypoints;  ///< The path's points, copied from the manager when the stabiliser starts.

    /// Degrees between the nose and the way the body moves, positive moving to the right of it; 0 below 0.1 m/s.
    float CalculateDriftAngle() const;
    /// The point of the segment from a to b nearest to p; a when the segment has no length.
    static Vec3 ProjectPointOnSegment(Vec3 a, Vec3 b, Vec3 p);
    /// The nearest point to p over the open chain of segments between consecutive points; the first segment wins a
    /// tie. `direction` becomes the winning segment's unit direction, the forward axis when there is none.
    static Vec3 GetClosestPointOnPath(Vec3 p, const std::vector<Vec3>& points, Vec3& direction);

    /// After the car's own parts in each physics step.
    int ExecutionOrder() const override { return 20; }

protected:
    void OnStart() override;
    void OnPhysicsStep() override;
};

}  // namespace slipline
