#include "traffic/lanes/waypoint.h"

#include "traffic/lanes/lane.h"

namespace slipline {
namespace {

/// Degrees between the way to `target` and `forward`; 0 when either has (next to) no length.
float AngleTo(Vec3 forward, Vec3 toTarget) {
    constexpr float kShortestProduct = 1e-15f;
    if (Length(forward) * Length(toTarget) < kShortestProduct) return 0;
    const float cosine = Clamp(Dot(forward, toTarget) / (Length(forward) * Length(toTarget)), -1, 1);
    return std::acos(cosine) * kRadToDeg;
}

/// km/h: the full target speed straight on, none for a U-turn.
float SpeedFor(float targetSpeed, float angle) { return targetSpeed * (1 - Clamp01(angle / 180)); }

}  // namespace

void GNV_Waypoint::UpdateWaypoint() {
    connectedLane = object.GetInParents<GNV_Lane>();
    const Vec3 own = object.Position();
    const Vec3 forward = object.Forward();

    const GNV_Waypoint* const next = nextWaypoint;
    const GNV_Waypoint* const junction = interConnectionWaypoint;
    distanceToNextWaypoint = next ? Distance(own, next->object.Position()) : 0;
    distanceToInterConnectionWaypoint = junction ? Distance(own, junction->object.Position()) : 0;
    angleToNextWaypoint = next ? AngleTo(forward, next->object.Position() - own) : 0;
    angleToInterConnectionWaypoint = junction ? AngleTo(forward, junction->object.Position() - own) : 0;
    desiredSpeedForNextWaypoint = SpeedFor(targetSpeed, angleToNextWaypoint);
    desiredSpeedForInterConnectionWaypoint = SpeedFor(targetSpeed, angleToInterConnectionWaypoint);
}

}  // namespace slipline
