#pragma once

#include "platform/scene/ref.h"
#include "vehicle/addons/other_addons.h"

namespace slipline {

class Rigidbody;

/// The mount on a vehicle where the vehicle camera sits in its hood view.
class QVX_HoodCamera : public QVX_Component {
public:
    /// A mount that rides on a body of its own stops interpolating that body, one step from now, so that the view
    /// sits still on the car.
    void FixShake() { StartRoutine(FixShakeDelayed()); }

protected:
    /// A mount without a vehicle is disabled and never starts, so it checks its joint at once.
    void OnCreate() override;
    void OnStart() override { CheckJoint(); }

private:
    /// A mount on a body of its own, held by a joint that names no body, is held to the vehicle's body; away from
    /// any vehicle the joint and the body go.
    void CheckJoint();
    Routine FixShakeDelayed();
};

/// The mount on a vehicle where the vehicle camera sits in its wheel view.
class QVX_WheelCamera : public QVX_Component {
public:
    /// Restarts the interpolation of the mount's own body, over two steps.
    void FixShake() { StartRoutine(FixShakeDelayed()); }

private:
    Routine FixShakeDelayed();
};

/// The add-on that holds a vehicle's camera mounts.
class QVX_Exterior_Cameras : public QVX_Addon<QVX_Exterior_Cameras> {
public:
    /// The first mount of the kind below the holder, kept.
    QVX_HoodCamera* HoodCamera();
    QVX_WheelCamera* WheelCamera();

private:
    Ref<QVX_HoodCamera> _hoodCamera;
    Ref<QVX_WheelCamera> _wheelCamera;
};

}  // namespace slipline
