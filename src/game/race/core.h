#pragma once

#include "platform/net/network.h"
#include "platform/net/view_stream.h"
#include "platform/scene/object.h"

namespace slipline {

/// The game's networked behaviour, shared by the race and the player's car: while enabled it hears the room and the
/// connection end, and a network view on its object can stream it through OnAurexSerializeView.
class KZ_Core : public Component, public StreamObserved {
public:
    /// The object stream: the owner writes, every other client reads. Nothing to stream here.
    virtual void OnAurexSerializeView(ViewStream& stream, const MessageInfo& info);
    void OnSerializeView(ViewStream& stream, const MessageInfo& info) final { OnAurexSerializeView(stream, info); }

protected:
    /// Registers for the network's callbacks, until the component is disabled. Overrides call it first.
    void OnEnable() override;

    /// The client is out of its room, by its own wish or not.
    virtual void OnLeftRoom() {}
    /// The connection is closed; `cause` says why (None when the client asked for it).
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
};

}  // namespace slipline
