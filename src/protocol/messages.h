#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/limits.h"
#include "protocol/value.h"
#include "protocol/wire.h"

// Every message of the rooms service, both ways. Each lists its fields once, in `Fields`, and that one list is both
// how it is written and how it is read.

namespace slipline::protocol {

/// Whom a remote call goes to. A buffered call is kept by the room for those who join later.
enum class CallTarget : std::uint8_t { All, AllBuffered, Others, OthersBuffered, MasterClient };
inline constexpr std::uint8_t kCallTargetCount = 5;
inline bool IsBuffered(CallTarget target) {
    return target == CallTarget::AllBuffered || target == CallTarget::OthersBuffered;
}

/// Why the server turned down a request. The request changed nothing.
enum class Refusal : std::uint8_t {
    InvalidMessage,  ///< It didn't decode, or came before the greeting.
    TooLarge,
    Flooding,  ///< Over the rate that one connection may send.
    NotInRoom,
    NotYourView,    ///< Streaming or destroying another's object.
    NotYourPlayer,  ///< Setting another's properties.
    NotMaster,      ///< Changing the room or its scene.
    UnknownView,
    BadViewId,  ///< Outside the sender's range of ids, or used before.
    BadName,
    BufferFull,  ///< Too many buffered calls or live objects.
};
inline constexpr std::uint8_t kRefusalCount = 11;
std::string_view RefusalName(Refusal refusal);

/// Why a create or join failed.
enum class JoinError : std::uint8_t { RoomExists, NotFound, Full, Closed, NoMatch, BadName, TooManyRooms, Busy };
inline constexpr std::uint8_t kJoinErrorCount = 8;
enum class JoinKind : std::uint8_t { Create, Join, JoinRandom };
inline constexpr std::uint8_t kJoinKindCount = 3;

/// Carried in ENet's disconnect data, so that it reads the same whatever the version.
enum class Goodbye : std::uint32_t {
    None,
    ServerShutdown,
    VersionMismatch,
    TooManyFromAddress,
    ServerFull,
    Flooding,
};

// Parts of messages

struct RoomOptions {
    std::uint8_t maxPlayers = 0;  ///< 0 or more than kMaxPlayersPerRoom: kMaxPlayersPerRoom.
    bool open = true;
    bool visible = true;
    Properties properties;
    std::vector<std::string> lobbyProperties;  ///< Names of the properties that the room list shows.

    static void Fields(auto& m, auto& io) { io(m.maxPlayers, m.open, m.visible, m.properties, m.lobbyProperties); }
    bool operator==(const RoomOptions&) const = default;
};

/// A room as the lobby lists it.
struct RoomInfo {
    std::string name;
    std::uint8_t players = 0;
    std::uint8_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    bool removed = false;   ///< It is gone, or no longer listed.
    Properties properties;  ///< Only the lobby-listed ones.

    static void Fields(auto& m, auto& io) {
        io(m.name, m.players, m.maxPlayers, m.open, m.visible, m.removed, m.properties);
    }
    bool operator==(const RoomInfo&) const = default;
};

struct PlayerInfo {
    std::int32_t actor = 0;
    std::string nickname;
    Properties properties;

