#pragma once

#include "platform/scene/object.h"

namespace slipline {

class CanvasGroup;
class Image;

/// Fades a panel in over a second each time it is shown.
class KZ_UIFade : public Component {
public:
    Ref<CanvasGroup> canvasGroup;  ///< Else the one on the same object.

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Fade();
};

/// Pulses an image's opacity between two values, as a hint that something waits for a tap ("alpha animation").
class AlphaAnimasyon : public Component {
public:
    Ref<Image> targetImage;
    float speed = 2;  ///< Half cycles per second: 2 pulses once a second.
    float minAlpha = 0.3f;
    float maxAlpha = 1;

protected:
    void OnFrame() override;
};

}  // namespace slipline
