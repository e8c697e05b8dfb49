/*
 * Puts a driven test car, or a single part, through simulated frames and checks what its visual
 * parts do: the detail level, the body lean, the brake caliper and the sparks and smoke. Most
 * tests set a part's inputs, run frames so that the part can act on them, then read its public
 * state. Where the tests call a part directly, as with the detail level and the collision
 * handlers, the result is read at once without a frame. The two fixtures build the app, the world
 * and the car in that order, attach their part, and run one frame before the test body starts.
 */
#include "vehicle/effects/visuals.h"

#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "test_car.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/effects/body_tilt.h"
#include "vehicle/effects/particles.h"
#include "vehicle/handling/stability.h"

namespace slipline {
namespace {

// Queries the level directly and runs no frames inside the loop, so the car stays put and the
// position read once before it holds for each case.
TEST(LevelOfDetail, LevelsChangeWithTheFactorScaledDistances) {
    struct Case {
        float lodFactor;
        float distances[3];  ///< m at which levels 1, 2 and 3 begin.
    };
    // The rows fit a scale that grows linearly from 1 at factor 0.1 to 3 at factor 1, and is
    // clamped outside that range. For 0.8 the scale is 1 + 2 * 0.7 / 0.9 = 2.556, which turns 25,
    // 30 and 37.5 m into 63.9, 76.7 and 95.8 m. The rows for 0 and 2 check the two clamps.
    const Case cases[] = {{0.8f, {63.9f, 76.7f, 95.8f}},
                          {0.1f, {25, 30, 37.5f}},
                          {0, {25, 30, 37.5f}},
                          {1, {75, 90, 112.5f}},
                          {2, {75, 90, 112.5f}}};
    TestApp app;
    TestWorld world;
    DrivenCar car{app};
    QVX_Lod& lod = car.car.object.AddChild("LOD").Add<QVX_Lod>();
    Camera& camera = Object::Create("Camera").Add<Camera>();
    const Vec3 at = lod.object.Position();
    for (const Case& c : cases) {
        lod.lodFactor = c.lodFactor;
        for (int level = 0; level < 3; ++level) {
            const float d = c.distances[level];
            // Each threshold is probed 0.15 m on either side. The margin keeps the rounding of the
            // table's distances from deciding the result: 63.9 stands for 63.89.
            camera.object.SetPosition(at + Vec3{0, 0, d - 0.15f});
            EXPECT_EQ(lod.GetLODLevel(), level) << c.lodFactor << " at " << d;
            camera.object.SetPosition(at + Vec3{0, 0, d + 0.15f});
            EXPECT_EQ(lod.GetLODLevel(), level + 1) << c.lodFactor << " at " << d;
        }
    }
}

// The same stability part must go off and come back on, so the second half fails if the detail
// part can switch things off but not restore them.
TEST(LevelOfDetail, FarAwayACarShedsItsStabilityAndGetsItBackNearby) {
    TestApp app;
    TestWorld world;
    DrivenCar car{app};
    QVX_Lod& lod = car.car.object.AddChild("LOD").Add<QVX_Lod>();
    lod.stability = car.car.Stability();
    Camera& camera = Object::Create("Camera").Add<Camera>();
    // About 70 m away, counting the 2 m of height. The position is taken from the car again for
    // the near case, because the car may have moved during the frames.
    camera.object.SetPosition(car.Position() + Vec3{0, 2, 70});
    app.RunFrames();
    EXPECT_FALSE(car.car.Stability()->IsEnabled());
    camera.object.SetPosition(car.Position() + Vec3{0, 2, 10});
    app.RunFrames();
    EXPECT_TRUE(car.car.Stability()->IsEnabled());
}

/// The test car with a body tilt whose target is a visual box with a collider of its own.
class BodyTilt : public testing::Test {
protected:
    // The shell gets its spoiler and is listed as a target before the first frame runs, so the
    // tilt already has its target on that frame. The tests rely on this: they look for the shell
    // under the tilt root straight away.
    BodyTilt() {
        Object& addons = car.car.object.AddChild("Addons");
        addons.Add<QVX_OtherAddons>();
        Object& shell = car.car.object.AddChild("Shell");
        shell.tag = "Player";
        shell.AddChild("Spoiler", {0, 1, -2}).Add<BoxCollider>().size = {1.4f, 0.1f, 0.3f};
        tilt = &addons.AddChild("BodyTilt").Add<QVX_BodyTilt>();
        tilt->tiltTargets.emplace_back(shell);
        app.RunFrames();
    }

