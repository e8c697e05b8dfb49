/*
 * Exercises the add-ons that join, move or regroup vehicles: trailer hitching, the transport zone
 * and the parent constraint helper. Trigger contacts are staged by calling OnTriggerEnter with the
 * other side's collider, so a test doesn't depend on physics bringing the two together. Trailer
 * tests first let the starting cooldown pass, then hitch by contact or by AttachTrailer, and run
 * frames where the effect shows only after an update. Both ends of the link are checked, since car
 * and trailer each keep a reference to the other.
 */
#include "vehicle/addons/trailer.h"

#include "content/settings/camera_rig.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "test_car.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/addons/transport_on_trigger.h"
#include "vehicle/camera/camera.h"
#include "vehicle/core/qvx.h"
#include "vehicle/input/input_manager.h"

namespace slipline {
namespace {

/// The test car with a hitch on an add-ons holder.
QVX_CarController& HitchedCar(Pose pose) {
    // The add-ons are made in the callback given to Instantiate, so the car already has its hitch
    // when it is returned. The hitch sits at z = -2.2, 0.15 m behind the rear face of the body's
    // box at -2.05.
    Object& root = TestCar().Instantiate(pose, nullptr, [](Object& car) {
        Object& addons = car.AddChild("Addons");
        addons.Add<QVX_OtherAddons>();
        QVX_TrailerAttacher::SetUpDefaults(addons.AddChild("Hitch", {0, 0.6f, -2.2f}), true);
    });
    return *root.Get<QVX_CarController>();
}

/// A box on two braked wheels and a pair of legs, made with the trailer's set-up defaults.
QVX_TrailerController& SmallTrailer(Pose pose) {
    Object& root = Object::Create("Trailer", pose);
    // This has to come first: the controller, "Wheel Colliders" and "Wheel Models" are all looked
    // up below and used without a null check.
    QVX_TrailerController::SetUpDefaults(root);
    QVX_TrailerController& trailer = *root.Get<QVX_TrailerController>();
    BoxCollider& box = root.Add<BoxCollider>();
    box.center = {0, 1.2f, 0};
    box.size = {2, 1, 5};
    for (const float x : {-0.9f, 0.9f}) {
        Object& holder = root.FindChild("Wheel Colliders")->AddChild(x < 0 ? "Left" : "Right", {x, 0.45f, -1.5f});
        WheelCollider& collider = holder.Add<WheelCollider>();
        collider.radius = 0.35f;
        collider.suspensionDistance = 0.2f;
        collider.suspensionSpring = {.spring = 30000, .damper = 3000, .targetPosition = 0.5f};
        // Collider and model share a name and a local position but hang under separate holders,
        // and the entry pushed below pairs them.
        Object& model = root.FindChild("Wheel Models")->AddChild(holder.name, holder.LocalPosition());
        trailer.trailerWheels.push_back({.wheelCollider = collider, .wheelModel = model, .steering = true});
    }
    Object& legs = root.AddChild("Legs");
    // The leg reaches from y = 0 to 0.7, exactly the underside of the box, and at z = 2 it props
    // up the front while the wheels at -1.5 carry the rear.
    BoxCollider& leg = legs.AddChild("Leg", {0, 0.35f, 2}).Add<BoxCollider>();
    leg.size = {1.6f, 0.7f, 0.2f};
    trailer.legs = legs;
    return trailer;
}

// Members are made in the order they are declared, and that order matters: the app, then settings
// and ground, then the car, whose hitch is looked up before the trailer is made.
class Trailer : public testing::Test {
protected:
    /// Past the cooldown that a trailer starts in.
    void Settle() { app.Run(1.2f); }

    // The collider a test passes to the hitch to stage a touch.
    Collider& AttacherBox(QVX_TrailerController& of) { return *of.attacher->object.Get<BoxCollider>(); }

