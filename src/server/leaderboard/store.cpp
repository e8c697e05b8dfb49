/*
 * Keeps the entries in an SQLite file, one row for each board, day and device. Open builds the
 * connection, the schema and three prepared statements, which the other methods then reuse by
 * binding, stepping and resetting. One mutex guards the connection and its statements, so each use
 * of them must hold it. Until an Open succeeds, Submit and Best answer nothing and ForgetBefore
 * does nothing.
 */
#include "server/leaderboard/store.h"

#include <filesystem>

#include <sqlite3.h>

namespace slipline {
namespace {

// Runs at each Open, where IF NOT EXISTS leaves existing tables as they are, so a column added
// here wouldn't reach an old file. The index follows the order of kBest, which can then read the
// top rows without sorting.
constexpr const char* kSchema = R"(
    CREATE TABLE IF NOT EXISTS entries (
        board TEXT NOT NULL,
        day INTEGER NOT NULL,
        device BLOB NOT NULL,
        name TEXT NOT NULL,
        score INTEGER NOT NULL,
        reached INTEGER NOT NULL,
        PRIMARY KEY (board, day, device));
    CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (board, day, score DESC, reached);
)";

// Keeps the best score in one step, without reading first. With 500 stored, 400 or another 500
// changes nothing, not even the name, while 600 replaces name, score and time.
constexpr const char* kSubmit = R"(
    INSERT INTO entries (board, day, device, name, score, reached) VALUES (?1, ?2, ?3, ?4, ?5, ?6)
    ON CONFLICT (board, day, device) DO UPDATE SET name = excluded.name, score = excluded.score,
        reached = excluded.reached
    WHERE excluded.score > entries.score
)";

// Among equal scores the one reached first leads, and rowid settles the same second. The third
// column is 1 for the asking device's own row, otherwise 0.
constexpr const char* kBest = R"(
    SELECT name, score, device = ?3 FROM entries WHERE board = ?1 AND day = ?2
    ORDER BY score DESC, reached, rowid LIMIT ?4
)";

constexpr const char* kForget = "DELETE FROM entries WHERE day < ?1";

/// A prepared statement that is reset after each use.
class Statement {
public:
    // Bad SQL or a failed connection leaves the pointer null, which operator bool reports and Open
    // checks.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* Get() const { return statement_; }

    void Bind(int index, const std::string& text) {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the argument
        // needn't outlive the call.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, std::int64_t number) { sqlite3_bind_int64(statement_, index, number); }
    void Bind(int index, const DeviceHash& hash) {
        sqlite3_bind_blob(statement_, index, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
    }
    void Reset() {
        // Resetting also ends the statement's hold on the database, but keeps the bound values, so
        // those are cleared separately.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

struct LeaderboardStore::Database {
    sqlite3* handle = nullptr;
    std::unique_ptr<Statement> submit, best, forget;

    ~Database() {
        // Statements must be finalized before the connection: sqlite3_close refuses to close while
        // any are left.
        submit.reset();
        best.reset();
        forget.reset();
        sqlite3_close(handle);
    }

    bool Run(const char* sql) const { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The handle stays null only when SQLite couldn't allocate it.
    std::string LastError() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

LeaderboardStore::LeaderboardStore() = default;
LeaderboardStore::~LeaderboardStore() = default;

std::optional<std::string> LeaderboardStore::Open(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error isn't looked at here: without the folder, opening the file below fails and reports
    // it.
    fs::create_directories(folder, error);
    const fs::path path = fs::path(folder) / kFileName;

    auto db = std::make_unique<Database>();
    // NOMUTEX turns off SQLite's own lock on the connection, which leaves mutex_ to keep threads
    // apart.
    const int opened = sqlite3_open_v2(path.c_str(), &db->handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Every acknowledged write is synced: WAL keeps that cheap.
    if (opened != SQLITE_OK || !db->Run("PRAGMA journal_mode=WAL") || !db->Run("PRAGMA synchronous=FULL") ||
        !db->Run(kSchema))
        return "The leaderboard store \"" + path.string() + "\" can't be opened: " + db->LastError();
    // Prepared after the schema has run, since preparing fails while the table doesn't exist.
    db->submit = std::make_unique<Statement>(db->handle, kSubmit);
    db->best = std::make_unique<Statement>(db->handle, kBest);
    db->forget = std::make_unique<Statement>(db->handle, kForget);
    if (!*db->submit || !*db->best || !*db->forget)
        return "The leaderboard store can't be prepared: " + db->LastError();

    // The new database is complete by now, so the lock covers just the swap. An Open that fails
    // earlier leaves the previous one in use.
    const std::scoped_lock lock(mutex_);
    db_ = std::move(db);
    return std::nullopt;
}

std::optional<bool> LeaderboardStore::Submit(const LeaderboardUpload& upload, std::int64_t day,
                                             std::int64_t secondsNow) {
    const std::scoped_lock lock(mutex_);
    if (!db_) return std::nullopt;
    Statement& submit = *db_->submit;
    submit.Bind(1, upload.board);
    submit.Bind(2, day);
    submit.Bind(3, upload.device);
    submit.Bind(4, upload.userName);
    submit.Bind(5, upload.score);
    submit.Bind(6, secondsNow);
    const bool done = sqlite3_step(submit.Get()) == SQLITE_DONE;
    submit.Reset();
    if (!done) return std::nullopt;
    // 1 after an insert or an update, 0 when the stored score was at least as good. It must be
    // read under the same lock, before another write changes it.
    return sqlite3_changes(db_->handle) > 0;
}

std::optional<std::vector<LeaderboardRow>> LeaderboardStore::Best(const LeaderboardFetch& fetch, std::int64_t day) {
    const std::scoped_lock lock(mutex_);
    if (!db_) return std::nullopt;
    Statement& best = *db_->best;
    best.Bind(1, fetch.board);
    best.Bind(2, day);
    best.Bind(3, fetch.device);
    best.Bind(4, std::int64_t{fetch.count});
    std::vector<LeaderboardRow> rows;
    int status;
    while ((status = sqlite3_step(best.Get())) == SQLITE_ROW) {
        // SQLite's text is valid only until the next step or reset, so it is copied into the row.
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(best.Get(), 0));
        rows.push_back({.userName = std::string(name ? name : "", sqlite3_column_bytes(best.Get(), 0)),
                        .score = sqlite3_column_int64(best.Get(), 1),
                        .isMine = sqlite3_column_int(best.Get(), 2) != 0});
    }
    best.Reset();
    // The loop also ends on an error; the rows read so far are then dropped rather than passed off
    // as the whole board.
    if (status != SQLITE_DONE) return std::nullopt;
    return rows;
}

void LeaderboardStore::ForgetBefore(std::int64_t day) {
    const std::scoped_lock lock(mutex_);
    if (!db_) return;
    db_->forget->Bind(1, day);
    // The result isn't reported. Rows left by a failed delete still match the condition of a later
    // call.
    sqlite3_step(db_->forget->Get());
    db_->forget->Reset();
}

}  // namespace slipline
