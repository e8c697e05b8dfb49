/*
 * Runs a UDP game server over ENet on a thread of its own: clients greet it, watch a lobby, gather
 * in rooms and have their objects, calls and streams relayed to one another. Each pass of the loop
 * hands ENet's events to the connection they belong to, where a packet passes the rate limits, is
 * decoded and reaches the handler for its type; timed work follows, then a flush. Connections and
 * rooms own nothing of each other but hold plain pointers both ways, so a connection must leave
 * its room before it is erased, and a room goes when its last player leaves. The service object
 * opens the socket on the caller's thread, starts the loop, and stops it through a flag and a
 * join.
 */
#include "server/rooms/rooms_service.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <unordered_map>

#include <enet/enet.h>
#include <spdlog/spdlog.h>

#include "protocol/messages.h"
#include "server/rooms/room.h"

namespace slipline::server {

using namespace protocol;

namespace {

// Counts from an arbitrary start and never jumps with the wall clock, so only differences between
// two readings mean anything.
double SecondsNow() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string AddressText(const ENetAddress& address) {
    // The question mark stands in when ENet can't write the address as text.
    char host[64] = "?";
    enet_address_get_host_ip(&address, host, sizeof host);
    return fmt::format("{}:{}", host, address.port);
}

// The refill rate of each connection's `logLines` bucket, which holds up to twice this, so a burst
// of ten lines can pass at once.
constexpr float kRefusalLinesPerSecond = 5;
constexpr double kSilenceCheckSeconds = 0.1;  ///< Between looks for clients that have gone silent.

/// Names that players see: not empty, short, and without control characters.
bool IsGoodName(std::string_view name, std::size_t maxBytes) {
    // The length is in bytes, not characters, so a name in a non-Latin script reaches the limit
    // sooner.
    if (name.empty() || name.size() > maxBytes) return false;
    // Without the cast, bytes above 0x7F, which UTF-8 text is full of, would be negative where
    // char is signed and be taken for control characters.
    return std::ranges::none_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Encodes the table for real and throws the bytes away, so the limits apply to the encoded size
// and not to the size in memory.
std::size_t EncodedSize(const Properties& properties) {
    std::vector<std::uint8_t> bytes;
    Writer(bytes).Table(properties);
    return bytes.size();
}

/// Properties with the changes merged in, or nothing when the result would be too large.
std::optional<Properties> Merged(const Properties& base, const Properties& changes, std::size_t maxBytes) {
    // Works on a copy, so a refused change leaves the caller's table as it was. Merging {b:3, c:4}
    // into {a:1, b:2} gives {a:1, b:3, c:4}; a merge overwrites and adds, but removes no key.
    Properties merged = base;
    for (const auto& [key, value] : changes) merged.insert_or_assign(key, value);
    if (merged.size() > kMaxProperties || EncodedSize(merged) > maxBytes) return std::nullopt;
    return merged;
}

}  // namespace

/// Everything that lives on the service's thread.
class RoomsService::Core {
public:
    // Both are held by reference and belong to the RoomsService, which has to outlive the core.
    Core(const RoomsSettings& settings, RoomsStats& stats) : settings_(settings), stats_(stats) {}
    // The host is null when `Open` failed before it could create one.
    ~Core() {
        if (host_) enet_host_destroy(host_);
    }

    // Answers an empty string on success, else the error. `port` goes in as the wanted port and
    // comes back as the bound one.
    std::string Open(std::uint16_t& port);
    void Run(const std::atomic<bool>& stopping);

private:
    // A token bucket: time adds tokens, each use takes some, and the cap bounds how large a burst
    // can be.
    struct Bucket {
        // A new bucket is empty; `Connect` fills the ones it needs to the cap, so that a client's
        // first messages aren't refused.
        float tokens = 0;
        /// False when it is empty; refills at `rate` up to twice that.
        bool Take(float amount, float rate, float elapsed) {
            // With a rate of 5, 1 token left and 0.4 s gone, this gives 3; after a long pause it
            // stops at 10. An amount above twice the rate can therefore never be taken.
            tokens = std::min(tokens + rate * elapsed, 2 * rate);
            // A failed take costs nothing, and the refill above is kept.
            if (tokens < amount) return false;
            tokens -= amount;
            return true;
        }
    };

    struct Connection;
    using Room = RoomOf<Connection>;

    // The server's record of one client. It lives on the heap and does not move, since
    // `Room::players` and `silent_` point to it.
    struct Connection {
        ENetPeer* peer = nullptr;
        std::uint32_t id = 0;
        std::string address;
        // Until this is set, `Receive` lets through nothing but a Hello.
        bool greeted = false;
        std::string nickname;
        Properties properties;
        bool inLobby = false;
        // Null outside a room. `Leave` clears it before the room can be erased.
        Room* room = nullptr;
        // The number within the current room; 0 outside one, as real numbers start at 1.
        std::int32_t actor = 0;
        // Set between SceneLoading and SceneReady. Meanwhile `Broadcast` leaves this player out of
        // unreliable messages; reliable ones still go out to it.
        bool loading = false;

        Bucket messages, bytes;
        // Seconds, as in `now_`. Both buckets above refill by the time since then.
        double lastMessage = 0;
        // When the current count of dropped messages began; see `Admit`.
        double floodWindow = 0;
        int droppedInWindow = 0;
        bool floodReported = false;
        const char* closing = nullptr;  ///< Why the server is closing it.
        enet_uint32 connectedAt = 0;    ///< ENet's time, ms.
        Bucket logLines;
        double lastLog = 0;
        // Refusals left out of the log since the last line that was written; the next line tells
        // the number.
        int suppressedLines = 0;
    };

