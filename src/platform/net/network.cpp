/*
 * Keeps one client's view of the rooms server: its connection state, its room and the networked
 * objects in it. Requests check the state, send a message and usually leave the change to the
 * server's answer, which Service polls and Handle applies; in offline mode they make the change
 * themselves and queue the event with Later. Service runs those queued callbacks first, then takes
 * in arrivals, releases held object messages, sends the streams and flushes. Messages about
 * objects are held while a scene loads and until the server begins its replay, because the views
 * they name may not exist yet. Methods change the state before they raise an event, so that a
 * handler may make its next request at once.
 */
#include "platform/net/network.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/setup.h"
#include "platform/core/time.h"
#include "platform/scene/resources.h"
#include "platform/scene/scenes.h"
#include "platform/scene/template.h"

namespace slipline {

using namespace protocol;

namespace {

// Joins several lambdas into one visitor for std::visit. A lambda for the exact type wins over the
// generic one, which takes the rest.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

DisconnectCause CauseOf(Goodbye goodbye, bool wasConnected) {
    switch (goodbye) {
        // A close without a goodbye has two meanings: silence from a server that had welcomed this
        // client, or one that was never reached.
        case Goodbye::None: return wasConnected ? DisconnectCause::Timeout : DisconnectCause::ConnectFailed;
        case Goodbye::ServerShutdown: return DisconnectCause::ServerShutdown;
        case Goodbye::VersionMismatch: return DisconnectCause::VersionMismatch;
        case Goodbye::TooManyFromAddress: return DisconnectCause::TooManyFromAddress;
        case Goodbye::ServerFull: return DisconnectCause::ServerFull;
        case Goodbye::Flooding: return DisconnectCause::Flooding;
    }
    // The goodbye is cast from a number that came over the network, so it can lie outside the
    // cases above.
    return DisconnectCause::ConnectFailed;
}

// These four name a view and need its object in the scene, so they are the ones that wait during a
// load. Messages about players and rooms don't.
bool IsObjectMessage(const ToClient& message) {
    return std::holds_alternative<Instantiated>(message) || std::holds_alternative<Destroyed>(message) ||
           std::holds_alternative<CallRelay>(message) || std::holds_alternative<StreamRelay>(message);
}

}  // namespace

std::string_view StateName(ClientState state) {
    constexpr std::string_view kNames[] = {"Disconnected", "Connecting",  "ConnectedToMaster",
                                           "JoiningLobby", "JoinedLobby", "Joining",
                                           "Joined",       "Leaving",     "Disconnecting"};
    // The enum's value is the index, so the table has to follow the order of ClientState; a new
    // state needs its name in the same place.
    return kNames[static_cast<int>(state)];
}

std::string_view CauseName(DisconnectCause cause) {
    constexpr std::string_view kNames[] = {"None",           "NoServer",        "ConnectFailed",      "Timeout",
                                           "ServerShutdown", "VersionMismatch", "TooManyFromAddress", "ServerFull",
                                           "Flooding",       "InvalidMessage"};
    // Indexed by value like the state names, and bound to the order of DisconnectCause in the same
    // way.
    return kNames[static_cast<int>(cause)];
}

/// Lives in the active scene and goes with it, which tells the network that the scene is being replaced before the
/// next one is built.
class Network::SceneMarker : public Component {
    void OnDestroy() override { Net().OnSceneUnloading(); }
};

Network::Network() : life_(Shared<LifetimePool>().Begin()) {
    // The handler captures this, so its subscription is tied to life_, which the destructor ends.
    Scenes().loaded.Subscribe(life_, [this](int) { OnSceneLoaded(); });
}

Network::~Network() { Shared<LifetimePool>().End(life_); }

// Connection

bool Network::Connect() { return StartConnecting(settings.fixedRegion); }

bool Network::ConnectToRegion(std::string_view region) { return StartConnecting(region); }

// False means that the request was refused and no event follows. True means that an attempt was
// made, even one that failed at once: that failure comes as a disconnected event.
bool Network::StartConnecting(std::string_view region) {
    if (offline_) {
        Log::Warning("Connecting is refused in offline mode");
        return false;
    }
    if (state_ != ClientState::Disconnected) return false;

    region_ = std::string(region);
    const auto configured = settings.regions.find(region);
    // A region without an entry of its own falls back to the host's server.
    const std::string address = configured != settings.regions.end() ? configured->second : Host().server;
    state_ = ClientState::Connecting;
    std::string host;
    std::uint16_t port = 0;
    // The conditions go in order, so Open is reached only with a host and port that were parsed.
    // An empty text means that the attempt is under way.
    std::string failure = address.empty() ? "no server is configured"
                          : !Connection::SplitAddress(address, host, port)
                              ? fmt::format("\"{}\" is not HOST[:PORT]", address)
                              : connection_.Open(host, port, settings.timeoutSeconds);
    if (!failure.empty()) {
        Log::Warning("Cannot connect to the rooms server: {}", failure);
        // Put off to the next Service, so that the caller gets its return value before the event.
        // Until then the state is Connecting, which refuses a second attempt.
        Later([this] { Closed(DisconnectCause::NoServer); });
        return true;
    }
    Log::Info("Connecting to the rooms server at {}", address);
    return true;
}

void Network::Disconnect() {
    if (offline_ || state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
    connection_.Close();
    // Closing it from this side brings no Closed arrival, so the end is queued by hand. The room
    // stays until then, which lets Closed see that there was one to leave.
    state_ = ClientState::Disconnecting;
    Later([this] { Closed(DisconnectCause::None); });
}

void Network::Closed(DisconnectCause cause) {
    connection_.Close();
    // Asked before ClearRoom, which empties room_.
    const bool wasInRoom = room_.has_value();
    ClearRoom();
    inLobby_ = false;
    playersOnline_ = roomCount_ = 0;
    state_ = ClientState::Disconnected;
    if (cause != DisconnectCause::None) Log::Info("Disconnected from the rooms server: {}", CauseName(cause));
    // The room is left before the connection is reported gone, and both come after the state is
    // Disconnected, so a handler can connect again.
    if (wasInRoom) leftRoom.Raise();
    disconnected.Raise(cause);
}

bool Network::IsConnectedAndReady() const {
    // A joined room counts as ready too, which is why the methods that create or join one also
    // test room_.
    return state_ == ClientState::ConnectedToMaster || state_ == ClientState::JoinedLobby ||
           state_ == ClientState::Joined;
}

bool Network::Ready(const char* what) const {
    if (IsConnectedAndReady()) return true;
    Log::Warning("Cannot {} in state {}", what, StateName(state_));
    return false;
}

void Network::SetOfflineMode(bool offline) {
    if (offline == offline_) return;
    if (offline) {
        if (state_ != ClientState::Disconnected) {
            const bool wasInRoom = room_.has_value();
            connection_.Close();
            ClearRoom();
            inLobby_ = false;
            // What it was is captured now, as the room is already cleared when this runs. It is
            // queued ahead of connectedToMaster, so handlers hear of the old session's end before
            // the offline one begins.
            Later([this, wasInRoom] {
                if (wasInRoom) leftRoom.Raise();
                disconnected.Raise(DisconnectCause::None);
            });
        }
        offline_ = true;
        // Offline mode stands in for a connected server, so that lobby and room requests pass
        // Ready without one.
        state_ = ClientState::ConnectedToMaster;
        Later([this] { connectedToMaster.Raise(); });
    } else {
        ClearRoom();
        offline_ = false;
        inLobby_ = false;
        state_ = ClientState::Disconnected;
    }
}

void Network::Send(const ToServer& message, bool reliable) {
    if (!offline_) connection_.Send(message, reliable);
}

// The local player

void Network::SetNickname(std::string nickname) {
    local_.nickname = std::move(nickname);
    // local_ holds the name between rooms, and the player in the room has a copy of it. Both
    // change at once, without waiting for the server.
    if (NetPlayer* const player = Player(local_.actor)) player->nickname = local_.nickname;
    // Before the connection is made there is nothing to send, as Hello carries the name then.
    if (IsConnected() && !offline_) Send(protocol::SetNickname{local_.nickname});
}

void Network::SetLocalProperties(const Properties& changes) {
    // Changes are merged: keys that aren't named keep their values, and the result outlasts the
    // room.
    for (const auto& [key, value] : changes) local_.properties.insert_or_assign(key, value);
    NetPlayer* const player = Player(local_.actor);
    if (player) player->properties = local_.properties;
    if (offline_) {
        if (player)
            Later([this, changes] {
                // The player is looked up again, because the room may have been left since this
                // was queued.
                if (const NetPlayer* const self = Player(local_.actor)) playerPropertiesUpdate.Raise(*self, changes);
            });
        return;
    }
    if (IsConnected()) Send(protocol::SetPlayerProperties{0, changes});
}

void Network::SetPlayerProperties(int actor, const Properties& changes) {
    // Actor 0 stands for the local player, whose own number is known only inside a room.
    if (actor == 0 || actor == local_.actor) return SetLocalProperties(changes);
    // Nothing changes here yet: another player's properties are updated when PlayerChanged
    // arrives.
    if (room_ && !offline_) Send(protocol::SetPlayerProperties{actor, changes});
}

const NetPlayer* Network::LocalPlayer() const { return room_ ? room_->Player(local_.actor) : nullptr; }

// The pointer leads into the room's own table, so it must not be kept beyond the player's leaving
// or the room's end.
NetPlayer* Network::Player(int actor) {
    if (!room_) return nullptr;
    const auto found = room_->players.find(actor);
    return found == room_->players.end() ? nullptr : &found->second;
}

// Lobby and rooms

bool Network::JoinLobby() {
    // Ready comes last because it logs a warning; being in the lobby or a room already is refused
    // quietly.
    if (inLobby_ || room_ || !Ready("join the lobby")) return false;
    if (offline_) {
        inLobby_ = true;
        state_ = ClientState::JoinedLobby;
        Later([this] { joinedLobby.Raise(); });
        return true;
    }
    state_ = ClientState::JoiningLobby;
    Send(protocol::JoinLobby{});
    return true;
}

bool Network::LeaveLobby() {
    if (!inLobby_) return false;
    if (offline_) {
        inLobby_ = false;
        state_ = ClientState::ConnectedToMaster;
        Later([this] { leftLobby.Raise(); });
        return true;
    }
    // inLobby_ stays set until the server's LobbyLeft.
    Send(protocol::LeaveLobby{});
    return true;
}

bool Network::CreateRoom(std::string name, RoomOptions options) {
    if (room_ || !Ready("create a room")) return false;
    if (offline_) {
        // An offline room takes the same way in as a server's, with this client as its only
        // player, actor 1 and master.
        EnterRoom({.created = true,
                   .name = name.empty() ? "Offline Room" : name,
                   .options = std::move(options),
                   .master = 1,
                   .actor = 1,
                   .players = {{1, local_.nickname, local_.properties}}});
        return true;
    }
    state_ = ClientState::Joining;
    Send(protocol::CreateRoom{std::move(name), std::move(options), false});
    return true;
}

bool Network::JoinOrCreateRoom(std::string name, RoomOptions options) {
    // Offline there is no room to find, so it is always created. Inside a room, CreateRoom gives
    // the refusal.
    if (offline_ || room_) return CreateRoom(std::move(name), std::move(options));
    if (!Ready("join or create a room")) return false;
    state_ = ClientState::Joining;
    Send(protocol::CreateRoom{std::move(name), std::move(options), true});
    return true;
}

bool Network::JoinRoom(std::string name) {
    // Any name can be joined offline, since joining makes the room.
    if (offline_) return CreateRoom(std::move(name));
    if (room_ || !Ready("join a room")) return false;
    state_ = ClientState::Joining;
    Send(protocol::JoinRoom{std::move(name)});
    return true;
}

bool Network::JoinRandomRoom(Properties expected, int maxPlayers) {
    if (offline_) return CreateRoom({});
    if (room_ || !Ready("join a random room")) return false;
    state_ = ClientState::Joining;
    // The limit travels as one byte: 300 becomes 255 and -1 becomes 0, instead of wrapping around
    // to another number.
    Send(protocol::JoinRandom{std::move(expected), static_cast<std::uint8_t>(std::clamp(maxPlayers, 0, 255))});
    return true;
}

bool Network::LeaveRoom() {
    if (!room_) return false;
    if (offline_) {
        ClearRoom();
        state_ = ClientState::ConnectedToMaster;
        Later([this] {
            // The same two events in the same order as for the server's RoomLeft, so game code
            // needs no offline case.
            leftRoom.Raise();
            connectedToMaster.Raise();
        });
        return true;
    }
    // The room and its objects stay until RoomLeft arrives, but in this state a new room request
    // isn't ready.
    state_ = ClientState::Leaving;
    Send(protocol::LeaveRoom{});
    return true;
}

void Network::SetRoomProperties(const Properties& changes) {
    if (!room_) return Log::Warning("Cannot set room properties outside a room");
    // Online, the room's copy changes only with the server's RoomChanged. Offline it changes at
    // once and only the event waits.
    if (!offline_) return Send(protocol::SetRoomProperties{changes});
    for (const auto& [key, value] : changes) room_->options.properties.insert_or_assign(key, value);
    Later([this, changes] { roomPropertiesUpdate.Raise(changes); });
}

void Network::SetRoomOpenAndVisible(bool open, bool visible) {
    if (!room_) return Log::Warning("Cannot open or close a room outside a room");
    if (!offline_) return Send(SetRoomFlags{open, visible});
    room_->options.open = open;
    room_->options.visible = visible;
    // The flags aren't properties, so the event comes with an empty set of changes.
    Later([this] { roomPropertiesUpdate.Raise({}); });
}

void Network::EnterRoom(const RoomJoined& joined) {
    room_ = NetRoom{.name = joined.name, .options = joined.options, .master = joined.master, .scene = joined.scene};
    local_.actor = joined.actor;
    for (const PlayerInfo& info : joined.players) {
        const bool isLocal = info.actor == joined.actor;
        // The local player's name and properties come from local_ and not from the server's list,
        // as they may have changed while the request was on its way.
        room_->players[info.actor] = {.actor = info.actor,
                                      .nickname = isLocal ? local_.nickname : info.nickname,
                                      .properties = isLocal ? local_.properties : info.properties,
                                      .isLocal = isLocal,
                                      .isMaster = info.actor == joined.master};
    }
    // View ids count anew in each room, since they are built on the actor number that this room
    // gave.
    lastViewNumber_ = 0;
    inLobby_ = false;
    state_ = ClientState::Joined;
    EnsureSceneMarker();
    const bool created = joined.created;
    const auto raise = [this, created] {
        // Offline this runs at a later Service, by which time the room may have been left again.
        if (!room_) return;
        if (created) createdRoom.Raise();
        joinedRoom.Raise();
        FollowRoomScene();
    };
    // Offline, the request itself gets here, and the callbacks wait for the network point.
    if (offline_) {
        Later(raise);
    } else {
        raise();
    }
}

void Network::ClearRoom() {
    if (!room_) return;
    room_.reset();
    local_.actor = 0;
    // Held messages speak of the room that is ending; kept, they would be applied to objects of
    // the next one.
    held_.clear();
    awaitingReplay_ = replaying_ = false;
    // The room's objects go with it.
    for (const auto& [id, view] : std::map(views_)) {
        // The loop walks a copy because Unregister erases from views_. An entry whose view is
        // already destroyed reads as null.
        if (!view) continue;
        // Streams in the next room may start again from a low number, and a scene view that stays
        // would ignore them if it kept the old count.
        view->readSequence_ = 0;
        if (view->IsSceneView()) continue;
        view->goneRemotely_ = true;
        // Unregistered before it is destroyed, so that FindView can't find an object on its way
        // out.
        Unregister(*view);
        view->object.Destroy();
    }
}

// Scenes

void Network::SetAutomaticallySyncScene(bool follow) {
    syncScene_ = follow;
    // Applied at once, so turning this on inside a room loads the room's scene if another one is
    // active.
    FollowRoomScene();
}

void Network::FollowRoomScene() {
    // An empty name means that the room has set no scene. A scene that is already active isn't
    // loaded again, so a repeated notice does nothing.
    if (!syncScene_ || !room_ || room_->scene.empty() || room_->scene == Scenes().ActiveName()) return;
    Scenes().Load(room_->scene);
}

bool Network::LoadLevel(int buildIndex) {
    const std::string name = Scenes().NameOf(buildIndex);
    if (!name.empty() && room_ && !offline_ && IsMasterClient()) {
        room_->scene = name;
        // Announced before the load starts, so that the server gets the new scene's name ahead of
        // the SceneLoading that the old scene's end sends.
        Send(LoadScene{name});
    }
    return Scenes().Load(buildIndex);
}

bool Network::LoadLevel(std::string_view name) {
    const int index = Scenes().IndexOf(name);
    // A name without an index can't be announced to the room, so it goes straight to the scene
    // loader.
    if (index < 0) return Scenes().Load(name);
    return LoadLevel(index);
}

void Network::EnsureSceneMarker() {
    // Only where the network is in use, so that a game that never goes online has no such object.
    if (sceneMarker_ || (!room_ && views_.empty())) return;
    // It belongs to one scene, so a new one is needed after each load. Entering a room, a finished
    // load and each Service come by here, and the test above keeps them from making a second.
    Object& marker = Object::Create("Network Scene Marker");
    marker.Add<SceneMarker>();
    sceneMarker_ = marker;
}

void Network::OnSceneUnloading() {
    // Scene views are numbered from 1 again in every scene, in or out of a room, which lets
    // clients that number the same scene in the same order agree on its ids.
    nextSceneViewId_ = 1;
    if (!room_ || offline_) return;
    ownedBeforeLoad_.clear();
    for (const auto& [id, view] : views_) {
        // Noted while the old scene still stands. After the load, these ids tell this client's
        // persistent objects from all others.
        if (view && !view->IsSceneView() && view->IsMine()) ownedBeforeLoad_.insert(id);
    }
    Send(SceneLoading{});
    // From here object messages are held, and no streams go out, until ReplayBegin arrives.
    awaitingReplay_ = true;
}

void Network::OnSceneLoaded() {
    EnsureSceneMarker();
    // SceneReady answers a SceneLoading sent before. A load that began outside a room, or with no
    // marker to report it, has nothing to answer.
    if (!room_ || offline_ || !awaitingReplay_) return;
    // Own objects that outlived the load, being persistent, are gone for the others: they go here too.
    for (const int id : std::exchange(ownedBeforeLoad_, {})) {
        // Objects that went with the old scene aren't found any more; only the persistent ones are
        // left to remove.
        if (NetworkView* const view = FindView(id)) {
            view->goneRemotely_ = true;
            Unregister(*view);
            view->object.Destroy();
        }
    }
    Send(SceneReady{});
}

// Objects

Object* Network::Instantiate(std::string_view resource, Vec3 position, Quat rotation, std::uint8_t group,
                             const std::vector<Value>& data) {
    if (!room_) {
        Log::Error("Cannot instantiate \"{}\" outside a room", resource);
        return nullptr;
    }
    // Checked before a number is used or a message sent, so that the others never hear of an
    // object that this client can't build.
    if (!Resources::Load<Template>(resource)) {
        Log::Error("No template is registered as \"{}\", so it cannot be instantiated over the network", resource);
        return nullptr;
    }
    // Each actor has its own range of ids, which has to end before the next one's. If
    // kViewsPerActor were 1000, actor 3 would use 3001 to 3999, and the next request would fail
    // here rather than take 4000.
    if (lastViewNumber_ + 1 >= kViewsPerActor) {
        Log::Error("This client has used all its view ids in the room");
        return nullptr;
    }
    Instantiated spawned{local_.actor,
                         {.viewId = local_.actor * kViewsPerActor + ++lastViewNumber_,
                          .resource = std::string(resource),
                          .position = position,
                          .rotation = Normalized(rotation),
                          .group = group}};
    for (const Value& value : data) spawned.object.data.Add(value);
    // The server hears of the object before anything its creation hooks send on it.
    Send(spawned.object);
    return Spawn(spawned);
}

// Builds both this client's own objects and those the server tells of, so that they are set up
// alike. The template can be lacking only for the latter if Instantiate has checked it.
Object* Network::Spawn(const Instantiated& spawned) {
    const protocol::Instantiate& made = spawned.object;
    const Template* const recipe = Resources::Load<Template>(made.resource);
    if (!recipe) {
        Log::Error("No template is registered as \"{}\", which player {} instantiated", made.resource, spawned.owner);
        return nullptr;
    }
    return &recipe->Instantiate({made.position, Normalized(made.rotation)}, nullptr, [&](Object& root) {
        NetworkView* view = root.Get<NetworkView>();
        // A template needs no view of its own to be networked: one is added to the root.
        if (!view) view = &root.Add<NetworkView>();
        // Register files a view under this id, so it has to be set while the object is being made
        // and not after Spawn returns.
        view->viewId_ = made.viewId;
        view->owner_ = spawned.owner;
        view->resource_ = made.resource;
        view->data_ = made.data;
    });
}

void Network::Destroy(Object& object) {
    NetworkView* const view = object.Get<NetworkView>();
    // Without a view or a room, and for a view that belongs to the scene, this is a plain local
    // removal that nobody else is told of.
    if (!view || !room_ || view->IsSceneView()) return object.Destroy();
    if (!view->IsMine()) {
        // The server refuses it and says so; the object stays.
        Log::Warning("Cannot destroy {}: it belongs to player {}", object.name, view->OwnerActor());
        Send(protocol::Destroy{view->ViewId()});
        return;
    }
    // Sent first, while the view still has its id and its place in the table; the object then goes
    // here without waiting for an answer.
    Send(protocol::Destroy{view->ViewId()});
    view->goneRemotely_ = true;
    Unregister(*view);
    object.Destroy();
}

NetworkView* Network::FindView(int viewId) const {
    const auto found = views_.find(viewId);
    // Null for an id that isn't known and also for one whose view has been destroyed, so callers
    // need only one test.
    return found == views_.end() ? nullptr : found->second.Get();
}

int Network::NextSceneViewId() {
    while (FindView(nextSceneViewId_)) ++nextSceneViewId_;
    // Ids held by living views are passed over, such as those of objects that outlasted a scene:
    // with 1 and 2 taken, this returns 3 and the next search starts at 4.
    return nextSceneViewId_++;
}

void Network::Register(NetworkView& view) {
    // The view that came first keeps the id, so messages still reach it. An entry whose view is
    // gone is no obstacle and is overwritten.
    if (NetworkView* const other = FindView(view.viewId_); other && other != &view) {
        Log::Error("{} and {} share view id {}; the later one is not networked", other->Describe(), view.Describe(),
                   view.viewId_);
        return;
    }
    views_[view.viewId_] = view;
}

void Network::Unregister(NetworkView& view) {
    const auto found = views_.find(view.viewId_);
    // The entry must be this very view: one that Register turned away for a shared id would
    // otherwise remove the rightful holder.
    if (found != views_.end() && found->second == &view) views_.erase(found);
}

void Network::SendCall(NetworkView& view, std::string_view name, CallTarget target, PackedValues args) {
    const MessageInfo here{local_.actor, view.viewId_};
    const bool toAll = target == CallTarget::All || target == CallTarget::AllBuffered;
    if (!room_ || offline_) {
        // With nobody else to reach, a call runs here at once if its target includes this client;
        // one meant only for others is dropped.
        if (toAll || target == CallTarget::MasterClient) view.Deliver(name, args.bytes, here);
        return;
    }
    // The master's call to itself needs no trip to the server.
    if (target == CallTarget::MasterClient && IsMasterClient()) {
        view.Deliver(name, args.bytes, here);
        return;
    }
    const Call call{view.viewId_, std::string(name), target, std::move(args)};
    Send(call);
    // The sender runs its own call at once and after sending it, so that calls made by its handler
    // reach the server behind this one. The arguments were moved into call, so they are read from
    // there.
    if (toAll) view.Deliver(name, call.args.bytes, here);
}

void Network::SendStreams() {
    const double now = Time::RealNow();
    // A rate of zero or less counts as 1, which keeps the division sound. A rate of 20 gives a
    // period of 0.05 s, and the slack below is then 0.0005 s.
    const double period = 1.0 / std::max(1, settings.sendRate);
    // A little slack, so that frames of exactly one period don't skip one to rounding.
    if (now + period * 0.01 < nextStreamAt_) return;
    // Counting from the due time keeps the average rate although frames don't fall on it exactly:
    // due at 10.00 and sent at 10.01, the next is due at 10.05. After a stall until 12.00 it is
    // 12.00, so missed streams aren't sent in a burst.
    nextStreamAt_ = std::max(nextStreamAt_ + period, now);
    for (const auto& [id, view] : views_) {
        // Only the owner sends a view's state; the receivers ignore streams from anyone else.
        if (!view || view->synchronization == ViewSync::Off || view->observed_.empty() || !view->IsMine()) continue;
        streamBuffer_.clear();
        ViewStream stream(streamBuffer_);
        view->Serialize(stream, {local_.actor, id});
        // A view that wrote nothing sends nothing and uses up no sequence number.
        if (streamBuffer_.empty()) continue;
        Stream message{id, ++view->sentSequence_, {}};
        message.values.bytes = streamBuffer_;
        // Sent unreliably, because a newer stream replaces a lost one, and resending would only
        // bring old state late. The sequence number lets receivers drop those that arrive out of
        // order.
        Send(message, false);
    }
}

// Arrivals

void Network::Service() {
    EnsureSceneMarker();
    // The list is emptied before it runs, so a callback that queues another leaves it for the next
    // Service instead of growing the list under the loop.
    for (const auto& raise : std::exchange(later_, {})) raise();

    Connection::Arrival arrival;
    while (connection_.Poll(arrival)) {
        switch (arrival.kind) {
            // The link alone isn't a session: the state remains Connecting until the server
            // answers this with Welcome.
            case Connection::Arrival::Kind::Connected: Send(Hello{kVersion, local_.nickname, local_.properties}); break;
            case Connection::Arrival::Kind::Message: Handle(arrival.message); break;
            case Connection::Arrival::Kind::Invalid:
                Log::Warning("The rooms server sent a message that doesn't decode: {}", arrival.error);
                break;
            case Connection::Arrival::Kind::Closed:
                // Anything past Connecting has had its Welcome, so silence there is a time-out and
                // before it a failed connection.
                Closed(CauseOf(arrival.goodbye, state_ != ClientState::Connecting));
                break;
        }
    }

    if (!HoldsObjectMessages() && !replaying_) {
        // Asked again for each message, since handling one may start another scene load; the rest
        // then stay in order for a later Service.
        while (!held_.empty() && !HoldsObjectMessages()) {
            ToClient message = std::move(held_.front());
            // Removed before it is handled, because its handler may leave the room and clear the
            // whole queue.
            held_.pop_front();
            HandleObjectMessage(message);
        }
    }
    // After the arrivals, so that views made or lost in this round are already counted.
    if (room_ && !offline_ && !awaitingReplay_) SendStreams();
    // Sends everything queued during this round now, instead of at the next poll.
    connection_.Flush();
}

// Two separate reasons to wait: the server hasn't begun its replay, or the scene that the objects
// belong in is still loading.
bool Network::HoldsObjectMessages() const { return awaitingReplay_ || Scenes().IsLoading(); }

void Network::Handle(ToClient& message) {
    if (IsObjectMessage(message)) {
        // A new message also queues behind older held ones, or a call could overtake the creation
        // of its object. A replay is the exception: its messages go ahead of the calls that are
        // still held, which need the objects it brings.
        if (HoldsObjectMessages() || (!held_.empty() && !replaying_)) {
            held_.push_back(std::move(message));
        } else {
            HandleObjectMessage(message);
        }
        return;
    }
    std::visit(
        Overloaded{
            [&](Welcome&) {
                state_ = ClientState::ConnectedToMaster;
                Log::Info("Connected to the rooms server");
                connectedToMaster.Raise();
            },
            [&](Refused& m) {
                Log::Warning("The rooms server refused a request ({}): {}", RefusalName(m.refusal), m.text);
                refused.Raise(m.refusal, m.text);
            },
            [&](LobbyJoined&) {
                inLobby_ = true;
                state_ = ClientState::JoinedLobby;
                joinedLobby.Raise();
            },
            [&](LobbyLeft&) {
                inLobby_ = false;
                // A room request may be under way by now, and its Joining state must not be
                // overwritten.
                if (state_ == ClientState::JoinedLobby) state_ = ClientState::ConnectedToMaster;
                leftLobby.Raise();
            },
            [&](RoomList& m) { roomListUpdate.Raise(m.rooms); },
            [&](LobbyStats& m) {
                playersOnline_ = m.players;
                roomCount_ = m.rooms;
            },
            [&](RoomJoined& m) { EnterRoom(m); },
            [&](JoinFailed& m) {
                // A failed request leads back to where it was made from: the lobby, if the client
                // is still in it.
                state_ = inLobby_ ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
                Log::Info("Could not {}: {}", m.kind == JoinKind::Create ? "create the room" : "join a room", m.text);
                // Chosen by reference, as the three failure events share one signature and differ
                // only in the kind of request.
                Event<JoinError, const std::string&>& failed = m.kind == JoinKind::Create ? createRoomFailed
                                                               : m.kind == JoinKind::Join ? joinRoomFailed
                                                                                          : joinRandomFailed;
                failed.Raise(m.error, m.text);
            },
            [&](RoomLeft&) {
                ClearRoom();
                state_ = ClientState::ConnectedToMaster;
                leftRoom.Raise();
                connectedToMaster.Raise();
            },
            [&](PlayerEntered& m) {
                if (!room_) return;
                NetPlayer& player = room_->players[m.player.actor];
                // An actor that is already listed is replaced as a whole, so nothing of an earlier
                // entry is left.
                player = {.actor = m.player.actor, .nickname = m.player.nickname, .properties = m.player.properties};
                // Handlers get a copy, because one that leaves the room would destroy the player
                // that a reference points to.
                const NetPlayer copy = player;
                playerEntered.Raise(copy);
            },
            [&](PlayerLeft& m) {
                if (!room_) return;
                const auto found = room_->players.find(m.actor);
                if (found == room_->players.end()) return;
                // Copied before the erase, as the event still has to tell who left.
                const NetPlayer gone = found->second;
                room_->players.erase(found);
                const bool switched = room_->master != m.master;
                room_->master = m.master;
                // The mark is set anew on everyone, so exactly the player with the master's number
                // carries it.
                for (auto& [actor, player] : room_->players) player.isMaster = actor == m.master;
                playerLeft.Raise(gone);
                // Raised after playerLeft, and only when the master is another one than before and
                // is known in the room.
                if (const NetPlayer* const master = Player(m.master); switched && master) {
                    const NetPlayer copy = *master;
                    masterClientSwitched.Raise(copy);
                }
            },
            [&](PlayerChanged& m) {
                NetPlayer* const player = Player(m.actor);
                if (!player) return;
                // The local name is already up to date here, and an echo of an earlier change must
                // not set it back.
                player->nickname = player->isLocal ? local_.nickname : m.nickname;
                if (!player->isLocal) {
                    for (const auto& [key, value] : m.changes) player->properties.insert_or_assign(key, value);
                }
                const NetPlayer copy = *player;
                playerPropertiesUpdate.Raise(copy, m.changes);
            },
            [&](RoomChanged& m) {
                if (!room_) return;
                // The two flags come as their present values, whereas the properties are only
                // those that changed and are merged.
                room_->options.open = m.open;
                room_->options.visible = m.visible;
                for (const auto& [key, value] : m.changes) room_->options.properties.insert_or_assign(key, value);
                roomPropertiesUpdate.Raise(m.changes);
            },
            [&](SceneChanged& m) {
                if (!room_) return;
                room_->scene = m.scene;
                // Does nothing for the client that is already in this scene, or that doesn't
                // follow the room.
                FollowRoomScene();
            },
            [&](ReplayBegin&) {
                // The replay holds all that the held state messages told, as it stands now; only plain calls are
                // still news.
                std::erase_if(held_, [](const ToClient& held) {
                    const CallRelay* const call = std::get_if<CallRelay>(&held);
                    // A buffered call comes again in the replay, so keeping it here as well would
                    // run it twice.
                    return !call || call->buffered;
                });
                awaitingReplay_ = false;
                // Replayed messages are applied directly from now on, unless a scene is loading;
                // the calls that are still held wait for ReplayEnd.
                replaying_ = true;
            },
            [&](ReplayEnd&) { replaying_ = false; },
            [&](auto&) {},
        },
        message);
}

void Network::HandleObjectMessage(ToClient& message) {
    // The room may have ended after the message was sent, and its objects with it.
    if (!room_) return;
    std::visit(Overloaded{
                   [&](Instantiated& m) {
                       // An id that is already here isn't built a second time, so an object told
                       // of twice stays single.
                       if (!FindView(m.object.viewId)) Spawn(m);
                   },
                   [&](Destroyed& m) {
                       if (NetworkView* const view = FindView(m.viewId)) {
                           view->goneRemotely_ = true;
                           // The same steps as for a local removal, without a message back, since
                           // it is the server that reports it.
                           Unregister(*view);
                           view->object.Destroy();
                       }
                   },
                   [&](CallRelay& m) {
                       NetworkView* const view = FindView(m.call.viewId);
                       if (!view) {
                           Log::Warning("A call \"{}\" came for view {}, which isn't here", m.call.method,
                                        m.call.viewId);
                           // Its object may have been destroyed, or never built for lack of a
                           // template. The call is dropped, not kept for later.
                           return;
                       }
                       view->Deliver(m.call.method, m.call.args.bytes, {m.sender, m.call.viewId});
                   },
                   [&](StreamRelay& m) {
                       NetworkView* const view = FindView(m.stream.viewId);
                       // One that comes before its object, or from someone else than the owner, is ignored.
                       if (!view || view->OwnerActor() != m.sender) return;
                       // Zero means that none was read yet, so the first stream passes whatever
                       // its number. After 7, stream 9 is taken, and an 8 that comes late is
                       // dropped.
                       if (view->readSequence_ != 0 && m.stream.sequence <= view->readSequence_) return;
                       view->readSequence_ = m.stream.sequence;
                       ViewStream stream(std::span<const std::uint8_t>(m.stream.values.bytes));
                       // The same method that writes the owner's state reads it here; the way the
                       // stream was constructed, from received bytes or from a buffer to fill,
                       // decides which.
                       view->Serialize(stream, {m.sender, m.stream.viewId});
                   },
                   [&](auto&) {},
               },
               message);
}

}  // namespace slipline
