/*
 * Checks how a Rigidbody moves, from forces, drag and mass to teleports, interpolation, sweeps,
 * sleep and changing colliders. Each test builds its scene in a fresh TestApp, steps it by frames
 * or seconds, and compares the result with values worked out by hand for the 0.02 s step. Unless a
 * test sets framesPerSecond, a frame is one step, so frame counts stand for exact step counts.
 * Gravity is switched off where it would only blur the number being checked.
 */
#include <fmt/format.h>

#include "scene.h"

namespace slipline::physics_test {
namespace {

TEST(Rigidbody, DampsAsARatePerSecond) {
    for (const float drag : {0.f, 1.f, 10.f, 40.f}) {
        SCOPED_TRACE(drag);
        TestApp app;
        Physics::SetGravity(kZero);
        Rigidbody& body = MovingBox("Body", {}, kOne, 1);
        body.drag = drag;
        body.SetVelocity({10, 0, 0});
        app.RunFrames(50);
        // Each step divides the speed by 1 + drag * 0.02, here 50 times for one second. For a drag
        // of 1 that leaves 3.715 m/s, while an exact exponential would leave 3.679, so the
        // tolerance tells the two apart.
        EXPECT_NEAR(body.Velocity().x, 10 * std::pow(1 / (1 + drag * 0.02f), 50.f), 1e-3f);
    }
}

TEST(Rigidbody, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  ///< After one 0.02 s step, for 10 along x on 2 kg.
    };
    // Only Force and Impulse divide by the mass, and only Force and Acceleration are spread over
    // the step: 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5, and 10 unchanged.
    for (const Case& c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                          Case{ForceMode::Impulse, 5}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestApp app;
        Physics::SetGravity(kZero);
        Rigidbody& body = MovingBox("Body", {}, kOne, 2);
        // The yaw turns the body's own +z to the world's +x, so a relative force applied as if it
        // were a world one would show up along the wrong axis.
        body.object.SetRotation(Yaw(90));
        body.AddRelativeForce({0, 0, 10}, c.mode);
        app.RunFrames();
        EXPECT_THAT(body.Velocity(), IsNear(Vec3(c.expectedSpeed, 0, 0), 1e-4f));
    }
}

TEST(Rigidbody, WritingThePoseTeleportsTheBodyAndTheOnesBelow) {
    TestApp app;
    Rigidbody& parent = MovingBox("Parent", {0, 10, 0}, kOne, 1);
    Rigidbody& child = MovingBox("Child", {0, 10, 3}, kOne, 1);
    child.object.SetParent(&parent.object);
    app.Run(0.5f);
    const float falling = parent.Velocity().y;
    ASSERT_LT(falling, -4);

    parent.object.SetPosition({50, 20, 0});
    app.RunFrames();
    EXPECT_NEAR(parent.object.Position().x, 50, 1e-4f);
    // Gravity changes the speed first, and the new speed then moves the body. Falling at about
    // -4.9 m/s, it goes to -5.1 and drops 0.1 m in the step after the teleport.
    EXPECT_NEAR(parent.object.Position().y, 20 + (falling - 9.81f * 0.02f) * 0.02f, 1e-3f) << "it keeps its speed";
    // The child has a body of its own, yet it must come along when its parent's pose is written,
    // keeping its 3 m along z.
    EXPECT_NEAR(child.object.Position().x, 50, 1e-4f);
    EXPECT_NEAR(child.WorldCenterOfMass().z, 3, 1e-3f);
}

TEST(Rigidbody, MovingTheCentreOfMassLeavesTheObjectInPlace) {
    TestApp app;
    Physics::SetGravity(kZero);
    Object& object = Object::Create("Body", {{1, 2, 3}, Yaw(90)});
    Rigidbody& body = object.Add<Rigidbody>();
    BoxCollider& box = object.Add<BoxCollider>();
    box.center = {0, 0, 1};
    app.RunFrames();
    EXPECT_THAT(body.CenterOfMass(), IsNear(Vec3(0, 0, 1), 1e-4f)) << "worked out from the colliders";

    body.SetCenterOfMass({0, -0.5f, 0});
    app.RunFrames(10);
    EXPECT_THAT(object.Position(), IsNear(Vec3(1, 2, 3), 1e-4f));
    EXPECT_THAT(body.WorldCenterOfMass(), IsNear(Vec3(1, 1.5f, 3), 1e-4f));
    // The yaw puts the box's centre, 1 m ahead of the object, at x 2. Its near face is therefore
    // at 1.5, and must stay there although the centre of mass has moved.
    EXPECT_THAT(Physics::Raycast({0, 2, 3}, kRight)->point, IsNear(Vec3(1.5f, 2, 3), 1e-3f)) << "the box stays put";

    // Pushed at the object's origin, half a metre above the centre of mass, it turns.
    body.AddForceAtPosition({0, 0, 10}, object.Position(), ForceMode::Impulse);
    app.RunFrames();
    // An arm of 0.5 m up and a push of 10 N s along z give a turn about x.
    EXPECT_GT(std::abs(body.AngularVelocity().x), 1);

    body.ResetCenterOfMass();
    EXPECT_THAT(body.CenterOfMass(), IsNear(Vec3(0, 0, 1), 1e-4f));
}

// Drawing lags one step and moves on by one frame's worth every frame, whether the body moves by itself or its pose is
// written in each step (as a remote car's is), kinematic or not; the steps see the true poses.
TEST(Rigidbody, DrawsInterpolatedPosesAndStepsFromTrueOnes) {
    enum class Mover { Velocity, WrittenPose, KinematicWrittenPose, KinematicMovePosition };
    // Records positions from both sides of the loop: OnPhysicsStep sees the pose that the
    // simulation works with, OnFrame the one that is drawn.
    struct Watch : Component {
        Mover mover = Mover::Velocity;
        std::vector<float> drawn, stepped;
        void OnPhysicsStep() override {
            stepped.push_back(object.Position().x);
            // Builds on the position read in the step. If that were the drawn pose, which lags
            // behind, each write would lose some distance and the recorded steps would fall short
            // of 0.02 m.
            const Vec3 next = object.Position() + Vec3(0.02f, 0, 0);
            if (mover == Mover::WrittenPose || mover == Mover::KinematicWrittenPose) object.SetPosition(next);
            if (mover == Mover::KinematicMovePosition) object.Get<Rigidbody>()->MovePosition(next);
        }
        void OnFrame() override { drawn.push_back(object.Position().x); }
    };
    // Indexed by the value of Mover, so the order must match the enumerators.
    constexpr const char* kNames[] = {"moving", "written in the step", "kinematic, written in the step",
                                      "kinematic, moved in the step"};
    // Neither rate matches the 50 steps a second: at 60 fps the frames drift against the steps,
    // and at 100 fps there are two frames to a step. Without interpolation the drawn distance
    // would jump between zero and a whole step.
    for (const int fps : {60, 100}) {
        for (const Mover mover :
             {Mover::Velocity, Mover::WrittenPose, Mover::KinematicWrittenPose, Mover::KinematicMovePosition}) {
            SCOPED_TRACE(fmt::format("{} at {} fps", kNames[static_cast<int>(mover)], fps));
            TestApp app;
            app.framesPerSecond = static_cast<float>(fps);
            Physics::SetGravity(kZero);
            Rigidbody& body = MovingBox("Body", {}, kOne, 1);
            body.interpolation = Rigidbody::Interpolation::Interpolate;
            body.SetKinematic(mover == Mover::KinematicWrittenPose || mover == Mover::KinematicMovePosition);
            if (mover == Mover::Velocity) body.SetVelocity({1, 0, 0});
            body.object.Add<Watch>().mover = mover;
            const Watch& watch = *body.object.Get<Watch>();
            app.RunFrames(fps / 4);
            // 1 m/s: from the third frame on, each is drawn 1/fps m on from the last.
            for (std::size_t i = 3; i < watch.drawn.size(); ++i) {
                EXPECT_NEAR(watch.drawn[i] - watch.drawn[i - 1], 1.f / fps, 1e-4f) << i;
            }
            for (std::size_t i = 1; i < watch.stepped.size(); ++i) {
                EXPECT_NEAR(watch.stepped[i] - watch.stepped[i - 1], 0.02f, 1e-4f) << i;
            }
        }
    }
}

TEST(Rigidbody, ContinuousBodiesDontTunnel) {
    for (const auto detection : {Rigidbody::Detection::Discrete, Rigidbody::Detection::Continuous}) {
        const bool continuous = detection == Rigidbody::Detection::Continuous;
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        TestApp app;
        Physics::SetGravity(kZero);
        StaticBox("Wall", {0, 0, 5}, {10, 10, 0.1f});
        Rigidbody& bullet = MovingBox("Bullet", {}, {0.2f, 0.2f, 0.2f}, 0.1f);
        bullet.collisionDetection = detection;
        // 150 m/s is 3 m a step, so the bullet goes from z 3 to z 6 and never overlaps the 0.1 m
        // wall at 5 at the end of a step.
        bullet.SetVelocity({0, 0, 150});
        app.Run(0.2f);
        // The discrete bullet is expected to get through. That proves the scene is fast enough to
        // need the sweep, which the continuous case alone would not.
        EXPECT_EQ(bullet.object.Position().z < 5, continuous);
    }
}

// A car's sweep sphere sits as low as it is wide: the ground it skims must not hold it back, and a wall must stop its
// front, not its middle.
TEST(Rigidbody, ContinuousLongBodySkimsTheGroundAndStopsAtItsFront) {
    TestApp app;
    Physics::SetGravity(kZero);
    Floor();
    StaticBox("Wall", {0, 2, 30.25f}, {10, 4, 0.5f});
    Rigidbody& car = MovingBox("Car", {0, 0.5f, 0}, {1.8f, 1, 4.5f}, 1200);
    // Puts the centre of mass 0.3 m above the floor, far less than half of the box's 1.8 m width.
    car.SetCenterOfMass({0, -0.2f, 0});
    car.collisionDetection = Rigidbody::Detection::Continuous;
    car.SetVelocity({0, 0, 70});
    float front = 0;
    for (int frame = 0; frame < 30; ++frame) {
        app.RunFrames();
        front = std::max(front, car.object.Position().z + 2.25f);
    }
    // The wall's face is at z 30. At 1.4 m a step the front would be at about 44 after 30 frames,
    // so the lower bound catches a car held back by the floor and the upper one a car that goes
    // in.
    EXPECT_GT(front, 29);
    EXPECT_LT(front, 30.2f);
}

// Unadjusted, contacts at the seams between a mesh's triangles throw a ball that rolls over them up by metres a
// second; a contact that lapses for a step still drops it by one step of gravity.
TEST(Rigidbody, SlidesOverMeshSeamsWithoutBumps) {
    TestApp app;
    auto mesh = std::make_shared<CollisionMesh>();
    constexpr int kCells = 40;
    for (int z = 0; z <= kCells; ++z) {
        // A grid of 41 by 41 vertices stored row by row, with x from -20 to 20 and z from -5 to
        // 35, so vertex (x, z) has the index z * 41 + x.
        for (int x = 0; x <= kCells; ++x) mesh->vertices.push_back({x - kCells / 2.f, 0, z - 5.f});
    }
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            const std::uint32_t corner = z * (kCells + 1) + x, above = corner + kCells + 1;
            // Two triangles for each cell; the first cell gives 0, 41, 1 and 1, 41, 42. Going
            // along +z before +x makes the cross product of the edges point up, and both triangles
            // must keep that order to face the same way.
            mesh->indices.insert(mesh->indices.end(), {corner, above, corner + 1, corner + 1, above, above + 1});
        }
    }
    Object::Create("Ground").Add<MeshCollider>().mesh = mesh;
    auto ice = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.dynamicFriction = 0, .staticFriction = 0});
    Object& ball = Object::Create("Ball", {{0, 0.5f, 0}});
    Rigidbody& body = ball.Add<Rigidbody>();
    body.SetMass(10);
    ball.Add<SphereCollider>().material = ice;
    // At 12 m/s the ball crosses about 24 rows of seams in two seconds and stays on the mesh,
    // which ends at z 35. The slow sideways drift takes it off the seam at x 0 where it starts.
    body.SetVelocity({0.3f, 0, 12});
    float bump = 0;
    for (int frame = 0; frame < 100; ++frame) {
        app.RunFrames();
        bump = std::max(bump, std::abs(body.Velocity().y));
    }
    EXPECT_GT(ball.Position().z, 15);
    // One step of gravity is 0.2 m/s, so a lapse of a step or two passes, but a kick from a seam
    // does not.
    EXPECT_LT(bump, 0.5f);
}

