#pragma once

#include <vector>

#include "platform/physics/contact.h"
#include "vehicle/core/component.h"

namespace slipline {

class QVX_Axle;
class QVX_Axles;

/// The driver aids and the arcade handling forces: ABS, ESP and TCS (which ask wheels to cut brake or drive torque, or
/// to brake), a steering helper, a traction helper, an angular-drag helper, a drift-angle limiter, the drift forces of
/// a drift preset, and a short yaw damping after landing. All of it scales with a grounded factor that ramps up after
/// the wheels touch down.
///
/// Forward, right and up are the axes of this part's object, which sits at the vehicle's origin.
class QVX_Stability : public QVX_SinglePart<QVX_Stability> {
public:
    Ref<QVX_Axles> AxleManager;  ///< Cached at start, like the axles below.
    Ref<QVX_Axle> frontAxle, rearAxle;
    std::vector<Ref<QVX_Axle>> poweredAxles, steeringAxles, brakedAxles;
    bool ABS = true;
    bool ESP = true;
    bool TCS = true;
    float engageABSThreshold = 0.35f;  ///< On |forward slip| × brake input.
    float engageESPThreshold = 0.5f;   ///< On an axle's summed sideways slip.
    float engageTCSThreshold = 0.35f;  ///< On |forward slip|.
    float ABSIntensity = 1;            ///< Share of the brake torque cut.
    float ESPIntensity = 0.75f;
    float TCSIntensity = 1;
    bool ABSEngaged = false, ESPEngaged = false, TCSEngaged = false;  ///< The aid acted in this step.
    bool steeringHelper = true;
    bool tractionHelper = true;
    bool angularDragHelper = false;
    bool driftAngleLimiter = false;
    float maxDriftAngle = 35;  ///< Degrees.
    float driftAngleCorrectionFactor = 5;
    float steerHelperStrength = 0.025f;
    float tractionHelperStrength = 0.05f;
    float angularDragHelperStrength = 0.075f;
    float groundedFactor = 0;             ///< 0..1.
    bool dampingAngularVelocity = false;  ///< A yaw damping after contact is running.

    /// Damps the yaw when the vehicle lands, or meets a kerb from below.
    void OnCollision(const Contact& contact);
    void Reload() override;

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    void GroundedFactor();
    void Esp();
    void Tcs();
    void Abs();
    void SteeringHelper();
    void TractionHelper();
    void AngularDragHelper();
    void DriftAngleLimiter();
    void DriftForces();
    Routine DampedAngularVelocityAfterCollision();
};

}  // namespace slipline
