/*
 * Each frame an axle copies the vehicle's inputs, and each physics step it turns them into
 * steering and torque for its two wheels. Motor torque is the exception: it is written into the
 * axle from outside, and Output only scales it and passes it on. The produced fields carry values
 * from one stage to the next, so OnPhysicsStep fills the brake fields before Output scales them in
 * place. QVX_Axles holds the vehicle's list of axles, which they join through ClaimSlot.
 */
#include "vehicle/drivetrain/axle.h"

#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kSteerRate = 150;  ///< Degrees a second at steer speed 1.
constexpr float kHandbrakeFromInput = 0.2f;

bool InPark(QVX_CarController& vehicle) {
    const QVX_Gearbox* const gearbox = vehicle.Gearbox();
    return gearbox && gearbox->transmissionType == QVX_Gearbox::TransmissionType::Automatic_DNRP &&
           gearbox->automaticGearSelector == QVX_Gearbox::SemiAutomaticDNRPGear::P;
}

/// Where a wheel sits along its suspension's travel: 0 at the top, 1 hanging free or in the air.
float Travel(const QVX_WheelCollider& wheel) {
    const WheelCollider& collider = *wheel.WheelCollider();
    if (!wheel.isGrounded) return 1;
    const float height = wheel.object.ToLocalPoint(wheel.wheelHit.point).y;
    return (-height - collider.radius) / collider.suspensionDistance;
}

}  // namespace

bool QVX_Axle::ClaimSlot(QVX_CarController& vehicle) {
    QVX_Axles* const container = vehicle.AxleManager();
    if (!container) return false;
    container->Add(*this);
    return true;
}

void QVX_Axle::ReceiveOutput(float left, float right) {
    producedMotorTorqueNM_Left = left;
    producedMotorTorqueNM_Right = right;
}

// Clears only the running state; the role flags, multipliers and limits keep their values. The
// stiffness factor returns to 1, which leaves grip unchanged.
void QVX_Axle::Reload() {
    throttleInput = brakeInput = steerInput = handbrakeInput = steerAngle = 0;
    tractionHelpedSidewaysStiffness = 1;
    producedMotorTorqueNM_Left = producedMotorTorqueNM_Right = producedBrakeTorqueNM = producedHandbrakeTorqueNM = 0;
}

void QVX_Axle::OnFrame() {
    const QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    throttleInput = vehicle->throttleInput_P;
    steerInput = vehicle->steerInput_P;
    brakeInput = vehicle->brakeInput_P;
    handbrakeInput = vehicle->handbrakeInput_P;
    const QVX_WheelCollider* const left = leftWheelCollider;
    const QVX_WheelCollider* const right = rightWheelCollider;
    if (left && right) {
        const auto touches = [](const QVX_WheelCollider& wheel) {
            return wheel.WheelCollider() && wheel.WheelCollider()->IsEnabled() && wheel.isGrounded;
        };
        isGrounded = touches(*left) || touches(*right);
    }
}

void QVX_Axle::OnPhysicsStep() {
    for (QVX_WheelCollider* const wheel : {leftWheelCollider.Get(), rightWheelCollider.Get()}) {
        if (wheel) wheel->connectedAxle = *this;
    }
    // With steerSpeed 1 and a step of 0.02 s the angle moves at most 3 degrees, so full lock at 40
    // degrees takes about 0.27 s.
    steerAngle = MoveTowards(steerAngle, steerInput * maxSteerAngle, Time::StepLength() * steerSpeed * kSteerRate);
    producedBrakeTorqueNM = brakeInput * maxBrakeTorque;
    producedHandbrakeTorqueNM = maxBrakeTorque * handbrakeInput;
    AntiRollBars();
    Output();
}

void QVX_Axle::AntiRollBars() {
    QVX_WheelCollider* const left = leftWheelCollider;
    QVX_WheelCollider* const right = rightWheelCollider;
    QVX_CarController* const vehicle = CarController();
    Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr;
    if (!left || !right || !body) return;
    const auto hasGround = [](const QVX_WheelCollider& wheel) {
        const WheelCollider* const collider = wheel.WheelCollider();
        return collider && collider->IsEnabled() && wheel.wheelHit.collider && wheel.wheelHit.point != kZero;
    };
    // Both wheels need a usable hit, since the bar works on the difference between them. This also
    // guarantees the colliders that Travel dereferences.
    if (!hasGround(*left) || !hasGround(*right)) return;

    // Travel of 0.75 on the left and 0.25 on the right gives 0.5 * 500 = 250 N: the body is pushed
    // down at the extended left wheel and up at the compressed right one, which levels it. Equal
    // travel gives no force.
    const float force = (Travel(*left) - Travel(*right)) * antirollForce;
    if (left->isGrounded) body->AddForceAtPosition(left->object.Up() * -force, left->object.Position());
    if (right->isGrounded) body->AddForceAtPosition(right->object.Up() * force, right->object.Position());
}

void QVX_Axle::Output() {
    producedMotorTorqueNM_Left *= powerMultiplier;
    producedMotorTorqueNM_Right *= powerMultiplier;
    producedBrakeTorqueNM *= brakeMultiplier;
    producedHandbrakeTorqueNM *= handbrakeMultiplier;
    QVX_CarController* const vehicle = CarController();
    const bool park = vehicle && InPark(*vehicle);
    QVX_WheelCollider* const left = leftWheelCollider;
    QVX_WheelCollider* const right = rightWheelCollider;

    if (isPower) {
        if (left) left->AddMotorTorque(producedMotorTorqueNM_Left);
        if (right) right->AddMotorTorque(producedMotorTorqueNM_Right);
    }
    for (QVX_WheelCollider* const wheel : {left, right}) {
        if (wheel && isSteer) wheel->ApplySteering(steerMultiplier * steerAngle);
    }
    if (isBrake) {
        // Park replaces the pedal's torque after the multiplier was applied, so each wheel gets
        // half of the unscaled maximum, 2500 N·m by default.
        if (park) producedBrakeTorqueNM = maxBrakeTorque;
        for (QVX_WheelCollider* const wheel : {left, right}) {
            if (wheel) wheel->AddBrakeTorque(0.5f * producedBrakeTorqueNM);
        }
    }
    if (isHandbrake && handbrakeInput >= kHandbrakeFromInput) {
        if (park) producedHandbrakeTorqueNM = maxBrakeTorque;
        for (QVX_WheelCollider* const wheel : {left, right}) {
            if (wheel) wheel->AddHandbrakeTorque(0.5f * producedHandbrakeTorqueNM);
        }
    }
}

const std::vector<Ref<QVX_Axle>>& QVX_Axles::Axles() {
    if (axles_.empty()) {
        const std::vector<QVX_Axle*> found = object.GetAllInChildren<QVX_Axle>(Inactive::Include);
        axles_.assign(found.begin(), found.end());
    }
    return axles_;
}

void QVX_Axles::Add(QVX_Axle& axle) {
    // Fills an empty list from the children first. Otherwise this one axle would make the list
    // non-empty and Axles would no longer search for the others.
    Axles();
    if (std::find(axles_.begin(), axles_.end(), &axle) == axles_.end()) axles_.emplace_back(axle);
}

}  // namespace slipline
