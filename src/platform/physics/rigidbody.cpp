/*
 * Passes the body's queries, forces and moves to the shared PhysicsWorld, so velocities and sleep
 * state are read from there and not kept here. Mass, the kinematic flag, centre of mass and
 * inertia are stored in the component first, then Refresh is called; it receives only the body, so
 * the order matters. Enabling registers the body with the world and disabling removes it.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"

namespace slipline {
namespace {

PhysicsWorld& Simulation() { return Shared<PhysicsWorld>(); }

}  // namespace

void Rigidbody::SetMass(float kilograms) {
    // Written as a negation so that NaN is turned away along with zero and negative masses; the
    // old mass then stays.
    if (!(kilograms > 0) || kilograms == mass_) return;
    mass_ = kilograms;
    Simulation().Refresh(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    Simulation().Refresh(*this);
}

Vec3 Rigidbody::CenterOfMass() const { return Simulation().CenterOfMass(*this); }

void Rigidbody::SetCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    Simulation().Refresh(*this);
}

void Rigidbody::ResetCenterOfMass() {
    // Empty is not the same as zero: a stored (0, 0, 0) would pin the centre to the object's
    // origin.
    centerOfMass_.reset();
    Simulation().Refresh(*this);
}

Vec3 Rigidbody::WorldCenterOfMass() const { return Simulation().WorldCenterOfMass(*this); }

Vec3 Rigidbody::InertiaTensor() const { return Simulation().InertiaTensor(*this); }

void Rigidbody::SetInertiaTensor(Vec3 inertia) {
    // Signs are dropped per component, so (-2, 3, 4) is stored as (2, 3, 4); a zero stays zero.
    inertia_ = glm::abs(inertia);
    Simulation().Refresh(*this);
}

Vec3 Rigidbody::Velocity() const { return Simulation().Velocity(*this); }
void Rigidbody::SetVelocity(Vec3 velocity) { Simulation().SetVelocity(*this, velocity); }
Vec3 Rigidbody::AngularVelocity() const { return Simulation().AngularVelocity(*this); }
void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) { Simulation().SetAngularVelocity(*this, radiansPerSecond); }
Vec3 Rigidbody::PointVelocity(Vec3 worldPoint) const { return Simulation().PointVelocity(*this, worldPoint); }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) { Simulation().AddForce(*this, force, mode); }

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    // The direction is turned to world space now, so rotating the object afterwards doesn't
    // redirect this force.
    Simulation().AddForce(*this, object.ToWorldDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    Simulation().AddForce(*this, force, mode, worldPoint);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) { Simulation().AddTorque(*this, torque, mode); }

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    Simulation().AddTorque(*this, object.ToWorldDirection(localTorque), mode);
}

// The empty argument leaves rotation unrequested, where passing the current one would ask for it.
void Rigidbody::MovePosition(Vec3 position) { Simulation().MoveTo(*this, position, {}); }
void Rigidbody::MoveRotation(Quat rotation) { Simulation().MoveTo(*this, {}, rotation); }

bool Rigidbody::IsSleeping() const { return Simulation().IsSleeping(*this); }
void Rigidbody::Sleep() { Simulation().Sleep(*this); }
void Rigidbody::WakeUp() { Simulation().WakeUp(*this); }

void Rigidbody::OnEnable() { Simulation().Add(*this); }
void Rigidbody::OnDisable() { Simulation().Remove(*this); }
void Rigidbody::OnDestroy() {}
// Only raises a flag, so repeated changes add no further work here.
void Rigidbody::OnLayerOrParentChanged() { Simulation().Restructure(); }

}  // namespace slipline
