#pragma once

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

class CanvasGroup;
class KZ_PlayerManager;
class Text;

/// A player's name on the screen, over their car: it follows the car's projection, hides while the car is behind the
/// camera, and fades out between 40 and 50 m away. It sits on a screen's canvas, anchored at the bottom left.
class KZ_PlayerNameTag : public Component {
public:
    static constexpr float kFadeDistance = 50;  ///< m from the camera at which the tag is gone.

    // Settings
    Vec3 offset{0, 0, 0};  ///< m from the car's origin, world axes, to the point that the tag marks.
    Ref<CanvasGroup> cGroup;
    Ref<Text> playerName;

    // State
    Ref<KZ_PlayerManager> player;

    /// The car whose player the tag names.
    void Initialize(KZ_PlayerManager& named);

    /// How opaque the tag is at that many metres from the camera.
    static float AlphaAt(float distance);

protected:
    void OnLateFrame() override;
};

}  // namespace slipline
