#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/context.h"
#include "platform/core/math.h"

namespace slipline {

enum class SoundOutput {
    None,      ///< Sources keep time, but nothing is mixed.
    Device,    ///< The machine's sound device; silence when it has none.
    Loopback,  ///< Mixed into memory, in step with the frames, for the host to read.
};

/// What a host hands to its application. The defaults suit a test: nothing outside the process is touched.
struct HostSetup {
    std::optional<std::uint64_t> seed;  ///< Absent: from the operating system.
    std::string dataDir;                ///< Where settings are saved. Empty: in memory only.
    std::string server;                 ///< HOST[:PORT] of the rooms and leaderboards. Empty: none is reachable.
    IVec2 screenSize{1280, 720};        ///< Pixels. The host keeps it up to date.
    bool touch = false;                 ///< The player has fingers and no keys: show the on-screen controls.
    SoundOutput sound = SoundOutput::None;
    /// A longer frame counts as this long, so that catching up after a stall never spirals.
    float longestFrame = 0.1f;
    std::function<void(const std::string& url)> openUrl;
};

/// The current application's set-up.
inline const HostSetup& Host() { return Shared<HostSetup>(); }

}  // namespace slipline
