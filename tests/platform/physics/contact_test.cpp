#include "platform/scene/layers.h"
#include "scene.h"

namespace slipline::physics_test {
namespace {

using testing::ElementsAre;

TEST(Contacts, BeginWithTheWholeImpactOfTheFirstTouch) {
    TestApp app;
    Physics::SetGravity(kZero);
    BoxCollider& wall = StaticBox("Wall", {0, 0, 10}, {20, 5, 1});
    ContactLog& wallLog = wall.object.Add<ContactLog>();
    Rigidbody& car = MovingBox("Car", {0, 0, 0}, {1.8f, 1.4f, 4.2f}, 1350);
    ContactLog& carLog = car.object.Add<ContactLog>();
    constexpr float kSpeed = 50 / kMpsToKmh;
    car.SetVelocity({0, 0, kSpeed});

    ASSERT_TRUE(app.RunUntil([&] { return !carLog.begins.empty(); }, 2));
    const Contact& hit = carLog.begins[0];
    // Stopping 1350 kg from 50 km/h, with nothing taken off by a touch before the impact.
    EXPECT_NEAR(-hit.impulse.z, 1350 * kSpeed, 1000);
    EXPECT_NEAR(hit.relativeVelocity.z, -kSpeed, 0.5f);
    EXPECT_EQ(hit.other.Get(), &wall);
    EXPECT_EQ(hit.otherBody.Get(), nullptr);
    ASSERT_FALSE(hit.points.empty());
    for (const Contact::Point& point : hit.points) EXPECT_LT(point.normal.z, -0.9f) << "towards the car";

    ASSERT_EQ(wallLog.begins.size(), 1u);
    EXPECT_NEAR(wallLog.begins[0].impulse.z, 1350 * kSpeed, 1000);
    EXPECT_EQ(wallLog.begins[0].otherBody.Get(), &car);
    for (const Contact::Point& point : wallLog.begins[0].points) EXPECT_GT(point.normal.z, 0.9f) << "towards the wall";

    app.Run(1);
    EXPECT_EQ(carLog.begins.size(), 1u) << "a resting contact stays";
    EXPECT_GT(carLog.stays, 0);
    car.SetVelocity({0, 0, -1});
    app.Run(0.5f);
    EXPECT_EQ(carLog.ends, 1);
    EXPECT_EQ(wallLog.ends, 1);
}

// A child shape on a layer that the wall ignores passes through it; its sibling still stops the body.
TEST(Contacts, LayersFilterEachChildShape) {
    enum class Rule { Matrix, Excluded };
    for (const Rule rule : {Rule::Matrix, Rule::Excluded}) {
        SCOPED_TRACE(rule == Rule::Matrix ? "layer matrix" : "excluded layers");
        TestApp app;
        Physics::SetGravity(kZero);
        const int ghost = Layers::Define("Ghost");
        const int walls = Layers::Define("Walls");
        BoxCollider& wall = StaticBox("Wall", {0, 0, 5}, {10, 10, 0.5f});
        wall.object.SetLayer(walls);

        Object& mover = Object::Create("Mover");
        Rigidbody& body = mover.Add<Rigidbody>();
        ContactLog& log = mover.Add<ContactLog>();
        Object& nose = mover.AddChild("Nose", {0, 0, 2});
        nose.SetLayer(ghost);
        BoxCollider& noseBox = nose.Add<BoxCollider>();
        BoxCollider& tail = mover.AddChild("Tail").Add<BoxCollider>();
        if (rule == Rule::Matrix) Physics::IgnoreLayerCollision(ghost, walls);
        if (rule == Rule::Excluded) noseBox.excludeLayers = LayerMask::Of(walls);
        body.SetVelocity({0, 0, 5});

        app.Run(2);
        ASSERT_EQ(log.begins.size(), 1u);
        EXPECT_EQ(log.begins[0].own.Get(), &tail);
        // The tail stops at the wall's face, with the nose through it.
        EXPECT_NEAR(mover.Position().z, 4.75f - 0.5f, 0.05f);
        EXPECT_GT(nose.Position().z, 5.25f);
    }
}

TEST(Contacts, TriggersReportToBothSidesAndMeetOtherTriggers) {
    for (const bool moverIsTrigger : {false, true}) {
        SCOPED_TRACE(moverIsTrigger ? "trigger through trigger" : "solid through trigger");
        TestApp app;
        Physics::SetGravity(kZero);
        BoxCollider& gate = StaticBox("Gate", {0, 0, 3}, {4, 4, 1});
        gate.isTrigger = true;
        ContactLog& gateLog = gate.object.Add<ContactLog>();
        Rigidbody& mover = MovingBox("Mover", {}, {1, 1, 1}, 1);
        mover.object.Get<BoxCollider>()->isTrigger = moverIsTrigger;
        ContactLog& moverLog = mover.object.Add<ContactLog>();
        mover.SetVelocity({0, 0, 5});

        app.Run(1.5f);
        EXPECT_THAT(gateLog.triggers, ElementsAre("enter Mover", "exit Mover"));
        EXPECT_THAT(moverLog.triggers, ElementsAre("enter Gate", "exit Gate"));
        EXPECT_TRUE(moverLog.begins.empty());
        EXPECT_NEAR(mover.Velocity().z, 5, 1e-3f) << "a trigger pushes nothing";
    }
}

}  // namespace
}  // namespace slipline::physics_test
