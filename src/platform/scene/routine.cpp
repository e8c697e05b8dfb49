/*
 * Runs coroutines from one wait to the next: Start goes up to the first, Resume continues those
 * whose wait is over, and Sweep destroys the frames whose handles have ended.
 */
#include "platform/scene/routine.h"

#include <exception>

#include "platform/core/log.h"

namespace slipline {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& exception) {
        Log::Error("A routine ended with an exception: {}", exception.what());
    }
}

TaskHandle RoutineScheduler::Start(Lifetime owner, Routine routine) {
    const TaskHandle handle(owner);
    // Taken before the move below empties the routine.
    const Routine::Handle frame = routine.handle_;
    tasks_.push_back({handle, std::move(routine)});
    frame.resume();
    if (frame.done()) handle.Stop();
    return handle;
}

void RoutineScheduler::Resume(ResumePoint point) {
    // By index, as a routine may start others; those have already run up to their first wait.
    for (std::size_t i = 0, count = tasks_.size(); i < count; ++i) {
        // Copied out, since a resumed routine may start another, and growth of tasks_ would leave
        // a reference dangling.
        const TaskHandle handle = tasks_[i].handle;
        const Routine::Handle frame = tasks_[i].routine.handle_;
        if (!handle || !frame.promise().wait->EndsAt(point)) continue;
        // This is the routine that did the waiting, perhaps a nested one; frame is the outermost.
        frame.promise().waiting.resume();
        if (frame.done()) handle.Stop();
    }
}

void RoutineScheduler::Sweep() {
    for (const Task& task : tasks_) {
        if (!task.handle) task.handle.Stop();
    }
    std::erase_if(tasks_, [](const Task& task) { return !task.handle; });
}

}  // namespace slipline
