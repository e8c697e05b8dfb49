#pragma once

#include <span>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/object.h"
#include "traffic/core/vehicle_types.h"

namespace slipline {

class AudioSource;
class GNV_CarController;
class GNV_Lane;
class GNV_Waypoint;

/// The traffic package's free functions: registry commands, the geometry that cars steer by, the sound-source factory
/// and the tools that lay lanes. Content calls the lane tools from its scene builders, in dormant trees too; each tool
/// refreshes the lanes it touched with UpdateLane.
struct GNV {
    // Registry

    /// The registry's object, made when the scene has none.
    static Object& CreateSceneManager();
    /// Refreshes the registry and all lanes, and says so in the log.
    static void UpdateEverything();
    /// Copies the spawner's night flag into every pooled car; nothing without a spawner.
    static void CheckHeadlights();

    // Geometry

    /// The foot of the perpendicular from `pnt` onto the infinite line; `linePnt` when `lineDir` has no direction.
    static Vec3 NearestPointOnLine(Vec3 linePnt, Vec3 lineDir, Vec3 pnt);
    /// `target` clamped, component by component, into the box that the two points span.
    static Vec3 ClampVector(Vec3 target, Vec3 vector1, Vec3 vector2);
    /// Whether the lane admits that kind of car.
    static bool EqualVehicleType(GNV_VehicleTypes::VehicleType vehicleType, const GNV_Lane& lane);

    // Sound

    /// A new source on an object named `audioName`, kept in the "All Audio Sources" child of `go`, at `localPosition`
    /// there. Positional unless both distances are 0.
    static AudioSource& NewAudioSource(Object& go, Vec3 localPosition, std::string audioName, float minDistance,
                                       float maxDistance, float volume, AudioClipRef audioClip, bool loop,
                                       bool playNow);

    // Lane-building tools

    /// The object "GNV_Lanes" of the running scene that holds all lanes, made when missing. A scene builder makes its
    /// own root of that name and passes it to CreateNewLane instead.
    static Object& LaneContainer();
    /// An empty lane, the last child of `container`.
    static GNV_Lane& CreateNewLane(Object& container);
    static GNV_Lane& CreateNewLane() { return CreateNewLane(LaneContainer()); }
    /// A lane through the points in order of travel, each linked to the one before; open at both ends.
    static GNV_Lane& CreateNewLaneWithWaypoints(Object& container, std::span<const Vec3> positions);
    /// Appended after the lane's last waypoint and linked to it.
    static GNV_Waypoint& CreateNewWaypoint(GNV_Lane& lane, Vec3 position);
    /// Put before `waypoint`, between it and its predecessor.
    static GNV_Waypoint& CreatePreviousWaypoint(GNV_Waypoint& waypoint, Vec3 position);
    /// Put after `waypoint`, between it and its successor.
    static GNV_Waypoint& CreateNextWaypoint(GNV_Waypoint& waypoint, Vec3 position);
    /// `count` waypoints evenly spaced on the straight line from `from` to `to`, linked in between them. Both must
    /// belong to the same lane.
    static void AddWaypointsBetween(GNV_Waypoint& from, GNV_Waypoint& to, int count);
    /// Links the lane's waypoints in sibling order; a closed circuit stays closed.
    static void ReOrderWaypoints(GNV_Lane& lane);
    /// A waypoint put into the segment of the lane nearest to `position`; appended to a lane with fewer than two.
    static GNV_Waypoint& InsertWaypoint(GNV_Lane& lane, Vec3 position);
    /// Links the last waypoint to the first, so that cars go round.
    static void CloseCircuit(GNV_Lane& lane);
    /// Unlinks the last waypoint from the first.
    static void BreakCircuit(GNV_Lane& lane);
    /// Turns the direction of travel round: order and links are reversed.
    static void ReverseCircuit(GNV_Lane& lane);
    /// Gives every waypoint the first one's x, y or z.
    static void AlignX(std::span<GNV_Waypoint* const> waypoints);
    static void AlignY(std::span<GNV_Waypoint* const> waypoints);
    static void AlignZ(std::span<GNV_Waypoint* const> waypoints);
    /// The waypoint that no other of the lane leads to; on a closed circuit, the first in sibling order.
    static GNV_Waypoint* FindFirstWaypointOfLane(GNV_Lane& lane);
    /// The waypoint that leads to no other of the lane; on a closed circuit, the one before the first.
    static GNV_Waypoint* FindLastWaypointOfLane(GNV_Lane& lane);
    /// Gives every wheel of the car that has a model but no collider a collider at the model, sized by its mesh.
    static void CreateWheelColliders(GNV_CarController& car);
};

}  // namespace slipline
