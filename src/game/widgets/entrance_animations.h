#pragma once

#include <string>

#include "platform/scene/object.h"

namespace slipline {

class AudioSource;
class RectTransform;
class Text;

/// Counts a label up from 0 to the number it showed, as a result screen reveals a total.
class KZ_CountAnimation : public Component {
public:
    Ref<Text> text;  ///< On the same object.
    std::string originalText;
    float originalValue = 0;
    float targetValue = 0;  ///< What the label shows now.
    bool actNow = false;
    bool endedAnimation = false;

    /// Takes the label's number (group separators allowed) as the end of the count, and shows 0.
    void GetNumber();
    void Count() { actNow = true; }

protected:
    void OnCreate() override;
    void OnFrame() override;
};

/// Slides a button or label in from beyond an edge of the screen to where it was laid out, with a sound; a count
/// below it runs once it has arrived. Slides can follow one another through `playWhenThisEnds`.
class KZ_ButtonSlideAnimation : public Component {
public:
    enum class SlideFrom { Left, Right, Top, Buttom };

    SlideFrom slideFrom = SlideFrom::Left;
    float speed = 5000;  ///< Canvas units per second of real time, so that it also runs while the game is paused.
    bool actWhenEnabled = false;
    bool playSound = true;
    Ref<RectTransform> getRect;
    Vec2 originalPosition{0, 0};  ///< Anchored position where it belongs.
    bool actNow = false;
    bool endedAnimation = false;
    Ref<KZ_ButtonSlideAnimation> playWhenThisEnds;  ///< Waits for that slide to end first.
    Ref<AudioSource> slidingAudioSource;

    void Animate() { actNow = true; }
    /// Moves it to where it starts from, off screen.
    void SetOffset();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void StartSound();
    void Arrive();
};

}  // namespace slipline
