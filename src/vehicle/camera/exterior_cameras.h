#pragma once

#include "platform/scene/ref.h"
#include "vehicle/core/component.h"

namespace slipline {

class Rigidbody;

/// The mount on a vehicle where the vehicle camera sits in its hood view.
class QVX_HoodCamera : public QVX_Component {
public:
    /// A mount that rides on a body of its own stops interpolating that body, one step from now, so that the view
    /// sits still on the car.
    void FixShake() { StartRoutine(FixShakeDelayed()); }

private:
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
class QVX_Exterior_Cameras : public QVX_Component {
public:
    /// The first mount of the kind below the holder, kept.
    QVX_HoodCamera* HoodCamera();
    QVX_WheelCamera* WheelCamera();

protected:
    /// Needs the vehicle's add-ons holder.
    bool ClaimSlot(QVX_CarController& vehicle) override;

private:
    Ref<QVX_HoodCamera> _hoodCamera;
    Ref<QVX_WheelCamera> _wheelCamera;
};

}  // namespace slipline
