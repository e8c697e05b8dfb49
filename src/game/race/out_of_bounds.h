#pragma once

#include "platform/physics/contact.h"
#include "platform/scene/object.h"

namespace slipline {

/// A trigger volume under the sea or around the map: a player's car that falls into it is put back on the race's
/// first spawn point, at rest.
class KZ_CheckOutOfBounds : public Component, public ContactListener {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace slipline