    // The order of these members matters: the car is constructed from the app, and members are
    // initialised in the order of their declaration.
    TestApp app;
    TestWorld world;
    DrivenCar car{app};
    QVX_BodyTilt* tilt = nullptr;
};

TEST_F(BodyTilt, MovesTheTargetsCollidersOutAsUntaggedCopies) {
    Object* const shell = tilt->tiltRoot().FindChild("Shell");
    ASSERT_NE(shell, nullptr);
    // Inactive objects are searched too, so a collider that was merely switched off inside the
    // shell would fail here. It has to be gone from the shell.
    EXPECT_EQ(shell->GetInChildren<Collider>(Inactive::Include), nullptr);
    Object* const copy = tilt->object.FindDescendant("Spoiler_Collider");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Get<BoxCollider>(), nullptr);
    EXPECT_EQ(copy->tag, "");
    // The shell was added without an offset, so the spoiler's place in the shell is also its place
    // in the car. The copy must keep that place in the world.
    EXPECT_NEAR(Distance(copy->Position(), car.car.object.ToWorldPoint({0, 1, -2})), 0, 1e-4f);
}

TEST_F(BodyTilt, LeansWithinItsLimitsAndTheOtherWayBackwards) {
    Rigidbody& body = *car.car.Rigid();
    // Holds a motion, given in the car's own axes, for 60 frames and returns the lean reached.
    // Both velocities are written again before each frame because the physics would otherwise
    // change them, and they are turned into world directions anew since the car rotates meanwhile.
    const auto lean = [&](Vec3 velocity, Vec3 spin) {
        for (int i = 0; i < 60; ++i) {
            body.SetVelocity(car.car.object.ToWorldDirection(velocity));
            body.SetAngularVelocity(car.car.object.ToWorldDirection(spin));
            app.RunFrames();
        }
        return tilt->_currentTiltEuler;
    };
    const Vec3 forwards = lean({0, 0, 10}, {0, 5, 0});
    EXPECT_NEAR(forwards.z, tilt->maxTiltAngle, 0.05f);  // roll: clamped to the limit
    // The same spin with the speed reversed must flip the sign of the roll and still stop at the
    // limit.
    const Vec3 backwards = lean({0, 0, -10}, {0, 5, 0});
    EXPECT_NEAR(backwards.z, -tilt->maxTiltAngle, 0.05f);
    // Off the ground, where the springs don't hold the pitch back.
    car.car.object.SetPosition(car.Position() + Vec3{0, 50, 0});
    const Vec3 pitched = lean({0, 0, 10}, {0.5f, 0, 0});
    EXPECT_NEAR(pitched.x, tilt->maxTiltAngle / 2, 0.05f);  // pitch: half the limit
}

// The part is already off when Add returns. The three frames then show that the error isn't logged
// again.
TEST(Caliper, WithoutAWheelLogsOnceAndStaysOff) {
    TestApp app;
    Object& caliper = Object::Create("Caliper");
    QVX_Caliper& part = caliper.Add<QVX_Caliper>();
    EXPECT_FALSE(part.IsEnabled());
    app.RunFrames(3);
    EXPECT_EQ(app.Errors().size(), 1u);
}

/// The test car's particles part with a pool of impact sparks and a pool of scraping sparks.
class Sparks : public testing::Test {
protected:
    Sparks() {
        // A burst that neither loops nor plays by itself, so that a system counted as playing is
        // one that a collision started.
        const Template spark("Spark", [](Object& root) {
            ParticleSystem& system = root.Add<ParticleSystem>();
            system.looping = false;
            system.playOnAwake = false;
            system.duration = 0.2f;
            system.burstCount = 5;
        });
        particles = &car.car.object.AddChild("Particles").Add<QVX_Particles>();
        // Both prefabs are set before the first frame, and the tests expect the pools to be filled
        // once that frame has run.
        particles->contactSparklePrefab = spark;
        particles->scratchSparklePrefab = spark;
        app.RunFrames();
        wall = &Object::Create("Wall").Add<BoxCollider>();
    }

