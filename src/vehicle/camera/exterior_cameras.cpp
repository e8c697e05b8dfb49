/*
 * Settles how a vehicle's camera mounts are held and found. The hood mount checks its joint when
 * created or started, the FixShakeDelayed routines change a mount body's interpolation across
 * physics steps, and the holder looks its mounts up on first use.
 */
#include "vehicle/camera/exterior_cameras.h"

#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"

namespace slipline {

void QVX_HoodCamera::OnCreate() {
    QVX_Component::OnCreate();
    if (!CarController()) CheckJoint();
}

void QVX_HoodCamera::CheckJoint() {
    Joint* const joint = object.Get<Joint>();
    if (!joint || joint->connectedBody) return;
    if (QVX_CarController* const vehicle = CarController()) {
        joint->connectedBody = vehicle->Rigid();
        joint->Rebind();
        return;
    }
    Log::Error("Hood camera on {} has a ConfigurableJoint with no connected body. Removing joint and rigidbody.",
               object.Root().name);
    joint->Destroy();
    if (Rigidbody* const body = object.Get<Rigidbody>()) body->Destroy();
}

Routine QVX_HoodCamera::FixShakeDelayed() {
    const Ref<Rigidbody> body = object.Get<Rigidbody>();
    if (!body) co_return;
    // The body may be destroyed during the wait, as CheckJoint can do, so the reference is tested
    // again afterwards.
    co_await PhysicsStep();
    if (body) body->interpolation = Rigidbody::Interpolation::None;
}

Routine QVX_WheelCamera::FixShakeDelayed() {
    const Ref<Rigidbody> body = object.Get<Rigidbody>();
    if (!body) co_return;
    co_await PhysicsStep();
    if (body) body->interpolation = Rigidbody::Interpolation::None;
    co_await PhysicsStep();
    if (body) body->interpolation = Rigidbody::Interpolation::Interpolate;
}

QVX_HoodCamera* QVX_Exterior_Cameras::HoodCamera() {
    // Mounts that are inactive are found too. A miss is not kept, so the next call searches again.
    if (!_hoodCamera) _hoodCamera = object.GetInChildren<QVX_HoodCamera>(Inactive::Include);
    return _hoodCamera;
}

QVX_WheelCamera* QVX_Exterior_Cameras::WheelCamera() {
    if (!_wheelCamera) _wheelCamera = object.GetInChildren<QVX_WheelCamera>(Inactive::Include);
    return _wheelCamera;
}

}  // namespace slipline
