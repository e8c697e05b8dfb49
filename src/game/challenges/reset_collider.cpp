/*
 * Takes a collider that enters the volume, finds the car above it, lets through only the player's
 * active one and starts one of four random teleports, whose own checks can still refuse it.
 */
#include "game/challenges/reset_collider.h"

#include "game/challenges/tolvar_manager.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline {

void resetCollider::OnTriggerEnter(Collider& other) {
    if (other.isTrigger) return;
    QVX_CarController* const car = other.object.GetInParents<QVX_CarController>();
    if (!car) return;
    // Without a scene manager no car can be matched to the player, so whichever car comes in is
    // logged as another one and left alone.
    if (!sceneManager || car != sceneManager->activePlayerVehicle.Get()) {
        Log::Info("baska arac denize dustu");  // "another car fell into the sea"
        return;
    }
    if (!tolvarManager) return;
    constexpr void (TolvarManager::*kTeleports[])() = {
        &TolvarManager::TeleportRandomDrift, &TolvarManager::TeleportRandomJump, &TolvarManager::TeleportRandomSpeed,
        &TolvarManager::TeleportRandomYikim};
    (tolvarManager.Get()->*Random().Pick(kTeleports))();
}

}  // namespace slipline
