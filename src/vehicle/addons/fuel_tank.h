#pragma once

#include "vehicle/addons/other_addons.h"

namespace slipline {

/// Burns fuel by throttle and engine speed while the engine runs, and stops the engine when the tank is empty.
class QVX_FuelTank : public QVX_Addon<QVX_FuelTank> {
public:
    float fuelTankCapacity = 60;         ///< l in the tank now.
    float fuelTankFillAmount = 1;        ///< 0..1.
    bool stopEngine = true;              ///< An empty tank stops the engine.
    float fuelTankCapacityDefault = 60;  ///< l of a full tank.
    float baseLitersPerHour = 1;         ///< l/h at idle.
    float maxLitersPerHour = 25;         ///< l/h at full throttle and maximum rpm.
    float minimalIdleThrottle = 0.05f;   ///< A running engine burns at least as at this throttle.
    float currentLitersPerHour = 0;      ///< l/h.

    /// Fills the tank.
    void Refill() { fuelTankCapacity = fuelTankCapacityDefault; }
    /// Adds this frame's share of that many litres a second, never beyond full.
    void Refill(float litersPerSecond);

protected:
    void OnStart() override { fuelTankCapacityDefault = fuelTankCapacity; }
    void OnFrame() override;
};

}  // namespace slipline
