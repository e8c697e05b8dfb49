#pragma once

#include <cstdint>

#include "platform/core/context.h"

namespace slipline {

/// Scaled time slows and pauses with the game; real time doesn't. Both come from the host, never from a wall clock.
enum class TimeBase { Scaled, Real };

/// One application's time: frames of any length, and physics steps of one length that catch up with them.
class Clock {
public:
    /// A longer frame counts as `longestFrame`, so that catching up after a stall never spirals.
    void BeginFrame(float elapsedSeconds, float longestFrame);
    /// Enters the next physics step, if one is due.
    bool BeginStep();
    void EndStep() { inStep_ = false; }

private:
    friend class Time;

    float scale_ = 1;
    float stepLength_ = 0.02f;
    int targetFrameRate_ = 0;

    double now_ = 0;
    double realNow_ = 0;
    double steppedUntil_ = 0;
    float delta_ = 0;
    float realDelta_ = 0;
    std::int64_t frame_ = 0;
    bool inStep_ = false;
};

/// The current application's clock, as components read it. All in seconds.
class Time {
public:
    /// The length of this frame or, inside a physics step, of the step.
    static float Delta() { return Get().inStep_ ? Get().stepLength_ : Get().delta_; }
    static float RealDelta() { return Get().realDelta_; }
    static float Delta(TimeBase base) { return base == TimeBase::Scaled ? Delta() : RealDelta(); }

    /// Since the application started; inside a physics step, the time of that step.
    static double Now() { return Get().inStep_ ? Get().steppedUntil_ : Get().now_; }
    static double RealNow() { return Get().realNow_; }
    static double Now(TimeBase base) { return base == TimeBase::Scaled ? Now() : RealNow(); }
    static std::int64_t Frame() { return Get().frame_; }

    static float Scale() { return Get().scale_; }
    /// 0 pauses: no physics steps run and scaled time stands still.
    static void SetScale(float scale) { Get().scale_ = scale > 0 ? scale : 0; }

    static float StepLength() { return Get().stepLength_; }
    static void SetStepLength(float seconds) { Get().stepLength_ = seconds > kShortestStep ? seconds : kShortestStep; }
    static bool InPhysicsStep() { return Get().inStep_; }
    /// How far this frame lies past the last physics step, as a share of a step.
    static float StepFraction();

    /// Frames a second that a window's host keeps to; 0 leaves it to the display.
    static int TargetFrameRate() { return Get().targetFrameRate_; }
    static void SetTargetFrameRate(int rate) { Get().targetFrameRate_ = rate > 0 ? rate : 0; }

private:
    static constexpr float kShortestStep = 0.001f;

    static Clock& Get() { return Shared<Clock>(); }
};

}  // namespace slipline