    // Builds a contact with the wall at a given speed along x. The impulse is fixed, so the speed
    // and the number of points are all that differ between hits; the points lie 1 m apart along z.
    Contact Hit(float speed, int points = 1) const {
        Contact contact;
        contact.other = *wall;
        contact.relativeVelocity = {speed, 0, 0};
        contact.impulse = {2000, 0, 0};
        for (int i = 0; i < points; ++i) contact.points.push_back({{1, 1, float(i)}, kRight});
        return contact;
    }

    int Playing(const std::vector<Ref<ParticleSystem>>& pool) const {
        int count = 0;
        // An empty reference in the pool counts as not playing.
        for (const Ref<ParticleSystem>& system : pool) count += system && system->IsPlaying() ? 1 : 0;
        return count;
    }

    TestApp app;
    TestWorld world;
    DrivenCar car{app};
    QVX_Particles* particles = nullptr;
    BoxCollider* wall = nullptr;
};

// The threshold includes 5 m/s itself: 4.9 starts nothing and 5 starts one system.
TEST_F(Sparks, AnImpactSparksFromFiveMetresASecondAndOnlyWhileThePoolLasts) {
    EXPECT_EQ(particles->contactSparkeList.size(), 5u);
    particles->OnCollision(Hit(4.9f));
    EXPECT_EQ(Playing(particles->contactSparkeList), 0);
    particles->OnCollision(Hit(5));
    EXPECT_EQ(Playing(particles->contactSparkeList), 1);
    EXPECT_FLOAT_EQ(particles->contactSparkeList[0]->rateMultiplier, 4);
    // With the hit before, this makes six impacts for a pool of five. No frame runs in between, so
    // no system can finish and be used again, and the sixth impact goes without sparks.
    for (int i = 0; i < 5; ++i) particles->OnCollision(Hit(8));
    EXPECT_EQ(Playing(particles->contactSparkeList), 5);
}

// One system starts for each contact point. Slowing to 1.9 m/s turns off emission across the whole
// pool, and the end of the contact, followed by 30 frames, must leave none playing.
TEST_F(Sparks, AScrapeSparksAtEachPointUntilItSlowsOrEnds) {
    particles->OnCollisionStay(Hit(6, 3));
    EXPECT_EQ(Playing(particles->scratchSparkeList), 3);
    particles->OnCollisionStay(Hit(1.9f, 3));
    for (const Ref<ParticleSystem>& spark : particles->scratchSparkeList) EXPECT_FALSE(spark->emissionEnabled);
    particles->OnCollisionExit(Hit(0));
    app.RunFrames(30);
    EXPECT_EQ(Playing(particles->scratchSparkeList), 0);
}

TEST(WheelSlipParticles, EmitByHowHardAndHotTheTyreSlides) {
    TestApp app;
    Object& holder = Object::Create("Smoke");
    ParticleSystem& system = holder.Add<ParticleSystem>();
    QVX_Particles::WheelParticles wheel;
    wheel.allWheelParticles.emplace_back(holder.Add<QVX_WheelSlipParticles>());
    struct Case {
        float slip, temperature, rate;
    };
    // The rates fit 2.5 + 22.5 * slip * heat, where heat runs from 0 at 20 degrees to 1 at 125.
    // Half slip on a hot tyre gives 2.5 + 22.5 * 0.5 = 13.75. The row at 10 degrees shows that a
    // colder tyre doesn't fall below 2.5.
    for (const Case& c : {Case{1, 20, 2.5f}, Case{1, 10, 2.5f}, Case{1, 125, 25}, Case{0.5f, 125, 13.75f}}) {
        wheel.EnableParticleByIndex(0, c.slip, c.temperature);
        EXPECT_TRUE(system.emissionEnabled);
        EXPECT_FLOAT_EQ(system.rateOverTime, c.rate) << c.slip << " " << c.temperature;
    }
    // The list holds entry 0 alone, so index 1 selects nothing, and the entry that was emitting
    // must be turned off.
    wheel.EnableParticleByIndex(1, 1, 125);
    EXPECT_FALSE(system.emissionEnabled);
}

}  // namespace
}  // namespace slipline
