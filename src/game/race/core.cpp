/*
 * Turns the network's room and connection events into virtual calls, so derived behaviours
 * override handlers instead of registering their own.
 */
#include "game/race/core.h"

namespace slipline {

void KZ_Core::OnAurexSerializeView(ViewStream& /*stream*/, const MessageInfo& /*info*/) {}

void KZ_Core::OnEnable() {
    Network& net = Net();
    Listen(net.leftRoom, [this] { OnLeftRoom(); });
    Listen(net.disconnected, [this](DisconnectCause cause) { OnDisconnected(cause); });
}

}  // namespace slipline
