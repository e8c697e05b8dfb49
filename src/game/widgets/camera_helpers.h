#pragma once

#include "platform/scene/object.h"

namespace slipline {

class Camera;
class LensFlare;
class Light;

/// Sets a lamp's flare from how squarely it faces the camera and how near it is, so that a showroom light glows only
/// when it looks at the player.
class KZ_LensFlare : public Component {
public:
    Ref<LensFlare> lensFlare_SRP;  ///< On the same object, found when created.
    float finalFlareBrightness = 0;
    float flareBrightness = 1.5f;
    bool useCameraAngle = true;  ///< Off, the flare keeps the light's own intensity.

    /// The light on the same object, looked up on first use.
    Light* LightSource();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<Light> _lightSource;
};

/// Copies the field of view of an animated camera to the real camera below it, while a camera animation plays.
class KZ_SetFOVFromAnim : public Component {
public:
    Ref<Camera> animCamera;  ///< On the same object, taken when enabled.
    Ref<Camera> targetCamera;

protected:
    void OnEnable() override;
    void OnFrame() override;
};

/// Turns a world-space text to face the same way as the camera, so that it always reads.
class KZ_TextToCameraRotation : public Component {
protected:
    void OnFrame() override;
};

}  // namespace slipline
