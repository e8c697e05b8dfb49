/*
 * Turns the distance between a point ahead of the car and the waypoint path into an acceleration.
 * OnStart looks up the car and copies the path once; each physics step then measures the drift
 * angle, finds the nearest path point and pushes the body. Slide and speed each scale the pull
 * from 0 to 1, so a car that moves straight along its nose or stands still isn't pulled.
 */
#include "game/race/drift_stabilizer.h"

#include <cmath>

#include "game/race/waypoint_manager.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"

namespace slipline {
namespace {

constexpr float kStillSpeed = 0.1f;    ///< m/s below which the car isn't sliding at all.
constexpr float kFullSpeed = 45;       ///< km/h from which the pull is at full strength.
constexpr float kFullSlide = 10;       ///< Degrees of slide from which the pull is at full strength.
constexpr float kSlideDamping = 0.5f;  ///< Of the sideways speed, taken off each second.
constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

void KZ_DriftStabilizer::OnStart() {
    carController = object.Get<QVX_CarController>();
    if (!carController || !carController->Rigid()) {
        Log::Error("{} needs a car with a rigid body on its object; disabling it", Describe());
        SetEnabled(false);
        return;
    }
    waypointManager = KZ_WaypointManager::Instance();
    if (!waypointManager) {
        SetEnabled(false);
        return;
    }
    waypoints = waypointManager->GetWaypointPositions();
}

float KZ_DriftStabilizer::CalculateDriftAngle() const {
    const Rigidbody* const body = carController ? carController->Rigid() : nullptr;
    if (!body) return 0;
    const Vec3 velocity = body->Velocity();
    // Near a standstill the direction of the velocity means little, so the angle is 0, which also
    // cancels the pull.
    if (Length(velocity) < kStillSpeed) return 0;
    // For example, 10 m/s forwards with 2 m/s to the right gives about 11.3 degrees.
    return std::atan2(Dot(velocity, object.Right()), Dot(velocity, object.Forward())) * kDegreesPerRadian;
}

Vec3 KZ_DriftStabilizer::ProjectPointOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 along = b - a;
    const float lengthSquared = LengthSquared(along);
    // Two waypoints in the same place would make the division below 0 by 0.
    if (lengthSquared <= 0) return a;
    // The clamp keeps the point on the segment: with a at 0, b at 10 and p at 12 along it, 1.2
    // becomes 1 and the result is b.
    return a + along * Clamp01(Dot(p - a, along) / lengthSquared);
}

Vec3 KZ_DriftStabilizer::GetClosestPointOnPath(Vec3 p, const std::vector<Vec3>& points, Vec3& direction) {
    direction = kForward;
    Vec3 closest = points.empty() ? p : points.front();
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const Vec3 candidate = ProjectPointOnSegment(points[k], points[k + 1], p);
        const float distance = LengthSquared(candidate - p);
        if (distance < best) {
            best = distance;
            closest = candidate;
            const Vec3 along = Normalized(points[k + 1] - points[k]);
            direction = along == Vec3{0} ? kForward : along;
        }
    }
    return closest;
}

void KZ_DriftStabilizer::OnPhysicsStep() {
    if (!waypointManager || !carController) {
        SetEnabled(false);
        return;
    }
    if (waypoints.size() < 2) return;
    Rigidbody* const body = carController->Rigid();
    if (!body) return;

    const float angle = CalculateDriftAngle();
    const float speedFactor = Clamp01(carController->speed / kFullSpeed);

    const Vec3 ahead = object.Position() + object.Forward() * kLookAhead;
    Vec3 pathDirection;
    const Vec3 nearest = GetClosestPointOnPath(ahead, waypoints, pathDirection);
    const float strayed = Distance(ahead, nearest);
    if (strayed <= lateralThreshold) return;

    // Towards the path across the car's own floor, never up or down through it.
    Vec3 toPath = object.ToLocalDirection(Normalized(nearest - ahead));
    toPath.y = 0;
    toPath = object.ToWorldDirection(toPath);
    const float slide = std::min(std::abs(angle) / kFullSlide, 1.f);
    // With the default multiplier, 2 m strayed, 5 degrees of slide and 22.5 km/h give 0.8 * 2 *
    // 0.5 * 0.5 = 0.4 m/s².
    body->AddForce(toPath * (correctiveForceMultiplier * strayed * slide * speedFactor), ForceMode::Acceleration);

    const Vec3 right = object.Right();
    // The damping follows the sideways speed and fades with it: 4 m/s to the right gives 2 m/s² to
    // the left.
    body->AddForce(right * (Dot(body->Velocity(), right) * -kSlideDamping), ForceMode::Acceleration);
}

}  // namespace slipline
