#include "platform/physics/joint.h"

#include <array>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

// A joint lives in the Bullet world only while the world advances: it adds its constraint (and, for a one-way joint,
// a stand-in for the connected body) just before, and takes them out just after. So nothing in the world ever points
// at a body that was switched off or rebuilt between steps, and the frames follow centres of mass that moved.
//
// The stand-in of a one-way joint is a body of infinite mass that carries the connected body's pose and velocities
// into the step: the constraint pulls this body towards it, and nothing pulls back.

namespace slipline {
namespace {

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
btTransform Bt(const Pose& pose) { return btTransform(Bt(pose.rotation), Bt(pose.position)); }

Pose Compose(const Pose& outer, const Pose& inner) {
    return {outer.position + outer.rotation * inner.position, outer.rotation * inner.rotation};
}
Pose Relative(const Pose& frame, const Pose& pose) {
    const Quat back = Inverse(frame.rotation);
    return {back * (pose.position - frame.position), back * pose.rotation};
}

/// An object's pose without its scale, as the bodies use it.
Pose PoseOf(const Object& object) { return object.WorldPose(); }

/// Bullet's limits for one motion: lower above upper frees it, equal ones lock it.
std::array<btScalar, 2> Limits(Joint::Motion motion, float low, float high) {
    switch (motion) {
        case Joint::Motion::Locked: return {0, 0};
        case Joint::Motion::Limited: return {low, high};
        case Joint::Motion::Free: break;
    }
    return {1, -1};
}

btRigidBody& FixedBody() { return btTypedConstraint::getFixedBody(); }

}  // namespace

struct Joint::Native {
    btEmptyShape emptyShape;
    std::unique_ptr<btRigidBody> standIn;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btRigidBody* own = nullptr;
    btRigidBody* connected = nullptr;  ///< The real one, whose collisions with `own` are ignored during the step.
    bool inWorld = false;
    bool silenced = false;  ///< Contacts were switched off on `own` for the step, riding.
};

Joint::Joint() : native_(std::make_unique<Native>()) {}
Joint::~Joint() = default;

bool Joint::AllLocked() const {
    for (const Motion motion : {xMotion, yMotion, zMotion, angularXMotion, angularYMotion, angularZMotion}) {
        if (motion != Motion::Locked) return false;
    }
    return true;
}

bool Joint::AllFree() const {
    for (const Motion motion : {xMotion, yMotion, zMotion, angularXMotion, angularYMotion, angularZMotion}) {
        if (motion != Motion::Free) return false;
    }
    return true;
}

void Joint::OnEnable() {
    bound_ = false;
    Shared<PhysicsWorld>().Add(*this);
}

void Joint::OnDisable() {
    Shared<PhysicsWorld>().Remove(*this);
    if (Rigidbody* const body = object.Get<Rigidbody>()) Ride(*body, false);
}

Pose Joint::AnchorFrame() const {
    const Vec3 x = Normalized(axis);
    Vec3 y = Normalized(ProjectOnPlane(secondaryAxis, x));
    if (LengthSquared(y) == 0) y = Normalized(ProjectOnPlane(kUp, x));
    if (LengthSquared(y) == 0) y = Normalized(ProjectOnPlane(kForward, x));
    const Quat axes = LengthSquared(x) > 0 ? LookRotation(Cross(x, y), y) : kIdentity;
    return Compose(PoseOf(object), {anchor * object.WorldScale(), axes});
}

void Joint::Ride(Rigidbody& body, bool ride) {
    if (ride == riding_) return;
    riding_ = ride;
    if (ride) {
        wasKinematic_ = body.IsKinematic();
        body.SetKinematic(true);
    } else {
        body.SetKinematic(wasKinematic_);
        // It goes on as it rode: no jolt when the joint lets go.
        if (const Rigidbody* const other = connectedBody; other && !wasKinematic_) {
            body.SetVelocity(other->PointVelocity(body.WorldCenterOfMass()));
            body.SetAngularVelocity(other->AngularVelocity());
        }
        body.WakeUp();
    }
}

void Joint::BeforeSolve(PhysicsWorld& world) {
    Native& native = *native_;
    Rigidbody* const body = object.Get<Rigidbody>();
    if (!body || !IsActiveAndEnabled()) return;
    Rigidbody* const other = connectedBody;
    if (other != boundTo_.Get()) bound_ = false;

    if (!bound_) {
        const Pose frame = AnchorFrame();
        if (other) {
            connectedFrame_ = Relative(PoseOf(other->object), frame);
            if (!autoConfigureConnectedAnchor) connectedFrame_.position = connectedAnchor;
        } else {
            connectedFrame_ = frame;
            if (!autoConfigureConnectedAnchor) connectedFrame_.position = connectedAnchor;
        }
        connectedAnchor = connectedFrame_.position;
        boundTo_ = other;
        bound_ = true;
    }

    auto* const own = static_cast<btRigidBody*>(world.NativeBody(*body));
    auto* const connected = other ? static_cast<btRigidBody*>(world.NativeBody(*other)) : nullptr;
    if (!own || (other && !connected)) return;
    auto& dynamics = *static_cast<btDiscreteDynamicsWorld*>(world.NativeWorld());
    if (connected) {
        own->setIgnoreCollisionCheck(connected, true);
        connected->setIgnoreCollisionCheck(own, true);
    }
    native.own = own;
    native.connected = connected;
    native.inWorld = true;

    // A locked one-way joint on a body that sits below the connected one: it rides along, with no constraint. A body
    // that rides has no say in contacts: placed anew each step and of infinite mass as it is, it would shove whatever
    // it touched and shield the connected body from the very impact that body is to report. The connected body's own
    // shapes meet the hit instead.
    Ride(*body, oneWay && AllLocked() && other && body->object.IsWithin(other->object));
    if (riding_) {
        own->setCollisionFlags(own->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        native.silenced = true;
        return;
    }
    if (AllFree()) return;

    const Pose connectedWorld = other ? Compose(PoseOf(other->object), connectedFrame_) : connectedFrame_;
    btRigidBody* partner = &FixedBody();
    if (connected && oneWay) {
        if (!native.standIn) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &native.emptyShape);
            native.standIn = std::make_unique<btRigidBody>(info);
            native.standIn->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            native.standIn->forceActivationState(DISABLE_DEACTIVATION);
        }
        // Infinite mass, yet moved by the solver as a dynamic body with the connected body's velocities.
        native.standIn->setCenterOfMassTransform(connected->getCenterOfMassTransform());
        native.standIn->setLinearVelocity(connected->getLinearVelocity());
        native.standIn->setAngularVelocity(connected->getAngularVelocity());
        native.standIn->setGravity(btVector3(0, 0, 0));
        partner = native.standIn.get();
    } else if (connected) {
        partner = connected;
    }

