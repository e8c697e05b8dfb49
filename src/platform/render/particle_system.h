#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/object.h"

namespace slipline {

/// A low and a high value; a particle draws each of its start values between them.
struct ValueRange {
    float min = 0, max = 0;

    ValueRange() = default;
    ValueRange(float value) : min(value), max(value) {}  // NOLINT: a single value is a range of one.
    ValueRange(float low, float high) : min(low), max(high) {}
};

/// One corner of a particle's quad, as the renderer uploads it. Colours are linear, with straight alpha.
struct ParticleVertex {
    Vec3 position;  ///< m, world space.
    Vec2 corner;    ///< -1..1 across the quad.
    float shape;    ///< 0 a soft disc, 1 a flare's glow with rays.
    Vec4 color;
};

/// A cloud of small camera-facing sprites in world space: smoke, dust, sparks and flames. Particles are born at the
/// object, along its forward axis within a cone, while emission is on and the system plays; each lives a while, falls
/// with gravity, slows with drag, grows and fades. The pool is made once, at `maxParticles`, so playing allocates
/// nothing.
///
/// A system that doesn't loop plays for `duration` seconds and is playing until its last particle has died.
class ParticleSystem : public Component {
public:
    enum class Blend {
        Alpha,     ///< Smoke and dust: covers what is behind.
        Additive,  ///< Sparks, flames and glows: adds light.
    };

    // Main
    float duration = 1;  ///< s of one cycle.
    bool looping = true;
    bool playOnAwake = true;
    ValueRange startLifetime{1, 1.5f};  ///< s.
    ValueRange startSpeed{1, 2};        ///< m/s along the emission direction.
    ValueRange startSize{0.5f, 0.8f};   ///< m across.
    Color startColor = kWhite;          ///< sRGB.
    float gravityModifier = 0;          ///< Of 9.81 m/s², downwards; negative rises.
    float drag = 0;                     ///< Per second: speed *= 1 / (1 + drag dt).
    int maxParticles = 100;
    /// m/s of the object's own motion that the particles take along.
    float inheritVelocity = 0;

    // Shape
    float coneAngle = 25;  ///< Degrees from the forward axis at which particles leave.
    float radius = 0.05f;  ///< m: they are born anywhere within this of the object.

    // Emission
    bool emissionEnabled = true;
    float rateOverTime = 10;  ///< Particles a second.
    /// Scales `rateOverTime` and `burstCount`.
    float rateMultiplier = 1;
    /// Particles at the start of each cycle.
    int burstCount = 0;

    // Over the lifetime
    float endSize = 1;        ///< Of the start size, at death.
    Color endColor = kWhite;  ///< Multiplies the start colour at death; its alpha fades it out.
    float fadeIn = 0.1f;      ///< Share of the lifetime over which a particle fades in.
    float brightness = 1;     ///< Multiplies the colour, for additive glows above white.

    // Drawing
    Blend blend = Blend::Alpha;
    /// With a value above 0, sprites stretch along their motion by this many seconds of it: sparks become streaks.
    float stretch = 0;
    /// Lit by the sun and the sky, as smoke is; otherwise drawn as bright as its colour.
    bool lit = true;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& original);

    void Play();
    /// Stops emitting; with `clear` the living particles go at once too.
    void Stop(bool clear = false);
    void Clear();
    /// Emits that many now, whether or not it plays.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && !stopped_ && emissionEnabled && (looping || cycleTime_ < duration); }
    int ParticleCount() const { return static_cast<int>(live_); }
    /// The pool's size: it never grows after the first play.
    std::size_t Capacity() const { return particles_.capacity(); }

    /// Moves the particles on by `dt` seconds; the late-frame hook does it with the frame time.
    void Simulate(float dt);
    /// Adds two triangles (six vertices) per particle, facing a camera with these world axes.
    void AppendQuads(Vec3 eye, Vec3 cameraRight, Vec3 cameraUp, std::vector<ParticleVertex>& out) const;
    /// Sun and sky light that a lit system's colour is multiplied with; linear.
    static Vec3 LightOf(bool lit);

    void CloneOnto(Object& clone) const override { clone.Add<ParticleSystem>(*this); }

protected:
    void OnEnable() override;
    void OnLateFrame() override;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };

    void Reserve();
    void Spawn(Vec3 velocityOfObject);

    std::vector<Particle> particles_;
    std::size_t live_ = 0;
    bool playing_ = false;
    bool stopped_ = false;
    bool seeded_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    bool burstDone_ = false;
    Vec3 lastPosition_;
    bool hasLastPosition_ = false;
    RandomStream random_;
};

}  // namespace slipline
