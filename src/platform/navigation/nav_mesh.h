#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace slipline {

/// What a navigation mesh is baked for: the size of the agents that use it and the fineness of the grid it is
/// rasterised on. Lengths are metres.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  ///< Kept clear of walls and drops.
    float agentHeight = 2;     ///< Headroom below anything overhead.
    float agentClimb = 0.4f;   ///< Highest step that can be climbed.
    float agentSlope = 45;     ///< Degrees; steeper ground is not walkable.
    float cellSize = 0.3f;     ///< Across the grid; smaller is finer and slower to bake.
    float cellHeight = 0.2f;
    float minRegionArea = 8;  ///< m²; islands smaller than this are dropped.
};

/// Where a query met the mesh.
struct NavMeshHit {
    Vec3 position;       ///< On the mesh, world space.
    Vec3 normal;         ///< Of the mesh there, upwards.
    float distance = 0;  ///< m from the point asked about.
};

/// A path over the mesh: the points where it turns, from the start to the end, both included.
struct NavMeshPath {
    enum class Status {
        Complete,  ///< It reaches the end.
        Partial,   ///< The end can't be reached; it stops at the nearest point to it.
        Invalid,   ///< Start or end lies off the mesh.
    };

    Status status = Status::Invalid;
    std::vector<Vec3> corners;

    /// m along the corners; 0 for an invalid path.
    float Length() const;
    void Clear() {
        status = Status::Invalid;
        corners.clear();
    }
};

/// A baked navigation mesh: the walkable surfaces of some triangles, shrunk by the agent's radius, as convex polygons
/// that paths run over. Bake one with Bake(); queries run on the main thread.
class NavMesh {
public:
    /// How far above and below, and to the sides, a path's ends are looked for on the mesh.
    static constexpr Vec3 kEndSearchExtents{2, 3, 2};

    /// From world-space triangles whose fronts face up (a triangle's front is the side from which its corners run
    /// clockwise). Null when nothing walkable is left.
    static std::shared_ptr<NavMesh> Bake(const CollisionMesh& triangles, const NavMeshBuildSettings& settings);

    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    const NavMeshBuildSettings& Settings() const { return settings_; }
    Bounds WorldBounds() const { return bounds_; }
    int PolygonCount() const;

    /// The nearest point of the mesh within `maxDistance` of `point`.
    std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance) const;
    /// The shortest way from `from` to `to`, whose ends are looked for within kEndSearchExtents. Answers whether a
    /// path was found, complete or partial; `path` holds it either way.
    bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const;

    /// Where Detour lives; defined beside it.
    struct Impl;
    const Impl& Native() const { return *impl_; }

private:
    NavMesh(std::unique_ptr<Impl> impl, const NavMeshBuildSettings& settings, Bounds bounds);

    std::unique_ptr<Impl> impl_;
    NavMeshBuildSettings settings_;
    Bounds bounds_;
};

/// A path that is kept while its start moves along it, as an agent walks: moving the start costs little, and only a
/// start that leaves the path or a new end needs a new search.
class NavMeshCorridor {
public:
    explicit NavMeshCorridor(std::shared_ptr<const NavMesh> mesh);
    NavMeshCorridor(const NavMeshCorridor&) = delete;
    NavMeshCorridor& operator=(const NavMeshCorridor&) = delete;
    ~NavMeshCorridor();

    const std::shared_ptr<const NavMesh>& Mesh() const { return mesh_; }
    /// Searches afresh; the start is looked for within `startExtents` (half sizes). Answers whether a path exists.
    bool Plan(Vec3 from, Vec3 to, Vec3 startExtents);
    /// Slides the start to `position` along the mesh. False, and the corridor is dropped, when the start ends up more
    /// than `tolerance` m from `position` across the ground: it has left the path.
    bool MoveStart(Vec3 position, float tolerance);
    bool IsValid() const { return valid_; }
    bool IsPartial() const { return partial_; }
    /// The turning points from the start to the end, written into `path` without allocating once it has room.
    void Corners(NavMeshPath& path) const;
    void Reset();

private:
    struct Impl;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<Impl> impl_;
    bool valid_ = false;
    bool partial_ = false;
};

/// The triangles of a collider's shape in world space, appended to `into`: boxes, spheres, capsules and meshes.
void AppendColliderTriangles(const Collider& collider, CollisionMesh& into);

}  // namespace slipline
