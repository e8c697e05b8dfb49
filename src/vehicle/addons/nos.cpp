/*
 * Spends nitrous charge as extra engine torque while button, throttle and a running engine all
 * allow it, and refills the charge after a pause.
 */
#include "vehicle/addons/nos.h"

#include "platform/core/time.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/engine.h"

namespace slipline {
namespace {

constexpr float kPressed = 0.5f;  ///< Of the nitrous button, and of the throttle.

}  // namespace

void QVX_Nos::OnFrame() {
    QVX_CarController* const vehicle = CarController();
    QVX_Engine* const engine = vehicle ? vehicle->Engine() : nullptr;
    if (!engine) return;
    const float dt = Time::Delta();

    nosInUse = vehicle->nosInput_P >= kPressed && engine->engineRunning && vehicle->throttleInput_V >= kPressed;
    if (timer > 0 && nosInUse) {
        regenerateTimer = 0;
        timer = std::max(0.f, timer - dt);
        engine->Multiply(torqueMultiplier);
    }
    // The frame that drains the last charge still boosts, then reports the nitrous as off.
    if (timer <= 0) nosInUse = false;
    if (regenerateTimer < regenerateTime) regenerateTimer += dt;
    if (regenerateTimer >= regenerateTime) timer += dt * regenerateRate;
    timer = Clamp(timer, 0, durationTime);
    // `durationTime` must be above 0; with 3 s, a charge of 1.5 s gives 0.5.
    amount = timer / durationTime;
}

}  // namespace slipline
