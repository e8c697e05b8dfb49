#include "game/challenges/prop.h"

#include "game/challenges/tolvar_manager.h"
#include "online/sync/vehicle_sync.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace slipline {

void KZ_Prop::konumKaydet() {
    savedPos = object.Position();
    savedRot = object.Rotation();
    rigid = object.Get<Rigidbody>();
}

void KZ_Prop::OnStart() {
    if (rigid) rigid->Sleep();
}

void KZ_Prop::OnContactBegin(const Contact& contact) {
    if (banaCarpildi || !contact.other || contact.other->object.tag != "Player") return;
    // Another player's car counts on that player's screen. Outside a room every car is the player's own: its sync,
    // when it carries one, is never asked whose it is.
    const QVX_AurexSync* const sync = contact.other->object.GetInParents<QVX_AurexSync>();
    if (sync && !sync->isMine && Net().InRoom()) return;
    Log::Info("ben carptim");  // "I was hit"
    banaCarpildi = true;
    if (SM) SM->yikimOldu();
    StartTimer("EskiHalineGetir", kRestoreSeconds, &KZ_Prop::EskiHalineGetir);
}

void KZ_Prop::EskiHalineGetir() {
    if (rigid) {
        rigid->SetVelocity({0, 0, 0});
        rigid->SetAngularVelocity({0, 0, 0});
    }
    banaCarpildi = false;
    object.SetPose({savedPos, savedRot});
    if (rigid) rigid->Sleep();
}

}  // namespace slipline
