#include "platform/host/window_host.h"

#include <chrono>
#include <memory>
#include <thread>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/application.h"
#include "platform/input/sdl_input.h"
#include "platform/render/renderer.h"

namespace slipline {
namespace {

/// Closes SDL however the host leaves.
struct SdlSession {
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
    ~SdlSession() { SDL_Quit(); }
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

/// Hands one event of SDL to whatever it concerns. False when the window is to close.
bool Report(const SDL_Event& event, SDL_Window* window, Application& app) {
    if (FeedSdlEvent(event)) return true;
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        IVec2 pixels;
        SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
        app.SetScreenSize(pixels);
    }
    return true;
}

int Fail(std::string_view text) {
    fmt::print(stderr, "slipline: {}\n", text);
    return 1;
}

/// Seconds since the last call, from the monotonic clock.
class FrameTimer {
public:
    float Lap() {
        const auto now = std::chrono::steady_clock::now();
        const float seconds = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return seconds;
    }

    /// Sleeps off what is left of a frame at the target rate.
    void KeepTo(int framesPerSecond) const {
        if (framesPerSecond <= 0) return;
        const auto due = last_ + std::chrono::duration<double>(1.0 / framesPerSecond);
        std::this_thread::sleep_until(due);
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

int RunInWindow(HostSetup setup, const WindowOptions& options) {
    SdlSession sdl;
    if (!sdl.ok) return Fail(fmt::format("no display to open a window on ({})", SDL_GetError()));

    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, setup.screenSize.x,
                         setup.screenSize.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) return Fail(fmt::format("the window could not be opened ({})", SDL_GetError()));
    const std::unique_ptr<void, ContextDeleter> context(SDL_GL_CreateContext(window.get()));
    if (!context) return Fail(fmt::format("this display has no OpenGL ES 3.0 ({})", SDL_GetError()));
    SDL_GL_SetSwapInterval(1);
    SDL_GL_GetDrawableSize(window.get(), &setup.screenSize.x, &setup.screenSize.y);

    Application app(std::move(setup));
    if (!app.Failure().empty()) return Fail(app.Failure());
    if (options.start && !options.start(app)) return 1;

    FrameTimer timer;
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) running = Report(event, window.get(), app) && running;

        app.RunFrame(timer.Lap(), [&] {
            Shared<Renderer>().Draw(Host().screenSize);
            SDL_GL_SwapWindow(window.get());
        });
        if (const std::string& failure = Shared<Renderer>().Failure(); !failure.empty()) return Fail(failure);
        running = running && !app.WantsToQuit();
        timer.KeepTo(Time::TargetFrameRate());
    }
    return 0;
}

}  // namespace slipline
