// The lane-building tools of GNV: what an editor offers for laying lanes, as plain functions that scene builders call.

#include <algorithm>

#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/find.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/get_bounds.h"
#include "traffic/core/gnv.h"
#include "traffic/lanes/lane.h"
#include "traffic/lanes/waypoint.h"

namespace slipline {
namespace {

constexpr std::string_view kLaneContainerName = "GNV_Lanes";
constexpr std::string_view kWheelColliderHolderName = "Wheel Colliders";

/// The lane's waypoints in sibling order, which is the order of travel.
std::vector<GNV_Waypoint*> InOrder(GNV_Lane& lane) {
    // Inactive waypoints are included, unlike in lane.waypoints, so the tools link and reorder
    // switched-off ones as well.
    return lane.object.GetAllInChildren<GNV_Waypoint>(Inactive::Include);
}

bool IsClosed(const std::vector<GNV_Waypoint*>& waypoints) {
    // A ring needs at least two waypoints, and the size test also keeps back() and front() off an
    // empty list. Only the link from the last sibling to the first is looked at.
    return waypoints.size() >= 2 && waypoints.back()->nextWaypoint == waypoints.front();
}

// Writes both directions so that the two ends agree. Former neighbours keep their old links, which
// is why a caller that inserts a waypoint reads the old neighbour first and links it again
// afterwards.
void Link(GNV_Waypoint& from, GNV_Waypoint& to) {
    from.nextWaypoint = to;
    to.previousWaypoint = from;
}

/// Points each start of a chain at its successor, since UpdateLane only turns a first waypoint it already knows to be
/// first, and refreshes the lane.
void Refresh(GNV_Lane& lane) {
    for (GNV_Waypoint* waypoint : InOrder(lane)) {
        // A closed ring has no start, so there the loop turns nothing.
        if (!waypoint->previousWaypoint && waypoint->nextWaypoint)
            waypoint->object.LookAt(waypoint->nextWaypoint->object.Position());
    }
    lane.UpdateLane();
}

GNV_Lane& LaneOf(GNV_Waypoint& waypoint) {
    GNV_Lane* const lane = waypoint.object.GetInParents<GNV_Lane>();
    if (!lane) Log::Fatal("A waypoint outside any lane");
    return *lane;
}

/// A new waypoint object in the lane at a world position and a sibling index.
GNV_Waypoint& NewWaypoint(GNV_Lane& lane, Vec3 position, int siblingIndex) {
    // The new waypoint has no links and is not yet in the lane's list; the caller has to link it
    // and then call Refresh.
    Object& node = lane.object.AddChild("Waypoint");
    node.SetPosition(position);
    node.SetSiblingIndex(siblingIndex);
    return node.Add<GNV_Waypoint>();
}

float DistanceToSegment(Vec3 point, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    // The share says how far along the segment the closest point lies, held between 0 and 1 so
    // that it stays on the segment. For a = (0,0,0), b = (10,0,0) and the point (13,0,4), the raw
    // share 1.3 becomes 1 and the distance is 5. A segment without length takes share 0, which
    // avoids dividing by zero and measures to a.
    const float share = LengthSquared(ab) > 0 ? Clamp01(Dot(point - a, ab) / LengthSquared(ab)) : 0;
    return Distance(point, a + ab * share);
}

// The first waypoint of the span sets the coordinate and the others take it over. Lanes are
// gathered without duplicates and refreshed after the last move, so their angles and speeds come
// from the final positions. A waypoint outside any lane is still moved.
void Align(std::span<GNV_Waypoint* const> waypoints, int axis) {
    if (waypoints.empty()) return;
    const float value = waypoints.front()->object.Position()[axis];
    std::vector<GNV_Lane*> lanes;
    for (GNV_Waypoint* waypoint : waypoints) {
        Vec3 position = waypoint->object.Position();
        position[axis] = value;
        waypoint->object.SetPosition(position);
        if (GNV_Lane* const lane = waypoint->object.GetInParents<GNV_Lane>();
            lane && std::ranges::find(lanes, lane) == lanes.end())
            lanes.push_back(lane);
    }
    for (GNV_Lane* lane : lanes) Refresh(*lane);
}

}  // namespace

Object& GNV::LaneContainer() {
    // The container is known by its name alone, so after a rename the next call makes a new one.
    if (Object* const existing = FindObject(kLaneContainerName)) return *existing;
    return Object::Create(std::string(kLaneContainerName));
}

GNV_Lane& GNV::CreateNewLane(Object& container) {
    GNV_Lane& lane = container.AddChild("Lane").Add<GNV_Lane>();
    lane.UpdateLane();
    return lane;
}

GNV_Lane& GNV::CreateNewLaneWithWaypoints(Object& container, std::span<const Vec3> positions) {
    GNV_Lane& lane = CreateNewLane(container);
    GNV_Waypoint* previous = nullptr;
    for (const Vec3& position : positions) {
        // The child count is read before the object is added, so it is the index just past the
        // present children and puts the waypoint last.
        GNV_Waypoint& waypoint = NewWaypoint(lane, position, static_cast<int>(lane.object.Children().size()));
        if (previous) Link(*previous, waypoint);
        previous = &waypoint;
    }
    Refresh(lane);
    return lane;
}

GNV_Waypoint& GNV::CreateNewWaypoint(GNV_Lane& lane, Vec3 position) {
    // Both ends are looked up before the new object exists, because without links it would itself
    // pass for an end of a closed ring. In an empty lane both are null and the new waypoint stays
    // unlinked.
    GNV_Waypoint* const last = FindLastWaypointOfLane(lane);
    GNV_Waypoint* const first = FindFirstWaypointOfLane(lane);
    const bool closed = last && last->nextWaypoint == first;
    GNV_Waypoint& waypoint = NewWaypoint(lane, position, static_cast<int>(lane.object.Children().size()));
    if (last) Link(*last, waypoint);
    if (closed) Link(waypoint, *first);
    Refresh(lane);
    return waypoint;
}

GNV_Waypoint& GNV::CreatePreviousWaypoint(GNV_Waypoint& waypoint, Vec3 position) {
    GNV_Lane& lane = LaneOf(waypoint);
    GNV_Waypoint* const before = waypoint.previousWaypoint;
    // Taking over the waypoint's sibling index pushes that one back by one, so child order stays
    // the order of travel.
    GNV_Waypoint& added = NewWaypoint(lane, position, waypoint.object.SiblingIndex());
    if (before) Link(*before, added);
    Link(added, waypoint);
    Refresh(lane);
    return added;
}

GNV_Waypoint& GNV::CreateNextWaypoint(GNV_Waypoint& waypoint, Vec3 position) {
    GNV_Lane& lane = LaneOf(waypoint);
    GNV_Waypoint* const after = waypoint.nextWaypoint;
    GNV_Waypoint& added = NewWaypoint(lane, position, waypoint.object.SiblingIndex() + 1);
    Link(waypoint, added);
    if (after) Link(added, *after);
    Refresh(lane);
    return added;
}

void GNV::AddWaypointsBetween(GNV_Waypoint& from, GNV_Waypoint& to, int count) {
    GNV_Lane& lane = LaneOf(from);
    const Vec3 start = from.object.Position();
    const Vec3 end = to.object.Position();
    GNV_Waypoint* previous = &from;
    for (int i = 1; i <= count; ++i) {
        // Dividing by count + 1 leaves equal gaps at both ends: three waypoints between x = 0 and
        // x = 8 get the shares 0.25, 0.5 and 0.75 and land on 2, 4 and 6. With a count of 0 the
        // loop is skipped and the two given waypoints are linked directly.
        const float share = static_cast<float>(i) / static_cast<float>(count + 1);
        GNV_Waypoint& added = NewWaypoint(lane, Lerp(start, end, share), previous->object.SiblingIndex() + 1);
        Link(*previous, added);
        previous = &added;
    }
    Link(*previous, to);
    Refresh(lane);
}

void GNV::ReOrderWaypoints(GNV_Lane& lane) {
    const std::vector<GNV_Waypoint*> waypoints = InOrder(lane);
    if (waypoints.empty()) return;
    // Either half of the closing link is enough to count as a ring. It has to be read here, since
    // the next step clears the links so that none from an earlier order survives.
    const bool closed = waypoints.front()->previousWaypoint == waypoints.back() || IsClosed(waypoints);
    for (GNV_Waypoint* waypoint : waypoints) waypoint->previousWaypoint = waypoint->nextWaypoint = nullptr;
    for (std::size_t i = 1; i < waypoints.size(); ++i) Link(*waypoints[i - 1], *waypoints[i]);
    if (closed && waypoints.size() >= 2) Link(*waypoints.back(), *waypoints.front());
    Refresh(lane);
}

GNV_Waypoint& GNV::InsertWaypoint(GNV_Lane& lane, Vec3 position) {
    GNV_Waypoint* nearest = nullptr;
    float nearestDistance = 0;
    for (GNV_Waypoint* waypoint : InOrder(lane)) {
        const GNV_Waypoint* const next = waypoint->nextWaypoint;
        // Only stretches with both ends in this lane can take the point; in a ring that includes
        // the one from the last waypoint back to the first. If there is none, the point is
        // appended at the end.
        if (!next || next->object.GetInParents<GNV_Lane>() != &lane) continue;
        const float distance = DistanceToSegment(position, waypoint->object.Position(), next->object.Position());
        if (!nearest || distance < nearestDistance) {
            nearest = waypoint;
            nearestDistance = distance;
        }
    }
    return nearest ? CreateNextWaypoint(*nearest, position) : CreateNewWaypoint(lane, position);
}

void GNV::CloseCircuit(GNV_Lane& lane) {
    GNV_Waypoint* const first = FindFirstWaypointOfLane(lane);
    GNV_Waypoint* const last = FindLastWaypointOfLane(lane);
    // A single waypoint would otherwise become its own successor.
    if (!first || !last || first == last) return;
    Link(*last, *first);
    Refresh(lane);
}

void GNV::BreakCircuit(GNV_Lane& lane) {
    const std::vector<GNV_Waypoint*> waypoints = InOrder(lane);
    if (!IsClosed(waypoints)) return;
    waypoints.back()->nextWaypoint = nullptr;
    waypoints.front()->previousWaypoint = nullptr;
    Refresh(lane);
}

void GNV::ReverseCircuit(GNV_Lane& lane) {
    const std::vector<GNV_Waypoint*> waypoints = InOrder(lane);
    // Swapping the links turns the direction of travel, and the sibling order must follow, because
    // the other tools read it as that direction.
    for (GNV_Waypoint* waypoint : waypoints) std::swap(waypoint->nextWaypoint, waypoint->previousWaypoint);
    // The old last becomes the first child, and so on; indices among the lane's other children stay in their range.
    std::vector<int> slots;
    // The indices are read before anything moves, since each move shifts the siblings. With A, B
    // and C at 0, 1 and 2, C goes to 0, B to 1 and A to 2.
    for (GNV_Waypoint* waypoint : waypoints) slots.push_back(waypoint->object.SiblingIndex());
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        waypoints[waypoints.size() - 1 - i]->object.SetSiblingIndex(slots[i]);
    }
    Refresh(lane);
}

