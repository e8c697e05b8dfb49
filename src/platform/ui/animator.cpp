/*
 * Moves, scales and fades a UI object along the curves of a named clip. Play selects the clip and
 * shows its start; OnFrame then adds up time in elapsed_ and hands it to Apply, which writes the
 * values. playing_ is an index into clips, with -1 for idle, so reordering the list during
 * playback switches clips.
 */
#include "platform/ui/animator.h"

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace slipline {

int Animator::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Applies time 0 at once, so the old pose doesn't linger until the next OnFrame. Playing the
// running clip again restarts it.
bool Animator::Play(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) return false;
    playing_ = index;
    elapsed_ = 0;
    Apply(clips[index], 0);
    return true;
}

std::string_view Animator::Playing() const { return playing_ >= 0 ? std::string_view(clips[playing_].name) : ""; }

void Animator::Sample(std::string_view name, float at) {
    if (const int index = IndexOf(name); index >= 0) Apply(clips[index], at);
}

void Animator::OnEnable() {
    if (!playOnEnable.empty()) Play(playOnEnable);
}

void Animator::OnFrame() {
    if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) return;
    const UiClip& clip = clips[playing_];
    elapsed_ += Time::Delta(time);
    if (clip.loop && clip.seconds > 0) {
        // Wraps the time: 5.5 seconds into a 2-second clip shows 1.5.
        Apply(clip, std::fmod(elapsed_, clip.seconds));
        return;
    }
    Apply(clip, std::min(elapsed_, clip.seconds));
    if (elapsed_ >= clip.seconds) {
        // The name is copied and playing_ cleared before the event, because a handler may edit
        // clips or call Play, and its new clip must not be stopped here.
        const std::string name = clip.name;
        playing_ = -1;
        finished.Raise(name);
    }
}

void Animator::Apply(const UiClip& clip, float at) {
    if (RectTransform* const transform = object.Get<RectTransform>()) {
        if (!clip.x.Keys().empty()) transform->anchoredPosition.x = clip.x.Evaluate(at);
        if (!clip.y.Keys().empty()) transform->anchoredPosition.y = clip.y.Evaluate(at);
        if (!clip.scale.Keys().empty()) transform->scale = Vec2(clip.scale.Evaluate(at));
    }
    if (clip.alpha.Keys().empty()) return;
    const float alpha = Clamp01(clip.alpha.Evaluate(at));
    if (CanvasGroup* const group = object.Get<CanvasGroup>()) {
        group->alpha = alpha;
    } else if (Graphic* const graphic = object.Get<Graphic>()) {
        graphic->color.a = alpha;
    }
}

}  // namespace slipline
