/*
 * Exercises routines, jobs, timers and tweens against simulated time. A worker counts ticks and
 * records the length of its physics steps; the tests start work on it, advance the application by
 * frames or seconds, and read the counters. Disabling, deactivating or destroying the worker shows
 * which kinds of work end with it.
 */
#include <numeric>

#include "platform/scene/tween.h"
#include "support/test_app.h"

namespace slipline {
namespace {

using testing::ElementsAre;

struct Worker : Component {
    int ticks = 0;
    std::vector<float> stepLengths;

    void Tick() { ++ticks; }
    void OnPhysicsStep() override { stepLengths.push_back(Time::Delta()); }

    Routine TickEveryFrame() {
        while (true) {
            Tick();
            co_await NextFrame();
        }
    }

    Routine TickAfter(float seconds) {
        co_await Seconds(seconds);
        Tick();
    }

    Routine WaitForEverything() {
        // Awaiting another routine holds this one up until that has finished, here for one second.
        co_await TickAfter(1);
        co_await PhysicsStep();
        EXPECT_TRUE(Time::InPhysicsStep());
        co_await Until([this] { return ticks == 5; });
        co_await EndOfFrame();
        Tick();
    }

    // Taken by value, the numbers live in the coroutine and outlast the caller's temporary. The
    // job gets a vector of its own, so it does not depend on the coroutine still existing.
    Routine Sum(std::vector<int> numbers) {
        ticks = co_await RunJob([](std::vector<int> copy) { return std::reduce(copy.begin(), copy.end()); }, numbers);
    }
};

class Scheduling : public testing::Test {
protected:
    TestApp app;
    Worker& worker = Object::Create("Worker").Add<Worker>();
};

TEST_F(Scheduling, ARoutineOutlivesDisablingButNotDeactivation) {
    const TaskHandle routine = worker.StartRoutine(worker.TickEveryFrame());
    EXPECT_EQ(worker.ticks, 1) << "it runs at once up to its first wait";

    worker.SetEnabled(false);
    app.RunFrames(2);
    EXPECT_EQ(worker.ticks, 3);

    worker.object.SetActive(false);
    // Refused on an inactive object: the handle tests false and the body does not run, so the
    // count stays at 3.
    EXPECT_FALSE(worker.StartRoutine(worker.TickEveryFrame()));
    worker.object.SetActive(true);
    app.RunFrames(2);
    EXPECT_EQ(worker.ticks, 3);
    EXPECT_FALSE(routine);
}

TEST_F(Scheduling, RoutinesNestAndWaitForEachKindOfThing) {
    const TaskHandle routine = worker.StartRoutine(worker.WaitForEverything());
    app.Run(0.9f);
    EXPECT_EQ(worker.ticks, 0);
    app.Run(0.5f);
    // Reads the single tick and sets the count to the 5 that the routine waits for. In the next
    // frame it passes that wait and the end of the frame, and ticks to 6.
    EXPECT_EQ(std::exchange(worker.ticks, 5), 1);
    app.RunFrames();
    EXPECT_EQ(worker.ticks, 6);
    EXPECT_FALSE(routine);
}

TEST_F(Scheduling, AJobIsJoinedInTheNextFrameAndDroppedWithItsOwner) {
    worker.StartRoutine(worker.Sum({1, 2, 3}));
    EXPECT_EQ(worker.ticks, 0);
    app.RunFrames();
    EXPECT_EQ(worker.ticks, 6);

    const TaskHandle abandoned = worker.StartRoutine(worker.Sum(std::vector(1'000'000, 1)));
    // Destroys the owner before the job can be joined, so its result has no one to go to.
    worker.object.DestroyNow();
    app.RunFrames();
    EXPECT_FALSE(abandoned);
}

TEST_F(Scheduling, TimersGoOnWhileInactiveAndAreCancelledByName) {
    worker.StartTimer("kept", 0.5f, &Worker::Tick);
    worker.StartTimer("cancelled", 0.5f, [] { ADD_FAILURE(); });
    worker.StartRepeatingTimer("repeating", 0.1f, 0.4f, &Worker::Tick);
    worker.CancelTimer("cancelled");
    worker.object.SetActive(false);
    app.Run(1);
    // One tick from "kept" at 0.5 s and three from "repeating" at 0.1, 0.5 and 0.9 s.
    EXPECT_EQ(worker.ticks, 4);
    EXPECT_FALSE(worker.HasTimer("kept"));
}

TEST_F(Scheduling, FrameTimeInsideAStepIsTheStepLengthAndAStallIsCapped) {
    app.RunFrame(0.05f);
    // Two steps of 0.02 s fit into 0.05 s; the remaining 0.01 s is too short for a third.
    EXPECT_THAT(worker.stepLengths, ElementsAre(0.02f, 0.02f));
    EXPECT_EQ(Time::Delta(), 0.05f);

    app.RunFrame(3600);
    // An hour would take 180,000 steps; the cap allows five more after the first two.
    EXPECT_EQ(worker.stepLengths.size(), 7u);
}

TEST_F(Scheduling, PausingStopsStepsAndScaledTweensButNotRealOnes) {
    float value = -1;
    bool slid = false, called = false;
    StartTween(worker.Life(),
               {.from = 2, .to = 4, .seconds = 1, .apply = [&](float v) { value = v; }, .done = [&] { slid = true; }});
    CallLater(worker.Life(), 1, TimeBase::Real, [&] { called = true; });
    CallLater(worker.Life(), 1, TimeBase::Real, [] { ADD_FAILURE(); }).Stop();

    Time::SetScale(0);
    app.Run(1.1f);
    EXPECT_TRUE(worker.stepLengths.empty());
    // No longer -1: the tween applied its starting value, then stood still while time was stopped.
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(called);

    Time::SetScale(1);
    app.Run(1.1f);
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(slid);
}

}  // namespace
}  // namespace slipline
