#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/net/connection.h"
#include "platform/net/network_view.h"
#include "protocol/messages.h"

namespace slipline {

using protocol::JoinError;
using protocol::RoomInfo;
using protocol::RoomOptions;

/// Where the client stands with the rooms service.
enum class ClientState {
    Disconnected,
    Connecting,
    ConnectedToMaster,  ///< Connected, neither in the lobby nor in a room.
    JoiningLobby,
    JoinedLobby,
    Joining,  ///< A create or join is on its way.
    Joined,   ///< In a room.
    Leaving,
    Disconnecting,  ///< Until the next network point, which raises the callbacks.
};
std::string_view StateName(ClientState state);

/// Why the client is no longer connected.
enum class DisconnectCause {
    None,           ///< It asked to.
    NoServer,       ///< None is configured for the region, or its address doesn't resolve.
    ConnectFailed,  ///< Nobody answered.
    Timeout,        ///< The server went silent.
    ServerShutdown,
    VersionMismatch,     ///< Client and server speak different protocol versions.
    TooManyFromAddress,  ///< The server takes no more connections from this address.
    ServerFull,
    Flooding,        ///< It sent faster than the server allows.
    InvalidMessage,  ///< The server sent something that doesn't decode.
};
std::string_view CauseName(DisconnectCause cause);

/// How the client reaches its servers.
struct NetworkSettings {
    /// Region name to "HOST[:PORT]". A region that isn't listed, and the empty "best" region, go to the host's server.
    std::map<std::string, std::string, std::less<>> regions;
    std::string fixedRegion;   ///< Empty: the best region.
    float timeoutSeconds = 8;  ///< For connecting, and for a server that goes silent.
    int sendRate = 50;         ///< Streams a second.
};

/// A member of the current room.
struct NetPlayer {
    int actor = 0;
    std::string nickname;
    Properties properties;
    bool isLocal = false;
    bool isMaster = false;
};

/// The room the client is in, as far as it knows.
struct NetRoom {
    std::string name;
    RoomOptions options;
    int master = 0;
    std::string scene;                 ///< Set by the master's synchronized load.
    std::map<int, NetPlayer> players;  ///< By actor number.

    int PlayerCount() const { return static_cast<int>(players.size()); }
    const NetPlayer* Player(int actor) const {
        const auto found = players.find(actor);
        return found == players.end() ? nullptr : &found->second;
    }
};

/// The application's client of the rooms service. Reach it through Net().
///
/// Every callback arrives between frames, at the network point at the start of a frame, never inside a request.
/// Nothing blocks: connecting, joining and leaving answer through the callbacks. In offline mode the same calls work
/// without a server, in a room of one.
class Network {
public:
    Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;
    ~Network();

    NetworkSettings settings;

    // Callbacks, raised in this order where several follow from one change: created then joined; left-room then
    // connected-to-master on leaving; left-room then disconnected when the connection is lost in a room.
    Event<> connectedToMaster;
    Event<DisconnectCause> disconnected;
    Event<> joinedLobby;
    Event<> leftLobby;
    Event<const std::vector<RoomInfo>&> roomListUpdate;  ///< The rooms that changed.
    Event<> createdRoom;
    Event<> joinedRoom;
    Event<> leftRoom;
    Event<JoinError, const std::string&> createRoomFailed;
    Event<JoinError, const std::string&> joinRoomFailed;
    Event<JoinError, const std::string&> joinRandomFailed;
    Event<const NetPlayer&> playerEntered;
    Event<const NetPlayer&> playerLeft;
    Event<const NetPlayer&> masterClientSwitched;
    Event<const NetPlayer&, const Properties&> playerPropertiesUpdate;  ///< With the changed keys.
    Event<const Properties&> roomPropertiesUpdate;                      ///< Open and visible changes too.
    Event<protocol::Refusal, const std::string&> refused;               ///< The server turned down a request.

    // Connection

    /// To the fixed region, or the best one. False when a connection is already open or on its way.
    bool Connect();
    bool ConnectToRegion(std::string_view region);
    void Disconnect();
    ClientState State() const { return state_; }
    bool IsConnected() const { return state_ != ClientState::Disconnected; }
    /// Connected and not between two states.
    bool IsConnectedAndReady() const;
    /// The region connected to.
    const std::string& Region() const { return region_; }
    int PingMs() const { return connection_.RoundTripMs(); }
    /// Of the whole server, as the lobby last reported; 0 outside it.
    int PlayersOnline() const { return playersOnline_; }
    int RoomCount() const { return roomCount_; }
    /// Bytes sent and received on the connection.
    std::uint64_t BytesSent() const { return connection_.BytesSent(); }
    std::uint64_t BytesReceived() const { return connection_.BytesReceived(); }

    /// Offline, the client acts as connected, and rooms are local rooms of one.
    void SetOfflineMode(bool offline);
    bool OfflineMode() const { return offline_; }

    // The local player. Set before connecting, these are carried into the room.