void GNV::AlignX(std::span<GNV_Waypoint* const> waypoints) { Align(waypoints, 0); }
void GNV::AlignY(std::span<GNV_Waypoint* const> waypoints) { Align(waypoints, 1); }
void GNV::AlignZ(std::span<GNV_Waypoint* const> waypoints) { Align(waypoints, 2); }

GNV_Waypoint* GNV::FindFirstWaypointOfLane(GNV_Lane& lane) {
    const std::vector<GNV_Waypoint*> waypoints = InOrder(lane);
    for (GNV_Waypoint* waypoint : waypoints) {
        const GNV_Waypoint* const previous = waypoint->previousWaypoint;
        // A predecessor in another lane counts as none, so a lane that continues another still has
        // a first waypoint. In a ring no waypoint matches and the first child is returned.
        if (!previous || std::ranges::find(waypoints, previous) == waypoints.end()) return waypoint;
    }
    return waypoints.empty() ? nullptr : waypoints.front();
}

GNV_Waypoint* GNV::FindLastWaypointOfLane(GNV_Lane& lane) {
    const std::vector<GNV_Waypoint*> waypoints = InOrder(lane);
    for (GNV_Waypoint* waypoint : waypoints) {
        const GNV_Waypoint* const next = waypoint->nextWaypoint;
        if (!next || std::ranges::find(waypoints, next) == waypoints.end()) return waypoint;
    }
    if (waypoints.empty()) return nullptr;
    // Reached when every waypoint has a successor within the lane, as in a ring; the last one is
    // then whichever leads into the first child.
    GNV_Waypoint* const beforeFirst = waypoints.front()->previousWaypoint;
    return beforeFirst ? beforeFirst : waypoints.back();
}

