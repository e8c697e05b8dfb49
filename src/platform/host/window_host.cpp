/*
 * Runs an application in an SDL window and turns SDL's events into its input. RunInWindow sets up
 * the application, SDL, the window and the OpenGL context, and leaves with status 1 at the first
 * step that fails. Its loop then drains the event queue, runs one frame whose callback draws and
 * swaps, and sleeps if a target rate is set. Each event goes to the UI first and then to the input
 * devices; only what those leave is checked for quitting and resizing. Pointer positions are
 * turned into drawable pixels on the way.
 */
#include "platform/host/window_host.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/application.h"
#include "platform/input/sdl_input.h"
#include "platform/render/renderer.h"
#include "platform/ui/draw.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointers.h"

namespace slipline {
namespace {

/// Closes SDL however the host leaves.
struct SdlSession {
    // SDL_Quit runs even when this failed, which SDL permits.
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
    ~SdlSession() { SDL_Quit(); }
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

/// Finger ids of SDL are large numbers; ours count from 1, as the mouse is pointer 0.
int PointerOf(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0xffff); }

/// Window points to drawable pixels, which differ on a high-density screen.
Vec2 ToPixels(SDL_Window* window, Vec2 points) {
    IVec2 pixels, size;
    SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
    SDL_GetWindowSize(window, &size.x, &size.y);
    // In a window of 800 by 600 points with a drawable of 1600 by 1200, the point (100, 50)
    // becomes the pixel (200, 100). A window without a size would divide by zero, so the points
    // are then returned unchanged.
    return size.x > 0 && size.y > 0 ? points * Vec2(pixels) / Vec2(size) : points;
}

/// The UI's share of an event: pointers and typing.
void ReportToUi(const SDL_Event& event, SDL_Window* window) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL marks mouse events that it made from a touch with this id; taking them would
            // count a finger twice.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Pointers().Down(0, ToPixels(window, {event.button.x, event.button.y}));
            } else {
                Pointers().Up(0, ToPixels(window, {event.button.x, event.button.y}));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                Pointers().Move(0, ToPixels(window, {event.motion.x, event.motion.y}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they scale by the screen
            // size: on 1600 by 1200, (0.5, 0.25) is the pixel (800, 300).
            const Vec2 pixel = Vec2{event.tfinger.x, event.tfinger.y} * Vec2(Host().screenSize);
            const int pointer = PointerOf(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) Pointers().Down(pointer, pixel);
            if (event.type == SDL_FINGERMOTION) Pointers().Move(pointer, pixel);
            if (event.type == SDL_FINGERUP) Pointers().Up(pointer, pixel);
            break;
        }
        case SDL_TEXTINPUT: Typing().Type(event.text.text); break;
        case SDL_KEYDOWN:
            if (!Typing().IsTyping()) break;
            if (event.key.keysym.sym == SDLK_BACKSPACE) Typing().Backspace();
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) Typing().Submit();
            break;
        default: break;
    }
}

/// Hands one event of SDL to whatever it concerns. False when the window is to close.
bool Report(const SDL_Event& event, SDL_Window* window, Application& app) {
    ReportToUi(event, window);
    if (FeedSdlEvent(event)) return true;
    if (event.type == SDL_QUIT) return false;
    // The event carries the size in window points, so the size in pixels is asked for separately.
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
        // Counted from the last Lap, so the frame's own work is part of the time: at 50 frames per
        // second the frame is due 20 ms after it, and 12 ms of work leave 8 to sleep. A late frame
        // doesn't wait.
        const auto due = last_ + std::chrono::duration<double>(1.0 / framesPerSecond);
        std::this_thread::sleep_until(due);
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

int RunInWindow(HostSetup setup, const WindowOptions& options) {
    // Made before the application and filled after it, so that the application goes first, while its context lives.
    std::optional<SdlSession> sdl;
    // Locals go in reverse order, so the context is deleted before its window, and the window
    // before SDL quits.
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;
    Application app(std::move(setup));
    if (!app.Failure().empty()) return Fail(app.Failure());
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        return Fail("no display to open a window on (set DISPLAY, or SDL_VIDEODRIVER=offscreen to run unseen)");
    sdl.emplace();
    if (!sdl->ok) return Fail(fmt::format("no display to open a window on ({})", SDL_GetError()));
    // Without a display SDL falls back on a driver that shows nothing; that is only wanted when asked for by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !SDL_getenv("SDL_VIDEODRIVER"))
        return Fail("no display to open a window on (set DISPLAY, or SDL_VIDEODRIVER=offscreen to run unseen)");

    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The attributes have to be set before the window is created, as SDL chooses its pixel format
    // by them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  Host().screenSize.x, Host().screenSize.y,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) return Fail(fmt::format("the window could not be opened ({})", SDL_GetError()));
    context.reset(SDL_GL_CreateContext(window.get()));
    if (!context) return Fail(fmt::format("this display has no OpenGL ES 3.0 ({})", SDL_GetError()));
    SDL_GL_SetSwapInterval(1);
    IVec2 pixels;
    SDL_GL_GetDrawableSize(window.get(), &pixels.x, &pixels.y);
    // The drawable can differ from the size asked for, so the real one is set before the first
    // scene loads.
    app.SetScreenSize(pixels);
    if (options.start && !options.start(app)) return 1;

    FrameTimer timer;
    bool running = true;
    while (running) {
        // Report is called ahead of the test of running, so events queued behind a quit are still
        // handled.
        SDL_Event event;
        while (SDL_PollEvent(&event)) running = Report(event, window.get(), app) && running;

        app.RunFrame(timer.Lap(), [&] {
            Shared<Renderer>().Draw(Host().screenSize, &BuildUiDrawList());
            SDL_GL_SwapWindow(window.get());
        });
        // The renderer keeps its trouble as text, which is looked at after each frame and ends the
        // loop with status 1.
        if (const std::string& failure = Shared<Renderer>().Failure(); !failure.empty()) return Fail(failure);
        running = running && !app.WantsToQuit();
        timer.KeepTo(Time::TargetFrameRate());
    }
    return 0;
}

}  // namespace slipline
