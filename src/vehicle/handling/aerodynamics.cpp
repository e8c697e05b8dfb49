/*
 * Adds the vehicle's speed-dependent forces on each physics step, after any update of the centre
 * of mass and the body's damping, and ends with the rollover check. The force methods use the
 * controller and body unchecked, so they rely on the guard in OnPhysicsStep. The child object
 * "COM" ties the parts together: ApplyCOM hands its position to the body, and AirDrag pushes at
 * the same point.
 */
#include "vehicle/handling/aerodynamics.h"

#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr Vec3 kComWithoutRenderers{0, -0.3f, 0};  ///< m below this part.
constexpr float kFullRollingResistanceFrom = 1;    ///< m/s; slower, it fades to nothing, so a car at rest stays put.
constexpr float kDragEasesUntil = 80;              ///< m/s.
constexpr float kResetBelowSpeed = 8;              ///< km/h.
constexpr float kResetLift = 3;                    ///< m.

}  // namespace

Object& QVX_AeroDynamics::COM() {
    if (!com_) com_ = object.FindChild("COM");
    if (!com_) {
        // com_ must be set before RecalculateCOM runs, because that method calls COM() again and
        // would otherwise add children without end.
        com_ = object.AddChild("COM");
        RecalculateCOM();
    }
    return *com_;
}

void QVX_AeroDynamics::RecalculateCOM() {
    QVX_CarController* const vehicle = CarController();
    const Bounds bounds = vehicle ? QVX_GetBounds::RendererBounds(vehicle->object) : Bounds{};
    if (bounds.IsEmpty()) {
        COM().SetLocalPosition(kComWithoutRenderers);
        return;
    }
    // A fifth of the height above the bottom, on this part's centre line.
    const float center = object.ToLocalPoint(bounds.Center()).y;
    const float halfHeight = bounds.Extents().y;
    // With bounds 1.5 m high and centred at 0.6, this gives 0.6 - 0.75 + 0.3 = 0.15.
    COM().SetLocalPosition({0, center - halfHeight + 0.2f * 2 * halfHeight, 0});
}

void QVX_AeroDynamics::ApplyCOM() {
    QVX_CarController* const vehicle = CarController();
    if (Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr) {
        body->SetCenterOfMass(object.ToLocalPoint(COM().Position()));
    }
}

void QVX_AeroDynamics::OnPhysicsStep() {
    QVX_CarController* const vehicle = CarController();
    Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr;
    if (!body) return;
    if (dynamicCOM) ApplyCOM();
    // Captured before the next line scales the damping, so later steps scale the original value
    // and not their own result.
    if (defaultDrag < 0) defaultDrag = body->drag;
    if (ignoreRigidbodyDragOnAccelerate) body->drag = defaultDrag * (1 - vehicle->throttleInput_V);
    DownForce();
    AirDrag();
    RollingResistance();
    if (autoReset) UpsideDownCheck();
}

void QVX_AeroDynamics::DownForce() {
    QVX_CarController& vehicle = *CarController();
    const auto& wheels = vehicle.AllWheelColliders();
    if (!vehicle.IsGrounded() || wheels.empty()) return;
    Rigidbody& body = *vehicle.Rigid();
    const float forward = object.ToLocalDirection(body.Velocity()).z;
    // At 30 m/s with the default coefficient and four wheels, each gets 900 * 10 * 0.15 / 4 =
    // 337.5 N. Squaring drops the sign, so reversing presses down too.
    const float share = Square(forward) * downForce * 0.15f / static_cast<float>(wheels.size());
    for (const Ref<QVX_WheelCollider>& wheel : wheels) {
        if (wheel) body.AddForceAtPosition(-object.Up() * share, wheel->object.Position());
    }
}

void QVX_AeroDynamics::AirDrag() {
    Rigidbody& body = *CarController()->Rigid();
    const Vec3 velocity = body.Velocity();
    if (Length(velocity) < kShortestVector) return;
    const float forward = std::abs(object.ToLocalDirection(velocity).z);
    // The last factor below falls from 0.5 at rest to 0.035 at 80 m/s and stays there. At 40 m/s
    // straight ahead it is 0.2675, which gives 107 N by default.
    const float k = std::min(forward / kDragEasesUntil, 1.f);
    body.AddForceAtPosition(-Normalized(velocity) * forward * airResistance * (0.5f - 0.465f * k), COM().Position());
}

void QVX_AeroDynamics::RollingResistance() {
    QVX_CarController& vehicle = *CarController();
    if (!vehicle.IsGrounded()) return;
    Rigidbody& body = *vehicle.Rigid();
    const float forward = object.ToLocalDirection(body.Velocity()).z;
    const float against = forward >= 0 ? -1.f : 1.f;
    // The force changes sign with the direction of travel; without the fade it would jump between
    // full values around standstill. At 0.5 m/s it is halved.
    const float fade = Clamp01(std::abs(forward) / kFullRollingResistanceFrom);
    body.AddRelativeForce({0, 0, against * wheelResistance * 50 * (1 - vehicle.throttleInput_V) * fade});
}

void QVX_AeroDynamics::UpsideDownCheck() {
    QVX_CarController& vehicle = *CarController();
    const Rigidbody& body = *vehicle.Rigid();
    const Vec3 angles = EulerAngles(vehicle.object.Rotation());
    // Roll counts from 0 to 360 here, so a lean of 70 degrees reads as 70 to one side and 290 to
    // the other, and both fall inside.
    const bool overturned = angles.z > 60 && angles.z < 300;
    if (vehicle.absoluteSpeed() >= kResetBelowSpeed || body.IsKinematic() || !overturned) return;
    autoResetTimer += Time::Delta();
    if (autoResetTimer <= autoResetTime) return;
    // Only the yaw is kept, so the vehicle comes back level and facing as before.
    vehicle.object.SetPose({vehicle.object.Position() + kUp * kResetLift, Yaw(angles.y)});
    autoResetTimer = 0;
}

}  // namespace slipline
