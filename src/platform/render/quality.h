#pragma once

namespace slipline {

/// What one quality level draws. Lower levels trade detail for cheaper pixels.
struct QualityProfile {
    const char* name;
    float resolutionScale;  ///< Of the screen's pixels that the scene is drawn at.
    int maxLights;          ///< Point and spot lights for each thing drawn.
    bool shadows;           ///< Sun shadows; without them, blob shadows.
    int shadowMapSize;      ///< Texels along a side.
    float shadowDistance;   ///< m from the camera that shadows reach.
    bool postProcessing;
    float viewDistance;  ///< Share of the environment's fog distances, so that the fog hides what is culled.
    float detail;        ///< Smallest size, relative to its distance, that is still drawn.
};

/// The saved quality level: 0 low, 1 medium, 2 high, 3 ultra.
namespace Quality {

inline constexpr int kLevelCount = 4;
inline constexpr int kDefaultLevel = 2;

/// From the saved settings; a missing or broken value reads as the default.
int Level();
void SetLevel(int level);
const QualityProfile& Profile(int level);
inline const QualityProfile& Current() { return Profile(Level()); }

}  // namespace Quality
}  // namespace slipline
