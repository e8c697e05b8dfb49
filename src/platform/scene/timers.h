#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/lifetime.h"

namespace slipline {

/// The named timers of all components; see Component::StartTimer.
class TimerList {
public:
    /// A `period` of 0 fires once.
    void Start(Lifetime owner, std::string name, float delay, float period, std::function<void()> action);
    /// An empty name means all of the owner's.
    void Cancel(Lifetime owner, std::string_view name);
    bool Has(Lifetime owner, std::string_view name) const;
    /// Fires those that are due, each at most once, in the order they were started.
    void Fire();

private:
    struct Timer {
        Lifetime owner;  ///< Cleared when the timer is over.
        std::string name;
        double due;
        float period;
        std::function<void()> action;
    };

    std::deque<Timer> timers_;  ///< An action may start timers without moving its own.
};

}  // namespace slipline
