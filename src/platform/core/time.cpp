#include "platform/core/time.h"

#include "platform/core/math.h"

namespace slipline {

void Clock::BeginFrame(float elapsedSeconds, float longestFrame) {
    realDelta_ = Clamp(elapsedSeconds, 0, longestFrame);
    delta_ = realDelta_ * scale_;
    realNow_ += realDelta_;
    now_ += delta_;
    ++frame_;
}

bool Clock::BeginStep() {
    // Without the slack, rounding would decide whether a step that ends exactly with the frame belongs to it.
    constexpr double kSlack = 1e-5;
    if (scale_ == 0 || steppedUntil_ + stepLength_ > now_ + kSlack) return false;
    steppedUntil_ += stepLength_;
    inStep_ = true;
    return true;
}

float Time::StepFraction() {
    const Clock& clock = Get();
    return Clamp01(static_cast<float>(clock.now_ - clock.steppedUntil_) / clock.stepLength_);
}

}  // namespace slipline
