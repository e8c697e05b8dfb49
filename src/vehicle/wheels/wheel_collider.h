#pragma once

#include "platform/physics/wheel_collider.h"
#include "vehicle/core/component.h"

namespace slipline {

class QVX_Axle;

/// The part on every wheel, and the only place where drive torque, brake torque and steering reach the physics. Its
/// axle adds torques and steering into it during a physics step, and the stability part may ask it to cut some; the
/// wheel applies the sums once in its own step, finds the ground under it and its grip there, tracks its slip and
/// temperature, and poses the visible wheel each frame.
///
/// A wheel whose local x is below 0 is a left wheel, and one whose local z is below 0 a rear wheel.
class QVX_WheelCollider : public QVX_Component {
public:
    Ref<QVX_Axle> connectedAxle;  ///< Written by the axle every step.
    WheelHit wheelHit;            ///< This step's contact with the ground.
    bool alignWheels = true;      ///< Pose the wheel model each frame.
    bool isGrounded = false;
    bool isSkidding = false;  ///< Total slip has reached the ground's slip limit.
    int groundIndex = 0;      ///< Row of the ground-materials table under the wheel.
    float motorTorque = 0;    ///< N·m gathered during the step.
    float brakeTorque = 0;    ///< N·m gathered during the step.
    float steerInput = 0;
    float handbrakeInput = 0;           ///< Handbrake share gathered during the step; takes sideways grip.
    Ref<Object> wheelModel;             ///< The visible wheel.
    float wheelRPM2Speed = 0;           ///< km/h of the tyre's surface.
    float wheelRotation = 0;            ///< Degrees of visible spin.
    float camber = 0;                   ///< Degrees, visual.
    float caster = 0;                   ///< Degrees, visual.
    float offset = 0;                   ///< m that the model moves towards the car's centre line.
    float totalWheelTemp = 20;          ///< °C.
    float totalSlip = 0;                ///< Smoothed |forward slip| + |sideways slip|.
    float wheelSlipAmountSideways = 0;  ///< Smoothed; positive when the patch slides to the wheel's right.
    float wheelSlipAmountForward = 0;   ///< Smoothed; positive in wheelspin, negative under braking.
    float bumpForce = 0;                ///< N: change of the ground force since the previous step.
    float oldForce = 0;                 ///< N: the previous step's ground force.
    WheelFrictionCurve forwardFrictionCurve, sidewaysFrictionCurve;          ///< Working curves.
    WheelFrictionCurve forwardFrictionCurve_Def, sidewaysFrictionCurve_Def;  ///< What the working ones derive from.
    float cutTractionESP = 0;  ///< This step's drive cut asked for by ESP.
    float cutTractionTCS = 0;  ///< This step's drive cut asked for by TCS.
    float cutBrakeABS = 0;     ///< This step's brake cut asked for by ABS.
    bool deflated = false;
    float deflatedRadiusMultiplier = 0.8f;
    float deflatedStiffnessMultiplier = 0.5f;
    float defRadius = -1;               ///< m before the first deflation; -1 until then.
    bool driftMode = false;             ///< Drift grip rules.
    bool stableFrictionCurves = false;  ///< Grip that firms up with speed.
    float minForwardStiffnessForDrift = 0.75f;
    float maxForwardStiffnessForDrift = 1.25f;
    float minSidewaysStiffnessForDrift = 0.45f;
    float maxSidewaysStiffnessForDrift = 1.0f;
    float wheelbase = 2.55f;  ///< m, for Ackermann steering.
    float trackWidth = 1.5f;  ///< m, for Ackermann steering.
    float sqrVel = 0;         ///< Drift term from sideways speed and forward slip.
    float width = 0.25f;      ///< m: of the tyre's mark.
    bool drawSkid = true;     ///< Leave tyre marks.
    int lastSkidmark = -1;    ///< Counter of the mark's last section; -1 starts a new one.

    /// The physics wheel on the same object.
    slipline::WheelCollider* WheelCollider() const;

    // What the axle, the engine and the stability part add during a step. Nothing while the collider is off.
    void AddMotorTorque(float torque);
    void AddBrakeTorque(float torque);
    void AddHandbrakeTorque(float torque);
    /// Degrees; the inner wheel of a turn turns more.
    void ApplySteering(float angle);
    void CutTractionESP(float value) { cutTractionESP = value; }
    void CutTractionTCS(float value) { cutTractionTCS = value; }
    void CutBrakeABS(float value) { cutBrakeABS = value; }

    void Deflate();
    void Inflate();
    /// The wheel comes off: a loose copy of its model falls away, and this wheel stops working until repaired.
    void DetachWheel();
    void OnRepair();
    /// Fits the collider to the model: at the model's centre, as large as it.
    void AlignWheel();
    /// Set both the working and the reference curve of one direction.
    void SetFrictionCurvesForward(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue);
    void SetFrictionCurvesSideways(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue);
    void Reload() override;

    bool IsLeft() const { return object.LocalPosition().x < 0; }
    bool IsRear() const { return object.LocalPosition().z < 0; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    void ApplyMotorTorque();
    void ApplyBrakeTorque();
    void Temperature();
    void AlignModel();
    // The grip model.
    void GroundLookup();
    void TrackSlip();
    void Friction();
    void DriftRules();
    void Skidmarks();
    void SpeedStabilizer();
    void BumpForce();
    void SetSubsteps(float speedThreshold, int below, int above);
    /// Hangs the model from a pivot at its centre, so that it spins about that.
    void AddPivot();

    mutable Ref<slipline::WheelCollider> wheelCollider_;
};

}  // namespace slipline
