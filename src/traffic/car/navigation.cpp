// The traffic car's decisions: the route along the lane, and throttle, brake and steering from it.

#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/gnv.h"
#include "traffic/lanes/waypoint.h"

namespace slipline {
namespace {

constexpr float kThrottleRate = 5;  // per second
constexpr float kBrakeRate = 10;
constexpr float kSteerRate = 10;

constexpr float kBehindPassDistance = 10;  // m: a waypoint this near and behind the car counts as passed
constexpr float kFarDistance = 60;         // m: farther from the next waypoint, the car may go flat out
constexpr float kTurnSignal = 0.5f;        // sine of the heading change that makes a turn
constexpr float kSignalDistance = 40;      // m: signals only this near to the waypoint
constexpr float kCreepSpeed = 15;          // km/h: below it the car always creeps and never brakes for speed
constexpr float kCreepThrottle = 0.1f;
constexpr float kSteerPenalty = 5;    // the throttle drops and the brake rises by |steer| / this
constexpr float kFullLockError = 35;  // degrees of heading error that give full lock
constexpr float kIdentityDot = 0.999999f;
constexpr float kShortestProjector = 0.01f;  // m, so that the box never flattens to nothing
/// m: the projector's length follows the speed in steps this long (2 km/h), since every change of its size rebuilds
/// its shape in the physics world, and a car that holds its speed would otherwise do that every frame.
constexpr float kProjectorStep = 0.5f;

float YawOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * kRadToDeg; }

/// 1 where an obstacle touches the bumper, 0 at the end of the ray.
float Closeness(float hitDistance, float rayLength) {
    return 1 - (rayLength == 0 ? 0 : Clamp01(hitDistance / rayLength));
}

}  // namespace

void GNV_CarController::Inputs() {
    if (ignoreInputs) return;
    if (crashed) {
        throttleInput = 0;
        brakeInput = 1;
        return;
    }
    if (smoothInputs) {
        const float dt = Time::Delta();
        throttleInput = MoveTowards(throttleInput, throttleInputRaw, kThrottleRate * dt);
        brakeInput = MoveTowards(brakeInput, brakeInputRaw, kBrakeRate * dt);
        steerInput = MoveTowards(steerInput, steerInputRaw, kSteerRate * dt);
    } else {
        throttleInput = throttleInputRaw;
        brakeInput = brakeInputRaw;
        steerInput = steerInputRaw;
    }
    if (stopNow) {
        throttleInput = 0;
        brakeInput = 1;
    }
}

void GNV_CarController::ClampInputs() {
    throttleInput = Clamp01(throttleInput);
    brakeInput = Clamp01(brakeInput);
    throttleInputRaw = Clamp01(throttleInputRaw);
    brakeInputRaw = Clamp01(brakeInputRaw);
    steerInput = Clamp(steerInput, -1, 1);
    steerInputRaw = Clamp(steerInputRaw, -1, 1);
}

void GNV_CarController::Navigation() {
    const Vec3 position = object.Position();
    if (crashed || !currentWaypoint) {
        if (navigator) navigator->SetLocalRotation(kIdentity);
        if (navigatorPoint) navigatorPoint->SetPosition(position);
        desiredSpeed = 0;
        nextWaypoint = nullptr;
        pastWaypoint = nullptr;
        passingObstacle = useSideRaycasts = false;
        willTurnLeft = willTurnRight = false;
        UpdateProjector();
        return;
    }

    const float dt = Time::Delta();
    // Passing and waiting timers.
    if (overtakingTimer > 0) {
        overtakingTimer = std::max(0.f, overtakingTimer - dt);
        passingObstacle = useSideRaycasts = true;
    } else {
        passingObstacle = useSideRaycasts = false;
    }
    if (waitingAtWaypoint > 0) {
        waitingAtWaypoint = std::max(0.f, waitingAtWaypoint - dt);
        stopNow = true;
    } else {
        stopNow = false;
    }

    // The aim point runs ahead of the car along the segment, and never leaves the box of its two ends.
    Vec3 aim = position;
    const Vec3 current = currentWaypoint->object.Position();
    if (pastWaypoint) {
        const Vec3 past = pastWaypoint->object.Position();
        aim = GNV::NearestPointOnLine(current, current - past, position);
        aim += Normalized(current - past) * ((currentSpeed + 10) * lookAhead);
        aim = GNV::ClampVector(aim, current, past);
    }
    if (navigatorPoint) navigatorPoint->SetPosition(aim);
    if (navigator) {
        // Looks at the aim point, keeping only its yaw: the heading of that direction in the car's own axes.
        const Vec3 toAim = object.ToLocalDirection((pastWaypoint ? aim : current) - navigator->Position());
        if (Length(Flat(toAim)) > kShortestVector) navigator->SetLocalRotation(Yaw(YawOf(toAim)));
    }

    // Passing.
    if (Distance(aim, current) <= currentWaypoint->radius) PassWaypoint();
    if (currentWaypoint) {
        const Vec3 toWaypoint = currentWaypoint->object.Position() - position;
        if (Length(toWaypoint) <= kBehindPassDistance && Dot(Normalized(toWaypoint), object.Forward()) < 0)
            PassWaypoint();
    }
    if (!currentWaypoint) return;

    // Desired speed: 75 % to 125 % of what the bend allows, slowing as the car gets near.
    const GNV_Waypoint& target = *currentWaypoint;
    desiredSpeed = interconnecting ? target.desiredSpeedForInterConnectionWaypoint : target.desiredSpeedForNextWaypoint;
    const float toTarget = Distance(aim, target.object.Position());
    if (toTarget > kFarDistance) {
        desiredSpeed = maximumSpeed;
    } else if (desiredSpeed != 0) {
        desiredSpeed *= 0.75f + 0.5f * Clamp01(toTarget / kFarDistance);
    }

    // Turn signals.
    if (nextWaypoint) {
        const float turn = AngleDir(object.Forward(), nextWaypoint->object.Forward(), kUp);
        willTurnRight = turn >= kTurnSignal;
        willTurnLeft = !willTurnRight && turn <= -kTurnSignal;
    } else {
        willTurnLeft = willTurnRight = false;
    }
    if (Distance(target.object.Position(), position) >= kSignalDistance) willTurnLeft = willTurnRight = false;

    UpdateProjector();
}

