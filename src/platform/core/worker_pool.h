#pragma once

#include <functional>
#include <memory>

namespace slipline {

/// A few background threads, started when first needed. Components reach them through RunJob.
class WorkerPool {
public:
    /// Blocks until the work is done, and rethrows what it threw.
    using Join = std::function<void()>;

    WorkerPool();
    /// Waits for work that has begun; drops the rest.
    ~WorkerPool();

    Join Submit(std::function<void()> work);

private:
    struct Queue;
    std::unique_ptr<Queue> queue_;
};

}  // namespace slipline
