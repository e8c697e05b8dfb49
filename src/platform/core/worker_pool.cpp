/*
 * Runs submitted work on at most two threads that share one queue. Submit wraps the work in a
 * packaged task, whose future carries the end of the work or its exception to the returned Join.
 * Submit reads the thread list without the mutex, so its calls must not overlap.
 */
#include "platform/core/worker_pool.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace slipline {
namespace {

constexpr std::size_t kThreadCount = 2;

}

struct WorkerPool::Queue {
    std::mutex mutex;
    std::condition_variable_any filled;
    std::deque<std::packaged_task<void()>> tasks;
    std::vector<std::jthread> threads;  ///< Last, so that they stop before the rest goes.

    void Serve(const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        // The wait also answers true when a stop comes with tasks left, so the stop is checked
        // again to leave those unrun.
        while (filled.wait(lock, stop, [this] { return !tasks.empty(); }) && !stop.stop_requested()) {
            std::packaged_task<void()> task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }
};

WorkerPool::WorkerPool() : queue_(std::make_unique<Queue>()) {}

WorkerPool::~WorkerPool() = default;

WorkerPool::Join WorkerPool::Submit(std::function<void()> work) {
    std::packaged_task<void()> task(std::move(work));
    const std::shared_future<void> done = task.get_future();
    {
        const std::lock_guard lock(queue_->mutex);
        queue_->tasks.push_back(std::move(task));
    }
    queue_->filled.notify_one();
    // A new thread tests for tasks before it sleeps, so it can't miss the one just queued.
    if (queue_->threads.size() < kThreadCount) {
        queue_->threads.emplace_back([queue = queue_.get()](std::stop_token stop) { queue->Serve(stop); });
    }
    return [done] { done.get(); };
}

}  // namespace slipline
