/*
 * Checks how joints and parent constraints tie objects together, by stepping small rigs and
 * measuring where the parts end up. The Panel rig sets up a car and a panel with a joint between
 * them, and the tests change that joint before the first step or, in one case, during the run. The
 * cases set two-way joints, which load both bodies, against one-way joints, which move only the
 * panel. The last test needs no bodies: it moves a source object and reads the follower's pose
 * after a frame.
 */
#include "platform/physics/joint.h"

#include "scene.h"

namespace slipline::physics_test {
namespace {

/// A 10 kg panel hanging in front of a 1350 kg car body, jointed at its back edge.
struct Panel {
    Rigidbody& car;
    Rigidbody& panel;
    Joint& joint;
    ContactLog& carLog;

    // Members are initialized in the order they are declared, so the car exists before the panel
    // that may become its child, and the panel before the joint added to it. The anchor is in the
    // panel's space: half a metre back from its centre at z 2.5 is z 2, the car's front face.
    explicit Panel(bool nested)
        : car(MovingBox("Car", {0, 2, 0}, {1.8f, 1, 4}, 1350)),
          panel(MakePanel(nested ? &car.object : nullptr)),
          joint(panel.object.Add<Joint>()),
          carLog(car.object.Add<ContactLog>()) {
        joint.connectedBody = car;
        joint.anchor = {0, 0, -0.5f};
    }

    Rigidbody& MakePanel(Object* parent) {
        Object& object = parent ? parent->AddChild("Panel") : Object::Create("Panel");
        // Set as a world position after the parent is chosen, so the nested and the separate panel
        // start in the same place.
        object.SetPosition({0, 2, 2.5f});
        Rigidbody& body = object.Add<Rigidbody>();
        body.SetMass(10);
        object.Add<BoxCollider>().size = {1.6f, 0.2f, 1};
        return body;
    }

    /// Of the panel's centre from where it sits on the car at the start.
    float Drift() const { return Distance(panel.object.Position(), car.object.ToWorldPoint({0, 0, 2.5f})); }
};

TEST(Joints, ALockedJointHoldsWhereTheBodiesWere) {
    for (const bool oneWay : {false, true}) {
        SCOPED_TRACE(oneWay ? "one-way" : "two-way");
        TestApp app;
        Panel rig(false);
        rig.joint.oneWay = oneWay;
        // The panel keeps its gravity while the car has none, so the joint must carry the weight
        // as well as follow the moving and turning car. Drift is measured in the car's space, so
        // the car's own motion doesn't count.
        rig.car.useGravity = false;
        rig.car.SetVelocity({0, 0, 10});
        rig.car.SetAngularVelocity({0, 1, 0});
        app.Run(2);
        EXPECT_LT(rig.Drift(), 0.05f);
        EXPECT_TRUE(rig.carLog.begins.empty()) << "jointed bodies don't collide";
    }
}

// Both bodies fall; the one-way joint holds the panel up against gravity, the car doesn't notice the panel.
TEST(Joints, AOneWayJointNeverPushesTheConnectedBody) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "panel below the car" : "panel beside the car");
        TestApp app;
        Panel rig(nested);
        rig.joint.oneWay = true;
        rig.joint.angularXMotion = Joint::Motion::Limited;
        rig.joint.lowAngularXLimit = -60;
        rig.joint.highAngularXLimit = 60;
        // Without gravity on the car, a change in its velocity could only come from the panel,
        // which the tight tolerances below would show.
        rig.car.useGravity = false;
        rig.car.SetVelocity({0, 0, 5});
        app.Run(1);
        EXPECT_THAT(rig.car.Velocity(), IsNear(Vec3(0, 0, 5), 1e-3f));
        EXPECT_THAT(rig.car.AngularVelocity(), IsNear(kZero, 1e-3f));
        // The hinge sits at the panel's back edge; the front swings down to the limit and no further.
        const Vec3 hinge = rig.car.object.ToWorldPoint({0, 0, 2});
        // The panel's centre must stay half a metre from the hinge while it swings. At the 60
        // degree limit it hangs 0.5 * sin(60°), about 0.43 m, below the hinge.
        EXPECT_NEAR(Distance(rig.panel.object.Position(), hinge), 0.5f, 0.05f);
        const float drop = hinge.y - rig.panel.object.Position().y;
        EXPECT_NEAR(drop, 0.5f * std::sin(60 * kDegToRad), 0.06f);
    }
}

