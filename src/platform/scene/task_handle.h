#pragma once

#include "platform/core/context.h"
#include "platform/core/lifetime.h"

namespace slipline {

/// Refers to a routine, tween or delayed call. Tests true until that has finished, been stopped or lost its owner.
class TaskHandle {
public:
    TaskHandle() = default;
    /// Begins a new task on behalf of `owner`.
    explicit TaskHandle(Lifetime owner) : owner_(owner), own_(Shared<LifetimePool>().Begin()) {}

    explicit operator bool() const { return owner_ && own_; }
    /// Ends it where it is; a completion callback is not called. Harmless when it is over.
    void Stop() const { Shared<LifetimePool>().End(own_); }

private:
    Lifetime owner_;
    Lifetime own_;
};

}  // namespace slipline
