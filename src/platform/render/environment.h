#pragma once

#include "platform/core/color.h"
#include "platform/scene/object.h"

namespace slipline {

/// The sky, the sun and the air of an application's scenes. Scenes set it when they are built; reach it through
/// Shared<Environment>(). Colours are sRGB.
struct Environment {
    Color skyZenith = Color::Hex(0x3a70c4);
    Color skyHorizon = Color::Hex(0xf0cfa8);  ///< Also the colour of the fog.
    Color ground = Color::Hex(0x8a7d6e);      ///< The sky below the horizon.
    /// Towards the sun.
    Vec3 sunDirection = Normalized(Vec3{-0.55f, 0.42f, 0.72f});
    Color sunColor = Color::Hex(0xffd9a8);
    float sunIntensity = 2.6f;
    /// Light from the sky above and from the ground below, blended by a surface's facing.
    Color ambientSky = Color::Hex(0x8aa6d6);
    Color ambientGround = Color::Hex(0x8c7a66);
    float ambientIntensity = 0.75f;
    bool fog = true;
    float fogStart = 60;  ///< m; clear air before this.
    float fogEnd = 900;   ///< m; only fog past this, which therefore hides the far plane.
};

/// Bloom and the tone curve for the cameras that ask for post-processing. One enabled volume is enough; the first
/// counts.
class PostProcessVolume : public Component {
public:
    float bloomIntensity = 0.55f;
    float bloomThreshold = 0.72f;  ///< Brightness, 0..1, above which a pixel glows.
    float contrast = 1.08f;
    float saturation = 1.12f;
    float vignette = 0.22f;  ///< How much the corners darken, 0..1.
};

}  // namespace slipline
