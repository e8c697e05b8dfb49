#pragma once

namespace slipline {

/// Keeps the player's rebound controls in the saved settings, under "rebinds", as the input system's own override
/// JSON.
struct QVX_RebindSaveLoad {
    static constexpr const char* kKey = "rebinds";

    /// Writes the overrides of the input-action asset; nothing without one.
    static void Save();
    /// Puts back what was saved, in place of every override the asset has. A value that can't be read leaves the
    /// default bindings; a missing or empty one changes nothing.
    static void Load();
};

}  // namespace slipline
