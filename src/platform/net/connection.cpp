#include "platform/net/connection.h"

#include <algorithm>
#include <charconv>

#include <enet/enet.h>

namespace slipline {

using namespace protocol;

namespace {

/// A gap between two polls longer than this, ms, is the client standing still, such as while it loads a scene.
constexpr enet_uint32 kStandstillMs = 1000;

}  // namespace

struct Connection::Link {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    enet_uint32 timeoutMs = 0;
    // ENet's clock, ms, which wraps around: only differences of it are compared.
    enet_uint32 lastPolled = 0;
    enet_uint32 listeningSince = 0;  ///< Since it connected, or came back from standing still.

    ~Link() {
        if (host) enet_host_destroy(host);
    }
};

Connection::Connection() = default;

Connection::~Connection() { Close(); }

bool Connection::SplitAddress(std::string_view address, std::string& host, std::uint16_t& port) {
    port = kDefaultPort;
    const std::size_t colon = address.rfind(':');
    host = std::string(address.substr(0, colon));
    if (colon != std::string_view::npos) {
        const std::string_view digits = address.substr(colon + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (error != std::errc() || end != digits.data() + digits.size() || port == 0) return false;
    }
    return !host.empty();
}

std::string Connection::Open(std::string_view host, std::uint16_t port, float timeoutSeconds, std::uint32_t version) {
    Close();
    if (enet_initialize() != 0) return "ENet could not start";
    ENetAddress address{};
    if (enet_address_set_host(&address, std::string(host).c_str()) != 0) {
        return "cannot resolve the server's address";
    }
    address.port = port;
    link_ = std::make_unique<Link>();
    link_->host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!link_->host) {
        link_.reset();
        return "cannot open a UDP socket";
    }
    link_->host->maximumPacketSize = kMaxTransportBytes;
    link_->host->maximumWaitingData = 4 * kMaxTransportBytes;
    link_->peer = enet_host_connect(link_->host, &address, kChannelCount, version);
    if (!link_->peer) {
        link_.reset();
        return "cannot start connecting";
    }
    const auto timeoutMs = static_cast<enet_uint32>(timeoutSeconds * 1000);
    link_->timeoutMs = timeoutMs;
    enet_peer_timeout(link_->peer, 0, timeoutMs / 2, timeoutMs);
    enet_host_flush(link_->host);
    return {};
}

void Connection::Close() {
    if (link_ && link_->peer && connected_) {
        enet_peer_disconnect_now(link_->peer, static_cast<std::uint32_t>(Goodbye::None));
        enet_host_flush(link_->host);
    }
    link_.reset();
    connected_ = false;
}

bool Connection::IsOpen() const { return link_ != nullptr; }

void Connection::Send(const ToServer& message, bool reliable) {
    buffer_.clear();
    EncodeInto(message, buffer_);
    SendBytes(buffer_, reliable);
}

void Connection::SendBytes(std::span<const std::uint8_t> bytes, bool reliable) {
    if (!connected_) return;
    ENetPacket* const packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(link_->peer, reliable ? kReliableChannel : kStreamChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void Connection::Flush() {
    if (link_) enet_host_flush(link_->host);
}

bool Connection::Poll(Arrival& arrival) {
    if (!link_) return false;
    ENetEvent event;
    while (enet_host_service(link_->host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                link_->lastPolled = link_->listeningSince = link_->host->serviceTime;
                arrival = {.kind = Arrival::Kind::Connected};
                return true;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const bool wasConnected = connected_;
                arrival = {.kind = Arrival::Kind::Closed,
                           .goodbye = static_cast<Goodbye>(event.data),
                           .timedOut = event.data == 0 && wasConnected};
                link_.reset();
                connected_ = false;
                return true;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                Decoded<ToClient> decoded = DecodeToClient({event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
                if (decoded.message) {
                    arrival.kind = Arrival::Kind::Message;
                    arrival.message = std::move(*decoded.message);
                } else {
                    arrival.kind = Arrival::Kind::Invalid;
                    arrival.error = std::move(decoded.error);
                }
                return true;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    if (connected_ && ServerSilent()) {
        arrival = {.kind = Arrival::Kind::Closed, .goodbye = Goodbye::None, .timedOut = true};
        link_.reset();
        connected_ = false;
        return true;
    }
    return false;
}

bool Connection::ServerSilent() {
    // ENet looks for a vanished server only when one of its resends falls due, and those double each time: on a slow
    // link the look that finds it gone can come many seconds after the time-out. A server that lives answers the pings
    // that ENet sends when all is quiet, so silence for the time-out is as sure a sign, and it comes on time.
    Link& link = *link_;
    const enet_uint32 now = link.host->serviceTime;
    if (now - link.lastPolled > kStandstillMs) link.listeningSince = now;  // Its own standstill is nobody's silence.
    link.lastPolled = now;
    return std::min(now - link.peer->lastReceiveTime, now - link.listeningSince) >= link.timeoutMs;
}

int Connection::RoundTripMs() const { return link_ && connected_ ? static_cast<int>(link_->peer->roundTripTime) : 0; }

std::uint64_t Connection::BytesSent() const { return link_ ? link_->host->totalSentData : 0; }
std::uint64_t Connection::BytesReceived() const { return link_ ? link_->host->totalReceivedData : 0; }

}  // namespace slipline
