#pragma once

#include "platform/physics/contact.h"
#include "platform/scene/object.h"

namespace slipline {

class Rigidbody;
class TolvarManager;

/// A cone, barrel or crate that counts towards the destruction challenge when the player's car knocks it: once, and
/// then, ten seconds later, it is put back where it stood, at rest.
class KZ_Prop : public Component, public ContactListener {
public:
    static constexpr float kRestoreSeconds = 10;

    Ref<Rigidbody> rigid;
    Ref<TolvarManager> SM;
    bool banaCarpildi = false;  ///< "Was hit": already counted, until it is put back.
    Vec3 savedPos{0};           ///< World space, where it is put back.
    Quat savedRot;

    /// Remembers where the prop stands now, and its body ("save the position").
    void konumKaydet();
    /// Puts the prop back where it was saved, at rest ("restore to its old state").
    void EskiHalineGetir();

    void OnContactBegin(const Contact& contact) override;

protected:
    void OnStart() override;
};

}  // namespace slipline