void GNV_CarController::UpdateProjector() {
    BoxCollider* const box = projection;
    if (!box) return;
    const float length =
        std::max(std::round(currentSpeed * 0.25f / kProjectorStep) * kProjectorStep, kShortestProjector);
    if (box->size.z != length) {
        box->size.z = length;
        box->center = {0, 0, length / 2};
        box->MarkChanged();
    }
    const Quat turn = Yaw(steerAngle * steerInput);
    if (box->object.LocalRotation() != turn) box->object.SetLocalRotation(turn);
}

void GNV_CarController::PassWaypoint() {
    if (currentWaypoint->wait > 0) waitingAtWaypoint = currentWaypoint->wait;
    pastWaypoint = currentWaypoint;
    currentWaypoint = nextWaypoint;

    GNV_Waypoint* const reached = currentWaypoint;
    interconnecting = reached && reached->interConnectionWaypoint && Random().Int(0, 3) == 1;
    if (!reached) return;
    if (interconnecting) {
        const GNV_Waypoint& junction = *reached->interConnectionWaypoint;
        const GNV_Lane* const otherLane = junction.connectedLane;
        // A car the other lane doesn't admit carries straight on, still at the junction's speed.
        nextWaypoint = otherLane && GNV::EqualVehicleType(vehicleType, *otherLane) ? reached->interConnectionWaypoint
                                                                                   : reached->nextWaypoint;
    } else {
        nextWaypoint = reached->nextWaypoint ? reached->nextWaypoint : reached->interConnectionWaypoint;
    }
}

void GNV_CarController::Throttle() {
    throttleInputRaw = 0;
    if (!currentWaypoint) return;
    const float ratio = desiredSpeed == 0 ? 0 : Clamp01(currentSpeed / desiredSpeed);
    float throttle = 1 - ratio - std::abs(steerInput) / kSteerPenalty;
    if (throttle < kCreepThrottle && currentSpeed < kCreepSpeed) throttle = kCreepThrottle;
    if (currentSpeed > desiredSpeed) throttle = 0;
    throttleInputRaw = throttle;
    if (brakeInputRaw > 0.05f || gearShiftingNow) throttleInputRaw = 0;
    if (raycastHitDistance != 0) throttleInputRaw -= Closeness(raycastHitDistance, raycastDistance);
}

void GNV_CarController::Brake() {
    if (!currentWaypoint) {
        brakeInputRaw = 1;
        return;
    }
    const float brake = (currentSpeed > desiredSpeed ? 1.f : 0.f) + std::abs(steerInput) / kSteerPenalty;
    brakeInputRaw = currentSpeed >= kCreepSpeed ? brake : 0;
    if (raycastHitDistance != 0) brakeInputRaw = Closeness(raycastHitDistance, raycastDistance);
}

void GNV_CarController::Steering() {
    const Object* const aim = navigator;
    if (!aim || std::abs(aim->LocalRotation().w) > kIdentityDot) {
        steerInputRaw = 0;
        return;
    }
    const float error = DeltaAngle(YawOf(object.Forward()), YawOf(aim->Forward()));
    steerInputRaw = Approximately(error, 0) ? 0 : error / kFullLockError;
}

}  // namespace slipline
