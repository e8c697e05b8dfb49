/*
 * Brings result labels and buttons on screen: a slide moves its rectangle from off screen to its
 * laid-out position, then starts a count found below it. The count runs its label up to the stored
 * number and, when done, marks the slide above it as ended. That flag is also what a slide chained
 * behind it waits for, so a chained slide starts only after the count. GetNumber has to run before
 * the count starts, since otherwise the count goes from 0 to 0. Both move by real time.
 */
#include "game/widgets/entrance_animations.h"

#include <charconv>

#include "game/profile/settings.h"
#include "game/widgets/play_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

constexpr float kCountSpeed = 15000;  ///< Per second of real time.
constexpr float kCountDone = 0.05f;
constexpr float kArrived = 0.05f;  ///< Canvas units.
/// How far beyond its place a slide starts, in canvas units: past every edge of a 21:9 screen.
constexpr float kSideOffset = 2000;
constexpr float kEndOffset = 500;

/// A number as a label shows it, with group separators allowed: "25,000" is 25000. Anything else reads as 0.
float ParseGrouped(std::string_view text) {
    // Room for 32 characters besides commas and spaces; a longer text reads as 0.
    std::array<char, 32> digits{};
    std::size_t count = 0;
    for (const char c : text) {
        if (c == ',' || c == ' ') continue;
        if (count == digits.size()) return 0;
        digits[count++] = c;
    }
    float value = 0;
    const char* const last = digits.data() + count;
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    // The number must take up the whole text: "12 pts" becomes "12pts", parsing stops after 12,
    // and the result is 0.
    return count > 0 && error == std::errc{} && end == last ? value : 0;
}

}  // namespace

void KZ_CountAnimation::OnCreate() {
    if (!text) text = object.Get<Text>();
}

void KZ_CountAnimation::GetNumber() {
    if (!text) return;
    // The text has to be read before it is overwritten with 0 below.
    originalText = text->text;
    originalValue = ParseGrouped(originalText);
    targetValue = 0;
    text->text.assign(1, '0');
}

void KZ_CountAnimation::OnFrame() {
    if (!actNow || endedAnimation || !text) return;
    // At 15000 per second a total of 25,000 takes about 1.7 s. MoveTowards stops at the target, so
    // a long frame can't overshoot it.
    targetValue = MoveTowards(targetValue, originalValue, Time::RealDelta() * kCountSpeed);
    text->text = Fixed(targetValue, 0);
    if (originalValue - targetValue > kCountDone) return;
    text->text = Fixed(originalValue, 0);
    // The slide sees this flag on its own next frame and then switches itself off, unless it is
    // one that acts when enabled.
    if (KZ_ButtonSlideAnimation* const slide = object.GetInParents<KZ_ButtonSlideAnimation>()) {
        slide->endedAnimation = true;
    }
    endedAnimation = true;
    SetEnabled(false);
}

void KZ_ButtonSlideAnimation::OnCreate() {
    if (!getRect) getRect = object.Get<RectTransform>();
    // Must be read before SetOffset first moves the rectangle, or the slide would take its
    // off-screen start for its destination.
    if (getRect) originalPosition = getRect->anchoredPosition;
}

void KZ_ButtonSlideAnimation::OnStart() { SetOffset(); }

void KZ_ButtonSlideAnimation::OnEnable() {
    if (!actWhenEnabled) return;
    SetOffset();
    actNow = true;
    endedAnimation = false;
}

// Only the axis of the slide changes, so the path is a straight line: from the left, a label laid
// out at (120, -40) starts at (-2000, -40).
void KZ_ButtonSlideAnimation::SetOffset() {
    if (!getRect) return;
    Vec2 start = originalPosition;
    switch (slideFrom) {
        case SlideFrom::Left: start.x = -kSideOffset; break;
        case SlideFrom::Right: start.x = kSideOffset; break;
        case SlideFrom::Top: start.y = kEndOffset; break;
        case SlideFrom::Buttom: start.y = -kEndOffset; break;
    }
    getRect->anchoredPosition = start;
}

void KZ_ButtonSlideAnimation::OnFrame() {
    if (!actNow || !getRect) return;
    if (endedAnimation) {
        // A count below it may have ended it since the last frame.
        if (!actWhenEnabled) SetEnabled(false);
        return;
    }
    // The wait comes before the sound is started, so a chained slide stays silent until its turn.
    if (playWhenThisEnds && !playWhenThisEnds->endedAnimation) return;
    if (!slidingAudioSource) StartSound();
    const Vec2 now = getRect->anchoredPosition;
    const float step = Time::RealDelta() * speed;
    const Vec2 toGo = originalPosition - now;
    // The last step lands exactly on the place instead of passing it, which also keeps a zero
    // vector out of Normalized. At a speed of 5000, 2000 units take 0.4 s.
    getRect->anchoredPosition = Length(toGo) <= step ? originalPosition : now + Normalized(toGo) * step;
    if (Distance(getRect->anchoredPosition, originalPosition) < kArrived) Arrive();
}

void KZ_ButtonSlideAnimation::Arrive() {
    if (slidingAudioSource && slidingAudioSource->IsPlaying() && playSound) slidingAudioSource->Stop();
    getRect->anchoredPosition = originalPosition;
    // With a count below, the slide isn't ended yet, so OnFrame keeps coming back here until the
    // count sets the flag. Calling Count again meanwhile changes nothing.
    if (KZ_CountAnimation* const count = object.GetInChildren<KZ_CountAnimation>()) {
        count->Count();
    } else {
        endedAnimation = true;
    }
    if (endedAnimation && !actWhenEnabled) SetEnabled(false);
}

void KZ_ButtonSlideAnimation::StartSound() {
    const KZ_Settings* const settings = KZ_Settings::Instance();
    Camera* const camera = Camera::Main();
    // Returning here leaves the source null, so OnFrame tries again on its next frame while the
    // slide goes on without sound.
    if (!settings || !camera || !settings->labelSlideAudioClip) return;
    const AudioClipRef& clip = settings->labelSlideAudioClip;
    // A 2D sound at full volume, hung on the camera rather than on the button; it plays once and
    // then removes its object.
    slidingAudioSource =
        &KZ_CreateAudioSource::NewAudioSource(camera->object, clip->Name(), 0, 0, 1, clip, false, true, true);
}

}  // namespace slipline
