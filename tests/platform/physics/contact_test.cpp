/*
 * Checks what touching bodies report to their listeners, and that the reports agree with the
 * motion that follows. Each test makes a TestApp, builds boxes in it, hangs a ContactLog on the
 * objects it watches, and only then steps the simulation and reads the logs. Contact tests compare
 * impulse, relative velocity and normals with momentum worked out by hand. Where both sides are
 * logged, they must tell the same event from opposite ends, with impulses and normals mirrored.
 * Trigger tests compare ordered lists of enter and exit notes instead.
 */
#include <fmt/format.h>

#include "platform/scene/layers.h"
#include "scene.h"

namespace slipline::physics_test {
namespace {

using testing::ElementsAre;

// The impulse in a report is the one that acted on the listener's own object: the car moving along
// +z gets about -18750 N s (1350 kg at 13.9 m/s), the wall the same amount along +z. The tolerance
// of 1000 is a little over 5%.
TEST(Contacts, BeginWithTheWholeImpactOfTheFirstTouch) {
    TestApp app;
    Physics::SetGravity(kZero);
    BoxCollider& wall = StaticBox("Wall", {0, 0, 10}, {20, 5, 1});
    ContactLog& wallLog = wall.object.Add<ContactLog>();
    Rigidbody& car = MovingBox("Car", {0, 0, 0}, {1.8f, 1.4f, 4.2f}, 1350);
    ContactLog& carLog = car.object.Add<ContactLog>();
    constexpr float kSpeed = 50 / kMpsToKmh;
    car.SetVelocity({0, 0, kSpeed});

    // The car's front starts at 2.1 and the wall's face is at 9.5, so the 7.4 m take about 0.53 s,
    // well within the 2 s limit. The assertion has to stop the test here because begins[0] is read
    // next.
    ASSERT_TRUE(app.RunUntil([&] { return !carLog.begins.empty(); }, 2));
    const Contact& hit = carLog.begins[0];
    // Stopping 1350 kg from 50 km/h, with nothing taken off by a touch before the impact.
    EXPECT_NEAR(-hit.impulse.z, 1350 * kSpeed, 1000);
    EXPECT_NEAR(hit.relativeVelocity.z, -kSpeed, 0.5f);
    EXPECT_EQ(hit.other.Get(), &wall);
    // The wall is a collider without a Rigidbody, so the contact names a collider but no body.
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
    // Backing off at 1 m/s opens a gap of up to half a metre in the half second that follows,
    // which must end the contact once on both sides.
    car.SetVelocity({0, 0, -1});
    app.Run(0.5f);
    EXPECT_EQ(carLog.ends, 1);
    EXPECT_EQ(wallLog.ends, 1);
}

// Past about 125 km/h this box goes further in one step than its sweep lets it, so the sweep holds it at the wall
// before the solver sees the two touch: the contact must be the same as the solver's, at any frame rate.
TEST(Contacts, AFastBodyHeldByItsSweepBeginsWithItsImpact) {
    struct Case {
        float kmh;
        int fps;
        float bounciness = 0;
    };
    // Nine cases without bounce, from every speed at every frame rate, and two with bounce at 60
    // fps. The 50 km/h cases stay below the speed at which the sweep steps in, so the same
    // expectations cover both paths.
    std::vector<Case> cases;
    for (const float kmh : {50.f, 150.f, 250.f}) {
        for (const int fps : {30, 60, 120}) cases.push_back({kmh, fps});
    }
    cases.push_back({150, 60, 0.5f});
    cases.push_back({250, 60, 0.5f});
    constexpr float kMass = 1350, kFace = 19.5f, kHalfLength = 2.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} km/h at {} fps, bounciness {}", c.kmh, c.fps, c.bounciness));
        TestApp app;
        app.framesPerSecond = static_cast<float>(c.fps);
        Physics::SetGravity(kZero);
        // The wall is 1 m thick and centred half a metre behind kFace, which puts its near face at
        // exactly 19.5.
        BoxCollider& wall = StaticBox("Wall", {0, 0, kFace + 0.5f}, {20, 5, 1});
        ContactLog& wallLog = wall.object.Add<ContactLog>();
        Rigidbody& car = MovingBox("Car", {}, {1.8f, 1.4f, 2 * kHalfLength}, kMass);
        car.collisionDetection = Rigidbody::Detection::Continuous;
        car.interpolation = Rigidbody::Interpolation::Interpolate;
        car.object.Get<BoxCollider>()->material =
            std::make_shared<PhysicsMaterial>(PhysicsMaterial{.bounciness = c.bounciness});
        // Both boxes share one material, so averaging the two values, or taking the smaller or
        // larger one, gives the same bounciness for the pair.
        wall.material = car.object.Get<BoxCollider>()->material;
        ContactLog& carLog = car.object.Add<ContactLog>();
        const float speed = c.kmh / kMpsToKmh;
        car.SetVelocity({0, 0, speed});

        float front = 0, drawnFront = 0;
        // Until a second after it meets the wall.
        for (int frame = 0; frame < RoundToInt((kFace / speed + 1) * c.fps); ++frame) {
            app.RunFrames();
            // Keeps the furthest point reached rather than the last one, since a box that went
            // into the wall and was pushed out again would look right at the end. The body's own
            // pose and the interpolated one of its object are followed separately, as either could
            // overshoot.
            front = std::max(front, car.WorldCenterOfMass().z + kHalfLength);
            drawnFront = std::max(drawnFront, car.object.Position().z + kHalfLength);
        }
        // The solver lets a slower box sink a little before it pushes it back out.
        EXPECT_LT(front, kFace + 0.15f) << "through the wall";
        EXPECT_LT(drawnFront, kFace + 0.15f) << "drawn through the wall";
        EXPECT_GT(front, kFace - 0.05f) << "stopped short";
        // With bounciness 0.5 at 150 km/h the box must leave at about -20.8 m/s; without bounce it
        // must be close to rest.
        EXPECT_NEAR(car.Velocity().z, -c.bounciness * speed, 0.05f * speed + 0.1f);