    void Handle(const ENetEvent& event);
    void Connect(ENetPeer* peer, std::uint32_t version);
    void Disconnect(Connection& connection, const char* why);
    void Receive(Connection& connection, const ENetPacket& packet);
    bool Admit(Connection& connection, std::size_t size);
    void Dispatch(Connection& connection, ToServer& message);
    void Periodic();
    void DropSilent();

    // Requests
    void On(Connection& c, Hello& m);
    void On(Connection& c, JoinLobby& m);
    void On(Connection& c, LeaveLobby& m);
    void On(Connection& c, CreateRoom& m);
    void On(Connection& c, JoinRoom& m);
    void On(Connection& c, JoinRandom& m);
    void On(Connection& c, LeaveRoom& m);
    void On(Connection& c, SetNickname& m);
    void On(Connection& c, SetPlayerProperties& m);
    void On(Connection& c, SetRoomProperties& m);
    void On(Connection& c, SetRoomFlags& m);
    void On(Connection& c, LoadScene& m);
    void On(Connection& c, Instantiate& m);
    void On(Connection& c, Destroy& m);
    void On(Connection& c, Call& m);
    void On(Connection& c, Stream& m);
    void On(Connection& c, SceneLoading& m);
    void On(Connection& c, SceneReady& m);

    // Rooms
    void Enter(Connection& c, Room& room, bool created);
    void Leave(Connection& c);
    void RemoveObjectsOf(Room& room, std::int32_t actor);
    void Replay(Connection& c, Room& room);
    // Keeps the name and not a pointer, so that a room erased before the next listing can still be
    // reported as removed. Several changes to one room become one entry.
    void Listed(Room& room) { changedListings_.insert(room.name); }
    RoomInfo Listing(const Room& room) const;
    void SendRoomList(Connection& c, std::vector<RoomInfo> rooms);

    // Sending
    void Send(Connection& c, const ToClient& message, bool reliable = true);
    /// To everyone in the room but `except`. The message is encoded once.
    void Broadcast(Room& room, const ToClient& message, const Connection* except, bool reliable = true);
    void Refuse(Connection& c, Refusal refusal, std::string text);
    void Log(std::string line);
    Connection* InRoom(Connection& c, const char* what);

    const RoomsSettings& settings_;
    RoomsStats& stats_;
    ENetHost* host_ = nullptr;

