/*
 * Changes opacity over time: a panel's by a routine that starts on enable and is stopped on
 * disable, an image's by a wave computed from the clock.
 */
#include "game/widgets/fades.h"

#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace slipline {
namespace {

constexpr float kFadeSeconds = 1;
constexpr float kFadeRate = 5;

}  // namespace

void KZ_UIFade::OnCreate() {
    if (!canvasGroup) canvasGroup = object.Get<CanvasGroup>();
}

void KZ_UIFade::OnEnable() { StartRoutine(Fade()); }

// A routine outlives a component that is merely disabled.
void KZ_UIFade::OnDisable() { StopAllRoutines(); }

Routine KZ_UIFade::Fade() {
    if (canvasGroup) canvasGroup->alpha = 0;
    float left = kFadeSeconds;
    while (true) {
        co_await NextFrame();
        left -= Time::Delta();
        // Closes a share of the remaining gap, about 8% a frame at 60 frames per second, so it
        // slows towards 1 without reaching it; the line after the loop sets the exact value.
        if (canvasGroup) canvasGroup->alpha = Lerp(canvasGroup->alpha, 1, Clamp01(Time::Delta() * kFadeRate));
        if (left <= 0) break;
    }
    if (canvasGroup) canvasGroup->alpha = 1;
}

void AlphaAnimasyon::OnFrame() {
    if (!targetImage) return;
    const float phase = static_cast<float>(std::fmod(Time::Now() * speed, 2.0));
    // Turns the phase, 0 to 2, into a rise and fall between 0 and 1. With the default values, 0.25
    // s gives phase 0.5, share 0.5 and opacity 0.65.
    const float share = 1 - std::abs(phase - 1);
    targetImage->color.a = minAlpha + (maxAlpha - minAlpha) * share;
}

}  // namespace slipline
