#pragma once

#include <functional>
#include <string>

#include "platform/core/setup.h"

namespace slipline {

class Application;

/// What the game's program asks of its window.
struct WindowOptions {
    std::string title = "Slipline";
    /// Registers the content of a new application and loads its first scene. False, after logging why, when the
    /// game can't start.
    std::function<bool(Application&)> start;
};

/// Opens a window with an OpenGL ES 3 context and runs an application in it until it quits or the window closes.
/// Answers the process's exit status; a failure to start is one clear line on standard error.
int RunInWindow(HostSetup setup, const WindowOptions& options);

}  // namespace slipline