TEST(Rigidbody, KinematicBodiesPushAndSleepingOnesWake) {
    TestApp app;
    Floor();
    Rigidbody& pusher = MovingBox("Pusher", {0, 0.5f, 0}, kOne, 100);
    pusher.SetKinematic(true);
    Rigidbody& crate = MovingBox("Crate", {0, 0.5f, 2}, kOne, 10);
    ASSERT_TRUE(app.RunUntil([&] { return crate.IsSleeping(); }, 5));

    for (int frame = 1; frame <= 25; ++frame) {
        // Moves 0.1 m a step, or 5 m/s. The pusher's front meets the sleeping crate's face at z
        // 1.5 on the tenth frame and ends at 3, which leaves the crate's centre at 3.5 or beyond.
        pusher.MovePosition({0, 0.5f, frame * 0.1f});
        app.RunFrames();
    }
    EXPECT_NEAR(pusher.object.Position().y, 0.5f, 1e-4f) << "no gravity";
    EXPECT_GT(crate.object.Position().z, 3) << "woken and pushed";

    crate.SetVelocity(kZero);
    ASSERT_TRUE(app.RunUntil([&] { return crate.IsSleeping(); }, 5));
    crate.AddForce({0, 0, 200}, ForceMode::Impulse);
    // Read before another step runs: adding the force must itself wake the crate, or the impulse
    // could be lost on a sleeping body.
    EXPECT_FALSE(crate.IsSleeping());
    app.RunFrames();
    EXPECT_GT(crate.Velocity().z, 1);
}

