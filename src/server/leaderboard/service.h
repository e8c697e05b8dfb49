#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/leaderboard/boards.h"
#include "server/leaderboard/requests.h"

namespace slipline {

/// The daily leaderboards, served over HTTP with JSON bodies and kept in SQLite. Each board holds one best entry per
/// device and UTC day, best first; a new day starts empty. A device is known only by the hash of its token, and a
/// reader learns only which entry is its own. Requests that can't be served are refused with a message that says why.
///
///     GET  /v1/boards/KEY/today[?count=N]    {"day": "2024-06-01", "entries": [{"name", "score", "mine"}, ...]}
///     POST /v1/boards/KEY/entries            {"name": "...", "score": 123}  ->  {"kept": true}
///
/// Both carry the device's token in the Device-Token header; a refusal answers {"error": "..."}.
class LeaderboardService {
public:
    /// Seconds since 1970, UTC.
    using Clock = std::function<std::int64_t()>;

    struct Settings {
        std::vector<LeaderboardBoard> boards = DefaultLeaderboardBoards();
        LeaderboardLimits limits;
        int burst = 40;                ///< Requests one address may make at once,
        double requestsPerSecond = 4;  ///< and then on average.
        int threads = 4;               ///< That serve requests.
        int keepDays = 7;              ///< Older days are forgotten.
        Clock clock;                   ///< Empty: the system's. Called from the serving threads.
    };

    LeaderboardService();
    explicit LeaderboardService(Settings settings);
    LeaderboardService(const LeaderboardService&) = delete;
    LeaderboardService& operator=(const LeaderboardService&) = delete;
    /// Stops.
    ~LeaderboardService();

    /// Opens the store in `dataDir` and serves TCP on `address`:`port`; port 0 takes a free one. Answers an error text
    /// when either fails.
    std::optional<std::string> Start(const std::string& address, int port, const std::string& dataDir);
    /// Waits for the requests under way to be answered, and closes the store.
    void Stop();

    bool IsRunning() const;
    /// The port it serves on, once started.
    int Port() const;

private:
    struct Server;

    Settings settings_;
    std::unique_ptr<Server> server_;
    int port_ = 0;
};

}  // namespace slipline
