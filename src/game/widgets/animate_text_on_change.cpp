/*
 * Compares the label's text and colour each frame with copies kept from the frame before, and
 * answers a difference with a clip, a tint or a shake. OnCreate takes the first copies and OnStart
 * the resting pose that ShakeNum restores when its time is up. OnFrame renews the copies last,
 * since its comparisons need the old values.
 */
#include "game/widgets/animate_text_on_change.h"

#include <charconv>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

/// Scaled seconds after the start during which the label's colour is still being set up by its screen.
constexpr double kSettlingTime = 1;
constexpr float kColorReturnRate = 10;
constexpr float kShakeRate = 50;

}  // namespace

float KZ_AnimateTextOnChange::StringToFloat(std::string_view stringValue) {
    while (!stringValue.empty() && stringValue.front() == ' ') stringValue.remove_prefix(1);
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are stripped first.
    if (!stringValue.empty() && stringValue.front() == '+') stringValue.remove_prefix(1);
    float parsed = 0;
    const auto [end, error] = std::from_chars(stringValue.data(), stringValue.data() + stringValue.size(), parsed);
    if (error != std::errc{}) return 0;
    // Only spaces may follow the number: "12 " gives 12, but "12 pts" gives 0.
    for (const char* rest = end; rest != stringValue.data() + stringValue.size(); ++rest) {
        if (*rest != ' ') return 0;
    }
    return parsed;
}

void KZ_AnimateTextOnChange::OnCreate() {
    if (!text) text = object.Get<Text>();
    if (!anim) anim = object.Get<Animator>();
    rect_ = object.Get<RectTransform>();
    if (!text) return;
    defColor = oldColor = text->color;
    oldText = text->text;
}

void KZ_AnimateTextOnChange::OnStart() {
    // The resting pose must be taken before the first shake moves the label.
    orgPosition = Position();
    orgRotation = object.LocalRotation();
    if (shakeOnEnable) Shake();
}

void KZ_AnimateTextOnChange::OnFrame() {
    if (!text) return;
    if (Time::Now() < kSettlingTime) {
        // Until the label has settled, its present colour becomes the one to fade back to, and a
        // changed text is noted below without a clip or tint.
        defColor = text->color;
    } else if (text->text != oldText) {
        if (anim && !anim->IsPlaying() && !anim->clips.empty()) anim->Play(anim->clips.front().name);
        if (changeColorToRedOnLowerValue) {
            // Compared as numbers, so going from "100" to "90" counts as a drop; text that doesn't
            // parse counts as 0.
            if (StringToFloat(text->text) < StringToFloat(oldText)) text->color = kRed;
        } else if (changeColorOnChange) {
            text->color = color;
        }
        if (shake) Shake();
    } else if (anim && !anim->IsPlaying() && !permanent) {
        // Closes a share of the remaining gap: a sixth per frame at 60 frames a second, all of it
        // once a frame lasts 0.1 s.
        text->color = Lerp(text->color, defColor, Clamp01(Time::Delta() * kColorReturnRate));
    }
    if (shakeOnColorChange && !(text->color == oldColor)) Shake();
    if (text->text != oldText) oldText = text->text;
    oldColor = text->color;
}

void KZ_AnimateTextOnChange::Shake() { StartRoutine(ShakeNum()); }

Routine KZ_AnimateTextOnChange::ShakeNum() {
    const double end = Time::Now() + damageTime;
    while (Time::Now() < end) {
        // The range is the full width, so 10 moves the label up to 5 either way on each axis.
        const float half = shakeRange / 2;
        const Vec2 wanted = orgPosition + Vec2{Random().Range(-half, half), Random().Range(-half, half)};
        SetPosition(Lerp(Position(), wanted, Clamp01(Time::Delta() * kShakeRate)));
        co_await NextFrame();
    }
    SetPosition(orgPosition);
    object.SetLocalRotation(orgRotation);
}

Vec2 KZ_AnimateTextOnChange::Position() const { return rect_ ? rect_->anchoredPosition : Vec2(object.LocalPosition()); }

void KZ_AnimateTextOnChange::SetPosition(Vec2 position) {
    if (rect_) {
        rect_->anchoredPosition = position;
    } else {
        // Only x and y are animated; the depth is kept.
        object.SetLocalPosition({position, object.LocalPosition().z});
    }
}

}  // namespace slipline
