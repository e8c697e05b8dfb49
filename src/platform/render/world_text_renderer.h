#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/world_text.h"

namespace slipline {

/// What a view needs to draw the world's texts.
struct WorldTextView {
    Mat4 viewProjection;
    Vec3 eye;
    Vec2 fog;  ///< Start in m and 1 / its length; a zero length scale means no fog.
    float viewDistance = 1000;
};

/// Draws every active world text of the scene into the bound target, after the transparent surfaces and particles:
/// far to near, blended, tested against the depth of what was drawn but not writing it. The renderer owns one and
/// calls it once for each camera. Device objects belong to the context that was current at the first draw.
class WorldTextRenderer {
public:
    WorldTextRenderer();
    ~WorldTextRenderer();
    WorldTextRenderer(const WorldTextRenderer&) = delete;
    WorldTextRenderer& operator=(const WorldTextRenderer&) = delete;

    /// Answers the draw calls and triangles it made.
    IVec2 Draw(const WorldTextView& view);
    /// Deletes the device objects.
    void Release();
    /// Drops them without deleting, after the context was lost.
    void Forget();

private:
    struct Device;
    std::unique_ptr<Device> device_;
    std::vector<WorldTextVertex> vertices_;
    std::vector<WorldTextBatch> batches_;
};

}  // namespace slipline
