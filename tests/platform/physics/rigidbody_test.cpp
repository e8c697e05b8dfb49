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
        EXPECT_NEAR(body.Velocity().x, 10 * std::pow(1 / (1 + drag * 0.02f), 50.f), 1e-3f);
    }
}

TEST(Rigidbody, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  ///< After one 0.02 s step, for 10 along x on 2 kg.
    };
    for (const Case& c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                          Case{ForceMode::Impulse, 5}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestApp app;
        Physics::SetGravity(kZero);
        Rigidbody& body = MovingBox("Body", {}, kOne, 2);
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
    EXPECT_NEAR(parent.object.Position().y, 20 + (falling - 9.81f * 0.02f) * 0.02f, 1e-3f) << "it keeps its speed";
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
    EXPECT_THAT(Physics::Raycast({0, 2, 3}, kRight)->point, IsNear(Vec3(1.5f, 2, 3), 1e-3f)) << "the box stays put";

    // Pushed at the object's origin, half a metre above the centre of mass, it turns.
    body.AddForceAtPosition({0, 0, 10}, object.Position(), ForceMode::Impulse);
    app.RunFrames();
    EXPECT_GT(std::abs(body.AngularVelocity().x), 1);

    body.ResetCenterOfMass();
    EXPECT_THAT(body.CenterOfMass(), IsNear(Vec3(0, 0, 1), 1e-4f));
}

TEST(Rigidbody, DrawsInterpolatedPosesAndStepsFromTrueOnes) {
    TestApp app;
    app.framesPerSecond = 100;
    Physics::SetGravity(kZero);
    Rigidbody& body = MovingBox("Body", {}, kOne, 1);
    body.interpolation = Rigidbody::Interpolation::Interpolate;
    body.SetVelocity({1, 0, 0});
    std::vector<float> drawn, stepped;
    struct Watch : Component {
        std::vector<float>* frames;
        std::vector<float>* steps;
        void OnFrame() override { frames->push_back(object.Position().x); }
        void OnPhysicsStep() override { steps->push_back(object.Position().x); }
    };
    Watch& watch = body.object.Add<Watch>();
    watch.frames = &drawn;
    watch.steps = &stepped;
    app.RunFrames(8);
    // Steps run every other frame; drawing lags one step and goes half of one a frame.
    for (std::size_t i = 2; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], 0.01f, 1e-4f) << i;
    for (std::size_t i = 1; i < stepped.size(); ++i) EXPECT_NEAR(stepped[i] - stepped[i - 1], 0.02f, 1e-4f) << i;
}

}  // namespace
}  // namespace slipline::physics_test
