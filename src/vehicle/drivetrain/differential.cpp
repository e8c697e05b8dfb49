/*
 * Torque arrives through ReceiveOutput and is kept until the physics step, which measures both
 * wheels' rpm, derives the shares in Split and writes the result into the axle in Output. Split
 * must come first, because Output uses the slip ratios it stores. Without a connected axle the
 * step does nothing.
 */
#include "vehicle/drivetrain/differential.h"

#include <limits>

#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

float AbsoluteRpm(const QVX_WheelCollider* wheel) {
    const WheelCollider* const collider = wheel && wheel->IsActiveAndEnabled() ? wheel->WheelCollider() : nullptr;
    return collider ? std::abs(collider->Rpm()) : 0;
}

bool NearlyZero(float difference) {
    return std::abs(difference) < std::max(1e-6f * std::abs(difference), 8 * std::numeric_limits<float>::min());
}

}  // namespace

void QVX_Differential::ReceiveOutput(const QVX_Output& received) {
    if (!overrideDifferential) receivedTorqueAsNM = received.NM;
}

// Takes final wheel torques, so no final drive is applied. overrideDifferential must be set as
// well, or the next physics step overwrites these values.
void QVX_Differential::OverrideDifferential(float targetOutputLeft, float targetOutputRight) {
    outputLeft = targetOutputLeft;
    outputRight = targetOutputRight;
    producedTorqueAsNM = outputLeft + outputRight;
    if (QVX_Axle* const axle = connectedAxle) {
        axle->producedMotorTorqueNM_Left = outputLeft;
        axle->producedMotorTorqueNM_Right = outputRight;
        axle->isPower = true;
    }
}

void QVX_Differential::Reload() {
    receivedTorqueAsNM = producedTorqueAsNM = 0;
    leftWheelRPM = rightWheelRPM = 0;
    wheelSlipRatio = leftWheelSlipRatio = rightWheelSlipRatio = 0;
    outputLeft = outputRight = 0;
}

void QVX_Differential::OnPhysicsStep() {
    if (overrideDifferential || !connectedAxle) return;
    Split(AbsoluteRpm(connectedAxle->leftWheelCollider), AbsoluteRpm(connectedAxle->rightWheelCollider));
    Output();
}

void QVX_Differential::Split(float leftRPM, float rightRPM) {
    leftWheelRPM = leftRPM;
    rightWheelRPM = rightRPM;
    const float difference = leftWheelRPM - rightWheelRPM;
    const float sum = leftWheelRPM + rightWheelRPM;
    // Wheels at 300 and 100 rpm give 200 / 400 = 0.5. The test on the sum avoids dividing by zero
    // at standstill.
    wheelSlipRatio = sum > 0 ? Clamp01(std::abs(difference) / sum) : 0;

    float share = 0;
    switch (differentialType) {
        case DifferentialType::Open: share = wheelSlipRatio; break;
        // At the default 80 percent, a slip ratio of 0.5 becomes a share of 0.5 * 0.2 = 0.1.
        case DifferentialType::Limited: share = wheelSlipRatio * (1 - Clamp01(limitedSlipRatio / 100)); break;
        case DifferentialType::FullLocked:
        case DifferentialType::Direct: share = 0; break;
    }
    if (NearlyZero(difference)) share = 0;
    // The faster wheel gives torque away to the slower one.
    leftWheelSlipRatio = difference > 0 ? share : -share;
    rightWheelSlipRatio = -leftWheelSlipRatio;
}

void QVX_Differential::Output() {
    if (!connectedAxle) return;
    producedTorqueAsNM = receivedTorqueAsNM * finalDriveRatio;
    // The two ratios are opposite, so the outputs still add up to the produced torque. With 1000
    // N·m and a left ratio of 0.1, the left wheel gets 400 and the right 600.
    outputLeft = 0.5f * producedTorqueAsNM - leftWheelSlipRatio * producedTorqueAsNM;
    outputRight = 0.5f * producedTorqueAsNM - rightWheelSlipRatio * producedTorqueAsNM;
    connectedAxle->producedMotorTorqueNM_Left = outputLeft;
    connectedAxle->producedMotorTorqueNM_Right = outputRight;
    connectedAxle->isPower = true;
}

}  // namespace slipline
