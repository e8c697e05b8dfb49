#include "platform/physics/wheel_collider.h"

#include <array>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

// The wheels of one body are solved together, once a step, inside PhysicsWorld::Simulate: after the step hooks (which
// set torques and steering) and before the bodies move. For each wheel:
//   1. A ray from the top of the suspension down its travel plus the radius finds the ground.
//   2. The spring, preloaded with the wheel's share of the weight, and the damper push the body up at the top.
//   3. The wheel's spin runs in sub-steps under motor, brake, damping and the tyre's forward force.
//   4. The tyre's forward and sideways grip become limits on two friction rows at the contact patch.
// The rows of all wheels, with bump stops, are then relaxed together, sweeping forwards and backwards in turn so that
// left and right are treated alike. A row drives the patch's sliding towards zero (forward: towards the tyre's own
// surface speed) and never pushes past it, so no wheel applies more impulse than cancels its sliding.

namespace slipline {
namespace {

/// Slips are measured against at least this speed, m/s, so that they stay finite at a standstill.
constexpr float kSlipFloorSpeed = 3;
/// Below this patch speed, m/s, the tyre sticks: its grip rises to the curve's extremum, also against gravity.
constexpr float kStickBelow = 1;
/// At or below this patch speed the tyre sticks fully; between the two it blends.
constexpr float kStickFully = 0.5f;
/// How much of the overshoot past the friction circle the combined limit takes off (0 none, 1 all).
constexpr float kCombinedGripShare = 0.5f;
/// Share of a bump-stop overshoot undone in one step.
constexpr float kBumpRecovery = 0.2f;
constexpr int kSolverSweeps = 24;
constexpr std::size_t kMostWheels = 16;

float CurveValue(const WheelFrictionCurve& curve, float slip) {
    const float extremum = std::max(curve.extremumSlip, 1e-4f);
    float value;
    if (slip <= extremum) {
        const float rest = 1 - slip / extremum;
        value = curve.extremumValue * (1 - rest * rest * rest);
    } else if (slip < curve.asymptoteSlip) {
        value =
            SmoothStep(curve.extremumValue, curve.asymptoteValue, (slip - extremum) / (curve.asymptoteSlip - extremum));
    } else {
        value = curve.asymptoteValue;
    }
    return value * curve.stiffness;
}

float Peak(const WheelFrictionCurve& curve) { return std::max(curve.extremumValue, 0.f) * curve.stiffness; }

/// One direction in which the solver limits the body's velocity at a point.
struct Row {
    Vec3 direction;
    Vec3 point;
    Vec3 arm;      ///< From the centre of mass.
    Vec3 angular;  ///< Turn per unit of impulse.
    float mass = 0;
    float target = 0;  ///< Velocity along the direction that the row drives towards, m/s.
    float low = 0, high = 0;
    float impulse = 0;
    bool active = false;

    void Set(const PhysicsWorld::Dynamics& body, Vec3 at, Vec3 along) {
        direction = along;
        point = at;
        arm = at - body.centerOfMass;
        const Vec3 lever = Cross(arm, along);
        angular = body.inverseInertia * lever;
        const float inverse = body.inverseMass + Dot(lever, angular);
        mass = inverse > 0 ? 1 / inverse : 0;
        impulse = 0;
        active = mass > 0;
    }
    float Speed(Vec3 velocity, Vec3 spin) const { return Dot(direction, velocity + Cross(spin, arm)); }
    /// Moves the impulse by `share` of what would bring the seen velocities to the target, within the limits.
    void Relax(const PhysicsWorld::Dynamics& body, Vec3 seenVelocity, Vec3 seenSpin, float share, Vec3& velocity,
               Vec3& spin) {
        if (!active) return;
        const float wanted = Clamp(impulse + (target - Speed(seenVelocity, seenSpin)) * mass * share, low, high);
        const float change = wanted - impulse;
        impulse = wanted;
        velocity += direction * (change * body.inverseMass);
        spin += angular * change;
    }
};

struct WheelWork {
    WheelCollider* wheel = nullptr;
    Vec3 top, up;
    Quat steered;
    std::optional<RaycastHit> hit;
    Vec3 groundVelocity;
    float load = 0;
    float suspensionImpulse = 0;
    Row forward, sideways, bump;
};

/// Shares of the weight that leave the body level: as even as they can be while their moments about the centre of
/// mass cancel.
void ShareWeight(std::span<WheelWork> work, const Object& body, Vec3 center, std::span<float> shares) {
    const std::size_t count = work.size();
    const Vec3 right = body.Right(), forward = body.Forward();
    Mat3 normal{0};
    Vec3 residual{1, 0, 0};
    std::array<Vec3, kMostWheels> columns;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 offset = work[i].top - center;
        columns[i] = {1, Dot(offset, right), Dot(offset, forward)};
        normal += glm::outerProduct(columns[i], columns[i]);
        residual -= columns[i] / static_cast<float>(count);
    }
    const bool solvable = std::abs(glm::determinant(normal)) > 1e-6f;
    const Vec3 multipliers = solvable ? glm::inverse(normal) * residual : Vec3{};
    float total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        shares[i] = std::max(0.f, 1.f / count + Dot(columns[i], multipliers));
        total += shares[i];
    }
    for (std::size_t i = 0; i < count; ++i) shares[i] = total > 0 ? shares[i] / total : 1.f / count;
}

}  // namespace

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

