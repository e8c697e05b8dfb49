#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/particle_system.h"

namespace slipline {

/// What a view needs to draw its particles and flares.
struct ParticleView {
    Mat4 viewProjection;
    Vec3 eye;
    Vec3 right;  ///< The camera's axes in world space.
    Vec3 up;
    float fieldOfView = 60;  ///< Degrees, vertical.
    Vec2 fog;                ///< Start in m and 1 / its length; a zero length scale means no fog.
    float viewDistance = 1000;
};

/// Draws every active particle system and lens flare of the scene into the bound target, after the transparent
/// surfaces: systems far to near, each with its blending, and then the flares over them. The renderer owns one and
/// calls it once for each camera. Device objects belong to the context that was current at the first draw.
class ParticleRenderer {
public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    /// Answers the draw calls and triangles it made.
    IVec2 Draw(const ParticleView& view);
    /// Deletes the device objects.
    void Release();
    /// Drops them without deleting, after the context was lost.
    void Forget();

private:
    struct Device;
    std::unique_ptr<Device> device_;
    std::vector<ParticleVertex> vertices_;
};

}  // namespace slipline
