#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/leaderboard/requests.h"

namespace slipline {

/// One row of a board as it is read back.
struct LeaderboardRow {
    std::string userName;
    std::int64_t score = 0;
    bool isMine = false;  ///< Sent by the device that asks.
};

/// Keeps each device's best entry per board and day in an SQLite file. A write that returned has reached the disk,
/// so that an acknowledged score survives a kill. Safe to use from several threads.
class LeaderboardStore {
public:
    static constexpr const char* kFileName = "leaderboards.db";

    LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;
    ~LeaderboardStore();

    /// Opens the store in `folder`, making both when missing. Answers an error text when that fails.
    std::optional<std::string> Open(const std::string& folder);

    /// Keeps the entry when it beats the device's best of that day, or is its first. Answers whether it was kept,
    /// or nothing when the store failed. A kept entry also brings its name.
    std::optional<bool> Submit(const LeaderboardUpload& upload, std::int64_t day, std::int64_t secondsNow);

    /// The day's best entries, best first; equal scores in the order they were reached.
    std::optional<std::vector<LeaderboardRow>> Best(const LeaderboardFetch& fetch, std::int64_t day);

    /// Forgets the days before `day`.
    void ForgetBefore(std::int64_t day);

private:
    struct Database;

    std::mutex mutex_;
    std::unique_ptr<Database> db_;
};

}  // namespace slipline
