/*
 * Wears a panel down by the impulses it receives, and loosens, detaches and repairs it through its
 * joint. Creation moves the panel's origin to the hinge, records the joint and then locks it. Each
 * hit lowers strength and has CheckJoint compare it with the two marks. Repair relies on the
 * record made at creation, so that record must hold the authored motions and the pose after the
 * move.
 */
#include "vehicle/damage/detachable_part.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/settings/settings.h"

namespace slipline {
namespace {

// Strength lost per unit of impulse, before the panel's weighting.
constexpr float kStrengthPerImpulse = 5;

}  // namespace

float QVX_DetachablePart::DamageMultiplier(DetachablePartType type) {
    switch (type) {
        case DetachablePartType::Hood: return 1;
        case DetachablePartType::Trunk: return 1.2f;
        case DetachablePartType::Door: return 0.8f;
        case DetachablePartType::Bumper_F: return 1.5f;
        case DetachablePartType::Bumper_R: return 1.5f;
        case DetachablePartType::Other: return 1;
    }
    // Reached only by a value outside the enumerators.
    return 1;
}

// Looks on the object again whenever the reference is empty, so a joint added later is picked up,
// while one set beforehand is kept.
slipline::Joint* QVX_DetachablePart::Joint() {
    if (!joint) joint = object.Get<slipline::Joint>();
    return joint;
}

Rigidbody* QVX_DetachablePart::Rigid() {
    if (!rigid) rigid = object.Get<Rigidbody>();
    return rigid;
}

Object* QVX_DetachablePart::TiltRoot() {
    // Panels lean with the body through the body-tilt add-on of the vehicle's add-ons holder; a vehicle without one
    // has no body that leans, so its panels follow nothing.
    return nullptr;
}

ParentConstraint* QVX_DetachablePart::Constraint() const { return object.Get<ParentConstraint>(); }

void QVX_DetachablePart::OnCreate() {
    QVX_Component::OnCreate();
    // Comes before the centre of mass and the joint record below, since both are expressed from
    // the origin that this moves.
    CreatePivot();
    orgStrength = strength;
    partColliders.clear();
    const QVX_Settings* const settings = QVX_Settings::Instance();
    const int vehicleLayer = settings ? Layers::Find(settings->QVXLayer) : -1;
    for (Collider* collider : object.GetAllInChildren<Collider>(Inactive::Include)) {
        partColliders.emplace_back(collider);
        collider->excludeLayers = collider->excludeLayers | LayerMask::Of(vehicleLayer);
        collider->MarkChanged();
    }
    if (COM && Rigid()) Rigid()->SetCenterOfMass(object.ToLocalPoint(COM->Position()));
    if (!Joint()) {
        Log::Warning("Configurable Joint not found for {}!", object.name);
        // Disabling the part also makes OnCollision ignore hits, so a panel without a joint never
        // wears.
        SetEnabled(false);
        return;
    }
    GetJointProperties();
    if (settings) {
        const int layer = Layers::Find(settings->QVXDetachablePartLayer);
        object.ForEachInTree([layer](Object& below) { below.SetLayer(layer); });
    }
}

void QVX_DetachablePart::CreatePivot() {
    slipline::Joint* const hinge = Joint();
    if (!hinge) return;
    const Vec3 pivot = object.ToWorldPoint(hinge->anchor);
    Object& temp = Object::Create("TempContainerForRepivot", object.WorldPose());
    // The list is copied because reparenting changes the object's children during the loop. They
    // wait on a temporary object so that moving the origin doesn't carry them along: unrotated and
    // unscaled, an anchor at (0, 1, 0) lifts the origin by 1 and leaves a child from (0, 0, 0) at
    // local (0, -1, 0).
    const std::vector<Object*> children = object.Children();
    for (Object* child : children) child->SetParent(&temp);
    object.SetPosition(pivot);
    for (Object* child : children) child->SetParent(&object);
    temp.DestroyNow();
    hinge->anchor = kZero;
    // The joint no longer works out its connected anchor, so it is told where the hinge is on the car: left at zero, a
    // panel set loose would be pulled to the car's origin, down into the road.
    const Rigidbody* const car = hinge->connectedBody;
    // With no connected body the anchor is a world point, so the pivot goes in unchanged.
    hinge->connectedAnchor = car ? car->object.ToLocalPoint(pivot) : pivot;
    hinge->autoConfigureConnectedAnchor = false;
    hinge->Rebind();
    Object* const tiltRoot = TiltRoot();
    if (!tiltRoot) return;
    ParentConstraint& constraint = object.GetOrAdd<ParentConstraint>();
    constraint.sources = {{.source = *tiltRoot, .weight = 1, .translationOffset = object.LocalPosition()}};
    constraint.translationAxes = constraint.rotationAxes = 0b111;
    constraint.constraintActive = true;
}

void QVX_DetachablePart::GetJointProperties() {
    slipline::Joint* const hinge = Joint();
    if (!hinge) return;
    jointProperties = {};
    jointProperties.GetProperties(*hinge);
    // Locking must follow the recording; otherwise the locked motions would be stored as the
    // authored ones and the panel could never swing loose.
    if (lockAtStart) QVX_Joint::LockPart(*hinge);
}

void QVX_DetachablePart::OnCollision(float impulse) {
    if (!IsEnabled() || broken) return;
    const float weight = useDamageWeighting ? DamageMultiplier(partType) : 1;
    // With the default marks, a door hit by an impulse of 10 loses 5 * 10 * 0.8 = 40. It goes from
    // 100 to 60 and holds, to 20 and swings, then is clamped to 0 and comes off.
    strength = std::max(0.f, strength - kStrengthPerImpulse * impulse * weight);
    CheckJoint();
}

void QVX_DetachablePart::CheckJoint() {
    if (broken) return;
    slipline::Joint* const hinge = Joint();
    ParentConstraint* const constraint = Constraint();
    // Tested before the loose mark, because a strength of 0 meets both by default. A panel that
    // isn't detachable falls through and stays loose at worst.
    if (isDetachable && strength <= static_cast<float>(detachPoint)) {
        broken = true;
        // The joint is freed on all axes and kept, so repair can lock the same one again.
        if (hinge) QVX_Joint::LoosePart(*hinge);
        object.SetParent(nullptr);
        StartRoutine(DisablePart(deactiveAfterSeconds));
        if (constraint) constraint->constraintActive = false;
    } else if (strength <= static_cast<float>(loosePoint)) {
        if (hinge) jointProperties.SetMotions(*hinge);
        if (constraint) {
            // One translation axis stays tied and rotation is let go, leaving the swing to the
            // joint.
            constraint->translationAxes = 0b010;
            constraint->rotationAxes = 0;
        }
    }
}

Routine QVX_DetachablePart::DisablePart(float delay) {
    co_await Seconds(delay);
    // A repair during the delay clears the flag, and the panel then stays visible.
    if (broken) object.SetActive(false);
}

void QVX_DetachablePart::OnFrame() {
    if (broken || addTorqueAfterLoose == kZero || strength > static_cast<float>(loosePoint)) return;
    Rigidbody* const body = Rigid();
    if (!body || body->IsKinematic()) return;
    // The torque grows with speed along the panel's own z axis and changes sign in reverse: (-2,
    // 0, 0) at 20 m/s gives -40 about x.
    const float forward = object.ToLocalDirection(body->Velocity()).z;
    body->AddRelativeTorque(addTorqueAfterLoose * forward);
}

void QVX_DetachablePart::OnRepair() {
    broken = false;
    strength = orgStrength;
    slipline::Joint* hinge = Joint();
    if (!hinge) hinge = &object.Add<slipline::Joint>();
    joint = hinge;
    jointProperties.SetProperties(*hinge);
    // Must come after SetProperties, which has just put the authored, swinging motions back.
    QVX_Joint::LockPart(*hinge);
    if (!object.IsActiveSelf()) object.SetActive(true);
    if (ParentConstraint* const constraint = Constraint()) {
        constraint->translationAxes = constraint->rotationAxes = 0b111;
        constraint->constraintActive = true;
    }
    StartRoutine(FixInterpolation());
}

Routine QVX_DetachablePart::FixInterpolation() {
    // Interpolation is on for one physics step and then off. The body is looked up after each
    // wait, as it may have gone.
    co_await PhysicsStep();
    if (Rigidbody* const body = Rigid()) body->interpolation = Rigidbody::Interpolation::Interpolate;
    co_await PhysicsStep();
    if (Rigidbody* const body = Rigid()) body->interpolation = Rigidbody::Interpolation::None;
}

}  // namespace slipline
