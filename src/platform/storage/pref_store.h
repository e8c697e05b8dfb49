#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/storage/prefs.h"

namespace slipline {

/// Keeps one application's saved settings in memory and copies them to an SQLite file behind the game's back: a
/// writer thread stores a whole snapshot in one transaction, so a kill or a full disk leaves the last complete state.
/// Writes go out within two seconds of a change, at scene changes and when the application ends.
///
/// Without a data folder it keeps the settings in memory only.
class PrefStore {
public:
    /// Longest time, in real seconds, between a change and its write.
    static constexpr double kWriteDelay = 1.5;

    PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    /// Writes what is pending, and waits for it.
    ~PrefStore();

    /// Reads the store in `folder`, made if missing. An unreadable file is renamed aside, never overwritten, and the
    /// settings start empty. Answers an error text when the folder can't hold a store at all.
    std::optional<std::string> Open(const std::string& folder);
    bool IsOpen() const { return writer_ != nullptr; }

    PrefMap& Values() { return values_; }
    /// After each change of Values().
    void MarkChanged(double realNow);
    /// Hands the writer a snapshot when one is due. Call once a frame.
    void Tick(double realNow);
    /// Changes that the writer hasn't been handed yet.
    bool HasUnsavedChanges() const { return changedSince_.has_value(); }
    /// Hands the writer a snapshot now, if anything changed.
    void Flush();
    /// Flushes and waits until the snapshot is on disk.
    void FlushAndWait();

private:
    struct Writer;

    PrefMap values_;
    std::optional<double> changedSince_;
    std::unique_ptr<Writer> writer_;
};

}  // namespace slipline