    TestApp app;
    TestWorld world;
    QVX_CarController& car = HitchedCar({{0, 0.45f, 0}, kIdentity});
    QVX_TrailerAttacher& hitch = *car.OtherAddonsManager()->TrailAttacher();
    QVX_TrailerController& trailer = SmallTrailer({{0, 0, -5}, kIdentity});
};

TEST_F(Trailer, HitchesWhenTheCarsAttacherTouchesItsKingpin) {
    Settle();
    hitch.OnTriggerEnter(AttacherBox(trailer));
    EXPECT_EQ(car.ConnectedTrailer(), &trailer);
    EXPECT_EQ(trailer.carController.Get(), &car);
    // The link is complete as soon as the contact returns: both references, the joint's body and
    // the raised legs. The `attached` flag is read only after a frame.
    EXPECT_EQ(trailer.Joint()->connectedBody.Get(), car.Rigid());
    EXPECT_FALSE(trailer.legs->IsActiveSelf());
    app.RunFrames();
    EXPECT_TRUE(trailer.attached);
}

TEST_F(Trailer, ARefusedHitchLeavesTheCarWithoutATrailer) {
    // In the cooldown it starts in, and then while hitched to another car.
    app.RunFrames();
    // Only one frame has run, so the cooldown still holds. The car must not be left pointing at a
    // trailer that turned it down.
    hitch.OnTriggerEnter(AttacherBox(trailer));
    EXPECT_EQ(car.ConnectedTrailer(), nullptr);
    Settle();
    QVX_CarController& other = HitchedCar({{10, 0.45f, 0}, kIdentity});
    app.RunFrames();
    // The other car takes the trailer directly, so the next contact comes from a car that arrives
    // too late and must not steal it.
    trailer.AttachTrailer(other);
    hitch.OnTriggerEnter(AttacherBox(trailer));
    EXPECT_EQ(car.ConnectedTrailer(), nullptr);
    EXPECT_EQ(other.ConnectedTrailer(), &trailer);
}

TEST_F(Trailer, TheTrailersOwnAttacherHitchesNothing) {
    Settle();
    // The roles are swapped here: the trailer's attacher receives the event and the car's hitch is
    // what it touched.
    trailer.attacher->OnTriggerEnter(*hitch.object.Get<BoxCollider>());
    EXPECT_EQ(car.ConnectedTrailer(), nullptr);
    EXPECT_FALSE(trailer.carController);
    EXPECT_FALSE(trailer.attacher->attachedTrailer);
}

TEST_F(Trailer, CoolsDownForASecondAfterUnhitching) {
    Settle();
    trailer.AttachTrailer(car);
    app.Run(1.2f);
    trailer.DetachTrailer();
    EXPECT_EQ(car.ConnectedTrailer(), nullptr);
    EXPECT_TRUE(trailer.legs->IsActiveSelf());
    // With every motion free the joint no longer holds the trailer.
    EXPECT_TRUE(trailer.Joint()->AllFree());
    app.Run(0.5f);
    // 0.5 s after unhitching the contact is refused. The further 0.6 s makes 1.1 s, just past the
    // second, and the same contact is accepted.
    hitch.OnTriggerEnter(AttacherBox(trailer));
    EXPECT_EQ(car.ConnectedTrailer(), nullptr);
    app.Run(0.6f);
    hitch.OnTriggerEnter(AttacherBox(trailer));
    EXPECT_EQ(car.ConnectedTrailer(), &trailer);
    // The template's motions are back: linear ones locked.
    EXPECT_EQ(trailer.Joint()->xMotion, Joint::Motion::Locked);
}

TEST_F(Trailer, TheDetachCommandDropsItOnlyFromTheDriversCar) {
    Settle();
    trailer.AttachTrailer(car);
    car.canControl = false;
    // The command is broadcast and names no car, so `canControl` alone decides whether this
    // trailer obeys.
    QVX_InputManager::Events().OnTrailerDetach.Raise();
    EXPECT_EQ(car.ConnectedTrailer(), &trailer);
    car.canControl = true;
    QVX_InputManager::Events().OnTrailerDetach.Raise();
    EXPECT_EQ(car.ConnectedTrailer(), nullptr);
    EXPECT_FALSE(trailer.carController);
}

TEST_F(Trailer, TheChaseCameraFramesTheCarWithItsTrailerWhileHitched) {
    QVX_Camera& camera =
        *Template("Camera", BuildVehicleCamera).Instantiate(Pose{{0, 3, 8}, kIdentity}).Get<QVX_Camera>();
    // With auto focus off and the trailer's manual values on, the camera's distance and height can
    // be compared with exact numbers. They are set before hitching.
    camera.TPSAutoFocus = false;
    camera.SetTarget(car);
    trailer.manualSetCameraDistanceAndHeight = true;
    trailer.TPSDistance = 20;
    trailer.TPSHeight = 6;
    Settle();
    ASSERT_EQ(camera.cameraMode, QVX_Camera::CameraMode::TPS);
    trailer.AttachTrailer(car);
    app.RunFrames(2);
    EXPECT_EQ(camera.cameraMode, QVX_Camera::CameraMode::TRUCKTRAILER);
    EXPECT_EQ(camera.TPSDistance, 20);
    EXPECT_EQ(camera.TPSHeight, 6);
    // The camera started at z = 8, in front of the car, and needs time to swing round behind the
    // trailer.
    app.Run(3);
    // Behind the trailer, looking along the car.
    const Vec3 forward = car.object.Forward();
    // The offset from the trailer's centre is measured along the car's heading, so below -8 means
    // more than 8 m behind. A dot product above 0.8 keeps the view within about 37° of that
    // heading.
    EXPECT_LT(Dot(camera.object.Position() - trailer.CenterPosition(), forward), -8);
    EXPECT_GT(Dot(camera.object.Forward(), forward), 0.8f);

    trailer.DetachTrailer();
    app.RunFrames(2);
    EXPECT_EQ(camera.cameraMode, QVX_Camera::CameraMode::TPS);
}

TEST_F(Trailer, BrakesItsWheelsOnlyWhileAlone) {
    Settle();
    app.RunFrames();
    for (const auto& wheel : trailer.trailerWheels) EXPECT_EQ(wheel.wheelCollider->brakeTorque, 5000);
    trailer.AttachTrailer(car);
    // The brake torque is checked after a frame, once the trailer has updated with its car.
    app.RunFrames();
    for (const auto& wheel : trailer.trailerWheels) EXPECT_EQ(wheel.wheelCollider->brakeTorque, 0);
}

TEST_F(Trailer, AtRestNeitherSteersNorMovesItsWheelModels) {
    app.Run(3);
    ASSERT_TRUE(trailer.isSleeping);
    Object& model = *trailer.trailerWheels[0].wheelModel;
    // A deliberately wrong place: had the trailer aligned its models in the five frames, this one
    // would have moved back to its wheel.
    model.SetLocalPosition({5, 5, 5});
    const float steered = trailer.trailerWheels[0].wheelCollider->steerAngle;
    app.RunFrames(5);
    EXPECT_EQ(model.LocalPosition(), (Vec3{5, 5, 5}));
    EXPECT_EQ(trailer.trailerWheels[0].wheelCollider->steerAngle, steered);
}

struct Jackknife {
    float spinBefore;  ///< rad/s about up.
    float spinAfter;   ///< After one step.
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TrailerJackknife : public Trailer, public testing::WithParamInterface<Jackknife> {};

TEST_P(TrailerJackknife, IsPushedBackPastItsLimitAndLosesSpin) {
    // Floating, with a joint that holds nothing, turned 100° against the car: 10° past a limit of 90°.
    Rigidbody& body = *trailer.Rigid();
    // Gravity and drag are off and the car is kinematic, so the yaw rate changes only through the
    // jackknife correction.
    body.useGravity = false;
    body.angularDrag = 0;
    car.Rigid()->SetKinematic(true);
    trailer.jointRestrictions = {.angularMotionX = Joint::Motion::Free, .angularMotionZ = Joint::Motion::Free};
    trailer.maxAngle = 90;
    trailer.object.SetPose({{0, 20, -5}, AngleAxis(100, kUp)});
    Settle();
    trailer.AttachTrailer(car);
    // Motion is cleared after hitching, so that nothing gathered while settling counts in the
    // measured step.
    body.SetVelocity(kZero);
    body.SetAngularVelocity({0, GetParam().spinBefore, 0});
    app.RunFrames();
    // 5 × 10 rad/s² against the turn for one step, after 5 % of the spin is taken.
    EXPECT_NEAR(body.AngularVelocity().y, GetParam().spinAfter, 0.02f);
}

// The push is negative whichever way the trailer spins, as it is turned to the positive side. A
// spin of 2 becomes 1.9 - 1 = 0.9, and -2 becomes -1.9 - 1 = -2.9.
INSTANTIATE_TEST_SUITE_P(Spins, TrailerJackknife,
                         testing::Values(Jackknife{0, -50 * 0.02f}, Jackknife{2, 2 * 0.95f - 50 * 0.02f},
                                         Jackknife{-2, -2 * 0.95f - 50 * 0.02f}));

}  // namespace
}  // namespace slipline

namespace slipline {
namespace {

// The zone has no collider of its own, as the tests call its trigger handler directly.
class TransportZone : public testing::Test {
protected:
    TestApp app;
    TestWorld world;
    QVX_CarController& car = HitchedCar({{0, 0.45f, 0}, kIdentity});
    Object& target = Object::Create("Here", {{50, 0.45f, 20}, AngleAxis(90, kUp)});
    QVX_TransportOnTrigger& zone = Object::Create("Zone").Add<QVX_TransportOnTrigger>();
};

TEST_F(TransportZone, SendsAVehicleThatDrivesInToItsPlace) {
    zone.transportToHere = target;
    car.Rigid()->SetVelocity({0, 0, 10});
    zone.OnTriggerEnter(*car.object.Get<BoxCollider>());
    EXPECT_THAT(car.object.Position(), IsNear(target.Position(), 1e-3f));
    // The target is turned 90° about up, which takes forward (+z) to right (+x). The 10 m/s the
    // car came in with must be gone too.
    EXPECT_THAT(car.object.Forward(), IsNear(kRight, 1e-3f));
    EXPECT_THAT(car.Rigid()->Velocity(), IsNear(kZero, 1e-3f));
}

TEST_F(TransportZone, KeepsTheHeadingWhenToldAndIgnoresTriggers) {
    zone.transportToHere = target;
    zone.resetRotation = false;
    // The hitch's box is a trigger that belongs to the car, so it must not send the car away. The
    // solid body box then does.
    zone.OnTriggerEnter(*car.OtherAddonsManager()->TrailAttacher()->object.Get<BoxCollider>());
    EXPECT_THAT(car.object.Position(), IsNear(Vec3{0, 0.45f, 0}, 1e-3f));
    zone.OnTriggerEnter(*car.object.Get<BoxCollider>());
    EXPECT_THAT(car.object.Position(), IsNear(target.Position(), 1e-3f));
    EXPECT_THAT(car.object.Forward(), IsNear(kForward, 1e-3f));
}

TEST(ParentConst, HandsItsChildrenToItsParentWhereTheyStand) {
    TestApp app;
    Object& parent = Object::Create("Parent", {{1, 0, 0}, kIdentity});
    Object& holder = parent.AddChild("Holder", {0, 2, 0}, AngleAxis(30, kUp));
    Object& child = holder.AddChild("Child", {0, 0, 3});
    QVX_ParentConst& constraint = holder.Add<QVX_ParentConst>();
    ParentConstraint& made = constraint.ParentConstraint();
    // A second call returns the same constraint rather than adding another.
    EXPECT_EQ(&constraint.ParentConstraint(), &made);
    // The child's world position is taken before the move: 3 m along a 30° heading from (1, 2, 0),
    // about (2.5, 2, 2.6). Its local position has to change for it to stay there.
    const Pose before = child.WorldPose();
    constraint.Restore();
    app.RunFrames();
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_THAT(child.Position(), IsNear(before.position, 1e-4f));
    // One child left means that the holder itself is gone, not just emptied.
    EXPECT_TRUE(parent.Children().size() == 1);
}

}  // namespace
}  // namespace slipline
