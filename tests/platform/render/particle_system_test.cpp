/*
 * Checks the counts and lifetimes of particle systems and the camera-facing quads that particles
 * and lens flares produce. Systems are stepped with app time for emission and ageing, while the
 * quad tests call the append methods directly with a camera position and axes. These methods add
 * to the caller's vector, so the tests empty it between measurements.
 */
#include "platform/render/particle_system.h"

#include "platform/render/lens_flare.h"
#include "platform/scene/template.h"
#include "support/test_app.h"

namespace slipline {
namespace {

/// A system set up before it wakes, as a template makes one.
ParticleSystem& Made(const std::function<void(ParticleSystem&)>& setUp) {
    // The settings go in while the template is filled, so limits and playOnAwake already hold when
    // the instance wakes.
    return *Template("Effect", [&](Object& root) { setUp(root.Add<ParticleSystem>()); })
                .Instantiate()
                .Get<ParticleSystem>();
}

TEST(ParticleSystem, APoolNeverGrowsAndDropsWhatDoesNotFit) {
    TestApp app;
    ParticleSystem& system = Made([](ParticleSystem& made) {
        made.maxParticles = 20;
        made.rateOverTime = 500;
        made.startLifetime = 10;
    });
    // Two seconds at 500 a second ask for 1000 particles, and none of them dies within its 10
    // seconds, so the count stops at the pool's 20.
    app.Run(2);
    EXPECT_EQ(system.ParticleCount(), 20);
    EXPECT_EQ(system.Capacity(), 20u);
    system.emissionEnabled = false;
    system.startLifetime = 0.1f;
    // Eleven seconds outlast even the 10 second lifetime with which the particles were born.
    app.Run(11);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(system.IsPlaying());  // a looping system plays on, only without emission
}

TEST(ParticleSystem, AOneShotBurstPlaysUntilItsLastParticleDies) {
    TestApp app;
    ParticleSystem& system = Made([](ParticleSystem& made) {
        made.looping = false;
        made.playOnAwake = false;
        made.duration = 0.1f;
        made.burstCount = 8;
        made.rateOverTime = 0;
        made.rateMultiplier = 2;
        made.startLifetime = 0.5f;
    });
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    app.RunFrames();
    // The multiplier applies to bursts too: 8 * 2 = 16.
    EXPECT_EQ(system.ParticleCount(), 16);
    // After 0.3 s the 0.1 s of emission is over while the particles, living 0.5 s, are still
    // there. Another 0.4 s outlasts them.
    app.Run(0.3f);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    app.Run(0.4f);
    EXPECT_FALSE(system.IsPlaying());
}

TEST(ParticleSystem, QuadsFaceTheCameraAndStreaksFollowTheMotion) {
    TestApp app;
    ParticleSystem& system = Object::Create("Puff").Add<ParticleSystem>();
    system.startSpeed = 0;
    system.startSize = 1;
    // Without radius or speed the particle sits exactly at the origin, so the quad's corners give
    // its size alone.
    system.radius = 0;
    system.Emit(1);
    std::vector<ParticleVertex> quads;
    system.AppendQuads({0, 0, -10}, kRight, kUp, quads);
    ASSERT_EQ(quads.size(), 6u);
    // Vertices 0 and 2 are opposite corners, so their difference spans the whole quad.
    EXPECT_NEAR(quads[2].position.x - quads[0].position.x, 1, 1e-5f);
    EXPECT_NEAR(quads[2].position.z, quads[0].position.z, 1e-5f);

    system.Clear();
    system.stretch = 0.1f;
    system.startSpeed = 20;
    system.coneAngle = 0;
    system.Emit(1);
    quads.clear();
    // A stretch of 0.1 at a speed of 20 draws a streak of 2 m. The camera looks from the side,
    // where that length shows in full.
    system.AppendQuads({10, 0, 0}, kForward, kUp, quads);
    const Vec3 extent = quads[2].position - quads[0].position;
    EXPECT_GT(std::abs(extent.z), 1.5f);  // two metres of motion, as seen from the side
}

TEST(LensFlare, ACameraOnTheFlareDrawsNothing) {
    TestApp app;
    LensFlare& flare = Object::Create("Lamp").Add<LensFlare>();
    std::vector<ParticleVertex> quads;
    // The camera is at the flare itself, so there is no direction between them, and normalizing
    // one would divide by zero.
    flare.AppendQuad(kZero, kRight, kUp, 60, quads);
    EXPECT_TRUE(quads.empty());
    flare.AppendQuad({0, 0, 5}, kRight, kUp, 60, quads);
    ASSERT_EQ(quads.size(), 6u);
    for (const ParticleVertex& corner : quads) EXPECT_TRUE(IsFinite(corner.position));
    flare.intensity = 0;
    quads.clear();
    flare.AppendQuad({0, 0, 5}, kRight, kUp, 60, quads);
    EXPECT_TRUE(quads.empty());
}

}  // namespace
}  // namespace slipline
