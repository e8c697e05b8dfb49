#pragma once

#include <span>

#include "platform/physics/collider.h"

namespace slipline {

/// Where a slip curve rises steeply to its extremum and eases to its asymptote, then stays there. Slips are
/// dimensionless; values are force per unit of load.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;  ///< Multiplies the curve's values.

    bool operator==(const WheelFrictionCurve&) const = default;
};

struct WheelSpring {
    float spring = 35000;         ///< N/m.
    float damper = 4500;          ///< N·s/m.
    float targetPosition = 0.5f;  ///< 0..1 along the travel, where the wheel rests whatever the load.
};

/// This step's contact of a wheel with the ground.
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;
    Vec3 sidewaysDir;
    float force = 0;  ///< N along the suspension.
    /// (ωr − vx) / max(|ωr|, |vx|, 3 m/s): positive in forward wheelspin, negative under braking.
    float forwardSlip = 0;
    /// vy / max(|v|, 3 m/s): positive when the contact patch slides to the wheel's right.
    float sidewaysSlip = 0;
    Ref<Collider> collider;
};

/// A wheel on a cast: suspension, tyre friction by slip curves, drive and brake torque, steering. Its object's pose is
/// the top of the suspension travel, and it acts on the nearest Rigidbody above it. The cast ignores triggers, its own
/// vehicle and colliders that exclude the wheel's layer.
class WheelCollider : public Collider {
public:
    Vec3 center;  ///< Local offset of the top of travel.
    float radius = 0.35f;
    float mass = 20;  ///< kg.
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.2f;  ///< m of travel.
    /// Below the wheel's centre, m: where the sideways force acts.
    float forceAppPointDistance = 0.1f;
    WheelSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{
        .extremumSlip = 0.35f, .extremumValue = 1, .asymptoteSlip = 0.7f, .asymptoteValue = 0.75f};

    /// N·m; positive drives forward.
    float motorTorque = 0;
    /// N·m, never negative.
    float brakeTorque = 0;
    /// Degrees about the wheel's up axis; positive turns right.
    float steerAngle = 0;

    /// Revolutions a minute; positive rolling forward.
    float Rpm() const { return rpm_; }
    bool IsGrounded() const { return grounded_; }
    /// False, and leaves `hit` alone, when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// The wheel's centre and rotation (steer and spin), for drawing the tyre.
    Pose GetWorldPose() const;
    /// The share of the body's mass that this wheel carries, kg.
    float SprungMass() const { return sprungMass_; }
    /// How many sub-steps the tyre's spin takes below and above a speed (m/s).
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

private:
    friend class PhysicsWorld;

    /// Runs the wheels of one body for a step, all together; see wheel_collider.cpp.
    static void StepAll(Rigidbody& body, std::span<WheelCollider* const> wheels, float dt);

    float rpm_ = 0;
    bool grounded_ = false;
    float sprungMass_ = 0;
    float spin_ = 0;       ///< rad/s about the axle, positive rolling forward.
    float spinAngle_ = 0;  ///< Degrees, for drawing.
    float travel_ = -1;    ///< m from the top of travel down to the wheel's centre; negative before the first step.
    WheelHit hit_;
    float substepThreshold_ = 5;
    int substepsBelow_ = 8;
    int substepsAbove_ = 4;
};

}  // namespace slipline