Pose WheelCollider::GetWorldPose() const {
    const float travel = travel_ < 0 ? suspensionDistance * (1 - suspensionSpring.targetPosition) : travel_;
    const Vec3 top = object.ToWorldPoint(center);
    return {top - object.Up() * travel, object.Rotation() * Yaw(steerAngle) * Euler(spinAngle_, 0, 0)};
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold) {
    substepThreshold_ = std::max(speedThreshold, 0.f);
    substepsBelow_ = std::clamp(stepsBelowThreshold, 1, 100);
    substepsAbove_ = std::clamp(stepsAboveThreshold, 1, 100);
}

void WheelCollider::StepAll(Rigidbody& body, std::span<WheelCollider* const> wheels, float dt) {
    PhysicsWorld& world = Shared<PhysicsWorld>();
    if (wheels.size() > kMostWheels) {
        Log::Warning("{} has {} wheels; only the first {} take part", body.Describe(), wheels.size(), kMostWheels);
        wheels = wheels.first(kMostWheels);
    }
    if (body.IsSleeping()) {
        const bool driven =
            std::ranges::any_of(wheels, [](const WheelCollider* wheel) { return wheel->motorTorque != 0; });
        if (!driven) return;
        body.WakeUp();
    }

    const PhysicsWorld::Dynamics dynamics = world.BodyDynamics(body);
    const Vec3 gravity = world.Gravity();
    const float mass = body.Mass();
    std::array<WheelWork, kMostWheels> storage;
    const std::span<WheelWork> work(storage.data(), wheels.size());
    std::array<float, kMostWheels> shares{};

    // Where each wheel's travel starts, and the ground under it.
    for (std::size_t i = 0; i < work.size(); ++i) {
        WheelCollider& wheel = *wheels[i];
        WheelWork& w = work[i];
        w.wheel = &wheel;
        w.up = wheel.object.Up();
        w.top = wheel.object.ToWorldPoint(wheel.center);
        w.steered = wheel.object.Rotation() * Yaw(wheel.steerAngle);
        const float reach = std::max(wheel.suspensionDistance, 0.f) + std::max(wheel.radius, 0.f);
        w.hit =
            world.Raycast(w.top, -w.up, reach,
                          {.hitTriggers = false, .ignoreWithin = &body.object, .castingLayer = wheel.object.Layer()});
        if (w.hit && w.hit->rigidbody) w.groundVelocity = w.hit->rigidbody->PointVelocity(w.hit->point);
    }
    ShareWeight(work, body.object, dynamics.centerOfMass, shares);

    // The tyres work on the velocities that the step is heading for, gravity included, so that they hold against it.
    // The dampers see the motion as it is: against the coming gain they would lift the body off its rest.
    const Vec3 moving = dynamics.velocity, turning = dynamics.angularVelocity;
    Vec3 velocity = moving + dynamics.velocityGain, spin = turning + dynamics.angularGain;
    const auto pointVelocity = [&](Vec3 point) { return velocity + Cross(spin, point - dynamics.centerOfMass); };

    // Springs and dampers, each on its own: they push along the suspension only.
    for (std::size_t i = 0; i < work.size(); ++i) {
        WheelWork& w = work[i];
        WheelCollider& wheel = *w.wheel;
        wheel.sprungMass_ = shares[i] * mass;
        const float travelLength = std::max(wheel.suspensionDistance, 0.f);
        if (!w.hit) {
            wheel.travel_ = travelLength;
            continue;
        }
        const float travel = w.hit->distance - wheel.radius;
        wheel.travel_ = Clamp(travel, 0, travelLength);
        const float compression = travelLength - wheel.travel_;
        const float rest = travelLength * Clamp01(wheel.suspensionSpring.targetPosition);
        const float weight = wheel.sprungMass_ * std::max(0.f, -Dot(gravity, w.up));

        Row along;
        along.Set(dynamics, w.top, w.up);
        const float closing = -Dot(moving + Cross(turning, w.top - dynamics.centerOfMass) - w.groundVelocity, w.up);
        // A damper stiffer than the step can carry would throw the body back: it is held to what stops the motion.
        const float damper = std::min(std::max(wheel.suspensionSpring.damper, 0.f), along.mass / dt);
        const float force =
            std::max(0.f, weight + wheel.suspensionSpring.spring * (compression - rest) + damper * closing);
        w.load = force;
        w.suspensionImpulse = force * dt;
        velocity += w.up * (w.suspensionImpulse * dynamics.inverseMass);
        spin += along.angular * w.suspensionImpulse;

        if (travel < 0) {
            // Past the top of its travel: the bump stop takes the rest of the closing speed, and then some.
            w.bump.Set(dynamics, w.top, w.up);
            w.bump.target = Dot(w.groundVelocity, w.up) + kBumpRecovery * -travel / dt;
            w.bump.high = 1e9f;
        }
    }

    // Tyres: spin, slips and the limits of grip.
    std::size_t grounded = 0;
    for (const WheelWork& w : work) grounded += w.hit ? 1 : 0;
    for (WheelWork& w : work) {
        WheelCollider& wheel = *w.wheel;
        const float radius = std::max(wheel.radius, 1e-3f);
        const float inertia = std::max(0.5f * wheel.mass * radius * radius, 1e-3f);
        Vec3 ahead = w.steered * kForward;
        Vec3 side = w.steered * kRight;
        float alongGround = 0, acrossGround = 0;
        if (w.hit) {
            const Vec3 normal = w.hit->normal;
            ahead = Normalized(ProjectOnPlane(ahead, normal));
            side = Normalized(Cross(normal, ahead));
            const Vec3 patch = pointVelocity(w.hit->point) - w.groundVelocity;
            alongGround = Dot(patch, ahead);
            acrossGround = Dot(patch, side);
            w.forward.Set(dynamics, w.hit->point, ahead);
        }
        // The wheel's spin and its share of the body's speed move together through the sub-steps: the tyre's force
        // turns the one and pushes the other.
        const float bodyShare = w.forward.mass > 0 ? w.forward.mass / static_cast<float>(grounded) : 0;
        const float yield = radius * radius / inertia + (bodyShare > 0 ? 1 / bodyShare : 0);

        const int substeps =
            std::abs(alongGround) < wheel.substepThreshold_ ? wheel.substepsBelow_ : wheel.substepsAbove_;
        const float h = dt / substeps;
        const float brake = std::max(wheel.brakeTorque, 0.f) * h / inertia;
        float pushed = 0, ground = alongGround;
        for (int step = 0; step < substeps; ++step) {
            wheel.spin_ += (wheel.motorTorque - wheel.wheelDampingRate * wheel.spin_) * h / inertia;
            if (w.hit) {
                const float sliding = wheel.spin_ * radius - ground;
                const float slip =
                    sliding / std::max({std::abs(wheel.spin_ * radius), std::abs(ground), kSlipFloorSpeed});
                // The tyre's force, but no more than brings the tyre's surface to the ground's speed.
                const float most = std::abs(sliding) / (yield * h);
                const float force =
                    std::copysign(std::min(w.load * CurveValue(wheel.forwardFriction, std::abs(slip)), most), sliding);
                wheel.spin_ -= force * radius * h / inertia;
                if (bodyShare > 0) ground += force * h / bodyShare;
                pushed += force * h;
            }
            wheel.spin_ = std::abs(wheel.spin_) <= brake ? 0 : wheel.spin_ - Sign(wheel.spin_) * brake;
        }
        wheel.rpm_ = wheel.spin_ * 60 / (2 * kPi);
        wheel.spinAngle_ = Repeat(wheel.spinAngle_ + wheel.spin_ * dt * kRadToDeg, 360);
        wheel.grounded_ = w.hit.has_value();
        if (!w.hit) continue;

        const float surface = wheel.spin_ * radius;
        const float patchSpeed = std::hypot(alongGround, acrossGround);
        const float forwardSlip =
            (surface - alongGround) / std::max({std::abs(surface), std::abs(alongGround), kSlipFloorSpeed});
        const float sidewaysSlip = acrossGround / std::max(patchSpeed, kSlipFloorSpeed);
        const float stick = InverseLerp(kStickBelow, kStickFully, patchSpeed);

        float forwardLimit = std::abs(pushed);
        if (wheel.spin_ == 0 && wheel.brakeTorque > 0) {
            const float held = std::min(w.load * Peak(wheel.forwardFriction), wheel.brakeTorque / radius) * dt;
            forwardLimit = std::max(forwardLimit, stick * held);
        }
        float sideLimit =
            w.load * dt *
            std::max(CurveValue(wheel.sidewaysFriction, std::abs(sidewaysSlip)), stick * Peak(wheel.sidewaysFriction));
        const float forwardMost = w.load * Peak(wheel.forwardFriction) * dt;
        const float sideMost = w.load * Peak(wheel.sidewaysFriction) * dt;
        if (forwardMost > 0 && sideMost > 0) {
            const float reach = std::hypot(forwardLimit / forwardMost, sideLimit / sideMost);
            if (reach > 1) {
                const float keep = 1 / (1 + kCombinedGripShare * (reach - 1));
                forwardLimit *= keep;
                sideLimit *= keep;
            }
        }

        const Vec3 centre = w.top - w.up * wheel.travel_;
        w.forward.target = surface + Dot(w.groundVelocity, ahead);
        w.forward.low = -forwardLimit;
        w.forward.high = forwardLimit;
        w.sideways.Set(dynamics, centre - w.up * wheel.forceAppPointDistance, side);
        w.sideways.target = Dot(w.groundVelocity, side);
        w.sideways.low = -sideLimit;
        w.sideways.high = sideLimit;

        wheel.hit_ = {.point = w.hit->point,
                      .normal = w.hit->normal,
                      .forwardDir = ahead,
                      .sidewaysDir = side,
                      .force = w.load,
                      .forwardSlip = forwardSlip,
                      .sidewaysSlip = sidewaysSlip,
                      .collider = w.hit->collider};
    }

    if (dynamics.inverseMass <= 0) return;
    // Every row of a sweep answers the same velocities, and each takes its share of the answer: no wheel goes first.
    const float share = 1.f / static_cast<float>(std::max<std::size_t>(grounded, 1));
    for (int sweep = 0; sweep < kSolverSweeps; ++sweep) {
        const Vec3 seenVelocity = velocity, seenSpin = spin;
        for (WheelWork& w : work) {
            for (Row* row : {&w.bump, &w.forward, &w.sideways})
                row->Relax(dynamics, seenVelocity, seenSpin, share, velocity, spin);
        }
    }

    for (WheelWork& w : work) {
        if (w.suspensionImpulse > 0) world.ApplyImpulse(body, w.up * w.suspensionImpulse, w.top);
        for (const Row* row : {&w.bump, &w.forward, &w.sideways}) {
            if (!row->active || row->impulse == 0) continue;
            world.ApplyImpulse(body, row->direction * row->impulse, row->point);
        }
        if (w.hit && w.hit->rigidbody && !w.hit->rigidbody->IsKinematic()) {
            Rigidbody& ground = *w.hit->rigidbody;
            const Vec3 total = w.up * (w.suspensionImpulse + w.bump.impulse) + w.forward.direction * w.forward.impulse +
                               w.sideways.direction * w.sideways.impulse;
            world.ApplyImpulse(ground, -total, w.hit->point);
        }
        if (w.bump.active) w.wheel->hit_.force += w.bump.impulse / dt;
    }
}

}  // namespace slipline
