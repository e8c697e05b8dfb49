#include "vehicle/camera/exterior_cameras.h"

#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"

namespace slipline {

Routine QVX_HoodCamera::FixShakeDelayed() {
    const Ref<Rigidbody> body = object.Get<Rigidbody>();
    if (!body) co_return;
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
    if (!_hoodCamera) _hoodCamera = object.GetInChildren<QVX_HoodCamera>(Inactive::Include);
    return _hoodCamera;
}

QVX_WheelCamera* QVX_Exterior_Cameras::WheelCamera() {
    if (!_wheelCamera) _wheelCamera = object.GetInChildren<QVX_WheelCamera>(Inactive::Include);
    return _wheelCamera;
}

bool QVX_Exterior_Cameras::ClaimSlot(QVX_CarController& vehicle) { return vehicle.OtherAddonsManager() != nullptr; }

}  // namespace slipline
