/*
 * Runs tweens and delayed calls from one list. A delayed call is a tween without an apply
 * function, so both take the same path through Start and Advance. Tasks that are over stay in the
 * list until the pass ends, so a callback can't pull an entry away from under the loop.
 */
#include "platform/scene/tween.h"

#include "platform/core/math.h"

namespace slipline {

float Eased(Ease ease, float progress) {
    constexpr float kOvershoot = 1.7f;
    const float left = 1 - progress;
    switch (ease) {
        case Ease::Linear: return progress;
        case Ease::In: return Square(progress);
        case Ease::Out: return 1 - Square(left);
        case Ease::InOut: return SmoothStep(0, 1, progress);
        // Half way, left is 0.5 and the result is 1 + 0.25 * (1.7 - 1.35) = 1.0875, past the
        // target; progress 0 and 1 still give 0 and 1.
        case Ease::OutBack: return 1 + Square(left) * (kOvershoot - (kOvershoot + 1) * left);
    }
    return progress;
}

TaskHandle StartTween(Lifetime owner, Tween tween) { return Shared<TweenList>().Start(owner, std::move(tween)); }

TaskHandle CallLater(Lifetime owner, float seconds, TimeBase time, std::function<void()> action) {
    return StartTween(owner, {.seconds = seconds, .time = time, .done = std::move(action)});
}

TaskHandle TweenList::Start(Lifetime owner, Tween tween) {
    const double now = Time::Now(tween.time);
    return tweens_.emplace_back(Running{TaskHandle(owner), std::move(tween), now}).handle;
}

void TweenList::Advance() {
    for (std::size_t i = 0, count = tweens_.size(); i < count; ++i) {
        const auto& [handle, tween, startTime] = tweens_[i];
        if (!handle) continue;
        const auto elapsed = static_cast<float>(Time::Now(tween.time) - startTime);
        // With 0 seconds this is true on the first pass, which keeps the division below from a
        // zero divisor.
        const bool finished = elapsed >= tween.seconds;
        if (tween.apply) {
            tween.apply(finished ? tween.to
                                 : LerpUnclamped(tween.from, tween.to, Eased(tween.ease, elapsed / tween.seconds)));
        }
        // The handle is tested again because apply may have stopped the task or ended its owner,
        // and then done must not run.
        if (!finished || !handle) continue;
        handle.Stop();
        if (tween.done) tween.done();
    }
    for (const Running& running : tweens_) {
        // When the owner died, the task's own lifetime is still open and has to be ended here.
        if (!running.handle) running.handle.Stop();
    }
    std::erase_if(tweens_, [](const Running& running) { return !running.handle; });
}

}  // namespace slipline
