/*
 * Moves a vehicle to a set place when a solid collider of it enters the zone; separately, finds or
 * adds an object's constraint and can dissolve that object into its parent.
 */
#include "vehicle/addons/transport_on_trigger.h"

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"

namespace slipline {

void QVX_TransportOnTrigger::OnTriggerEnter(Collider& other) {
    // A trigger box on a vehicle, such as its hitch's, does not set off the move.
    if (other.isTrigger || !transportToHere) return;
    QVX_CarController* const vehicle = other.object.GetInParents<QVX_CarController>();
    if (!vehicle) return;
    const Quat rotation = resetRotation ? transportToHere->Rotation() : vehicle->object.Rotation();
    QVX::Transport(*vehicle, transportToHere->Position(), rotation, resetVelocity);
}

slipline::ParentConstraint& QVX_ParentConst::ParentConstraint() {
    if (!parentConstraint) parentConstraint = object.GetOrAdd<slipline::ParentConstraint>();
    return *parentConstraint;
}

void QVX_ParentConst::Restore() {
    Object* const parent = object.Parent();
    // A copy: each child leaves the list as it goes.
    const std::vector<Object*> children = object.Children();
    // Handed over before Destroy, so none is still below this object then.
    for (Object* const child : children) child->SetParent(parent, Keep::WorldPose);
    object.Destroy();
}

}  // namespace slipline
