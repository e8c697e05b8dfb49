#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "protocol/messages.h"

namespace slipline::server {

/// One room's state on the server: its players by actor number, its live network-instantiated objects and the buffered
/// calls that a newcomer is played. Connection is the service's own record of a client.
template <class Connection>
struct RoomOf {
    std::string name;
    protocol::RoomOptions options;
    std::string scene;  ///< The master's last synchronized load.
    std::int32_t nextActor = 1;
    std::int32_t master = 0;
    std::map<std::int32_t, Connection*> players;  ///< By actor number, so the first is the lowest.

    std::vector<protocol::Instantiated> views;        ///< In order of creation.
    std::map<std::int32_t, std::int32_t> lastViewId;  ///< By actor: ids only rise.
    std::vector<protocol::CallRelay> buffered;        ///< In the order they were sent.

    static bool IsSceneView(std::int32_t viewId) { return viewId > 0 && viewId < protocol::kViewsPerActor; }
    bool IsFull() const { return static_cast<int>(players.size()) >= options.maxPlayers; }
    bool IsListed(const std::string& key) const {
        return std::ranges::find(options.lobbyProperties, key) != options.lobbyProperties.end();
    }

    const protocol::Instantiated* FindView(std::int32_t viewId) const {
        const auto found = std::ranges::find(views, viewId, [](const auto& view) { return view.object.viewId; });
        return found == views.end() ? nullptr : &*found;
    }
    std::vector<std::int32_t> ViewsOf(std::int32_t actor) const {
        std::vector<std::int32_t> ids;
        for (const auto& view : views) {
            if (view.owner == actor) ids.push_back(view.object.viewId);
        }
        return ids;
    }
    int ObjectCount(std::int32_t actor) const {
        return static_cast<int>(std::ranges::count(views, actor, &protocol::Instantiated::owner));
    }
    /// With the calls that were buffered on it.
    void RemoveView(std::int32_t viewId) {
        std::erase_if(views, [&](const auto& view) { return view.object.viewId == viewId; });
        std::erase_if(buffered, [&](const auto& call) { return call.call.viewId == viewId; });
    }
};

}  // namespace slipline::server