    void SetNickname(std::string nickname);
    const std::string& Nickname() const { return local_.nickname; }
    /// Merges the changes into the local player's properties and sends them.
    void SetLocalProperties(const Properties& changes);
    const Properties& LocalProperties() const { return local_.properties; }
    /// Removes a key here only; nobody is told.
    void ForgetLocalProperty(std::string_view key) { local_.properties.erase(std::string(key)); }
    /// Another player's properties are theirs: the server refuses this, and it changes nothing here.
    void SetPlayerProperties(int actor, const Properties& changes);
    /// Null outside a room.
    const NetPlayer* LocalPlayer() const;
    int LocalActor() const { return room_ ? local_.actor : 0; }

    // Lobby and rooms

    bool JoinLobby();
    bool LeaveLobby();
    bool InLobby() const { return inLobby_; }
    bool CreateRoom(std::string name, RoomOptions options = {});
    bool JoinOrCreateRoom(std::string name, RoomOptions options = {});
    bool JoinRoom(std::string name);
    /// A random open room that holds every expected property; `maxPlayers` 0 takes any size.
    bool JoinRandomRoom(Properties expected = {}, int maxPlayers = 0);
    bool LeaveRoom();
    bool InRoom() const { return room_.has_value(); }
    const NetRoom* CurrentRoom() const { return room_ ? &*room_ : nullptr; }
    bool IsMasterClient() const { return room_ && room_->master == local_.actor; }
    /// Master only; others are refused by the server.
    void SetRoomProperties(const Properties& changes);
    void SetRoomOpenAndVisible(bool open, bool visible);

    // Scenes

    /// Whether this client loads the scene that the master loads. Switched on inside a room, it loads the room's
    /// scene at once.
    void SetAutomaticallySyncScene(bool follow);
    bool AutomaticallySyncScene() const { return syncScene_; }
    /// The master's load sets the room's scene, which those who follow load too. Anyone else's, or outside a room,
    /// loads here only. False when there is no such scene.
    bool LoadLevel(int buildIndex);
    bool LoadLevel(std::string_view name);

    // Objects

    /// Makes the template registered under `resource` here and on every client of the room, owned by this client.
    /// Null, and logged, when there is no such template or no room (offline rooms count).
    Object* Instantiate(std::string_view resource, Vec3 position, Quat rotation, std::uint8_t group = 0,
                        const std::vector<Value>& data = {});
    /// Destroys an object of this client's, here and everywhere. Another's is refused and stays.
    void Destroy(Object& object);
    NetworkView* FindView(int viewId) const;

    /// The network point of the frame: hands over what arrived, raises the callbacks and sends the streams that are
    /// due. Application::RunFrame calls it first.
    void Service();

private:
    friend class NetworkView;
    class SceneMarker;

    struct Local {
        int actor = 0;
        std::string nickname;
        Properties properties;
    };

    bool Ready(const char* what) const;
    bool StartConnecting(std::string_view region);
    void Send(const protocol::ToServer& message, bool reliable = true);
    void Later(std::function<void()> raise) { later_.push_back(std::move(raise)); }
    void Closed(DisconnectCause cause);
    void Handle(protocol::ToClient& message);
    void HandleObjectMessage(protocol::ToClient& message);
    bool HoldsObjectMessages() const;
    void EnterRoom(const protocol::RoomJoined& joined);
    void ClearRoom();
    void FollowRoomScene();
    NetPlayer* Player(int actor);

    // Views
    void Register(NetworkView& view);
    void Unregister(NetworkView& view);
    void SendCall(NetworkView& view, std::string_view name, CallTarget target, protocol::PackedValues args);
    void SendStreams();
    Object* Spawn(const protocol::Instantiated& spawned);
    int NextSceneViewId();

    // Scene changes
    void EnsureSceneMarker();
    void OnSceneUnloading();
    void OnSceneLoaded();

    Connection connection_;
    ClientState state_ = ClientState::Disconnected;
    bool offline_ = false;
    bool inLobby_ = false;
    bool syncScene_ = false;
    std::string region_;
    int playersOnline_ = 0;
    int roomCount_ = 0;
    Local local_;
    std::optional<NetRoom> room_;
    std::deque<std::function<void()>> later_;  ///< Callbacks for the next network point.

    std::map<int, Ref<NetworkView>> views_;
    int lastViewNumber_ = 0;  ///< Of this client's instantiated ones, in this room.
    int nextSceneViewId_ = 1;
    std::set<int> ownedBeforeLoad_;
    Ref<Object> sceneMarker_;
    bool awaitingReplay_ = false;
    bool replaying_ = false;
    std::deque<protocol::ToClient> held_;  ///< Object messages while a scene loads.
    double nextStreamAt_ = 0;
    std::vector<std::uint8_t> streamBuffer_;
    Lifetime life_;
};

inline Network& Net() { return Shared<Network>(); }

}  // namespace slipline
