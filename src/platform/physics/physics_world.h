#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/layers.h"

namespace slipline {

class Collider;
class Joint;
class WheelCollider;

/// One application's simulation: the rigid-body world behind Rigidbody, Collider, the casts of Physics and the wheels.
/// Reach it through Shared<PhysicsWorld>(); components register themselves, and the host runs the step.
///
/// A physics step is BeginStep, the step hooks, Simulate, DispatchContacts, then the routines waiting for the step.
/// Simulate brings colliders and bodies up to date with their objects (shapes, owners, poses written by game code),
/// applies damping, runs every wheel, advances the world by one step and lets the objects follow their bodies. The
/// wheels therefore act after the step hooks that set their torques and steering, and before the bodies move.
class PhysicsWorld {
public:
    /// What a cast may hit.
    struct CastFilter {
        LayerMask mask = LayerMask::All();
        bool hitTriggers = true;
        /// Skips a collider whose shape holds the cast's origin.
        bool skipContaining = true;
        /// Skips every collider on or below this object (a vehicle's own parts).
        const Object* ignoreWithin = nullptr;
        /// When set, skips colliders that exclude this layer or that the layer matrix keeps apart from it.
        std::optional<int> castingLayer;
    };

    /// A body's state for a solver that works on it directly, in world space.
    struct Dynamics {
        float inverseMass = 0;
        Mat3 inverseInertia{0};
        Vec3 centerOfMass;
        Vec3 velocity;
        Vec3 angularVelocity;
        /// What this step's gravity and forces will add to the velocities.
        Vec3 velocityGain;
        Vec3 angularGain;
    };

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // The step, in the order the host calls it.

    /// Interpolated bodies take their true pose back from the drawn one.
    void BeginStep();
    void Simulate();
    void DispatchContacts();
    /// Writes the drawn pose of interpolated bodies, between the last two steps.
    void Interpolate();
    /// Bodies take the poses that game code wrote to their objects now rather than in the next step, keeping their
    /// velocities.
    void SyncTransforms();

    // Scene-wide settings.

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;

    // Casts.

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter);
    /// Nearest first; one hit a collider.
    void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter,
                    std::vector<RaycastHit>& hits);
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         const CastFilter& filter);
    /// Nearest first; one hit a collider, where the sphere first meets it.
    void SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, const CastFilter& filter,
                       std::vector<RaycastHit>& hits);
    void OverlapSphere(Vec3 center, float radius, const CastFilter& filter, std::vector<Collider*>& found);
    void OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, const CastFilter& filter,
                    std::vector<Collider*>& found);

    // For Rigidbody.

    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    /// Mass, kinematic flag, centre of mass or inertia changed.
    void Refresh(Rigidbody& body);
    /// Layer or parent changed: owners are worked out again.
    void Restructure() { structureChanged_ = true; }

    Vec3 CenterOfMass(const Rigidbody& body) const;
    Vec3 WorldCenterOfMass(const Rigidbody& body) const;
    Vec3 InertiaTensor(const Rigidbody& body) const;
    Vec3 Velocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, Vec3 velocity);
    Vec3 AngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, Vec3 velocity);
    Vec3 PointVelocity(const Rigidbody& body, Vec3 worldPoint) const;
    /// At the centre of mass when `worldPoint` is absent.
    void AddForce(Rigidbody& body, Vec3 force, ForceMode mode, std::optional<Vec3> worldPoint = {});
    void AddTorque(Rigidbody& body, Vec3 torque, ForceMode mode);
    void MoveTo(Rigidbody& body, std::optional<Vec3> position, std::optional<Quat> rotation);
    bool IsSleeping(const Rigidbody& body) const;
    void Sleep(Rigidbody& body);
    void WakeUp(Rigidbody& body);

    Dynamics BodyDynamics(const Rigidbody& body) const;
    /// At once, at a world point; wakes nothing.
    void ApplyImpulse(Rigidbody& body, Vec3 impulse, Vec3 worldPoint);

    // For Collider.

    void Add(Collider& collider);
    void Remove(Collider& collider);
    Bounds WorldBounds(const Collider& collider);
    Vec3 ClosestPoint(const Collider& collider, Vec3 point);

    // For Joint, whose .cpp speaks Bullet too.

    void Add(Joint& joint);
    void Remove(Joint& joint);
    /// The btRigidBody that simulates a body, null while it is off; and the btDiscreteDynamicsWorld.
    void* NativeBody(const Rigidbody& body) const;
    void* NativeWorld();

    /// Where Bullet lives; defined beside it.
    struct Impl;

private:
    std::vector<Ref<Joint>> joints_;
    Vec3 gravity_{0, -9.81f, 0};
    bool structureChanged_ = true;
    std::unique_ptr<Impl> impl_;
};

}  // namespace slipline
