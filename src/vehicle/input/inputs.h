#pragma once

#include "platform/core/math.h"

namespace slipline {

/// What a driver asks of a vehicle. Shared between the one who writes it (the input hub, an AI driver, a replay, the
/// network) and the vehicle's input part, which reads and clamps it.
struct QVX_Inputs {
    float throttleInput = 0;   ///< 0..1.
    float brakeInput = 0;      ///< 0..1.
    float steerInput = 0;      ///< -1 (left) .. 1 (right).
    float handbrakeInput = 0;  ///< 0..1.
    float clutchInput = 0;     ///< 0..1.
    float nosInput = 0;        ///< 0..1.
    Vec2 mouseInput;           ///< Camera look delta.

    QVX_Inputs() = default;
    QVX_Inputs(float throttle, float brake, float steer, float handbrake, float clutch, float nos, Vec2 mouse)
        : throttleInput(throttle),
          brakeInput(brake),
          steerInput(steer),
          handbrakeInput(handbrake),
          clutchInput(clutch),
          nosInput(nos),
          mouseInput(mouse) {}

    void Clear() { *this = {}; }
};

}  // namespace slipline
