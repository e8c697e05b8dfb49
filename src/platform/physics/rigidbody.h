#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

enum class ForceMode {
    Force,           ///< N, applied over the step.
    Acceleration,    ///< m/s², whatever the mass.
    Impulse,         ///< N·s, at once.
    VelocityChange,  ///< m/s, at once, whatever the mass.
};

/// Makes its object move under forces and collisions. It owns the colliders on and below its object, down to the
/// next Rigidbody. The object's pose follows the body after each step; writing the object's pose teleports the body
/// and the bodies below it.
class Rigidbody : public Component {
public:
    enum class Interpolation { None, Interpolate };
    enum class Detection { Discrete, Continuous };

    /// Set through the setters, which reach the simulation at once.
    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    /// A rate per second: each step, v *= 1 / (1 + drag * dt). Values of 10 and more are fine.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    /// Interpolate draws the object between its poses of the last two steps, a kinematic one's too, whether it moved by
    /// itself, by MovePosition or by a pose written in the step.
    Interpolation interpolation = Interpolation::None;
    /// A continuous body that would pass through a surface in one step is stopped where it meets it, and the pair's
    /// contact begins there with the impulse that stopped it.
    Detection collisionDetection = Detection::Discrete;
    /// rad/s.
    float maxAngularVelocity = 7;
    /// Locks motion along or about world axes: bit 0..2 position x, y, z; bit 3..5 rotation x, y, z.
    std::uint8_t constraints = 0;

    /// In the object's local space. Moving it doesn't move the object.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(Vec3 local);
    /// Back to the centre worked out from the colliders.
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;
    /// kg·m², about the principal axes through the centre of mass.
    Vec3 InertiaTensor() const;
    void SetInertiaTensor(Vec3 inertia);

    /// World space, m/s and rad/s.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);
    /// The velocity of the body at a world point.
    Vec3 PointVelocity(Vec3 worldPoint) const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    /// Moves a kinematic body through the space between, pushing what is in the way.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerOrParentChanged() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1;
    bool kinematic_ = false;
    std::optional<Vec3> centerOfMass_;  ///< Set by hand; otherwise worked out from the colliders.
    std::optional<Vec3> inertia_;
    int slot_ = -1;  ///< In the physics world, while enabled.
};

}  // namespace slipline
