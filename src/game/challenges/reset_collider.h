#pragma once

#include "platform/physics/contact.h"
#include "platform/scene/object.h"

namespace slipline {

class QVX_SceneManager;
class TolvarManager;

/// The sea's surface, or the edge of the map: the player's car that falls in is teleported to a random challenge
/// zone. While teleports are blocked it sinks on, to the out-of-bounds volume below.
class resetCollider : public Component, public ContactListener {
public:
    bool resetVelocity = true;  ///< Kept for the content; the teleport always stops the car.
    bool resetRotation = true;  ///< Kept for the content; the teleport always sets the zone's rotation.
    Ref<QVX_SceneManager> sceneManager;
    Ref<TolvarManager> tolvarManager;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace slipline