    // Holds accepted peers only. A peer turned away in `Connect` has no entry, so its later events
    // find nothing here.
    std::unordered_map<ENetPeer*, std::unique_ptr<Connection>> connections_;
    std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms_;
    std::set<std::string, std::less<>> changedListings_;
    std::mt19937 random_{std::random_device{}()};
    std::uint32_t nextConnection_ = 1;
    std::uint32_t nextRoomNumber_ = 1;
    // Read once per pass of `Run`, so everything handled in a pass sees the same time.
    double now_ = 0;
    double lastListing_ = 0;
    double lastStats_ = 0;
    double lastSilenceCheck_ = 0;
    // Scratch list of `DropSilent`, a member only to reuse its memory.
    std::vector<Connection*> silent_;
    // Shared by `Send` and `Broadcast`. ENet copies the bytes when a packet is created, so it can
    // be overwritten straight away.
    std::vector<std::uint8_t> buffer_;
};

std::string RoomsService::Core::Open(std::uint16_t& port) {
    if (enet_initialize() != 0) return "ENet could not start";
    ENetAddress address{};
    if (enet_address_set_host(&address, settings_.listen.c_str()) != 0)
        return fmt::format("cannot resolve the address \"{}\"", settings_.listen);
    // Port 0 lets the system choose a free one.
    address.port = port;
    // A few spare peers, so that a connection past the limit can be told why it is turned away.
    host_ = enet_host_create(&address, settings_.maxConnections + 16, kChannelCount, 0, 0);
    if (!host_) return fmt::format("cannot listen on {}:{} (is it in use?)", settings_.listen, port);
    // ENet discards larger packets itself, so they never get to `Receive`, which answers those
    // over its own limit with a refusal.
    host_->maximumPacketSize = kMaxTransportBytes;
    // Bounds how much received data ENet holds for one peer before it is delivered.
    host_->maximumWaitingData = 4 * kMaxTransportBytes;
    // Reads back the port that was really bound, which matters when 0 was asked for.
    port = host_->address.port;
    Log(fmt::format("rooms: listening on UDP {}:{}", settings_.listen, port));
    return {};
}

// The body of the service's thread. It returns only after `stopping` is set and the goodbyes have
// had their time.
void RoomsService::Core::Run(const std::atomic<bool>& stopping) {
    ENetEvent event;
    // Relaxed order is enough: the flag carries no other data with it, and `Stop` waits by joining
    // the thread.
    while (!stopping.load(std::memory_order_relaxed)) {
        // A short wait, so that a relay goes out within a millisecond or two of its arrival.
        int result = enet_host_service(host_, &event, 2);
        // Taken after the wait, or the events would be stamped with a time from before they
        // arrived.
        now_ = SecondsNow();
        // `enet_host_service` hands over one event; the inner loop then empties ENet's queue
        // without waiting again. An error is negative and skips straight to the timed work.
        while (result > 0) {
            Handle(event);
            result = enet_host_check_events(host_, &event);
        }
        Periodic();
        // Sending only queues. Without the flush, answers would lie until the next call into
        // `enet_host_service`.
        enet_host_flush(host_);
    }

    for (auto& [peer, connection] : connections_) {
        // The reason travels as the data of the client's disconnect event. The entry stays in the
        // map until the peer confirms, as the loop below expects.
        enet_peer_disconnect(peer, static_cast<std::uint32_t>(Goodbye::ServerShutdown));
    }
    // Give the goodbyes a moment to be heard, then let go of whoever is left.
    const double deadline = SecondsNow() + 0.5;
    while (!connections_.empty() && SecondsNow() < deadline) {
        // The call resets the event to type NONE before it waits, so when nothing came the branch
        // below can't free an old packet twice.
        if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // Erased without `Leave`: no handler runs any more, and `rooms_` is cleared below
            // without following its pointers to players.
            connections_.erase(event.peer);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
    Log(fmt::format("rooms: stopped with {} connections and {} rooms", connections_.size(), rooms_.size()));
    // Drops the peer at once, without telling it and without an event.
    for (auto& [peer, connection] : connections_) enet_peer_reset(peer);
    connections_.clear();
    rooms_.clear();
    stats_.connections = 0;
    stats_.rooms = 0;
}

// Routes one ENet event. The handlers of received messages don't erase connections; those that
// close one ask ENet to, and the entry goes when the DISCONNECT event arrives here.
void RoomsService::Core::Handle(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: Connect(event.peer, event.data); break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (const auto found = connections_.find(event.peer); found != connections_.end()) {
                // Uses the server's own reason when it was the one that closed the connection.
                Disconnect(*found->second, found->second->closing ? found->second->closing : "left or timed out");
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (const auto found = connections_.find(event.peer); found != connections_.end()) {
                Receive(*found->second, *event.packet);
            }
            // A RECEIVE event passes ownership of the packet, so it is destroyed for unknown peers
            // too. Nothing may keep a pointer into its bytes after this.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE: break;
    }
}

// Turns a new peer away or makes its record. The version is checked first, so an outdated client
// learns that reason even when the server is full.
void RoomsService::Core::Connect(ENetPeer* peer, std::uint32_t version) {
    const std::string address = AddressText(peer->address);
    // The peer gets no entry in `connections_`, so there is nothing to undo; its disconnect event
    // is ignored by `Handle`.
    const auto turnAway = [&](Goodbye goodbye, const std::string& why) {
        Log(fmt::format("refused connection from {}: {}", address, why));
        ++stats_.refusals;
        enet_peer_disconnect(peer, static_cast<std::uint32_t>(goodbye));
    };
    if (version != kVersion) {
        return turnAway(Goodbye::VersionMismatch,
                        fmt::format("protocol version {}, and this server speaks {}", version, kVersion));
    }
    if (static_cast<int>(connections_.size()) >= settings_.maxConnections) {
        return turnAway(Goodbye::ServerFull, "the server is full");
    }
    // Compares the IP address without the port, so clients behind one shared address count
    // together.
    const auto fromAddress = std::ranges::count_if(
        connections_, [&](const auto& entry) { return entry.first->address.host == peer->address.host; });
    // With a limit of 4, the fourth connection sees 3 others and is let in; the fifth sees 4 and
    // is not.
    if (fromAddress >= settings_.maxConnectionsPerAddress) {
        return turnAway(Goodbye::TooManyFromAddress,
                        fmt::format("already {} connections from that address", fromAddress));
    }

    auto connection = std::make_unique<Connection>();
    connection->peer = peer;
    connection->id = nextConnection_++;
    connection->address = address;
    // Counts from now, or the first message would be measured from time zero.
    connection->lastMessage = now_;
    connection->connectedAt = host_->serviceTime;
    // All three buckets start full, at the cap that `Take` enforces.
    connection->messages.tokens = 2 * settings_.messagesPerSecond;
    connection->bytes.tokens = 2 * settings_.bytesPerSecond;
    connection->logLines.tokens = 2 * kRefusalLinesPerSecond;
    // The zero keeps ENet's default for the number of resends. With `timeoutMs` at 10000, ENet may
    // give the peer up between 5 and 10 seconds without an acknowledgement.
    enet_peer_timeout(peer, 0, static_cast<enet_uint32>(settings_.timeoutMs / 2),
                      static_cast<enet_uint32>(settings_.timeoutMs));
    Log(fmt::format("connection {} from {}", connection->id, address));
    // Comes after the log line, because the move leaves `connection` empty.
    connections_[peer] = std::move(connection);
    stats_.connections = static_cast<int>(connections_.size());
}

// Needs a connection that is still in `connections_`. `Leave` goes first because it tells the
// other players and takes the pointer out of the room.
void RoomsService::Core::Disconnect(Connection& connection, const char* why) {
    if (connection.room) Leave(connection);
    Log(fmt::format("connection {} ({}) closed: {}", connection.id,
                    connection.nickname.empty() ? connection.address : connection.nickname, why));
    // Destroys the connection, so the reference must not be used after this line.
    connections_.erase(connection.peer);
    stats_.connections = static_cast<int>(connections_.size());
}

// Charges one message and its bytes to the two buckets, and answers whether the message may be
// handled. Clients that keep overrunning them are told once per window and finally closed.
bool RoomsService::Core::Admit(Connection& c, std::size_t size) {
    const float elapsed = static_cast<float>(now_ - c.lastMessage);
    c.lastMessage = now_;
    // A single & on purpose: with && an empty message bucket would skip the byte bucket's refill,
    // and that time would be lost since `lastMessage` has already moved on. Either bucket may thus
    // be charged for a message that is dropped.
    const bool admitted = c.messages.Take(1, settings_.messagesPerSecond, elapsed) &
                          c.bytes.Take(static_cast<float>(size), settings_.bytesPerSecond, elapsed);
    if (admitted) return true;

    // A drop at 12.0 opens a window; drops up to 13.0 add to its count, and one at 13.1 opens a
    // new window with a count of 1.
    if (now_ - c.floodWindow > 1) {
        c.floodWindow = now_;
        c.droppedInWindow = 0;
        c.floodReported = false;
    }
    ++c.droppedInWindow;
    // One notice per window, since answering each dropped message would add to the flood.
    if (!c.floodReported) {
        c.floodReported = true;
        Refuse(c, Refusal::Flooding, "messages are coming faster than the server takes them; some are dropped");
    }
    // With a limit of 100 the 101st drop in a window closes the connection. Messages can still
    // arrive while it is closing, and the check on `closing` keeps them from doing it again.
    if (c.droppedInWindow > settings_.floodLimit && !c.closing) {
        // Later: what is queued for it, the refusal too, goes first.
        c.closing = "flooding";
        enet_peer_disconnect_later(c.peer, static_cast<std::uint32_t>(Goodbye::Flooding));
    }
    return false;
}

void RoomsService::Core::Receive(Connection& c, const ENetPacket& packet) {
    // Comes first, so that oversized and unreadable messages use up the allowance too.
    if (!Admit(c, packet.dataLength)) return;
    if (packet.dataLength > kMaxMessageBytes) {
        return Refuse(c, Refusal::TooLarge,
                      fmt::format("a message of {} bytes; the limit is {}", packet.dataLength, kMaxMessageBytes));
    }
    Decoded<ToServer> decoded = DecodeToServer({packet.data, packet.dataLength});
    if (!decoded.message) return Refuse(c, Refusal::InvalidMessage, decoded.error);
    if (!c.greeted && !std::holds_alternative<Hello>(*decoded.message)) {
        return Refuse(c, Refusal::InvalidMessage, "the first message must be the greeting");
    }
    // Passed as mutable, so that the handlers can move strings and tables out of it.
    Dispatch(c, *decoded.message);
}

void RoomsService::Core::Dispatch(Connection& c, ToServer& message) {
    // The overload of `On` is chosen by the type the message holds, so a new type in ToServer
    // needs its own `On` before this compiles.
    std::visit([&](auto& m) { On(c, m); }, message);
}

// Runs after the events of each pass. Its three jobs have separate timers: room changes at most
// ten times a second, the search for silent clients, and the lobby's totals every two seconds.
void RoomsService::Core::Periodic() {
    if (now_ - lastListing_ >= 0.1 && !changedListings_.empty()) {
        lastListing_ = now_;
        std::vector<RoomInfo> changes;
        for (const std::string& name : changedListings_) {
            const auto room = rooms_.find(name);
            // A room closed and created again under its name since the last round shows up only as
            // the new one. A room that has become hidden is still sent, with `visible` false.
            changes.push_back(room == rooms_.end() ? RoomInfo{.name = name, .removed = true} : Listing(*room->second));
        }
        changedListings_.clear();
        for (auto& [peer, connection] : connections_) {
            if (connection->inLobby) SendRoomList(*connection, changes);
        }
    }
    if (now_ - lastSilenceCheck_ >= kSilenceCheckSeconds) {
        lastSilenceCheck_ = now_;
        DropSilent();
    }
    if (now_ - lastStats_ >= 2) {
        lastStats_ = now_;
        const LobbyStats stats{static_cast<std::int32_t>(connections_.size()),
                               static_cast<std::int32_t>(rooms_.size())};
        for (auto& [peer, connection] : connections_) {
            if (connection->inLobby) Send(*connection, stats);
        }
    }
}

void RoomsService::Core::DropSilent() {
    // ENet looks for a vanished peer only when one of its resends falls due, and those double each time: on a slow
    // link the look that finds it gone can come seconds after the time-out. A live client answers the pings that ENet
    // sends when all is quiet, so silence for the time-out is as sure a sign, and it comes on time.
    silent_.clear();
    for (const auto& [peer, connection] : connections_) {
        // ENet's clock is milliseconds that wrap around; differences of unsigned values stay right across the wrap.
        const enet_uint32 sinceHeard = host_->serviceTime - peer->lastReceiveTime;
        // For example, a clock at 50 and a last sign of life at 4294967246 differ by 100 ms,
        // though the clock has wrapped between them.
        const enet_uint32 sinceConnected = host_->serviceTime - connection->connectedAt;
        // The smaller of the two counts, so a new connection gets its whole time-out whatever the
        // peer's last receive time holds.
        if (std::min(sinceHeard, sinceConnected) >= static_cast<enet_uint32>(settings_.timeoutMs)) {
            // Only collected here: `Disconnect` erases from the map that this loop walks.
            silent_.push_back(connection.get());
        }
    }
    for (Connection* const connection : silent_) {
        // This call produces no DISCONNECT event, so the clean-up that `Handle` would do is called
        // directly.
        enet_peer_disconnect_now(connection->peer, static_cast<std::uint32_t>(Goodbye::None));
        Disconnect(*connection, "timed out");
    }
}

// Requests

void RoomsService::Core::On(Connection& c, Hello& m) {
    // A second greeting would otherwise replace the nickname and properties without the room being
    // told.
    if (c.greeted) return Refuse(c, Refusal::InvalidMessage, "greeted twice");
    // The same check as in `Connect`, here on the version that the message itself carries. The
    // client stays ungreeted, so whatever else it sends before the close is refused.
    if (m.version != kVersion) {
        Log(fmt::format("connection {} refused: protocol version {}, and this server speaks {}", c.id, m.version,
                        kVersion));
        ++stats_.refusals;
        enet_peer_disconnect_later(c.peer, static_cast<std::uint32_t>(Goodbye::VersionMismatch));
        return;
    }
    c.greeted = true;
    c.nickname = CutAtCharacter(m.nickname, kMaxNicknameBytes);
    // Not fatal: the client is told, begins with an empty table and is welcomed all the same.
    if (EncodedSize(m.properties) > kMaxPlayerTableBytes) {
        Refuse(c, Refusal::BufferFull, "the player's properties are too large, and are left out");
    } else {
        c.properties = std::move(m.properties);
    }
    Send(c, Welcome{});
}

void RoomsService::Core::On(Connection& c, JoinLobby&) {
    if (c.room) return Refuse(c, Refusal::InvalidMessage, "joining the lobby from inside a room");
    // Asking again is ignored, without a second list.
    if (c.inLobby) return;
    // From here on `Periodic` sends this client the changes too. A change still waiting there may
    // repeat what the list below already says.
    c.inLobby = true;
    Send(c, LobbyJoined{});
    std::vector<RoomInfo> listed;
    for (const auto& [name, room] : rooms_) {
        if (room->options.visible) listed.push_back(Listing(*room));
    }
    SendRoomList(c, std::move(listed));
    Send(c, LobbyStats{static_cast<std::int32_t>(connections_.size()), static_cast<std::int32_t>(rooms_.size())});
}

void RoomsService::Core::On(Connection& c, LeaveLobby&) {
    if (!c.inLobby) return;
    c.inLobby = false;
    Send(c, LobbyLeft{});
}

// Makes a room and puts its creator in it, or joins the existing one when the client allows that.
void RoomsService::Core::On(Connection& c, CreateRoom& m) {
    const auto fail = [&](JoinError error, std::string text) {
        Send(c, JoinFailed{JoinKind::Create, error, std::move(text)});
    };
    if (c.room) return fail(JoinError::Busy, "already in a room");
    if (m.name.empty()) {
        // The number only rises. If a player has already named a room "Room 1", the first unnamed
        // one becomes "Room 2".
        do m.name = fmt::format("Room {}", nextRoomNumber_++);
        while (rooms_.contains(m.name));
    }
    if (!IsGoodName(m.name, kMaxNameBytes)) return fail(JoinError::BadName, "a room name must be 1 to 64 bytes");
    if (const auto existing = rooms_.find(m.name); existing != rooms_.end()) {
        if (!m.joinIfExists) return fail(JoinError::RoomExists, "a room of that name exists");
        // Goes on as an ordinary join, so a closed or full room is then reported as a failed join
        // and not as a failed creation.
        JoinRoom join{m.name};
        return On(c, join);
    }
    if (static_cast<int>(rooms_.size()) >= settings_.maxRooms) return fail(JoinError::TooManyRooms, "too many rooms");
    if (EncodedSize(m.options.properties) > kMaxRoomTableBytes || m.options.lobbyProperties.size() > kMaxProperties) {
        return fail(JoinError::BadName, "the room's properties are too large");
    }

    auto room = std::make_unique<Room>();
    room->name = m.name;
    room->options = std::move(m.options);
    // Zero asks for the largest size, and larger wishes are cut down to it.
    if (room->options.maxPlayers == 0 || room->options.maxPlayers > kMaxPlayersPerRoom)
        room->options.maxPlayers = kMaxPlayersPerRoom;
    // Stays valid after the move below, which moves the pointer and not the room.
    Room& created = *room;
    rooms_[m.name] = std::move(room);
    stats_.rooms = static_cast<int>(rooms_.size());
    Log(fmt::format("room \"{}\" created by connection {} for {} players", created.name, c.id,
                    created.options.maxPlayers));
    // Must follow the insertion, because a running server erases a room only when its last player
    // leaves.
    Enter(c, created, true);
}

void RoomsService::Core::On(Connection& c, JoinRoom& m) {
    const auto fail = [&](JoinError error, std::string text) {
        Send(c, JoinFailed{JoinKind::Join, error, std::move(text)});
    };
    if (c.room) return fail(JoinError::Busy, "already in a room");
    const auto found = rooms_.find(m.name);
    if (found == rooms_.end()) return fail(JoinError::NotFound, "no room of that name");
    Room& room = *found->second;
    if (!room.options.open) return fail(JoinError::Closed, "the room is closed");
    if (room.IsFull()) return fail(JoinError::Full, "the room is full");
    Enter(c, room, false);
}

// Picks evenly among all open, visible rooms with space that fit the request.
void RoomsService::Core::On(Connection& c, JoinRandom& m) {
    if (c.room) return Send(c, JoinFailed{JoinKind::JoinRandom, JoinError::Busy, "already in a room"});
    std::vector<Room*> candidates;
    for (const auto& [name, room] : rooms_) {
        if (!room->options.open || !room->options.visible || room->IsFull()) continue;
        // Zero means any size; otherwise the room's limit must be exactly the one asked for.
        if (m.maxPlayers != 0 && room->options.maxPlayers != m.maxPlayers) continue;
        // Each expected pair must be there with an equal value. An empty list of expectations fits
        // every room.
        const bool matches = std::ranges::all_of(m.expected, [&](const auto& expected) {
            const auto held = room->options.properties.find(expected.first);
            return held != room->options.properties.end() && held->second == expected.second;
        });
        if (matches) candidates.push_back(room.get());
    }
    if (candidates.empty()) {
        return Send(c, JoinFailed{JoinKind::JoinRandom, JoinError::NoMatch, "no open room matches"});
    }
    // Both bounds are inclusive, hence the minus one. The empty case has returned above; here it
    // would wrap around to a huge index.
    Enter(c, *candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random_)], false);
}

void RoomsService::Core::On(Connection& c, LeaveRoom&) {
    if (!InRoom(c, "leaving")) return;
    // The room may be gone after this; the reply needs only the connection.
    Leave(c);
    Send(c, RoomLeft{});
}

void RoomsService::Core::On(Connection& c, SetNickname& m) {
    c.nickname = CutAtCharacter(m.nickname, kMaxNicknameBytes);
    // Goes to the sender as well, so it sees its change in the same order as the others do.
    if (c.room) Broadcast(*c.room, PlayerChanged{c.actor, c.nickname, {}}, nullptr);
}

void RoomsService::Core::On(Connection& c, SetPlayerProperties& m) {
    // Zero means the sender itself. Outside a room the sender's number is zero too, so naming any
    // player there is refused.
    if (m.actor != 0 && m.actor != c.actor) {
        return Refuse(c, Refusal::NotYourPlayer, fmt::format("setting the properties of player {}", m.actor));
    }
    std::optional<Properties> merged = Merged(c.properties, m.changes, kMaxPlayerTableBytes);
    if (!merged) return Refuse(c, Refusal::BufferFull, "a player's properties would grow too large");
    c.properties = std::move(*merged);
    // Only the changes are sent; those who enter later get the whole table in RoomJoined. Set
    // outside a room, the properties are kept for the next one.
    if (c.room) Broadcast(*c.room, PlayerChanged{c.actor, c.nickname, std::move(m.changes)}, nullptr);
}

void RoomsService::Core::On(Connection& c, SetRoomProperties& m) {
    if (!InRoom(c, "setting room properties")) return;
    Room& room = *c.room;
    if (room.master != c.actor) return Refuse(c, Refusal::NotMaster, "only the master client changes the room");
    std::optional<Properties> merged = Merged(room.options.properties, m.changes, kMaxRoomTableBytes);
    if (!merged) return Refuse(c, Refusal::BufferFull, "the room's properties would grow too large");
    room.options.properties = std::move(*merged);
    // The lobby hears of it only when a key that it shows has changed. This has to come before the
    // broadcast, which moves the changes away.
    if (std::ranges::any_of(m.changes, [&](const auto& change) { return room.IsListed(change.first); })) Listed(room);
    Broadcast(room, RoomChanged{room.options.open, room.options.visible, std::move(m.changes)}, nullptr);
}

void RoomsService::Core::On(Connection& c, SetRoomFlags& m) {
    if (!InRoom(c, "opening or closing the room")) return;
    Room& room = *c.room;
    if (room.master != c.actor) return Refuse(c, Refusal::NotMaster, "only the master client changes the room");
    room.options.open = m.open;
    room.options.visible = m.visible;
    Listed(room);
    Broadcast(room, RoomChanged{m.open, m.visible, {}}, nullptr);
}

void RoomsService::Core::On(Connection& c, LoadScene& m) {
    if (!InRoom(c, "loading a scene")) return;
    Room& room = *c.room;
    if (room.master != c.actor) return Refuse(c, Refusal::NotMaster, "only the master client sets the room's scene");
    if (!IsGoodName(m.scene, kMaxNameBytes)) return Refuse(c, Refusal::BadName, "a scene's name must be 1 to 64 bytes");
    // Kept for those who enter later, who get it in RoomJoined.
    room.scene = m.scene;
    Broadcast(room, SceneChanged{m.scene}, &c);
}

void RoomsService::Core::On(Connection& c, Instantiate& m) {
    if (!InRoom(c, "instantiating")) return;
    Room& room = *c.room;
    // A player's ids are its number times `kViewsPerActor`, plus at least 1. If that were 1000,
    // player 3 would own 3001 to 3999, and 3000 would be refused. They must also rise, though gaps
    // are fine, so an id isn't used twice in a room and a late message can't hit a newer object. A
    // player's first look into `lastViewId` makes a zero.
    if (m.viewId / kViewsPerActor != c.actor || m.viewId % kViewsPerActor == 0 ||
        m.viewId <= room.lastViewId[c.actor]) {
        return Refuse(c, Refusal::BadViewId,
                      fmt::format("view id {} is not a new one of player {}", m.viewId, c.actor));
    }
    if (!IsGoodName(m.resource, kMaxNameBytes))
        return Refuse(c, Refusal::BadName, "a resource name must be 1 to 64 bytes");
    if (room.ObjectCount(c.actor) >= settings_.maxObjectsPerPlayer) {
        return Refuse(c, Refusal::BufferFull, "too many live objects");
    }
    // Recorded only after all checks, so an id that was refused for another reason can be tried
    // again.
    room.lastViewId[c.actor] = m.viewId;
    Instantiated relay{c.actor, std::move(m)};
    room.views.push_back(relay);
    Broadcast(room, relay, &c);
}

void RoomsService::Core::On(Connection& c, Destroy& m) {
    if (!InRoom(c, "destroying")) return;
    Room& room = *c.room;
    // Points into `room.views`, so it must not be used once `RemoveView` has run. Scene views have
    // no entry there and can't be destroyed this way.
    const Instantiated* const view = room.FindView(m.viewId);
    if (!view) return Refuse(c, Refusal::UnknownView, fmt::format("no object has view id {}", m.viewId));
    if (view->owner != c.actor) {
        return Refuse(c, Refusal::NotYourView, fmt::format("destroying view {} of player {}", m.viewId, view->owner));
    }
    room.RemoveView(m.viewId);
    Broadcast(room, Destroyed{m.viewId}, &c);
}

void RoomsService::Core::On(Connection& c, Call& m) {
    if (!InRoom(c, "calling")) return;
    Room& room = *c.room;
    // Scene views, with ids below `kViewsPerActor`, exist without having been instantiated, so
    // calls on them pass without a look-up.
    if (!Room::IsSceneView(m.viewId) && !room.FindView(m.viewId)) {
        return Refuse(c, Refusal::UnknownView, fmt::format("no object has view id {}", m.viewId));
    }
    if (!IsGoodName(m.method, kMaxNameBytes)) return Refuse(c, Refusal::BadName, "a call's name must be 1 to 64 bytes");
    const bool buffered = IsBuffered(m.target);
    // Checked before anything is sent, or the present players would get a call that newcomers
    // never see.
    if (buffered && static_cast<int>(room.buffered.size()) >= settings_.maxBufferedCallsPerRoom) {
        return Refuse(c, Refusal::BufferFull, "the room keeps no more buffered calls");
    }
    // Read before the move on the next line empties `m`.
    const CallTarget target = m.target;
    CallRelay relay{c.actor, buffered, std::move(m)};
    if (target == CallTarget::MasterClient) {
        // `Enter` and `Leave` keep the master among the players, so `at` finds it. A master that
        // calls itself gets nothing back, and no call to the master is kept for newcomers.
        if (room.master != c.actor) Send(*room.players.at(room.master), relay);
        return;
    }
    Broadcast(room, relay, &c);
    // Last, because it moves the relay that the broadcast reads.
    if (buffered) room.buffered.push_back(std::move(relay));
}

void RoomsService::Core::On(Connection& c, Stream& m) {
    if (!InRoom(c, "streaming")) return;
    Room& room = *c.room;
    // Nobody instantiated a scene view, so the master alone streams it.
    if (Room::IsSceneView(m.viewId)) {
        if (room.master != c.actor) {
            return Refuse(c, Refusal::NotYourView, fmt::format("streaming scene view {} as a client", m.viewId));
        }
    } else if (const Instantiated* const view = room.FindView(m.viewId)) {
        if (view->owner != c.actor) {
            return Refuse(c, Refusal::NotYourView,
                          fmt::format("streaming view {} of player {}", m.viewId, view->owner));
        }
    } else {
        return;  // A late stream of an object that has just gone.
    }
    ++stats_.relayedStreams;
    // Unreliable: a lost update isn't sent again, and players who are loading are left out.
    Broadcast(room, StreamRelay{c.actor, std::move(m)}, &c, false);
}

void RoomsService::Core::On(Connection& c, SceneLoading&) {
    if (!InRoom(c, "loading a scene")) return;
    // The player's own objects go away for the others. `lastViewId` stays, so the ids it uses
    // after loading must go on rising.
    c.loading = true;
    RemoveObjectsOf(*c.room, c.actor);
}

void RoomsService::Core::On(Connection& c, SceneReady&) {
    if (!InRoom(c, "loading a scene")) return;
    c.loading = false;
    // All of it goes over the reliable channel, so the two markers arrive around the replayed
    // objects and calls. The replay in `Enter` has no markers.
    Send(c, ReplayBegin{});
    Replay(c, *c.room);
    Send(c, ReplayEnd{});
}

// Rooms

void RoomsService::Core::Enter(Connection& c, Room& room, bool created) {
    // Numbers are not reused, since view ids are built from them, so a room can run out. Checked
    // before anything changes, so a client turned away here stays in the lobby.
    if (room.nextActor > kMaxActor) {
        Send(c, JoinFailed{created ? JoinKind::Create : JoinKind::Join, JoinError::Closed,
                           "the room has had too many players"});
        return;
    }
    c.inLobby = false;
    c.room = &room;
    c.actor = room.nextActor++;
    c.loading = false;
    // Done before RoomJoined is built, so the newcomer finds itself in the list of players.
    room.players[c.actor] = &c;
    // Zero means that there is no master yet, which is so only for the creator.
    if (room.master == 0) room.master = c.actor;
    Listed(room);

    RoomJoined joined{created, room.name, room.options, room.master, room.scene, c.actor, {}};
    for (const auto& [actor, player] : room.players)
        joined.players.push_back({actor, player->nickname, player->properties});
    // Goes before the replay, so the client knows the players before it gets their objects.
    Send(c, joined);
    Broadcast(room, PlayerEntered{{c.actor, c.nickname, c.properties}}, &c);
    Replay(c, room);
}

// Needs a connection that is in a room. When it was the last player, the room is destroyed before
// this returns.
void RoomsService::Core::Leave(Connection& c) {
    Room& room = *c.room;
    // Done while the player is still in `players`, so that it can be left out of the messages. The
    // others hear of its objects' end before they hear that it left.
    RemoveObjectsOf(room, c.actor);
    room.players.erase(c.actor);
    c.room = nullptr;
    c.loading = false;
    const std::int32_t actor = std::exchange(c.actor, 0);
    Listed(room);
    if (room.players.empty()) {
        Log(fmt::format("room \"{}\" closed", room.name));
        rooms_.erase(room.name);
        stats_.rooms = static_cast<int>(rooms_.size());
        return;
    }
    // The lowest number is the player who has been there longest: when 1 leaves 2 and 5 behind, 2
    // takes over.
    if (room.master == actor) room.master = room.players.begin()->first;
    // Carries the master's number whether or not it changed.
    Broadcast(room, PlayerLeft{actor, room.master}, nullptr);
}

void RoomsService::Core::RemoveObjectsOf(Room& room, std::int32_t actor) {
    // Drops what the player sent, on whichever view. `RemoveView` below drops what others sent on
    // its objects.
    std::erase_if(room.buffered, [&](const CallRelay& call) { return call.sender == actor; });
    // Walks a separate list of ids, because `RemoveView` changes `room.views`.
    for (const std::int32_t viewId : room.ViewsOf(actor)) {
        room.RemoveView(viewId);
        Broadcast(room, Destroyed{viewId}, room.players.contains(actor) ? room.players.at(actor) : nullptr);
    }
}

void RoomsService::Core::Replay(Connection& c, Room& room) {
    // Objects go before calls, since a call may refer to one of them. The player's own objects and
    // calls are skipped.
    for (const Instantiated& view : room.views) {
        if (view.owner != c.actor) Send(c, view);
    }
    for (const CallRelay& call : room.buffered) {
        if (call.sender != c.actor) Send(c, call);
    }
}

RoomInfo RoomsService::Core::Listing(const Room& room) const {
    RoomInfo info{.name = room.name,
                  .players = static_cast<std::uint8_t>(room.players.size()),
                  .maxPlayers = room.options.maxPlayers,
                  .open = room.options.open,
                  .visible = room.options.visible};
    // Only the keys that the room's options name for the lobby are shown; a named key without a
    // value is skipped.
    for (const std::string& key : room.options.lobbyProperties) {
        if (const auto value = room.options.properties.find(key); value != room.options.properties.end())
            info.properties.insert(*value);
    }
    return info;
}

void RoomsService::Core::SendRoomList(Connection& c, std::vector<RoomInfo> rooms) {
    // Split so that no message is over the limit; an empty list still tells the client that it has them all.
    RoomList chunk;
    std::size_t chunkBytes = 16;
    for (RoomInfo& room : rooms) {
        // Each room is measured by encoding a list that holds it alone.
        const std::size_t bytes = Encode(RoomList{{room}}).size();
        // With rooms of 400 bytes and a limit of 1000, two make 816 and a third would make 1216,
        // so the two are sent first. A room too large by itself still goes out, in a message of
        // its own.
        if (!chunk.rooms.empty() && chunkBytes + bytes > kMaxMessageBytes) {
            Send(c, chunk);
            chunk.rooms.clear();
            chunkBytes = 16;
        }
        chunkBytes += bytes;
        chunk.rooms.push_back(std::move(room));
    }
    // The loop moved the rooms' contents out but left the vector's length, so `empty` still tells
    // whether there were any to begin with.
    if (!chunk.rooms.empty() || rooms.empty()) Send(c, chunk);
}

// Sending

void RoomsService::Core::Send(Connection& c, const ToClient& message, bool reliable) {
    buffer_.clear();
    EncodeInto(message, buffer_);
    ENetPacket* const packet =
        enet_packet_create(buffer_.data(), buffer_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // On success ENet owns the packet and frees it; on failure it still belongs to the caller.
    if (enet_peer_send(c.peer, reliable ? kReliableChannel : kStreamChannel, packet) != 0) enet_packet_destroy(packet);
}

void RoomsService::Core::Broadcast(Room& room, const ToClient& message, const Connection* except, bool reliable) {
    buffer_.clear();
    EncodeInto(message, buffer_);
    ENetPacket* const packet =
        enet_packet_create(buffer_.data(), buffer_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    for (const auto& [actor, player] : room.players) {
        // Loading holds back only unreliable messages, so a player misses no reliable one.
        if (player == except || (!reliable && player->loading)) continue;
        // Every queue shares the one packet and adds to its reference count.
        enet_peer_send(player->peer, reliable ? kReliableChannel : kStreamChannel, packet);
    }
    // Zero means that no queue took it, as when the sender is alone in the room. Otherwise ENet
    // frees it after the last use.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// Counts the refusal, logs it when the connection's allowance permits, and tells the client in
// either case.
void RoomsService::Core::Refuse(Connection& c, Refusal refusal, std::string text) {
    ++stats_.refusals;
    // At most a few lines a second for each connection, so that a misbehaving client can't fill the disk.
    const float elapsed = static_cast<float>(now_ - c.lastLog);
    c.lastLog = now_;
    // Of 13 refusals at once on a full bucket, ten are logged and three counted; the next line
    // that gets through mentions the three.
    if (c.logLines.Take(1, kRefusalLinesPerSecond, elapsed)) {
        Log(fmt::format("refused {} from connection {} ({}): {}{}", RefusalName(refusal), c.id,
                        c.nickname.empty() ? c.address : c.nickname, text,
                        c.suppressedLines ? fmt::format(" ({} more refusals not logged)", c.suppressedLines) : ""));
        c.suppressedLines = 0;
    } else {
        ++c.suppressedLines;
    }
    // Last, because it moves the text that the log line reads.
    Send(c, Refused{refusal, std::move(text)});
}

// Answers null after it has sent the refusal, so a handler only needs to return.
RoomsService::Core::Connection* RoomsService::Core::InRoom(Connection& c, const char* what) {
    if (c.room) return &c;
    Refuse(c, Refusal::NotInRoom, fmt::format("{} outside a room", what));
    return nullptr;
}

// A log function from the settings replaces spdlog. It is called on the service's thread, except
// for the line from `Open`, which comes on the thread that called `Start`.
void RoomsService::Core::Log(std::string line) {
    if (settings_.log) {
        settings_.log(line);
    } else {
        spdlog::info("{}", line);
    }
}

// The service

RoomsService::RoomsService(RoomsSettings settings)
    : settings_(std::move(settings)), stats_(std::make_unique<RoomsStats>()) {}

// Joins the thread first; destroying a std::thread that is still joinable ends the program.
RoomsService::~RoomsService() { Stop(); }

// Answers an empty string on success or when already running. The socket is opened on the caller's
// thread, so a failure can be returned and the port is known before this returns.
std::string RoomsService::Start() {
    if (IsRunning()) return {};
    core_ = std::make_unique<Core>(settings_, *stats_);
    port_ = settings_.port;
    if (std::string failure = core_->Open(port_); !failure.empty()) {
        core_.reset();
        return failure;
    }
    // Cleared before the thread starts, or a start after a stop would end at once.
    stopping_ = false;
    thread_ = std::thread([this] { core_->Run(stopping_); });
    return {};
}

// Blocks until the thread is done, which can take about half a second while clients are told
// goodbye.
void RoomsService::Stop() {
    if (!IsRunning()) return;
    stopping_ = true;
    thread_.join();
    // Only after the join, as the thread works on the core until then.
    core_.reset();
}

}  // namespace slipline::server