    static void Fields(auto& m, auto& io) { io(m.actor, m.nickname, m.properties); }
    bool operator==(const PlayerInfo&) const = default;
};

// Client to server

struct Hello {
    std::uint32_t version = kVersion;
    std::string nickname;
    Properties properties;
    static void Fields(auto& m, auto& io) { io(m.version, m.nickname, m.properties); }
    bool operator==(const Hello&) const = default;
};
struct JoinLobby {
    static void Fields(auto&, auto&) {}
    bool operator==(const JoinLobby&) const = default;
};
struct LeaveLobby {
    static void Fields(auto&, auto&) {}
    bool operator==(const LeaveLobby&) const = default;
};
struct CreateRoom {
    std::string name;  ///< Empty: the server makes one up.
    RoomOptions options;
    bool joinIfExists = false;
    static void Fields(auto& m, auto& io) { io(m.name, m.options, m.joinIfExists); }
    bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {
    std::string name;
    static void Fields(auto& m, auto& io) { io(m.name); }
    bool operator==(const JoinRoom&) const = default;
};
struct JoinRandom {
    Properties expected;          ///< A room qualifies when it holds each of these, of equal type and value.
    std::uint8_t maxPlayers = 0;  ///< 0: any.
    static void Fields(auto& m, auto& io) { io(m.expected, m.maxPlayers); }
    bool operator==(const JoinRandom&) const = default;
};
struct LeaveRoom {
    static void Fields(auto&, auto&) {}
    bool operator==(const LeaveRoom&) const = default;
};
struct SetNickname {
    std::string nickname;
    static void Fields(auto& m, auto& io) { io(m.nickname); }
    bool operator==(const SetNickname&) const = default;
};
struct SetPlayerProperties {
    std::int32_t actor = 0;  ///< 0: the sender, also outside a room.
    Properties changes;
    static void Fields(auto& m, auto& io) { io(m.actor, m.changes); }
    bool operator==(const SetPlayerProperties&) const = default;
};
struct SetRoomProperties {
    Properties changes;
    static void Fields(auto& m, auto& io) { io(m.changes); }
    bool operator==(const SetRoomProperties&) const = default;
};
struct SetRoomFlags {
    bool open = true;
    bool visible = true;
    static void Fields(auto& m, auto& io) { io(m.open, m.visible); }
    bool operator==(const SetRoomFlags&) const = default;
};
/// The master's scene load: it becomes the room's scene.
struct LoadScene {
    std::string scene;
    static void Fields(auto& m, auto& io) { io(m.scene); }
    bool operator==(const LoadScene&) const = default;
};
struct Instantiate {
    std::int32_t viewId = 0;
    std::string resource;
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    std::uint8_t group = 0;
    PackedValues data;
    static void Fields(auto& m, auto& io) { io(m.viewId, m.resource, m.position, m.rotation, m.group, m.data); }
    bool operator==(const Instantiate&) const = default;
};
struct Destroy {
    std::int32_t viewId = 0;
    static void Fields(auto& m, auto& io) { io(m.viewId); }
    bool operator==(const Destroy&) const = default;
};
struct Call {
    std::int32_t viewId = 0;
    std::string method;
    CallTarget target = CallTarget::All;
    PackedValues args;
    static void Fields(auto& m, auto& io) { io(m.viewId, m.method, m.target, m.args); }
    bool operator==(const Call&) const = default;
};
struct Stream {
    std::int32_t viewId = 0;
    std::uint32_t sequence = 0;  ///< Rises with each stream of the view; an older one than the last is stale.
    PackedValues values;
    static void Fields(auto& m, auto& io) { io(m.viewId, m.sequence, m.values); }
    bool operator==(const Stream&) const = default;
};
/// The client's scene is being replaced: its objects and buffered calls go for everyone.
struct SceneLoading {
    static void Fields(auto&, auto&) {}
    bool operator==(const SceneLoading&) const = default;
};
/// The new scene is up: play the others' objects and buffered calls to it again.
struct SceneReady {
    static void Fields(auto&, auto&) {}
    bool operator==(const SceneReady&) const = default;
};

using ToServer = std::variant<Hello, JoinLobby, LeaveLobby, CreateRoom, JoinRoom, JoinRandom, LeaveRoom, SetNickname,
                              SetPlayerProperties, SetRoomProperties, SetRoomFlags, LoadScene, Instantiate, Destroy,
                              Call, Stream, SceneLoading, SceneReady>;

// Server to client

struct Welcome {
    std::uint32_t version = kVersion;
    static void Fields(auto& m, auto& io) { io(m.version); }
    bool operator==(const Welcome&) const = default;
};
struct Refused {
    Refusal refusal = Refusal::InvalidMessage;
    std::string text;
    static void Fields(auto& m, auto& io) { io(m.refusal, m.text); }
    bool operator==(const Refused&) const = default;
};
struct LobbyJoined {
    static void Fields(auto&, auto&) {}
    bool operator==(const LobbyJoined&) const = default;
};
struct LobbyLeft {
    static void Fields(auto&, auto&) {}
    bool operator==(const LobbyLeft&) const = default;
};
/// Rooms that changed since the last list; the first after joining the lobby holds every listed room.
struct RoomList {
    std::vector<RoomInfo> rooms;
    static void Fields(auto& m, auto& io) { io(m.rooms); }
    bool operator==(const RoomList&) const = default;
};
struct LobbyStats {
    std::int32_t players = 0;  ///< Connected to the server.
    std::int32_t rooms = 0;
    static void Fields(auto& m, auto& io) { io(m.players, m.rooms); }
    bool operator==(const LobbyStats&) const = default;
};
struct RoomJoined {
    bool created = false;
    std::string name;
    RoomOptions options;
    std::int32_t master = 0;
    std::string scene;       ///< Empty until the master loads one.
    std::int32_t actor = 0;  ///< The receiver's.
    std::vector<PlayerInfo> players;
    static void Fields(auto& m, auto& io) { io(m.created, m.name, m.options, m.master, m.scene, m.actor, m.players); }
    bool operator==(const RoomJoined&) const = default;
};
struct JoinFailed {
    JoinKind kind = JoinKind::Join;
    JoinError error = JoinError::NotFound;
    std::string text;
    static void Fields(auto& m, auto& io) { io(m.kind, m.error, m.text); }
    bool operator==(const JoinFailed&) const = default;
};
struct RoomLeft {
    static void Fields(auto&, auto&) {}
    bool operator==(const RoomLeft&) const = default;
};
struct PlayerEntered {
    PlayerInfo player;
    static void Fields(auto& m, auto& io) { io(m.player); }
    bool operator==(const PlayerEntered&) const = default;
};
struct PlayerLeft {
    std::int32_t actor = 0;
    std::int32_t master = 0;  ///< After the leave.
    static void Fields(auto& m, auto& io) { io(m.actor, m.master); }
    bool operator==(const PlayerLeft&) const = default;
};
struct PlayerChanged {
    std::int32_t actor = 0;
    std::string nickname;
    Properties changes;
    static void Fields(auto& m, auto& io) { io(m.actor, m.nickname, m.changes); }
    bool operator==(const PlayerChanged&) const = default;
};
struct RoomChanged {
    bool open = true;
    bool visible = true;
    Properties changes;
    static void Fields(auto& m, auto& io) { io(m.open, m.visible, m.changes); }
    bool operator==(const RoomChanged&) const = default;
};
struct SceneChanged {
    std::string scene;
    static void Fields(auto& m, auto& io) { io(m.scene); }
    bool operator==(const SceneChanged&) const = default;
};
struct Instantiated {
    std::int32_t owner = 0;
    Instantiate object;
    static void Fields(auto& m, auto& io) { io(m.owner, m.object); }
    bool operator==(const Instantiated&) const = default;
};
struct Destroyed {
    std::int32_t viewId = 0;
    static void Fields(auto& m, auto& io) { io(m.viewId); }
    bool operator==(const Destroyed&) const = default;
};
struct CallRelay {
    std::int32_t sender = 0;
    bool buffered = false;
    Call call;
    static void Fields(auto& m, auto& io) { io(m.sender, m.buffered, m.call); }
    bool operator==(const CallRelay&) const = default;
};
struct StreamRelay {
    std::int32_t sender = 0;
    Stream stream;
    static void Fields(auto& m, auto& io) { io(m.sender, m.stream); }
    bool operator==(const StreamRelay&) const = default;
};
/// Around the replay that answers SceneReady.
struct ReplayBegin {
    static void Fields(auto&, auto&) {}
    bool operator==(const ReplayBegin&) const = default;
};
struct ReplayEnd {
    static void Fields(auto&, auto&) {}
    bool operator==(const ReplayEnd&) const = default;
};

using ToClient = std::variant<Welcome, Refused, LobbyJoined, LobbyLeft, RoomList, LobbyStats, RoomJoined, JoinFailed,
                              RoomLeft, PlayerEntered, PlayerLeft, PlayerChanged, RoomChanged, SceneChanged,
                              Instantiated, Destroyed, CallRelay, StreamRelay, ReplayBegin, ReplayEnd>;

/// A message's bytes: its kind, then its fields.
std::vector<std::uint8_t> Encode(const ToServer& message);
std::vector<std::uint8_t> Encode(const ToClient& message);
void EncodeInto(const ToClient& message, std::vector<std::uint8_t>& out);
void EncodeInto(const ToServer& message, std::vector<std::uint8_t>& out);

/// A decoded message, or why the bytes aren't one.
template <class Message>
struct Decoded {
    std::optional<Message> message;
    std::string error;
};
Decoded<ToServer> DecodeToServer(std::span<const std::uint8_t> bytes);
Decoded<ToClient> DecodeToClient(std::span<const std::uint8_t> bytes);

/// The name of a message's kind, for the log.
std::string_view KindName(const ToServer& message);
std::string_view KindName(const ToClient& message);

}  // namespace slipline::protocol
