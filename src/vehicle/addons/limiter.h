#pragma once

#include <vector>

#include "vehicle/addons/other_addons.h"

namespace slipline {

/// Caps the speed in each gear by cutting the engine's fuel, and pushes against the motion to hold the cap downhill.
class QVX_Limiter : public QVX_Addon<QVX_Limiter> {
public:
    std::vector<float> limitSpeedAtGear;  ///< km/h per gear; 0 or less is no limit.
    bool autoSet = false;                 ///< Take the gearbox's target speeds as the limits.
    bool limitingNow = false;
    bool applyDownhillForce = true;
    float downhillForceStrength = 20;  ///< m/s² against the motion, per unit of mass.

    void Reload() override { limitingNow = false; }

protected:
    void OnPhysicsStep() override;
};

}  // namespace slipline