TEST(Rigidbody, ConstraintsLockWorldAxes) {
    TestApp app;
    Rigidbody& body = MovingBox("Body", {0, 5, 0}, kOne, 1);
    body.constraints = 1 << 1 | 1 << 3 | 1 << 4 | 1 << 5;  // height and every turn
    // Applied half a metre above the centre, this push would tip the free body about z, and
    // gravity would lower it by 0.2 m in ten steps. The 10 m/s along x must come through
    // untouched.
    body.AddForceAtPosition({10, 0, 0}, {0, 5.5f, 0}, ForceMode::Impulse);
    app.RunFrames(10);
    EXPECT_NEAR(body.object.Position().y, 5, 1e-4f);
    EXPECT_GT(body.object.Position().x, 1);
    EXPECT_LT(Angle(body.object.Rotation(), kIdentity), 1e-3f);
}

// Colliders come, go, move and resize while the game runs; the world follows them.
TEST(Rigidbody, FollowsCollidersThatChange) {
    TestApp app;
    Physics::SetGravity(kZero);
    Rigidbody& body = MovingBox("Body", {}, kOne, 1);
    BoxCollider& box = *body.object.Get<BoxCollider>();
    // Distance from z -10 to the nearest face along the axis, or -1 for a miss, which can't be
    // mistaken for a hit because distances aren't negative.
    const auto reach = [] {
        const std::optional<RaycastHit> hit = Physics::Raycast({0, 0, -10}, kForward, 20);
        return hit ? hit->distance : -1.f;
    };
    app.RunFrames();
    EXPECT_NEAR(reach(), 9.5f, 1e-3f);

    box.size = {1, 1, 3};
    // Announces the resize, and the ray below must see it without a frame in between: the face
    // moves from -0.5 to -1.5, so the reach drops from 9.5 to 8.5.
    box.MarkChanged();
    EXPECT_NEAR(reach(), 8.5f, 1e-3f) << "resized";

    Object& part = body.object.AddChild("Part", {0, 0, -4});
    part.Add<SphereCollider>();
    EXPECT_NEAR(reach(), 5.5f, 1e-3f) << "added";
    part.SetLocalPosition({0, 0, -3});
    app.RunFrames();
    EXPECT_NEAR(reach(), 6.5f, 1e-3f) << "moved";
    // The sphere's volume is 0.5236 and the resized box's is 3, so the sphere at z -3 pulls the
    // shared centre to about -0.446.
    EXPECT_NEAR(body.WorldCenterOfMass().z, -3 * 0.5236f / 3.5236f, 0.01f) << "mass spread by volume";

    part.SetActive(false);
    EXPECT_NEAR(reach(), 8.5f, 1e-3f) << "gone";
    box.SetEnabled(false);
    EXPECT_LT(reach(), 0);
}

}  // namespace
}  // namespace slipline::physics_test
