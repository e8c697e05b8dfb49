/*
 * Three components that work apart from one another and share no state, each applying a camera
 * reading on every frame. The first turns the angle and distance to the main camera into a flare
 * intensity, the second passes a field of view from one camera to another, and the third takes
 * over the main camera's rotation. When a needed object is missing they leave their target as it
 * was.
 */
#include "game/widgets/camera_helpers.h"

#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"

namespace slipline {
namespace {

/// Degrees off the forward axis at which the flare has faded out.
constexpr float kFadeAngle = 100;
/// m at which the flare has faded out.
constexpr float kFadeDistance = 600;

}  // namespace

Light* KZ_LensFlare::LightSource() {
    if (!_lightSource) _lightSource = object.Get<Light>();
    return _lightSource;
}

void KZ_LensFlare::OnCreate() {
    if (!lensFlare_SRP) lensFlare_SRP = object.Get<LensFlare>();
}

void KZ_LensFlare::OnFrame() {
    const Camera* const camera = Camera::Main();
    if (!lensFlare_SRP || !camera) return;
    const Vec3 toCamera = camera->object.Position() - object.Position();
    const Vec3 forward = object.Forward();
    // Too short a vector has no direction to measure, so the angle counts as 0, which takes the
    // full brightness below.
    const float angle =
        Length(toCamera) < kShortestVector || Length(forward) < kShortestVector ? 0 : Angle(forward, toCamera);
    // Dead on the axis the flare has its full brightness at any distance; elsewhere angle and
    // distance both weaken a third of it. At 50 degrees and 300 m with 1.5 that is 0.5 * 0.5 * 1.5
    // / 3 = 0.125.
    const float brightness = Approximately(angle, 0)
                                 ? flareBrightness
                                 : (kFadeAngle - angle) / kFadeAngle *
                                       (1 - std::min(Length(toCamera) / kFadeDistance, 1.f)) * flareBrightness / 3;
    // Beyond 100 degrees the angle's share is negative, so it is cut off at 0.
    finalFlareBrightness = useCameraAngle ? std::max(brightness, 0.f) : 1;
    const Light* const light = LightSource();
    lensFlare_SRP->attenuationByLightShape = false;
    lensFlare_SRP->intensity = finalFlareBrightness * (light ? light->intensity : 1);
}

void KZ_SetFOVFromAnim::OnEnable() { animCamera = object.Get<Camera>(); }

void KZ_SetFOVFromAnim::OnFrame() {
    // The target must lie within this object's hierarchy; a camera elsewhere keeps its own field
    // of view.
    if (!animCamera || !targetCamera || !targetCamera->object.IsWithin(object)) return;
    targetCamera->fieldOfView = animCamera->fieldOfView;
}

void KZ_TextToCameraRotation::OnFrame() {
    if (const Camera* const camera = Camera::Main()) object.SetRotation(camera->object.Rotation());
}

}  // namespace slipline
