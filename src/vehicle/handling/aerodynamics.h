#pragma once

#include "vehicle/core/component.h"

namespace slipline {

/// Owns the vehicle's centre of mass (the child "COM"), presses the wheels down with speed, adds air drag and rolling
/// resistance, lets the throttle lift the body's damping, and puts a vehicle that lies on its roof or side back on its
/// wheels after a while.
class QVX_AeroDynamics : public QVX_SinglePart<QVX_AeroDynamics> {
public:
    float downForce = 10;                         ///< Coefficient of the down force, N per (m/s)².
    float airResistance = 10;                     ///< Coefficient of the air drag, N per m/s.
    float wheelResistance = 10;                   ///< Coefficient of the rolling resistance.
    bool ignoreRigidbodyDragOnAccelerate = true;  ///< Scale the body's damping by (1 − throttle).
    bool dynamicCOM = false;                      ///< Apply the centre of mass every physics step.
    bool autoReset = true;                        ///< Put an overturned vehicle back on its wheels.
    float autoResetTime = 3;                      ///< s overturned before that.
    float autoResetTimer = 0;                     ///< s counted so far.
    float defaultDrag = -1;                       ///< The body's damping at the first physics step; -1 until then.

    /// The centre of mass: the child "COM", made and placed when there is none.
    Object& COM();
    /// Places `COM` a fifth of the vehicle's height above its bottom, on this part's centre line.
    void RecalculateCOM();
    void Reload() override { autoResetTimer = 0; }

protected:
    void OnStart() override { ApplyCOM(); }
    void OnPhysicsStep() override;

private:
    void ApplyCOM();
    void DownForce();
    void AirDrag();
    void RollingResistance();
    void UpsideDownCheck();

    Ref<Object> com_;
};

}  // namespace slipline
