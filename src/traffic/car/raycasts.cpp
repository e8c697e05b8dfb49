// What the traffic car sees: obstacles and red lights ahead, and what lies beside it while it passes.

#include "platform/physics/collider.h"
#include "traffic/car/car_controller.h"

namespace slipline {
namespace {

constexpr float kRayLengthRate = 5;     // per second: how fast the ray's length follows the speed
constexpr float kBumperShare = 0.85f;   // of the half-width, where the side rays leave the bumper
constexpr float kRaySteerShare = 0.9f;  // of the steering angle that the rays turn with the wheels
constexpr float kMovingSpeed = 2;       // km/h: a car ahead that moves this fast is a reason to wait
constexpr float kSideRayLength = 10;    // m
constexpr float kSideRayAngle = 5;      // degrees out from the car's forward axis
constexpr int kLastRay = 1;

bool SameHit(const RaycastHit& a, const RaycastHit& b) {
    return a.collider == b.collider && a.point == b.point && a.distance == b.distance;
}

bool OnIgnoreRaycast(const RaycastHit& hit) {
    return hit.collider && hit.collider->object.Layer() == kIgnoreRaycastLayer;
}

}  // namespace

const RaycastHit* GNV_CarController::NearestForeignHit(std::span<const RaycastHit> hits, float limit,
                                                       bool skipIgnoreRaycast) const {
    const RaycastHit* nearest = nullptr;
    for (const RaycastHit& candidate : hits) {
        const Collider* const collider = candidate.collider;
        if (!collider || IsOwn(*collider) || candidate.distance >= limit) continue;
        if (skipIgnoreRaycast && OnIgnoreRaycast(candidate)) continue;
        if (!nearest || candidate.distance < nearest->distance) nearest = &candidate;
    }
    return nearest;
}

void GNV_CarController::Raycasts() {
    if (!useRaycasts || useSideRaycasts || crashed) {
        raycastHitDistance = 0;
        raycastedVehicle = nullptr;
        return;
    }
    raycastOrder = raycastOrder >= kLastRay ? -1 : raycastOrder + 1;

    const float wanted = raycastDistanceOrg * (currentSpeed / 100) * raycastDistanceRate;
    raycastDistance = Lerp(raycastDistance, wanted, Time::Delta() * kRayLengthRate);
    raycastDistance = std::max(raycastDistance, raycastDistanceOrg);

    const Quat rotation = object.Rotation();
    const Vec3 direction = rotation * (Yaw(steerInput * steerAngle * kRaySteerShare) * kForward);
    const Vec3 bumper{raycastOrigin.x + kBumperShare * bounds.right * static_cast<float>(raycastOrder), raycastOrigin.y,
                      raycastOrigin.z + bounds.front};
    const Vec3 origin = object.Position() + rotation * bumper;
    Physics::RaycastAll(origin, direction, raycastDistance, raycastLayermask, rayHits_);
    for (const RaycastHit& found : rayHits_) {
        if (std::ranges::none_of(hit, [&](const RaycastHit& known) { return SameHit(known, found); }))
            hit.push_back(found);
    }

    if (const RaycastHit* const chosen = NearestForeignHit(hit, raycastDistance, false)) {
        Object& obstacle = chosen->collider->object;
        if (!raycastedVehicle) raycastedVehicle = obstacle.GetInParents<GNV_CarController>();
        raycastHitDistance = obstacle.Layer() == kIgnoreRaycastLayer ? 0 : chosen->distance;
        stoppedForReason = obstacle.Layer() == trafficLightLayer_;
    } else if (raycastOrder == kLastRay) {
        raycastedVehicle = nullptr;
        raycastHitDistance = 0;
        stoppedForReason = false;
    }

    // Queued behind a car that moves or waits for a reason is no reason to back out.
    if (const GNV_CarController* const ahead = raycastedVehicle;
        ahead && (ahead->stoppedForReason || ahead->currentSpeed >= kMovingSpeed || ahead->waitingAtWaypoint > 0))
        stoppedForReason = true;

    if (raycastOrder == kLastRay) hit.clear();
}

void GNV_CarController::SideRaycasts() {
    if (!useSideRaycasts || crashed) return;
    const Quat rotation = object.Rotation();
    const Vec3 position = object.Position();

    const Vec3 rightOrigin = position + rotation * Vec3(bounds.right, 0, bounds.rear);
    const Vec3 rightDirection = rotation * (Yaw(kSideRayAngle) * kForward);
    Physics::RaycastAll(rightOrigin, rightDirection, kSideRayLength, raycastLayermask, rayHits_);
    const RaycastHit* const rightHit = NearestForeignHit(rayHits_, kSideRayLength, true);
    const std::optional<float> right = rightHit ? std::optional(rightHit->distance) : std::nullopt;
    if (right) {
        overtakingTimer = 1;
        steerInputRaw = -(2 - Clamp01(*right / kSideRayLength));
    }

    const Vec3 leftOrigin = position + rotation * Vec3(bounds.left, 0, bounds.rear);
    const Vec3 leftDirection = rotation * (Yaw(-kSideRayAngle) * kForward);
    Physics::RaycastAll(leftOrigin, leftDirection, kSideRayLength, raycastLayermask, rayHits_);
    if (const RaycastHit* const left = NearestForeignHit(rayHits_, right.value_or(kSideRayLength), false)) {
        overtakingTimer = 1;
        steerInputRaw = 2 - Clamp01(left->distance / kSideRayLength);
    }
}

}  // namespace slipline
