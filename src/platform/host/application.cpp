/*
 * Ties one game's state to a context and drives it frame by frame. The constructor, the destructor
 * and RunFrame first make that context current, since Shared and accessors such as Host and Scenes
 * work on the current one. A frame takes in network results and input, runs the physics steps,
 * then the frame hooks, timers and tweens, and ends with sound, drawing and saving. Reordering
 * these calls changes which state each stage sees.
 */
#include "platform/host/application.h"

#include <random>

#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/net/leaderboard_client.h"
#include "platform/net/network.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scenes.h"
#include "platform/scene/timers.h"
#include "platform/scene/tween.h"
#include "platform/scene/world.h"
#include "platform/storage/pref_store.h"
#include "platform/ui/pointers.h"

namespace slipline {
namespace {

struct QuitRequest {
    bool made = false;
};

std::uint64_t SeedFromSystem() {
    std::random_device system;
    return std::uint64_t{system()} << 32 | system();
}

}  // namespace

Application::Application(HostSetup setup) {
    MakeCurrent();
    // Made first so that they go last: everything else may use them while it is destroyed.
    Shared<LifetimePool>();
    Shared<LogHistory>();
    Shared<HostSetup>() = std::move(setup);
    Random() = RandomStream(Host().seed ? *Host().seed : SeedFromSystem());
    // A failed open is kept as text for Failure; with no data folder the store isn't opened.
    if (!Host().dataDir.empty()) failure_ = Shared<PrefStore>().Open(Host().dataDir).value_or("");
}

Application::~Application() {
    // If another application was current, it is so again afterwards.
    Context* const previous = Context::HasCurrent() ? &Context::Current() : &context_;
    MakeCurrent();
    Scenes().CancelLoad();
    Shared<World>().DestroyEverything();
    // Hooks run by the destruction may have asked for another load, so it is cancelled again
    // before saving.
    Scenes().CancelLoad();
    Shared<PrefStore>().FlushAndWait();
    previous->MakeCurrent();
}

void Application::RunFrame(float elapsedSeconds, const std::function<void()>& draw) {
    MakeCurrent();
    World& world = Shared<World>();
    RoutineScheduler& routines = Shared<RoutineScheduler>();
    Shared<Clock>().BeginFrame(elapsedSeconds, Host().longestFrame);

    Net().Service();
    Leaderboards().Deliver();
    Input().Update();
    ProcessPointerEvents();
    world.RunStarts();
    RunPhysicsSteps();

    world.Run(World::kFrame);
    routines.Resume(ResumePoint::AfterFrameHooks);
    Shared<TimerList>().Fire();
    Shared<TweenList>().Advance();
    world.Run(World::kLateFrame);
    // Sources hear their objects where the frame leaves them, just before they are drawn there.
    Audio::Update();

    if (draw) draw();

    routines.Resume(ResumePoint::EndOfFrame);
    world.FinishFrame();
    PrefStore& prefs = Shared<PrefStore>();
    if (Scenes().Advance()) {
        prefs.Flush();
    } else {
        prefs.Tick(Time::RealNow());
    }
}

void Application::RunPhysicsSteps() {
    Clock& clock = Shared<Clock>();
    PhysicsWorld& physics = Shared<PhysicsWorld>();
    // A frame may run no step, or several; Interpolate runs in either case, after the last one.
    while (clock.BeginStep()) {
        physics.BeginStep();
        Shared<World>().Run(World::kPhysicsStep);
        physics.Simulate();
        physics.DispatchContacts();
        Shared<RoutineScheduler>().Resume(ResumePoint::AfterPhysicsStep);
        clock.EndStep();
    }
    physics.Interpolate();
}

// Asks its own context, so the answer is about this application even while another is current.
bool Application::WantsToQuit() { return context_.Get<QuitRequest>().made; }

void Application::Quit() { Shared<QuitRequest>().made = true; }

void Application::OpenUrl(const std::string& url) {
    if (Host().openUrl) Host().openUrl(url);
}

}  // namespace slipline
