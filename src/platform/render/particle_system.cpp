/*
 * Simulates particles on the CPU and turns them, and lens flares, into camera-facing quads in one
 * vertex format. Living particles fill the front of a pool, the first live_ slots; Spawn takes the
 * next slot and a death moves the last living one into the gap. OnEnable seeds the random stream
 * and may start play, OnLateFrame runs Simulate, and AppendQuads later reads the result without
 * changing it. Simulate needs a last position to know the object's speed, so the first step after
 * enabling counts as standing still.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/render/environment.h"
#include "platform/render/gamma.h"
#include "platform/render/lens_flare.h"

namespace slipline {
namespace {

constexpr float kGravity = 9.81f;          ///< m/s².
constexpr float kSunShareOnSmoke = 0.45f;  ///< Smoke is lit from every side, so it takes less of the sun than a face.

/// A direction within `degrees` of `axis`.
Vec3 InCone(Vec3 axis, float degrees, RandomStream& random) {
    // The part of the offset along the axis is removed below, leaving a sideways push of at most
    // tan(degrees) on an axis of unit length: at 45 degrees at most 1, so the direction stays
    // within 45. The clamp keeps clear of 90, where the tangent has no bound.
    const Vec3 offset = random.InsideUnitSphere() * std::tan(Clamp(degrees, 0, 89) * kDegToRad);
    const Vec3 direction = Normalized(axis + offset - axis * Dot(offset, axis));
    return direction == kZero ? axis : direction;
}

// `right` and `up` are half the sides, so the quad is twice as wide and high. The two triangles
// share the diagonal from a to c.
void AddQuad(Vec3 center, Vec3 right, Vec3 up, float shape, Vec4 color, std::vector<ParticleVertex>& out) {
    const ParticleVertex a{center - right - up, {-1, -1}, shape, color};
    const ParticleVertex b{center - right + up, {-1, 1}, shape, color};
    const ParticleVertex c{center + right + up, {1, 1}, shape, color};
    const ParticleVertex d{center + right - up, {1, -1}, shape, color};
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

// Copies the settings only: a clone starts with no particles, its clocks at zero and a random
// stream of its own to seed. A new setting has to be added here, or clones lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& original)
    : Component(original),
      duration(original.duration),
      looping(original.looping),
      playOnAwake(original.playOnAwake),
      startLifetime(original.startLifetime),
      startSpeed(original.startSpeed),
      startSize(original.startSize),
      startColor(original.startColor),
      gravityModifier(original.gravityModifier),
      drag(original.drag),
      maxParticles(original.maxParticles),
      inheritVelocity(original.inheritVelocity),
      coneAngle(original.coneAngle),
      radius(original.radius),
      emissionEnabled(original.emissionEnabled),
      rateOverTime(original.rateOverTime),
      rateMultiplier(original.rateMultiplier),
      burstCount(original.burstCount),
      endSize(original.endSize),
      endColor(original.endColor),
      fadeIn(original.fadeIn),
      brightness(original.brightness),
      blend(original.blend),
      stretch(original.stretch),
      lit(original.lit) {}

// Only ever grows. A raised `maxParticles` counts from the next Play or Emit; a lowered one
// doesn't shrink a pool already made.
void ParticleSystem::Reserve() {
    const auto size = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (particles_.size() < size) particles_.resize(size);
}

// Seeds once, so enabling again goes on with the same random sequence. Forgetting the last
// position keeps a move made while disabled from passing for a burst of speed.
void ParticleSystem::OnEnable() {
    if (!seeded_) random_ = RandomStream(Life().Generation());
    seeded_ = true;
    hasLastPosition_ = false;
    if (playOnAwake && !playing_) Play();
}

// Restarts the cycle, with its burst, but leaves living particles alone.
void ParticleSystem::Play() {
    Reserve();
    playing_ = true;
    stopped_ = false;
    cycleTime_ = 0;
    emitDebt_ = 0;
    burstDone_ = false;
}

void ParticleSystem::Stop(bool clear) {
    stopped_ = true;
    if (clear) Clear();
    // Otherwise Simulate ends play, once the last particle has died.
    if (live_ == 0) playing_ = false;
}

void ParticleSystem::Clear() { live_ = 0; }

// Passes no object velocity, so these particles inherit none. What doesn't fit into the pool is
// dropped.
void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count; ++i) Spawn(kZero);
}

void ParticleSystem::Spawn(Vec3 velocityOfObject) {
    if (live_ >= particles_.size()) return;
    // The slot may hold a dead particle's values, so all fields are set below.
    Particle& particle = particles_[live_++];
    const Vec3 direction = InCone(object.Forward(), coneAngle, random_);
    particle.position = object.Position() + random_.InsideUnitSphere() * radius;
    particle.velocity = direction * random_.Range(startSpeed.min, startSpeed.max) + velocityOfObject * inheritVelocity;
    particle.age = 0;
    // AppendQuads divides by the lifetime, so it must stay above zero.
    particle.lifetime = std::max(random_.Range(startLifetime.min, startLifetime.max), 0.01f);
    particle.size = random_.Range(startSize.min, startSize.max);
    particle.color = startColor;
}

void ParticleSystem::OnLateFrame() { Simulate(Time::Delta()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 position = object.Position();
    const Vec3 objectVelocity = hasLastPosition_ ? (position - lastPosition_) / dt : kZero;
    lastPosition_ = position;
    hasLastPosition_ = true;

    // Age and move what lives; the dead swap with the last living one, so the pool stays packed.
    const float slow = 1 / (1 + drag * dt);
    // The change of velocity in this step: with a modifier of 1 and dt 0.02, about 0.196 m/s
    // downwards.
    const Vec3 fall = kUp * (-kGravity * gravityModifier * dt);
    for (std::size_t i = 0; i < live_;) {
        Particle& particle = particles_[i];
        particle.age += dt;
        if (particle.age >= particle.lifetime) {
            // `i` stays, because the particle moved in here hasn't been aged in this step yet.
            particle = particles_[--live_];
            continue;
        }
        // Velocity changes first and the position then uses the new one; that order stays steadier
        // over uneven steps.
        particle.velocity = (particle.velocity + fall) * slow;
        particle.position += particle.velocity * dt;
        ++i;
    }

    // Births come after the movement, so a new particle is first aged and moved in the next step.
    if (playing_) {
        const bool cycleRunning = !stopped_ && (looping || cycleTime_ < duration);
        if (cycleRunning && emissionEnabled) {
            if (!burstDone_) {
                // Rounds halves up: 5 particles at a multiplier of 0.5 give 3.
                const int burst = static_cast<int>(std::lround(static_cast<float>(burstCount) * rateMultiplier));
                for (int i = 0; i < burst; ++i) Spawn(objectVelocity);
            }
            // Carries fractions of a particle over: at 10 a second and dt 0.016 each step adds
            // 0.16, so the seventh reaches 1.12, spawns one and keeps 0.12. A full pool still pays
            // the debt off, so no backlog bursts out later.
            emitDebt_ += std::max(rateOverTime * rateMultiplier, 0.f) * dt;
            for (; emitDebt_ >= 1; emitDebt_ -= 1) Spawn(objectVelocity);
        }
        // Set even while emission is off, so switching it on in mid-cycle brings no late burst.
        burstDone_ = true;
        cycleTime_ += dt;
        if (looping && cycleTime_ >= duration) {
            // Keeps the overshoot, so cycles don't drift: 1.03 s of a 1 s cycle goes on at 0.03.
            // The lower limit avoids a remainder by zero, which would be NaN.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
            burstDone_ = false;
        }
        if (!cycleRunning && live_ == 0) playing_ = false;
    }
}

Vec3 ParticleSystem::LightOf(bool lit) {
    if (!lit) return kOne;
    const Environment& environment = Shared<Environment>();
    // A sprite has no normal to choose between sky and ground, so it takes the mean of both.
    const Vec3 ambient =
        (Linear(environment.ambientSky) + Linear(environment.ambientGround)) * 0.5f * environment.ambientIntensity;
    // Fades the sun out as it nears the horizon: a height of 0.1 gives 0.3, and from a third
    // upwards it counts in full.
    const float sunUp = Clamp01(environment.sunDirection.y * 3);
    return ambient + Linear(environment.sunColor) * environment.sunIntensity * kSunShareOnSmoke * sunUp;
}

void ParticleSystem::AppendQuads(Vec3 eye, Vec3 cameraRight, Vec3 cameraUp, std::vector<ParticleVertex>& out) const {
    const Vec3 light = LightOf(lit) * brightness;
    for (std::size_t i = 0; i < live_; ++i) {
        const Particle& particle = particles_[i];
        // Stays below 1, as Simulate removes a particle once its age reaches its lifetime.
        const float t = particle.age / particle.lifetime;
        // A size of 0.8 with endSize 2 is 1.2 m across at half its life, so `half` is 0.6.
        const float half = particle.size * Lerp(1.f, endSize, t) * 0.5f;
        const Color color = Lerp(particle.color, particle.color * endColor, t);
        const float fade = fadeIn > 0 ? Clamp01(t / fadeIn) : 1;
        const Vec4 linear(Linear(color) * light, color.a * fade);
        // Below about 1 mm/s there is no usable direction, so the particle is drawn as a puff.
        if (stretch > 0 && LengthSquared(particle.velocity) > 1e-6f) {
            // A streak: its long side follows the motion as the camera sees it.
            const Vec3 toEye = Normalized(eye - particle.position);
            const Vec3 along = particle.velocity * (stretch * 0.5f);
            Vec3 across = Normalized(Cross(along, toEye)) * half;
            // Motion straight at or away from the eye leaves no sideways direction.
            if (across == kZero) across = cameraRight * half;
            const Vec3 length = along + Normalized(along) * half;
            // At 10 m/s, stretch 0.1 and `half` 0.02, `along` is 0.5 m: the streak is 1.04 m long
            // and centred 0.25 m behind the particle, so it mostly trails.
            AddQuad(particle.position - along * 0.5f, across, length, 0, linear, out);
        } else {
            // Drawn nearer the eye by its own size, so that a puff resting on the ground isn't cut off by it.
            const Vec3 toEye = eye - particle.position;
            const float distance = Length(toEye);
            // Moves by at most half the distance, so a large puff close by doesn't pass the eye:
            // with `half` 0.5 it moves 0.5 m at 10 m, but 0.3 m at 0.6 m.
            const Vec3 at = particle.position + toEye * (std::min(half, distance * 0.5f) / std::max(distance, 1e-3f));
            AddQuad(at, cameraRight * half, cameraUp * half, 0, linear, out);
        }
    }
}

float LensFlare::VisibleIntensity(Vec3 eye) const {
    if (!attenuationByLightShape) return intensity;
    const Vec3 toEye = Normalized(eye - object.Position());
    // Falls off with the cosine between the forward axis and the eye, down to nothing from the
    // side and behind.
    return intensity * Clamp01(Dot(object.Forward(), toEye));
}

void LensFlare::AppendQuad(Vec3 eye, Vec3 cameraRight, Vec3 cameraUp, float fieldOfView,
                           std::vector<ParticleVertex>& out) const {
    const float visible = VisibleIntensity(eye);
    const Vec3 toEye = eye - object.Position();
    const float distance = Length(toEye);
    constexpr float kNearest = 0.05f;  ///< m; a camera closer than this sits inside the lamp.
    // Also keeps the division by `distance` below away from zero.
    if (visible <= 0 || distance < kNearest) return;
    const Vec3 at = object.Position() + toEye * (std::min(lift, distance * 0.5f) / distance);
    // A constant share of the screen, whatever the distance.
    const float screenHeight = 2 * distance * std::tan(Clamp(fieldOfView, 1, 179) * 0.5f * kDegToRad);
    // At 10 m and 60 degrees the view is 11.5 m high, so scale 0.1 and intensity 1 give a flare
    // 1.15 m across, a tenth of it. Size grows with the root of the intensity, and neither size
    // nor brightness gains above 4.
    const float half = scale * std::sqrt(std::min(visible, 4.f)) * screenHeight * 0.5f;
    const Vec4 linear(Linear(color) * std::min(visible, 4.f), 1);
    AddQuad(at, cameraRight * half, cameraUp * half, 1, linear, out);
}

}  // namespace slipline
