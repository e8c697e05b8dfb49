/*
 * Holds the settings in memory and saves them as whole snapshots to an SQLite file. Open reads the
 * file and starts a writer thread, which alone uses the connection from then on. A change only
 * notes the time; Tick or Flush later copies the values into the writer's single pending slot. The
 * slot and the busy flag are shared under the mutex, and one condition variable serves both sides:
 * it tells the thread of work and the waiting caller that it is done.
 */
#include "platform/storage/pref_store.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>

#include <sqlite3.h>

#include "platform/core/log.h"

namespace slipline {
namespace {

constexpr const char* kFileName = "settings.db";
// These numbers are stored in the file. WriteAll takes them from the index of the value's variant,
// so they must match the order of its alternatives.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

/// Owns one open connection.
struct Database {
    sqlite3* handle = nullptr;

    // Closing a null handle does nothing, so this also suits a connection that was never opened.
    ~Database() { sqlite3_close(handle); }

    bool Run(const char* sql) const { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::string LastError() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

/// Reads every row, or fails when the file isn't a readable store.
std::optional<PrefMap> ReadAll(const Database& db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.handle, "SELECT key, kind, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    PrefMap values;
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (!key) continue;
        switch (sqlite3_column_int(statement, 1)) {
            case kInt: values[key] = sqlite3_column_int(statement, 2); break;
            case kFloat: values[key] = static_cast<float>(sqlite3_column_double(statement, 2)); break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
                // The text is fetched before its byte count, so the count belongs to the text
                // form. Using the count keeps embedded zero characters, and a NULL value becomes
                // an empty string of 0 bytes.
                values[key] = std::string(text ? text : "", sqlite3_column_bytes(statement, 2));
                break;
            }
            default: break;  // A row of a kind we don't know is left out.
        }
    }
    sqlite3_finalize(statement);
    // The loop also ends on an error, and then the rows read so far must not pass for the whole
    // store.
    if (status != SQLITE_DONE) return std::nullopt;
    return values;
}

// Replaces the whole table in one transaction: keys missing from the snapshot disappear, and a
// failure on the way leaves the old rows as they were.
bool WriteAll(const Database& db, const PrefMap& values) {
    if (!db.Run("BEGIN IMMEDIATE")) return false;
    sqlite3_stmt* insert = nullptr;
    bool ok = db.Run("DELETE FROM prefs") &&
              sqlite3_prepare_v2(db.handle, "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1, &insert,
                                 nullptr) == SQLITE_OK;
    for (auto entry = values.begin(); ok && entry != values.end(); ++entry) {
        const auto& [key, value] = *entry;
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, static_cast<int>(value.index()));
        if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(insert, 3, *number);
        if (const float* number = std::get_if<float>(&value)) sqlite3_bind_double(insert, 3, *number);
        if (const std::string* text = std::get_if<std::string>(&value))
            sqlite3_bind_text(insert, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A statement that has been stepped must be reset before the next row can be bound to it.
        sqlite3_reset(insert);
    }
    // Finalizing null does nothing, so a failed DELETE, which leaves the statement unprepared, can
    // pass through here too.
    sqlite3_finalize(insert);
    if (ok && db.Run("COMMIT")) return true;
    db.Run("ROLLBACK");
    return false;
}

}  // namespace

/// The thread that writes snapshots, newest first: an older one that was never written is simply dropped.
struct PrefStore::Writer {
    Database db;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<PrefMap> pending;
    bool busy = false;
    bool failing = false;  ///< Logged once until a write succeeds again.
    std::jthread thread;   ///< Last, so that it stops before the rest goes.

    void Serve(const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return pending || stop.stop_requested(); });
            // Reached without a snapshot only when a stop was requested. A snapshot that is still
            // pending is written first.
            if (!pending) return;
            const PrefMap snapshot = std::move(*pending);
            pending.reset();
            busy = true;
            // Writing happens outside the lock, so Flush can leave a newer snapshot meanwhile
            // without waiting for the disk; busy shows that this one is still under way.
            lock.unlock();
            const bool written = WriteAll(db, snapshot);
            lock.lock();
            busy = false;
            if (!written && !std::exchange(failing, true)) {
                // Not through Log: this thread has no application. The old state stays on disk.
                fmt::print(stderr, "Saving the settings failed: {}\n", db.LastError());
            }
            if (written) failing = false;
            changed.notify_all();
        }
    }
};

