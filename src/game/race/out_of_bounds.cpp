/*
 * Traces the collider that entered up to its car and moves that car, provided the scene has a race
 * with a spawn point.
 */
#include "game/race/out_of_bounds.h"

#include "game/race/gameplay_manager.h"
#include "game/race/player_manager.h"
#include "platform/physics/collider.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"

namespace slipline {

void KZ_CheckOutOfBounds::OnTriggerEnter(Collider& other) {
    if (other.object.Root().tag != "Player") return;
    KZ_PlayerManager* const player = other.object.GetInParents<KZ_PlayerManager>();
    QVX_CarController* const car = player ? player->CarController() : nullptr;
    const KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    // The first entry can itself be null, so it is tested before it is dereferenced below.
    if (!car || !race || race->spawnPoints.empty() || !race->spawnPoints.front()) return;
    const Object& spawn = *race->spawnPoints.front();
    QVX::Transport(*car, spawn.Position(), spawn.Rotation());
}

}  // namespace slipline
