#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"

namespace slipline {

/// One entry of a board, as the service answers it.
struct LeaderboardEntry {
    std::string userName;
    std::int64_t score = 0;
    bool isMine = false;  ///< Sent from this device.
};

/// What one request to the leaderboards came to.
struct LeaderboardReply {
    bool ok = false;
    std::string error;                      ///< Why not, when not ok; for the log.
    std::vector<LeaderboardEntry> entries;  ///< A fetch's, best first.
};

/// The game's way to the daily leaderboards of the configured server (the host's HOST[:PORT]). Boards are addressed by
/// their public keys, which the game's configuration holds.
///
/// Requests run on threads of their own, each bounded by a time-out, so that no frame ever waits for the network.
/// Their callbacks run on the main thread at the start of a frame, and not at all once their owner is gone. Without a
/// server, a request fails at the next frame. The device is known to the service by a token that is made once from
/// the operating system's randomness and kept in the saved settings.
class LeaderboardClient {
public:
    using Callback = std::function<void(const LeaderboardReply&)>;

    /// The saved setting that holds this device's token.
    static constexpr const char* kDeviceTokenKey = "LeaderboardDevice";
    /// The port of a server that is named without one: the same number as the rooms'.
    static constexpr int kDefaultPort = 7717;
    /// UTF-16 units of a user name that the service keeps; an upload sends no more.
    static constexpr int kMaxNameUnits = 24;

    float timeoutSeconds = 5;  ///< To connect, and again for each read or write.
    int maxWaiting = 32;       ///< Requests not yet answered; beyond that, a request fails at once.

    LeaderboardClient();
    LeaderboardClient(const LeaderboardClient&) = delete;
    LeaderboardClient& operator=(const LeaderboardClient&) = delete;
    /// Abandons the requests that wait and cuts those under way short (one that is still connecting may take up to the
    /// time-out); no callback runs.
    ~LeaderboardClient();

    /// Offers a score to a board. The reply is ok once the service holds it, or a better one of this device today.
    void Upload(Lifetime owner, const std::string& boardKey, const std::string& userName, std::int64_t score,
                Callback done);
    /// Asks for a board's best entries of the current UTC day, at most `count` of them.
    void FetchToday(Lifetime owner, const std::string& boardKey, Callback done, int count = 10);

    /// Runs the callbacks of the requests that have ended. The application calls this first in each frame.
    void Deliver();

private:
    struct Request;
    struct Workers;
    struct Waiting {
        Lifetime owner;
        Callback done;
    };

    /// `request.path` holds what follows the board's own path.
    void Send(Lifetime owner, const std::string& boardKey, Request request, Callback done);
    void Fail(std::uint64_t id, std::string error);
    const std::string& DeviceToken();

    std::uint64_t lastId_ = 0;
    std::map<std::uint64_t, Waiting> waiting_;  ///< By request id, in the order they were made.
    std::vector<std::pair<std::uint64_t, LeaderboardReply>> failedAtOnce_;
    std::string deviceToken_;
    std::shared_ptr<Workers> workers_;  ///< Made with the first request that reaches a server.
};

/// The current application's client.
LeaderboardClient& Leaderboards();

}  // namespace slipline
