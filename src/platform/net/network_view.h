#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/net/view_stream.h"
#include "platform/scene/object.h"
#include "protocol/messages.h"

namespace slipline {

using protocol::CallTarget;

/// How a view's observed components are sent.
enum class ViewSync {
    Off,
    Unreliable,  ///< 50 times a second; a lost one is not sent again, and a late one is dropped.
};

/// Who may own a view. Only fixed ownership exists: the creator owns its objects for their whole life.
enum class Ownership { Fixed };

/// Makes an object one thing on every client of a room: it has an id, an owner, components whose state it streams,
/// and remote calls by name.
///
/// An instantiated object's view belongs to the client that instantiated it, which the network sets up before the
/// object wakes. A view that a scene builds belongs to the master client, or to nobody outside a room; outside a room
/// every view counts as the local player's.
class NetworkView : public Component {
public:
    /// For a view that a scene builds: its id, 1 to 9999, the same on every client. 0: the next free one, counted in
    /// order of creation from each scene load, which is the same on clients that build the same scene.
    int sceneViewId = 0;
    ViewSync synchronization = ViewSync::Unreliable;
    Ownership ownership = Ownership::Fixed;

    // What the network set

    int ViewId() const { return viewId_; }
    /// The owner's actor number; 0 for a scene view outside a room.
    int OwnerActor() const;
    bool IsMine() const;
    bool IsSceneView() const { return resource_.empty(); }
    /// The resource it was instantiated from, and the data given then.
    const std::string& ResourceName() const { return resource_; }
    std::vector<Value> InstantiationData() const { return protocol::UnpackValues(data_.bytes); }

    // Streams

    /// Adds it at the end of the observed list, unless it is there already. It must be a StreamObserved.
    void Observe(Component& component);
    bool Observes(const Component& component) const;
    int ObservedCount() const { return static_cast<int>(observed_.size()); }

    // Remote calls

    /// Answers calls of that name with typed arguments, for as long as `owner` lives: `handler(args..., info)`. A call
    /// whose arguments are not of these types is logged and runs nothing. The handler may leave out `info`.
    template <class... Args, class Handler>
    void Answer(Lifetime owner, std::string name, Handler handler) {
        answers_.push_back(
            {owner, std::move(name),
             [handler = std::move(handler)](protocol::ValueReader& reader, const MessageInfo& info) {
                 std::tuple<std::decay_t<Args>...> args;
                 const bool ok = std::apply([&](auto&... arg) { return (reader.Read(arg) && ...); }, args);
                 if (!ok || !reader.AtEnd()) return false;
                 std::apply(
                     [&](auto&... arg) {
                         if constexpr (std::is_invocable_v<Handler&, decltype(arg)..., const MessageInfo&>) {
                             handler(arg..., info);
                         } else {
                             handler(arg...);
                         }
                     },
                     args);
                 return true;
             }});
    }

    /// Calls it on the clients that `target` names. A call to all runs here at once; buffered calls are kept for
    /// those who join later, until this client leaves or the object goes.
    template <class... Args>
    void Call(std::string_view name, CallTarget target, const Args&... args) {
        protocol::PackedValues packed;
        (packed.Add(Value(args)), ...);
        SendCall(name, target, std::move(packed));
    }

    /// Runs the answers to a call. False, and logged, when none of them took its arguments.
    bool Deliver(std::string_view name, std::span<const std::uint8_t> args, const MessageInfo& info);

    /// Writes the observed components' state, or reads it into them.
    void Serialize(ViewStream& stream, const MessageInfo& info);

private:
    friend class Network;

    struct Answerer {
        Lifetime owner;
        std::string name;
        std::function<bool(protocol::ValueReader&, const MessageInfo&)> run;
    };
    struct Observed {
        Ref<Component> component;
        StreamObserved* stream;  ///< The same component, good while `component` is.
    };

    void OnCreate() override;
    void OnDestroy() override;
    void SendCall(std::string_view name, CallTarget target, protocol::PackedValues args);

    int viewId_ = 0;
    int owner_ = 0;  ///< Instantiated ones only.
    std::string resource_;
    protocol::PackedValues data_;
    std::vector<Observed> observed_;
    std::vector<Answerer> answers_;
    std::uint32_t sentSequence_ = 0;
    std::uint32_t readSequence_ = 0;
    bool goneRemotely_ = false;  ///< Its owner destroyed it; nothing needs to be sent.
};

}  // namespace slipline