    const btTransform inOwn = own->getCenterOfMassTransform().inverse() * Bt(AnchorFrame());
    const btTransform inPartner = partner == &FixedBody()
                                      ? Bt(connectedWorld)
                                      : partner->getCenterOfMassTransform().inverse() * Bt(connectedWorld);
    native.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*own, *partner, inOwn, inPartner);
    btGeneric6DofSpring2Constraint& constraint = *native.constraint;
    const auto x = Limits(xMotion, -linearLimit, linearLimit);
    const auto y = Limits(yMotion, -linearLimit, linearLimit);
    const auto z = Limits(zMotion, -linearLimit, linearLimit);
    constraint.setLinearLowerLimit(btVector3(x[0], y[0], z[0]));
    constraint.setLinearUpperLimit(btVector3(x[1], y[1], z[1]));
    const auto ax = Limits(angularXMotion, lowAngularXLimit * kDegToRad, highAngularXLimit * kDegToRad);
    const auto ay =
        Limits(angularYMotion, -std::min(angularYLimit, 85.f) * kDegToRad, std::min(angularYLimit, 85.f) * kDegToRad);
    const auto az = Limits(angularZMotion, -angularZLimit * kDegToRad, angularZLimit * kDegToRad);
    constraint.setAngularLowerLimit(btVector3(ax[0], ay[0], az[0]));
    constraint.setAngularUpperLimit(btVector3(ax[1], ay[1], az[1]));

    if (native.standIn && partner == native.standIn.get()) dynamics.addRigidBody(native.standIn.get(), 0, 0);
    dynamics.addConstraint(&constraint, true);
    own->activate(true);
}

void Joint::AfterSolve(PhysicsWorld& world) {
    Native& native = *native_;
    if (!native.inWorld) return;
    auto& dynamics = *static_cast<btDiscreteDynamicsWorld*>(world.NativeWorld());
    if (native.constraint) dynamics.removeConstraint(native.constraint.get());
    if (native.standIn && native.standIn->isInWorld()) dynamics.removeRigidBody(native.standIn.get());
    if (native.silenced) {
        native.own->setCollisionFlags(native.own->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        native.silenced = false;
    }
    if (native.connected) {
        native.own->setIgnoreCollisionCheck(native.connected, false);
        native.connected->setIgnoreCollisionCheck(native.own, false);
    }
    native.constraint.reset();
    native.own = native.connected = nullptr;
    native.inWorld = false;
}

void ParentConstraint::Apply() {
    if (!constraintActive) return;
    float total = 0;
    Vec3 position{};
    Quat rotation{0, 0, 0, 0};
    for (const Source& entry : sources) {
        const Object* const source = entry.source;
        if (!source || entry.weight <= 0) continue;
        const Vec3 place = source->ToWorldPoint(entry.translationOffset);
        Quat turn = source->Rotation() * entry.rotationOffset;
        if (glm::dot(turn, rotation) < 0) {
            turn = Quat(-turn.w, -turn.x, -turn.y, -turn.z);
        }
        position += place * entry.weight;
        rotation = Quat(rotation.w + turn.w * entry.weight, rotation.x + turn.x * entry.weight,
                        rotation.y + turn.y * entry.weight, rotation.z + turn.z * entry.weight);
        total += entry.weight;
    }
    if (total <= 0) return;
    position /= total;
    const Vec3 own = object.Position();
    for (int i = 0; i < 3; ++i) {
        if (!(translationAxes >> i & 1)) position[i] = own[i];
    }
    if (translationAxes) object.SetPosition(position);
    if (!rotationAxes) return;
    Vec3 angles = EulerAngles(Normalized(rotation));
    const Vec3 current = EulerAngles(object.Rotation());
    for (int i = 0; i < 3; ++i) {
        if (!(rotationAxes >> i & 1)) angles[i] = current[i];
    }
    object.SetRotation(Euler(angles));
}

}  // namespace slipline
