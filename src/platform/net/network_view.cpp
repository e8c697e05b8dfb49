/*
 * Ties a view's life to the network: creation settles its id and registers it, destruction may
 * tell the server and then unregisters it. In between, remote calls are matched by name to stored
 * answers, and streams pass through the observed components in the order they were added.
 */
#include "platform/net/network_view.h"

#include "platform/net/network.h"

namespace slipline {

int NetworkView::OwnerActor() const {
    if (!IsSceneView()) return owner_;
    const NetRoom* const room = Net().CurrentRoom();
    // Read afresh on each call, so scene views change owner as soon as the room's master does.
    return room ? room->master : 0;
}

// Without the room test, an instantiated view with owner 3 would be compared with a LocalActor()
// of 0.
bool NetworkView::IsMine() const { return !Net().InRoom() || OwnerActor() == Net().LocalActor(); }

void NetworkView::Observe(Component& component) {
    StreamObserved* const stream = dynamic_cast<StreamObserved*>(&component);
    if (!stream) return Log::Error("{} cannot be observed: it has no stream", component.Describe());
    if (!Observes(component)) observed_.push_back({component, stream});
}

bool NetworkView::Observes(const Component& component) const {
    return std::ranges::any_of(observed_, [&](const Observed& entry) { return entry.component == &component; });
}

void NetworkView::Serialize(ViewStream& stream, const MessageInfo& info) {
    for (const Observed& entry : observed_) {
        // The reference is tested first because the raw stream pointer dangles once the component
        // is gone.
        if (entry.component) entry.stream->OnSerializeView(stream, info);
    }
}

bool NetworkView::Deliver(std::string_view name, std::span<const std::uint8_t> args, const MessageInfo& info) {
    bool answered = false, ran = false;
    // Answers added while this runs wait for the next call.
    for (std::size_t i = 0, count = answers_.size(); i < count; ++i) {
        if (!answers_[i].owner || answers_[i].name != name) continue;
        answered = true;
        // Each answer gets its own reader, so a second one of the same name decodes from the first
        // byte again.
        protocol::ValueReader reader(args);
        if (answers_[i].run(reader, info)) {
            ran = true;
        } else {
            Log::Warning("The call \"{}\" on {} came with other arguments than it takes{}{}", name, Describe(),
                         reader.Error().empty() ? "" : ": ", reader.Error());
        }
    }
    std::erase_if(answers_, [](const Answerer& answer) { return !answer.owner; });
    if (!answered) Log::Warning("Nothing on {} answers the call \"{}\"", Describe(), name);
    return ran;
}

void NetworkView::SendCall(std::string_view name, CallTarget target, protocol::PackedValues args) {
    Net().SendCall(*this, name, target, std::move(args));
}

void NetworkView::OnCreate() {
    // An id set before waking is kept; otherwise a sceneViewId of 7 gives 7, and 0 or less takes
    // the next free one.
    if (viewId_ == 0) viewId_ = sceneViewId > 0 ? sceneViewId : Net().NextSceneViewId();
    Net().Register(*this);
}

void NetworkView::OnDestroy() {
    Network& net = Net();
    if (!IsSceneView() && !goneRemotely_ && net.InRoom() && !net.OfflineMode() && IsMine()) {
        net.Send(protocol::Destroy{viewId_});
    }
    net.Unregister(*this);
}

}  // namespace slipline
