#pragma once

#include <deque>
#include <functional>

#include "platform/core/time.h"
#include "platform/scene/task_handle.h"

namespace slipline {

enum class Ease { Linear, In, Out, InOut, OutBack };

/// Bends progress from 0 to 1. OutBack overshoots before it settles.
float Eased(Ease ease, float progress);

/// Moves a number from one value to another over time.
struct Tween {
    float from = 0;
    float to = 1;
    float seconds = 0;
    Ease ease = Ease::Out;
    TimeBase time = TimeBase::Scaled;
    std::function<void(float)> apply;  ///< Each frame; last with exactly `to`.
    std::function<void()> done;
};

/// Both die with `owner`.
TaskHandle StartTween(Lifetime owner, Tween tween);
TaskHandle CallLater(Lifetime owner, float seconds, TimeBase time, std::function<void()> action);

/// The tweens and delayed calls that are running.
class TweenList {
public:
    TaskHandle Start(Lifetime owner, Tween tween);
    void Advance();

private:
    struct Running {
        TaskHandle handle;
        Tween tween;
        double startTime;
    };

    std::deque<Running> tweens_;  ///< A callback may start tweens without moving its own.
};

}  // namespace slipline
