/*
 * Keeps a component's hooks in step with its object and its own enabled flag. FollowObject
 * compares the wanted state with the current one and runs the hooks that close the gap. Lifetimes
 * bound the rest: listeners hang on enabledLife_, routines on routineLife_, timers on life_.
 */
#include "platform/scene/component.h"

#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

#include "platform/scene/object.h"
#include "platform/scene/timers.h"

namespace slipline {

void FailOnEmptyRef() { Log::Fatal("A handle was used that is empty, or whose target is destroyed"); }

Component::Component() : object(Shared<World>().AttachTarget()), life_(Shared<LifetimePool>().Begin()) {}

void Component::SetEnabled(bool enabled) {
    // Before OnCreate only the flag is stored; FollowObject reads it later.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (created_) FollowObject();
}

void Component::FollowObject() {
    if (!object.IsActive()) {
        StopAllRoutines();
    } else if (!created_ && !dying_) {
        // Set before the hook, so that a SetEnabled inside OnCreate can't run it twice.
        created_ = true;
        OnCreate();
    }

    // Worked out after OnCreate, which may have changed any of these.
    const bool shouldRun = enabled_ && object.IsActive() && !dying_;
    if (shouldRun == IsActiveAndEnabled()) return;
    if (shouldRun) {
        // Begun before OnEnable, so that Listen has a lifetime to subscribe with.
        enabledLife_ = Shared<LifetimePool>().Begin();
        if (!started_) Shared<World>().QueueStart(*this);
        OnEnable();
    } else {
        Shared<LifetimePool>().End(enabledLife_);
        OnDisable();
    }
}

void Component::Destroy() { Shared<World>().DestroyAtFrameEnd(*this); }

void Component::DestroyNow() { Shared<World>().DestroyNow(*this); }

std::string Component::Describe() const {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), &std::free);
    // "slipline::WorldText" becomes "WorldText"; with no colon, rfind's npos plus one is 0 and the
    // whole name stays.
    const std::string_view qualified = demangled ? demangled.get() : "";
    return fmt::format("{} ({})", object.name, qualified.substr(qualified.rfind(':') + 1));
}

TaskHandle Component::StartRoutine(Routine routine) {
    if (!object.IsActive() || dying_) return {};
    if (!routineLife_) routineLife_ = Shared<LifetimePool>().Begin();
    return Shared<RoutineScheduler>().Start(routineLife_, std::move(routine));
}

void Component::StopAllRoutines() { Shared<LifetimePool>().End(routineLife_); }

void Component::AddTimer(std::string name, float delay, float period, std::function<void()> action) {
    Shared<TimerList>().Start(life_, std::move(name), delay, period, std::move(action));
}

void Component::CancelTimer(std::string_view name) { Shared<TimerList>().Cancel(life_, name); }

bool Component::HasTimer(std::string_view name) const { return Shared<TimerList>().Has(life_, name); }

}  // namespace slipline
