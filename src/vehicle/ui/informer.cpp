/*
 * Shows one passing message at a time and hides its panel when its seconds run out. Texts arrive
 * through the informer event or a direct `Display` call, which starts the countdown that `OnFrame`
 * runs down.
 */
#include "vehicle/ui/informer.h"

#include "platform/core/time.h"
#include "platform/scene/find.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "vehicle/core/events.h"

namespace slipline {
namespace {

/// Plays the clip it is on, or else the one it starts with, from the beginning.
void Replay(Animator& animator) {
    std::string clip(animator.Playing());
    if (clip.empty()) clip = animator.playOnEnable;
    if (clip.empty() && !animator.clips.empty()) clip = animator.clips.front().name;
    if (!clip.empty()) animator.Play(clip);
}

}  // namespace

QVX_UI_Informer* QVX_UI_Informer::Instance() { return FindInstance<QVX_UI_Informer>(); }

void QVX_UI_Informer::OnEnable() { Listen(Shared<QVX_Events>().OnQVXUIInformer, &QVX_UI_Informer::Display); }

void QVX_UI_Informer::Display(const std::string& text) {
    if (!informerText || !cGroup) return;
    // Set, not added: a text that arrives with 1 second left gets the full 3 of the default
    // `timer`, not 4.
    time = timer;
    cGroup->object.SetActive(true);
    if (Animator* const animator = informerText->object.Get<Animator>()) Replay(*animator);
    informerText->text = text;
}

void QVX_UI_Informer::OnFrame() {
    // Stopping at exactly 0 is what makes the equality test below work; unclamped, the countdown
    // would step past it into negative time.
    time = std::max(time - Time::Delta(), 0.f);
    if (time == 0 && cGroup && cGroup->object.IsActiveSelf()) cGroup->object.SetActive(false);
}

}  // namespace slipline
