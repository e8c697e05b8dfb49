/*
 * Burns fuel while the engine runs, at a rate between a base and a maximum set by throttle and
 * engine speed. fuelTankCapacity is the amount left and fuelTankCapacityDefault the full tank.
 */
#include "vehicle/addons/fuel_tank.h"

#include "platform/core/time.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/engine.h"

namespace slipline {
namespace {

constexpr float kIdleFromRPM = 100;      ///< rpm above which a running engine counts as idling.
constexpr float kFallbackMaxRPM = 6000;  ///< rpm when the engine names no maximum worth the name.
constexpr float kSecondsPerHour = 3600;

}  // namespace

void QVX_FuelTank::Refill(float litersPerSecond) {
    fuelTankCapacity = std::min(fuelTankCapacity + Time::Delta() * litersPerSecond, fuelTankCapacityDefault);
}

void QVX_FuelTank::OnFrame() {
    // Set before the early return, so the gauge also follows refills while the engine is off.
    fuelTankFillAmount = Clamp01(fuelTankCapacity / fuelTankCapacityDefault);
    QVX_CarController* const vehicle = CarController();
    QVX_Engine* const engine = vehicle ? vehicle->Engine() : nullptr;
    if (!engine || !engine->engineRunning) return;

    float throttle = vehicle->throttleInput_V;
    if (throttle < minimalIdleThrottle && engine->engineRPM > kIdleFromRPM) throttle = minimalIdleThrottle;
    const float maxRPM = engine->maxEngineRPM > 1000 ? vehicle->maxEngineRPM : kFallbackMaxRPM;
    throttle *= Clamp01(engine->engineRPM / maxRPM);
    // With a base of 5, a maximum of 25 and a scaled throttle of 0.5, this gives 15 litres per
    // hour.
    currentLitersPerHour = baseLitersPerHour + (maxLitersPerHour - baseLitersPerHour) * Clamp01(throttle);
    fuelTankCapacity -= Time::Delta() * currentLitersPerHour / kSecondsPerHour;
    if (fuelTankCapacity <= 0) {
        fuelTankCapacity = 0;
        if (stopEngine) engine->StopEngine();
    }
}

}  // namespace slipline