void GNV::CreateWheelColliders(GNV_CarController& car) {
    Object& root = car.object;
    for (GNV_CarController::Wheel& wheel : car.wheels) {
        Object* const model = wheel.wheelModel;
        // Wheels that already have a collider are left alone, so a repeated call adds only those
        // still lacking.
        if (!model || wheel.wheelCollider) continue;
        Object* holder = root.FindChild(kWheelColliderHolderName);
        if (!holder) holder = &root.AddChild(std::string(kWheelColliderHolderName));

        Object& node = holder->AddChild(model->name + "_Collider");
        WheelCollider& collider = node.Add<WheelCollider>();
        const Bounds drawn = GNV_GetBounds::GetBounds(*model);
        // A model with nothing drawn leaves the radius at the component's own value.
        if (!drawn.IsEmpty()) collider.radius = drawn.Extents().y;
        // The collider sits at the top of the suspension's travel; the wheel hangs below it at rest.
        const float hang = collider.suspensionDistance * (1 - collider.suspensionSpring.targetPosition);
        // Raised along the car's own up axis, so it also fits a tilted car. A suspension distance
        // of 0.2 with a target position of 0.5 gives a lift of 0.1.
        node.SetPosition(model->Position() + root.Up() * hang);
        node.SetRotation(root.Rotation());
        wheel.wheelCollider = collider;
    }
}

}  // namespace slipline
