#pragma once

#include <vector>

#include "vehicle/core/component.h"

namespace slipline {

class QVX_WheelCollider;

/// Owns the two wheels of one axle: steers them, shares brake and handbrake torque between them, hands them the
/// differential's torque and works an anti-roll bar between them.
class QVX_Axle : public QVX_Component {
public:
    Ref<Object> leftWheelModel, rightWheelModel;  ///< The visible wheels.
    Ref<QVX_WheelCollider> leftWheelCollider, rightWheelCollider;
    float antirollForce = 500;  ///< N per unit of travel difference.
    bool isPower = false;       ///< Set by the differential that drives it.
    bool isSteer = false;
    bool isBrake = false;
    bool isHandbrake = false;
    float powerMultiplier = 1, steerMultiplier = 1, brakeMultiplier = 1, handbrakeMultiplier = 1;
    // The vehicle's player inputs of this frame.
    float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0;
    float steerAngle = 0;         ///< Degrees; positive turns right.
    float steerSpeed = 1;         ///< Steering rate factor.
    bool isGrounded = false;      ///< A wheel touches ground.
    float maxBrakeTorque = 5000;  ///< N·m.
    float maxSteerAngle = 40;     ///< Degrees.
    /// Sideways grip factor that the traction helper sets and the wheels read.
    float tractionHelpedSidewaysStiffness = 1;
    float producedMotorTorqueNM_Left = 0, producedMotorTorqueNM_Right = 0;  ///< N·m, from the differential.
    float producedBrakeTorqueNM = 0;                                        ///< N·m of both wheels together.
    float producedHandbrakeTorqueNM = 0;                                    ///< N·m of both wheels together.

    void ReceiveOutput(float left, float right);
    void Reload() override;

protected:
    /// Disables the axle when the vehicle has no axle container.
    bool ClaimSlot(QVX_CarController& vehicle) override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void AntiRollBars();
    void Output();
};

/// Lists the vehicle's axles.
class QVX_Axles : public QVX_SinglePart<QVX_Axles> {
public:
    /// When empty, every axle below the container, inactive ones too.
    const std::vector<Ref<QVX_Axle>>& Axles();
    void SetAxles(std::vector<Ref<QVX_Axle>> axles) { axles_ = std::move(axles); }
    /// Adds it unless it is listed.
    void Add(QVX_Axle& axle);

private:
    std::vector<Ref<QVX_Axle>> axles_;
};

}  // namespace slipline
