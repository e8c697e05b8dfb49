#pragma once

#include <string>

#include "platform/core/math.h"

namespace slipline::bench {

/// How to measure the game's scenes.
struct ScenesOptions {
    IVec2 size{1280, 720};  ///< Pixels of the offscreen screen.
    int frames = 40;        ///< Timed frames at each place.
    int quality = -1;       ///< Quality level; -1 keeps the default.
    bool sweep = false;     ///< Also count draws and triangles from every stretch of road, the docks and the lot.
    std::string shots;      ///< A folder for a picture of each place; empty takes none.
    std::string only;       ///< Measures only the place of this name; empty measures all.
};

/// Runs the real game offscreen and prints what its scenes cost: how long the menu takes to come up and the city to
/// load (from asking to the first frame drawn), and, with the player's car at a dozen and more places round the city
/// behind the chase camera, the draw calls, triangles and frame times (median and worst, the frame's whole work with
/// the device finished). Answers 0 when every budget is met.
int RunScenes(const ScenesOptions& options);

}  // namespace slipline::bench
