/*
 * Turns checkpoints into a row of waypoint objects in three stages. GenerateLapWaypoints clears
 * the former result, gathers points along the mesh path of each leg into one list, then smooths
 * that list and snaps it back to the mesh. CreateWaypointObjects samples the mesh once more and
 * fills generatedWaypoints, from which GetWaypointPositions reads where the objects stand at the
 * time of the call.
 */
#include "game/race/waypoint_manager.h"

#include "platform/core/log.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/scene/find.h"

namespace slipline {
namespace {

constexpr std::string_view kWaypointName = "WP_";
constexpr float kRaise = 0.5f;  ///< m above the mesh that a waypoint object stands.

}  // namespace

KZ_WaypointManager* KZ_WaypointManager::Instance() { return FindInstance<KZ_WaypointManager>(); }

void KZ_WaypointManager::OnStart() { GenerateLapWaypoints(); }

void KZ_WaypointManager::GenerateLapWaypoints() {
    ClearWaypoints();
    const int count = static_cast<int>(trackCheckpoints.size());
    // The old waypoints are already gone here, so too few checkpoints leave the manager with none.
    // Two are enough: the legs then run there and back.
    if (count < 2) {
        Log::Error("LapWaypointManager: You need at least 2 checkpoints for a closed loop.");
        return;
    }

    std::vector<Vec3> points;
    NavMeshPath path;
    for (int i = 0; i < count; ++i) {
        // The modulo closes the lap: with 4 checkpoints the legs are 0 to 1, 1 to 2, 2 to 3 and 3
        // to 0.
        const int next = (i + 1) % count;
        const Ref<Object>& from = trackCheckpoints[i];
        const Ref<Object>& to = trackCheckpoints[next];
        // Only a path that reaches the next checkpoint counts: a partial one would stop short of it.
        if (from && to && Navigation::CalculatePath(from->Position(), to->Position(), path) &&
            path.status == NavMeshPath::Status::Complete && path.corners.size() >= 2) {
            AddPathPoints(path, points);
        } else {
            Log::Warning("No valid path from checkpoint {} to {}.", i, next);
        }
    }

    if (doSmoothing) {
        for (int pass = 0; pass < smoothingPasses; ++pass) points = SmoothWaypoints(points, true);
    }
    // Averaging can pull points off the mesh. One with no mesh within sampleRadius keeps its
    // smoothed place here, and gets no object later.
    if (snapSmoothedPointsToNavMesh) {
        for (Vec3& point : points) {
            if (const std::optional<NavMeshHit> hit = Navigation::SamplePosition(point, sampleRadius)) {
                point = hit->position;
            }
        }
    }
    CreateWaypointObjects(points);
}

void KZ_WaypointManager::ClearWaypoints() {
    // Works on a copy of the child list, because destroying a child changes the list being walked.
    for (Object* child : std::vector<Object*>(object.Children())) {
        if (child->name == kWaypointName) child->DestroyNow();
    }
    // Catches listed objects that the pass by name did not find, such as renamed ones; the test
    // skips those already destroyed.
    for (const Ref<Object>& waypoint : generatedWaypoints) {
        if (waypoint) waypoint->DestroyNow();
    }
    generatedWaypoints.clear();
}

void KZ_WaypointManager::AddPathPoints(const NavMeshPath& path, std::vector<Vec3>& points) const {
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i];
        const Vec3 b = path.corners[i + 1];
        const float length = Distance(a, b);
        if (length <= 0) continue;
        // A spacing of nothing would never get along the leg: then each leg gives its start alone.
        const float step = waypointSpacing > 0 ? waypointSpacing : length;
        // Stops short of the leg's end, and spacing starts afresh at each corner: a 5 m leg with a
        // spacing of 2 is sampled at 0, 2 and 4 m.
        for (float along = 0; along < length; along += step) {
            const Vec3 at = a + (b - a) * Clamp01(along / length);
            if (const std::optional<NavMeshHit> hit = Navigation::SamplePosition(at, sampleRadius)) {
                points.push_back(hit->position);
            }
        }
    }
}

std::vector<Vec3> KZ_WaypointManager::SmoothWaypoints(const std::vector<Vec3>& points, bool closedLoop) {
    const std::size_t count = points.size();
    if (count < 3) return points;
    // The means go into a separate list so that each uses its neighbours' old values. An open list
    // of 0, 3, 9 along one axis becomes 1, 4, 7.
    std::vector<Vec3> smoothed(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 previous = i > 0 ? points[i - 1] : closedLoop ? points[count - 1] : points[i];
        const Vec3 next = i + 1 < count ? points[i + 1] : closedLoop ? points[0] : points[i];
        smoothed[i] = (previous + points[i] + next) / 3.f;
    }
    return smoothed;
}

void KZ_WaypointManager::CreateWaypointObjects(const std::vector<Vec3>& points) {
    const std::size_t count = points.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The first point takes its heading from the last one, as the path is a loop. A lone point
        // would be its own predecessor and give no direction, hence the fixed one.
        const Vec3 previous = points[i > 0 ? i - 1 : count - 1];
        const Vec3 direction = count == 1 ? kForward : Normalized(points[i] - previous);
        const std::optional<NavMeshHit> hit = Navigation::SamplePosition(points[i], sampleRadius);
        if (!hit) {
            // The skipped point still gives the next one its heading, which comes from the list of
            // points and not from the objects made.
            Log::Warning("No valid NavMesh found for offset waypoint; skipping or revert to base path.");
            continue;
        }
        const Vec3 up = alignToSurfaceNormal ? hit->normal : kUp;
        Object& waypoint = object.AddChild(std::string(kWaypointName));
        waypoint.SetPose({hit->position + kUp * kRaise, LookRotation(direction, up)});
        generatedWaypoints.emplace_back(waypoint);
    }
}

std::vector<Vec3> KZ_WaypointManager::GetWaypointPositions() const {
    std::vector<Vec3> positions;
    positions.reserve(generatedWaypoints.size());
    for (const Ref<Object>& waypoint : generatedWaypoints) {
        if (waypoint) positions.push_back(waypoint->Position());
    }
    return positions;
}

void KZ_WaypointManager::AlignCheckpoints() {
    for (const Ref<Object>& checkpoint : trackCheckpoints) {
        if (!checkpoint) continue;
        // A checkpoint with nothing below it stays where it is.
        if (const std::optional<RaycastHit> hit = Physics::Raycast(checkpoint->Position(), -kUp)) {
            checkpoint->SetPosition(hit->point);
        }
    }
}

}  // namespace slipline
