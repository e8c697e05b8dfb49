#pragma once

#include <functional>
#include <string>

#include "platform/core/context.h"
#include "platform/core/setup.h"

namespace slipline {

/// One running game, and the owner of all its state. It has no loop and no window of its own: a host hands it time,
/// devices and a way to draw. Several can live in one process; the one last made or run is the current one.
class Application {
public:
    explicit Application(HostSetup setup = {});
    /// Runs the disable and destroy hooks, and then saves.
    ~Application();

    void MakeCurrent() { context_.MakeCurrent(); }

    /// Why this application can't run, such as a data folder that can't be written; empty when it can.
    const std::string& Failure() const { return failure_; }

    /// One whole frame. `draw` is called when the scene is ready to be drawn.
    void RunFrame(float elapsedSeconds, const std::function<void()>& draw = {});
    /// Draws the frame as the last one left it, without running anything, such as for a screenshot.
    void Redraw(const std::function<void()>& draw) {
        MakeCurrent();
        draw();
    }

    void SetScreenSize(IVec2 pixels) { context_.Get<HostSetup>().screenSize = pixels; }

    /// The host stops after the frame in which this became true.
    bool WantsToQuit();

    /// For components; both act on the current application.
    static void Quit();
    static void OpenUrl(const std::string& url);

private:
    void RunPhysicsSteps();

    Context context_;
    std::string failure_;
};

}  // namespace slipline
