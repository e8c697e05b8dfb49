#pragma once

#include "platform/core/color.h"
#include "platform/scene/object.h"

namespace slipline {

/// The glow and rays that a bright lamp throws into the camera, drawn at its object over the scene. Lamps and exhaust
/// flames set its intensity each frame from how squarely they face the camera.
class LensFlare : public Component {
public:
    Color color = kWhite;  ///< sRGB.
    float intensity = 1;   ///< 0 draws nothing.
    /// Of the screen's height, at intensity 1.
    float scale = 0.12f;
    /// Dims the flare as its light turns away; lamps turn it off and compute the fall-off themselves.
    bool attenuationByLightShape = true;
    /// m towards the camera that the flare is drawn, so that the lamp's own lens never hides it.
    float lift = 0.25f;

    LensFlare() = default;
    LensFlare(const LensFlare&) = default;
    void CloneOnto(Object& clone) const override { clone.Add<LensFlare>(*this); }

    /// Intensity after the fall-off by light shape: full straight ahead along the forward axis, none beside it.
    float VisibleIntensity(Vec3 eye) const;
    /// Adds the flare's quad for a camera with these world axes and vertical field of view; nothing when the eye is on
    /// it or it is dark.
    void AppendQuad(Vec3 eye, Vec3 cameraRight, Vec3 cameraUp, float fieldOfView,
                    std::vector<struct ParticleVertex>& out) const;
};

}  // namespace slipline