// Answers nothing on success and a message on failure.
std::optional<std::string> PrefStore::Open(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path path = fs::path(folder) / kFileName;
    const fs::path probe = fs::path(folder) / ".write-test";
    // Creating a real file shows whether the folder can be written to, and also catches a failure
    // to create it above.
    if (std::FILE* file = std::fopen(probe.c_str(), "w")) {
        std::fclose(file);
        fs::remove(probe, error);
    } else {
        return fmt::format("The data folder \"{}\" can't be written to", folder);
    }

    // The second attempt works on a new file, after the first has moved an unreadable one aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto writer = std::make_unique<Writer>();
        const int opened = sqlite3_open_v2(path.c_str(), &writer->db.handle,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        std::optional<PrefMap> read;
        if (opened == SQLITE_OK && writer->db.Run("PRAGMA journal_mode=WAL") &&
            writer->db.Run("PRAGMA synchronous=NORMAL") &&
            writer->db.Run("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"))
            read = ReadAll(writer->db);
        if (read) {
            values_ = std::move(*read);
            writer_ = std::move(writer);
            // The thread keeps a plain pointer to the Writer, which stays valid because moving the
            // unique_ptr does not move what it owns. From here on the connection belongs to the
            // thread.
            writer_->thread =
                std::jthread([writer = writer_.get()](const std::stop_token& stop) { writer->Serve(stop); });
            return std::nullopt;
        }
        // Keep what can't be read for whoever wants to look at it, and start afresh.
        const std::string reason = writer->db.LastError();
        // Closes the connection before its file is renamed.
        writer.reset();
        const auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
        const fs::path aside = fs::path(folder) / fmt::format("settings-unreadable-{}.db", stamp);
        fs::rename(path, aside, error);
        // These side files belong to the database that was moved and must not be taken for part of
        // the new one.
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(path.string() + suffix, error);
        Log::Error("The saved settings could not be read ({}); they were moved to \"{}\" and the game starts afresh",
                   reason, aside.filename().string());
        if (error) break;
    }
    return fmt::format("No settings store can be made in \"{}\"", folder);
}

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() {
    FlushAndWait();
    if (writer_) {
        {
            // Under the lock, or the writer could look, miss the request and sleep through the wake-up below.
            std::lock_guard lock(writer_->mutex);
            writer_->thread.request_stop();
        }
        // The wait knows nothing of the stop token, so the thread has to be woken to see the
        // request. Destroying the writer then joins it.
        writer_->changed.notify_all();
    }
}

void PrefStore::MarkChanged(double realNow) {
    // The first unsaved change sets the time: after changes at 10 and 10.4 it stays 10, so steady
    // changes can't put off the write forever.
    if (!changedSince_) changedSince_ = realNow;
}

void PrefStore::Tick(double realNow) {
    if (changedSince_ && realNow - *changedSince_ >= kWriteDelay) Flush();
}

void PrefStore::Flush() {
    if (!changedSince_) return;
    changedSince_.reset();
    if (!writer_) return;
    std::lock_guard lock(writer_->mutex);
    // Overwrites a snapshot that the thread has not taken yet; the new one holds all the values,
    // so nothing is lost.
    writer_->pending = values_;
    writer_->changed.notify_all();
}

void PrefStore::FlushAndWait() {
    Flush();
    if (!writer_) return;
    std::unique_lock lock(writer_->mutex);
    // Both must be clear: the slot is already empty while its snapshot is being written. A failed
    // write ends the wait as well.
    writer_->changed.wait(lock, [&] { return !writer_->pending && !writer_->busy; });
}

}  // namespace slipline