TEST(Joints, ATwoWayJointPullsBothWays) {
    TestApp app;
    Panel rig(false);
    rig.car.useGravity = false;
    app.Run(1);
    // The panel's 10 kg out of 1360 kg in all pull the car down at roughly 0.07 m/s², so after one
    // second the speed is just past the limit of 0.05.
    EXPECT_LT(rig.car.Velocity().y, -0.05f) << "the car carries the panel's weight";
}

TEST(Joints, WithoutAConnectedBodyItHoldsToTheWorld) {
    TestApp app;
    Rigidbody& lamp = MovingBox("Lamp", {3, 4, 0}, {0.2f, 0.2f, 0.2f}, 2);
    Joint& joint = lamp.object.Add<Joint>();
    joint.anchor = {0, 1, 0};
    // Only the height stays locked along the axes, so the joint holds the lamp up against gravity
    // without keeping it from sliding.
    joint.xMotion = joint.zMotion = Joint::Motion::Free;
    app.Run(1);
    EXPECT_THAT(lamp.object.Position(), IsNear(Vec3(3, 4, 0), 0.02f)) << "y is locked, x and z are free";
    lamp.AddForce({20, 0, 0}, ForceMode::VelocityChange);
    app.Run(0.5f);
    EXPECT_GT(lamp.object.Position().x, 5);
    EXPECT_NEAR(lamp.object.Position().y, 4, 0.05f);
}

// A body that rides while locked is let go with the car's motion, and then swings free.
TEST(Joints, ALockedOneWayPanelRidesAndIsLetGoWithoutAJolt) {
    TestApp app;
    Panel rig(true);
    rig.joint.oneWay = true;
    rig.car.useGravity = false;
    rig.car.SetVelocity({0, 0, 10});
    app.Run(0.5f);
    // With every axis locked and the joint one-way, the nested panel is carried as a kinematic
    // body, which is why the allowed drift is far smaller than for a joint that is solved.
    EXPECT_TRUE(rig.panel.IsKinematic());
    EXPECT_LT(rig.Drift(), 1e-3f);

    rig.joint.xMotion = rig.joint.yMotion = rig.joint.zMotion = Joint::Motion::Free;
    rig.joint.angularXMotion = rig.joint.angularYMotion = rig.joint.angularZMotion = Joint::Motion::Free;
    app.RunFrames(2);
    EXPECT_FALSE(rig.panel.IsKinematic());
    // Once dynamic again, the panel must start with the car's 10 m/s, not from rest.
    EXPECT_NEAR(rig.panel.Velocity().z, 10, 0.5f);
    app.Run(0.5f);
    EXPECT_LT(rig.panel.object.Position().y, 1.5f) << "it falls once free";
}

TEST(Joints, AParentConstraintFollowsOnItsAxes) {
    TestApp app;
    Object& source = Object::Create("Tilt", {{1, 2, 3}, Yaw(90)});
    Object& follower = Object::Create("Follower", {{0, 5, 0}});
    ParentConstraint& constraint = follower.Add<ParentConstraint>();
    constraint.sources.push_back({.source = source, .translationOffset = {0, 0, 1}});
    app.RunFrames(1);
    // The offset turns with the source: a yaw of 90 degrees takes (0, 0, 1) to (1, 0, 0), and
    // added to (1, 2, 3) that gives (2, 2, 3).
    EXPECT_THAT(follower.Position(), IsNear(Vec3(2, 2, 3), 1e-4f));
    EXPECT_NEAR(EulerAngles(follower.Rotation()).y, 90, 0.01f);

    // Bit 1 selects y, so the follower takes its height of -1 from the source but keeps the x and
    // z of 7 written below. With no rotation axes it also keeps its own rotation.
    constraint.translationAxes = 0b010;
    constraint.rotationAxes = 0;
    follower.SetPose({{7, 0, 7}, kIdentity});
    source.SetPosition({1, -1, 3});
    app.RunFrames(1);
    EXPECT_THAT(follower.Position(), IsNear(Vec3(7, -1, 7), 1e-4f));
    EXPECT_NEAR(EulerAngles(follower.Rotation()).y, 0, 0.01f);
}

}  // namespace
}  // namespace slipline::physics_test
