/*
 * Keeps named timers in starting order and fires the due ones; a timer that is over only loses its
 * owner, until the end of Fire removes it.
 */
#include "platform/scene/timers.h"

#include <algorithm>

#include "platform/core/time.h"

namespace slipline {

void TimerList::Start(Lifetime owner, std::string name, float delay, float period, std::function<void()> action) {
    timers_.push_back({owner, std::move(name), Time::Now() + delay, period, std::move(action)});
}

void TimerList::Cancel(Lifetime owner, std::string_view name) {
    for (Timer& timer : timers_) {
        if (timer.owner == owner && (name.empty() || timer.name == name)) timer.owner = {};
    }
}

bool TimerList::Has(Lifetime owner, std::string_view name) const {
    return std::ranges::any_of(timers_, [&](const Timer& timer) { return timer.owner == owner && timer.name == name; });
}

void TimerList::Fire() {
    const double now = Time::Now();
    // The count is fixed first, so timers started by an action wait for the next call.
    for (std::size_t i = 0, count = timers_.size(); i < count; ++i) {
        Timer& timer = timers_[i];
        if (!timer.owner || timer.due > now) continue;
        if (timer.period > 0) {
            // Missed periods are not made up one by one: with due 1.0, period 0.5 and now 3.2, the
            // next due time is 3.2, not 1.5.
            timer.due = std::max(timer.due + timer.period, now);
        } else {
            timer.owner = {};
        }
        timer.action();
    }
    std::erase_if(timers_, [](const Timer& timer) { return !timer.owner; });
}

}  // namespace slipline
