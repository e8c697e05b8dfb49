#pragma once

#include "vehicle/addons/other_addons.h"

namespace slipline {

/// Nitrous: while the button is held with the throttle open and charge remains, the engine's torque is multiplied.
/// The charge refills once the button has been left alone for a while.
class QVX_Nos : public QVX_Addon<QVX_Nos> {
public:
    bool nosInUse = false;
    float torqueMultiplier = 1.5f;
    float amount = 1;           ///< 0..1, charge as a share of `durationTime`.
    float durationTime = 3;     ///< s of boost on a full charge.
    float timer = 3;            ///< s of charge.
    float regenerateTime = 2;   ///< s without use before the charge refills.
    float regenerateTimer = 1;  ///< s since the last use.
    float regenerateRate = 1;   ///< s of charge gained a second.

    void Reload() override { nosInUse = false; }

protected:
    void OnFrame() override;
};

}  // namespace slipline
