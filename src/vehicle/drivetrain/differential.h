#pragma once

#include "vehicle/core/component.h"
#include "vehicle/drivetrain/output.h"

namespace slipline {

class QVX_Axle;

/// Splits the gearbox's torque, times the final drive, between the two wheels of one axle, by its type and by how
/// differently the two wheels turn.
class QVX_Differential : public QVX_SinglePart<QVX_Differential> {
public:
    enum class DifferentialType { Open, Limited, FullLocked, Direct };

    bool overrideDifferential = false;  ///< An outside driver sets the outputs; the payload is ignored.
    DifferentialType differentialType = DifferentialType::Limited;
    float limitedSlipRatio = 80;  ///< Percent; 100 behaves as locked.
    float finalDriveRatio = 3.73f;
    float receivedTorqueAsNM = 0;  ///< N·m from the gearbox.
    float producedTorqueAsNM = 0;  ///< N·m, received times the final drive.
    float leftWheelRPM = 0;        ///< rpm, never negative.
    float rightWheelRPM = 0;       ///< rpm, never negative.
    float wheelSlipRatio = 0;      ///< 0..1: the wheels' speed difference over their sum.
    float leftWheelSlipRatio = 0;  ///< Share moved away from the left wheel; negative moves torque to it.
    float rightWheelSlipRatio = 0;
    float outputLeft = 0;   ///< N·m, positive drives forward.
    float outputRight = 0;  ///< N·m.
    Ref<QVX_Axle> connectedAxle;

    void ReceiveOutput(const QVX_Output& received);
    void OverrideDifferential(float targetOutputLeft, float targetOutputRight);
    /// The slip ratios for wheels that turn at these speeds (rpm, never negative).
    void Split(float leftRPM, float rightRPM);
    /// Multiplies the received torque by the final drive and hands the two wheels' shares to the axle.
    void Output();
    void Reload() override;

protected:
    void OnPhysicsStep() override;
};

}  // namespace slipline
