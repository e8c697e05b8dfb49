#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/worker_pool.h"
#include "platform/scene/task_handle.h"

namespace slipline {

class Wait;

/// Work that spans frames: a coroutine that a component starts with StartRoutine. It may `co_await` any Wait below,
/// or another Routine. Take arguments by value, as the caller's are gone after the first wait.
///
/// g++ 12 destroys temporaries twice when they are built with braces, or captured by a lambda, inside a `co_await`
/// expression. Name anything of that kind that owns memory in a statement of its own first.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        promise_type* outermost = this;
        std::coroutine_handle<> caller = std::noop_coroutine();
        // Kept by the outermost routine only:
        Wait* wait = nullptr;
        Handle waiting;

        struct ReturnToCaller : std::suspend_always {
            std::coroutine_handle<> await_suspend(Handle self) noexcept { return self.promise().caller; }
        };

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        ReturnToCaller final_suspend() noexcept { return {}; }
        void return_void() {}
        /// Logs it; the routine ends there.
        void unhandled_exception();
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool await_ready() const { return false; }
    Handle await_suspend(Handle caller) {
        handle_.promise().outermost = caller.promise().outermost;
        handle_.promise().caller = caller;
        return handle_;
    }
    void await_resume() const {}

private:
    friend class RoutineScheduler;

    explicit Routine(Handle handle) : handle_(handle) {}

    Handle handle_;
};

/// The points of a frame at which routines are resumed.
enum class ResumePoint { AfterPhysicsStep, AfterFrameHooks, EndOfFrame };

/// What a routine waits for. It lives in the routine's frame, and is asked at its resume point whether it is over.
class Wait {
public:
    explicit Wait(ResumePoint point = ResumePoint::AfterFrameHooks) : point_(point) {}
    virtual ~Wait() = default;

    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle routine) {
        routine.promise().outermost->wait = this;
        routine.promise().outermost->waiting = routine;
    }
    void await_resume() const {}

    bool EndsAt(ResumePoint point) const {
        return point == point_ && (point != ResumePoint::AfterFrameHooks || Time::Frame() > frame_) && IsOver();
    }

private:
    virtual bool IsOver() const { return true; }

    ResumePoint point_;
    std::int64_t frame_ = Time::Frame();
};

inline Wait NextFrame() { return Wait(ResumePoint::AfterFrameHooks); }
inline Wait PhysicsStep() { return Wait(ResumePoint::AfterPhysicsStep); }
inline Wait EndOfFrame() { return Wait(ResumePoint::EndOfFrame); }

/// Waits that long, and at least until the next frame.
class Seconds : public Wait {
public:
    explicit Seconds(float seconds, TimeBase base = TimeBase::Scaled) : base_(base), end_(Time::Now(base) + seconds) {}

private:
    bool IsOver() const override { return Time::Now(base_) >= end_; }

    TimeBase base_;
    double end_;
};

/// Asks once a frame. Doesn't wait at all when the condition already holds.
class Until : public Wait {
public:
    explicit Until(std::function<bool()> condition) : condition_(std::move(condition)) {}

    bool await_ready() const { return condition_(); }

private:
    bool IsOver() const override { return condition_(); }

    std::function<bool()> condition_;
};

/// A running worker job; see RunJob.
template <class Result>
class Job : public Wait {
public:
    template <class Work>
    explicit Job(Work work) {
        join_ = Shared<WorkerPool>().Submit([work = std::make_shared<Work>(std::move(work)), result = result_] {
            if constexpr (std::is_void_v<Result>) {
                (*work)();
            } else {
                result->emplace((*work)());
            }
        });
    }

    Result await_resume() {
        join_();
        if constexpr (!std::is_void_v<Result>) return std::move(**result_);
    }

private:
    using Slot = std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>>;

    std::shared_ptr<Slot> result_ = std::make_shared<Slot>();
    WorkerPool::Join join_;
};

/// `co_await RunJob(function, arguments...)` runs the function on a worker thread and gives its result.
///
/// The job gets its own copies of the arguments and may capture nothing, so it cannot touch a live object. It is joined
/// when routines are resumed in the next frame, however long it takes, so that runs repeat. If the routine has ended
/// meanwhile, the result is dropped: that is how a job is cancelled.
template <class Function, class... Args>
requires std::is_empty_v<Function> || std::is_pointer_v<Function>
auto RunJob(Function function, Args... args) {
    return Job<std::invoke_result_t<Function, Args...>>(
        [function, ... args = std::move(args)]() mutable { return function(std::move(args)...); });
}

/// Keeps the routines that are waiting, and resumes them in the order they were started.
class RoutineScheduler {
public:
    /// Runs the routine up to its first wait.
    TaskHandle Start(Lifetime owner, Routine routine);
    void Resume(ResumePoint point);
    /// Frees the routines that have ended.
    void Sweep();

private:
    struct Task {
        TaskHandle handle;
        Routine routine;
    };

    std::vector<Task> tasks_;
};

}  // namespace slipline
