/*
 * Each physics step the current gear's speed limit decides whether the engine's fuel is cut, and
 * while it is cut, a body still above the limit is also pushed back.
 */
#include "vehicle/addons/limiter.h"

#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"

namespace slipline {

void QVX_Limiter::OnPhysicsStep() {
    QVX_CarController* const vehicle = CarController();
    QVX_Gearbox* const gearbox = vehicle ? vehicle->Gearbox() : nullptr;
    if (!gearbox) return;
    if (autoSet) limitSpeedAtGear = gearbox->FindTargetSpeed();
    if (limitSpeedAtGear.empty()) return;

    const int gear = gearbox->currentGear;
    const bool inTable = gear >= 0 && static_cast<std::size_t>(gear) < limitSpeedAtGear.size();
    const float limit = inTable ? limitSpeedAtGear[static_cast<std::size_t>(gear)] : 0;
    // A gear without a limit leaves the flags as they were.
    if (inTable && limit <= 0) return;

    QVX_Engine* const engine = vehicle->Engine();
    // A gear outside the table, such as a negative one, counts as not limiting, so the fuel comes
    // back here.
    limitingNow = inTable && vehicle->absoluteSpeed() > limit;
    if (engine) engine->cutFuel = limitingNow;
    Rigidbody* const body = vehicle->Rigid();
    // The limit is in km/h and the velocity in m/s, hence the division; scaling by mass slows
    // light and heavy bodies alike.
    if (limitingNow && applyDownhillForce && body && Length(body->Velocity()) > limit / kMpsToKmh) {
        body->AddForce(-Normalized(body->Velocity()) * downhillForceStrength * body->Mass());
    }
}

}  // namespace slipline