        EXPECT_EQ(carLog.begins.size(), 1u);
        EXPECT_EQ(wallLog.begins.size(), 1u);
        // The expectations above don't stop the test, so this keeps begins[0] from being read out
        // of an empty list and lets the remaining cases run.
        if (carLog.begins.size() != 1 || wallLog.begins.size() != 1) continue;
        const Contact& hit = carLog.begins[0];
        // A bounce has to stop the box and then throw it back, so the impulse grows by the
        // bounciness: 1350 * 41.67 * 1.5 is about 84400 N s.
        const float stopping = kMass * speed * (1 + c.bounciness);
        EXPECT_NEAR(-hit.impulse.z, stopping, 0.1f * stopping);
        // This is the approach speed from before the impact, even when the sweep has already held
        // the box at the wall.
        EXPECT_NEAR(hit.relativeVelocity.z, -speed, 0.05f * speed);
        EXPECT_EQ(hit.other.Get(), &wall);
        EXPECT_FALSE(hit.points.empty());
        for (const Contact::Point& point : hit.points) {
            EXPECT_LT(point.normal.z, -0.9f) << "towards the car";
            EXPECT_NEAR(point.position.z, kFace, 0.1f);
        }
        EXPECT_NEAR(wallLog.begins[0].impulse.z, -hit.impulse.z, 1);
        EXPECT_EQ(wallLog.begins[0].otherBody.Get(), &car);
        for (const Contact::Point& point : wallLog.begins[0].points) EXPECT_GT(point.normal.z, 0.9f);
        if (c.bounciness == 0) {
            EXPECT_GT(carLog.stays, 0) << "it rests against the wall";
        } else {
            EXPECT_EQ(carLog.ends, 1) << "it bounced off";
        }
    }
}

// Held at a body that moves, the sweep shares the impact with it: a box at 250 km/h into one of the same mass at rest
// leaves the two going on together at half the speed, the first never inside the second.
TEST(Contacts, AFastBodyHeldAtAnotherBodyPushesIt) {
    TestApp app;
    Physics::SetGravity(kZero);
    // 250 km/h is 69.4 m/s, or 1.39 m in a step of 0.02 s. Equal masses that stay together end at
    // 34.7 m/s, so the impulse between them is 1350 * 34.7, about 46900 N s.
    constexpr float kMass = 1350, kSpeed = 250 / kMpsToKmh;
    Rigidbody& car = MovingBox("Car", {}, {1.8f, 1.4f, 4.2f}, kMass);
    car.collisionDetection = Rigidbody::Detection::Continuous;
    ContactLog& carLog = car.object.Add<ContactLog>();
    Rigidbody& parked = MovingBox("Parked", {0, 0, 20}, {1.8f, 1.4f, 4.2f}, kMass);
    ContactLog& parkedLog = parked.object.Add<ContactLog>();
    car.SetVelocity({0, 0, kSpeed});

    float gap = 1e9f;
    for (int frame = 0; frame < 50; ++frame) {
        app.RunFrames();
        // Both boxes are 4.2 m long, so their centres are 4.2 m apart when they just touch; a
        // smaller gap means that one is inside the other. The smallest gap over the run is kept.
        gap = std::min(gap, parked.WorldCenterOfMass().z - car.WorldCenterOfMass().z);
    }
    EXPECT_GT(gap, 4.2f - 0.05f) << "into the parked box";
    ASSERT_EQ(carLog.begins.size(), 1u);
    EXPECT_NEAR(-carLog.begins[0].impulse.z, kMass * kSpeed / 2, 0.1f * kMass * kSpeed / 2);
    EXPECT_EQ(carLog.begins[0].otherBody.Get(), &parked);
    ASSERT_EQ(parkedLog.begins.size(), 1u);
    EXPECT_NEAR(parkedLog.begins[0].impulse.z, -carLog.begins[0].impulse.z, 1);
    EXPECT_NEAR(car.Velocity().z, kSpeed / 2, 0.05f * kSpeed);
    EXPECT_NEAR(parked.Velocity().z, kSpeed / 2, 0.05f * kSpeed);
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
        // Only one of the two rules is set in a pass, so each has to let the nose through by
        // itself.
        if (rule == Rule::Matrix) Physics::IgnoreLayerCollision(ghost, walls);
        if (rule == Rule::Excluded) noseBox.excludeLayers = LayerMask::Of(walls);
        body.SetVelocity({0, 0, 5});

        app.Run(2);
        ASSERT_EQ(log.begins.size(), 1u);
        // The body reports on behalf of its child shapes, and own tells which of them touched. A
        // single begin that names the tail also shows that the nose reported nothing.
        EXPECT_EQ(log.begins[0].own.Get(), &tail);
        // The tail stops at the wall's face, with the nose through it.
        EXPECT_NEAR(mover.Position().z, 4.75f - 0.5f, 0.05f);
        EXPECT_GT(nose.Position().z, 5.25f);
    }
}

// The gate reaches from 2.5 to 3.5, so the 1 m box at 5 m/s enters it after about 0.4 s and has
// left it by 0.8 s, within the 1.5 s run. The exact lists rule out repeated or missing notes.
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
