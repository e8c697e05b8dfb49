#pragma once

#include <memory>

#include "platform/navigation/nav_mesh.h"
#include "platform/scene/object.h"

namespace slipline {

/// Plans a way over the navigation mesh from its object's position to a destination, and says how it would like to
/// move along it: its desired velocity and the path's corners. It never moves its object: whatever carries the object
/// (a car, under a driver that reads the desired velocity) does that, and the plan follows. The mesh is baked for one
/// agent size; `radius` and `height` say how near the mesh the object must be to count as on it.
class NavMeshAgent : public Component {
public:
    float radius = 0.5f;         ///< m across the ground within which the mesh is looked for.
    float height = 2;            ///< m above and below within which the mesh is looked for.
    float speed = 3.5f;          ///< m/s of the desired velocity.
    float acceleration = 8;      ///< m/s²: with `autoBraking`, the desired speed falls to reach the end at rest.
    float stoppingDistance = 0;  ///< m from the end at which it wants to stop.
    bool autoBraking = true;

    /// Plans the way there, unless the destination is within a small distance of the current one, which then holds.
    /// False when neither the object nor the destination lies near a mesh.
    bool SetDestination(Vec3 destination);
    Vec3 Destination() const { return destination_; }
    void ResetPath();

    /// Whether the mesh lies under or around the object, within `radius` and `height`.
    bool IsOnNavMesh();
    bool HasPath();
    bool IsPathPartial();
    /// World space, m/s: towards the next corner at `speed`, slowing for the end; zero without a path.
    Vec3 DesiredVelocity();
    /// m along the path from the object to its end; 0 without one.
    float RemainingDistance();
    /// The corners from the object's place on the mesh to the end.
    const NavMeshPath& Path();

protected:
    void OnDisable() override;

private:
    /// Follows the object along the corridor, planning afresh when it has left it or the destination moved.
    void Refresh();
    bool Replan();

    std::unique_ptr<NavMeshCorridor> corridor_;
    NavMeshPath path_;
    Vec3 destination_{0};
    Vec3 plannedTo_{0};  ///< The destination of the last search.
    bool wantsPath_ = false;
    bool replan_ = false;
    std::uint32_t seenPose_ = 0;
    bool seenAny_ = false;
};

}  // namespace slipline
