/*
 * Checks how a wheel part turns requests and ground contact into the settings of the physics
 * collider beneath it. A test usually writes requests or state on the wheel part, runs a frame,
 * and reads the steering angle, torque, friction or radius that arrived on the collider. Torque
 * requests and the handbrake's effect last for one step, so they must be made again before each
 * frame that should feel them. The ground tests register their own friction table before they
 * create the car, then check which row the wheel picks on a box, in the air and on a painted
 * terrain.
 */
#include "platform/physics/collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/find.h"
#include "platform/scene/resources.h"
#include "test_car.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using testing::FloatNear;

// The references are bound to parts of the car, so the car has to be declared before them. The
// last one is the physics collider that belongs to the rear left wheel; most tests read their
// results from it.
class Wheel : public testing::Test {
protected:
    TestApp app;
    TestWorld world;
    DrivenCar driven{app};
    QVX_WheelCollider& frontLeft = *driven.Front().leftWheelCollider;
    QVX_WheelCollider& frontRight = *driven.Front().rightWheelCollider;
    QVX_WheelCollider& rearLeft = *driven.Rear().leftWheelCollider;
    WheelCollider& collider = *rearLeft.WheelCollider();
};

TEST_F(Wheel, SteersTheInnerWheelOfATurnMore) {
    // Wheelbase 2.55 m and track 1.5 m: at 20° the turn's radius is 7.006 m.
    frontLeft.ApplySteering(20);
    // The radius is 2.55 / tan 20°. The outer wheel runs half a track further out, atan(2.55 /
    // 7.756), about 18.2°, and the inner one half a track closer in, atan(2.55 / 6.256), about
    // 22.2°. A positive angle therefore makes the right wheel the inner one.
    frontRight.ApplySteering(20);
    EXPECT_THAT(frontLeft.WheelCollider()->steerAngle, FloatNear(18.19f, 0.01f));
    EXPECT_THAT(frontRight.WheelCollider()->steerAngle, FloatNear(22.17f, 0.01f));
    frontLeft.ApplySteering(-20);
    frontRight.ApplySteering(-20);
    EXPECT_THAT(frontLeft.WheelCollider()->steerAngle, FloatNear(-22.17f, 0.01f));
    EXPECT_THAT(frontRight.WheelCollider()->steerAngle, FloatNear(-18.19f, 0.01f));
    // Straight ahead is a case of its own: the radius formula would divide by tan 0. The angle has
    // to be exactly 0.
    frontLeft.ApplySteering(0);
    EXPECT_EQ(frontLeft.WheelCollider()->steerAngle, 0);
}

// A request, the share of it that the stability system takes away (0 none, 1 all), the engine's
// state, and the torque that should reach the collider.
struct TorqueCase {
    float requested;
    float espCut;
    bool engineRunning;
    float applied;
};

TEST_F(Wheel, AppliesDriveTorqueOnlyWhereItMakesSense) {
    // In order: a plain request passes, a tiny one is dropped, a full cut leaves nothing, reverse
    // torque passes with its sign, and a stopped engine drives nothing.
    for (const TorqueCase& row :
         {TorqueCase{300, 0, true, 300}, TorqueCase{4, 0, true, 0}, TorqueCase{-100, 1, true, 0},
          TorqueCase{-100, 0, true, -100}, TorqueCase{300, 0, false, 0}}) {
        driven.car.Engine()->engineRunning = row.engineRunning;
        app.RunFrames();
        // The request and the cut are made right before the frame that applies them, after the
        // frame that follows the engine's change of state. The sideways slip is the same in each
        // row, so it can't explain a difference between rows.
        rearLeft.AddMotorTorque(row.requested);
        rearLeft.CutTractionESP(row.espCut);
        rearLeft.wheelSlipAmountSideways = 0.5f;
        app.RunFrames();
        EXPECT_EQ(collider.motorTorque, row.applied) << row.requested << " N·m, ESP " << row.espCut;
        EXPECT_EQ(rearLeft.motorTorque, 0) << "the request is used up";
    }
}

TEST_F(Wheel, AppliesBrakeTorqueAfterTheAbsCut) {
    // The cut is the share taken away: 400 with a cut of 0.75 leaves 400 * 0.25 = 100. A request
    // of 4 is dropped, as it is for drive torque.
    for (const auto& [requested, cut, applied] :
         {std::tuple{400.f, 0.f, 400.f}, std::tuple{400.f, 0.75f, 100.f}, std::tuple{4.f, 0.f, 0.f}}) {
        rearLeft.AddBrakeTorque(requested);
        rearLeft.CutBrakeABS(cut);
        app.RunFrames();
        EXPECT_EQ(collider.brakeTorque, applied);
    }
    driven.car.Engine()->engineRunning = false;
    rearLeft.AddBrakeTorque(400);
    app.RunFrames();
    EXPECT_EQ(collider.brakeTorque, 400) << "brakes work with the engine off";
}

TEST_F(Wheel, HandbrakeAndAFlatTyreTakeGrip) {
    // Gives the car time to settle, since the grip checks below need a wheel that touches the
    // ground.
    app.RunFrames(10);
    ASSERT_TRUE(rearLeft.isGrounded);
    EXPECT_EQ(collider.sidewaysFriction.stiffness, 1);
    rearLeft.AddHandbrakeTorque(1000);
    app.RunFrames();
    EXPECT_FLOAT_EQ(collider.sidewaysFriction.stiffness, 0.8f);
    app.RunFrames();
    EXPECT_FLOAT_EQ(collider.sidewaysFriction.stiffness, 1) << "the share is used up each step";

    const float radius = collider.radius;
    rearLeft.Deflate();
    // The second call must change nothing. If it shrank the wheel again, the radius would be 0.8 *
    // 0.8 = 0.64 of the original instead of 0.8.
    rearLeft.Deflate();
    app.RunFrames();
    EXPECT_FLOAT_EQ(collider.forwardFriction.stiffness, 0.5f);
    EXPECT_FLOAT_EQ(collider.sidewaysFriction.stiffness, 0.5f);
    EXPECT_FLOAT_EQ(collider.radius, 0.8f * radius);
    rearLeft.Inflate();
    // Compared exactly and without a frame in between: dividing the shrunken radius by 0.8 could
    // leave a rounding error, while restoring a stored value can't.
    EXPECT_EQ(collider.radius, radius) << "the first stored radius comes back exactly";
}

// Both modes are on at first, and the extremum of 1.05 and the asymptote of 0.8 must come through
// unchanged. Once the stabiliser is off, the drift mode that was on all along takes effect within
// a frame.
TEST_F(Wheel, StabiliserRulesOverDriftRulesAndKeepsTheCurvesAtRest) {
    rearLeft.SetFrictionCurvesSideways(0.4f, 1.05f, 0.5f, 0.8f);
    rearLeft.driftMode = true;
    rearLeft.stableFrictionCurves = true;
    app.RunFrames(3);
    EXPECT_FLOAT_EQ(collider.sidewaysFriction.extremumValue, 1.05f);
    EXPECT_FLOAT_EQ(collider.sidewaysFriction.asymptoteValue, 0.8f);
    rearLeft.stableFrictionCurves = false;
    app.RunFrames();
    EXPECT_LE(collider.sidewaysFriction.extremumValue, rearLeft.maxSidewaysStiffnessForDrift) << "drift clamps";
}

// The upper bound must hold after a single frame, even from far above it. Cooling from 21 must
// stop at exactly 20 and not run on below.
TEST_F(Wheel, KeepsItsTemperatureBetween20And125) {
    rearLeft.totalWheelTemp = 200;
    app.RunFrames();
    EXPECT_LE(rearLeft.totalWheelTemp, 125);
    rearLeft.totalWheelTemp = 21;
    app.Run(1);
    EXPECT_FLOAT_EQ(rearLeft.totalWheelTemp, 20);
}

// No frame runs between setting the values and reading them, so it is the switch off and on that
// clears them, not the usual use of a request by a step.
TEST_F(Wheel, StartsAfreshWhenReenabled) {
    rearLeft.AddMotorTorque(300);
    rearLeft.CutBrakeABS(1);
    rearLeft.wheelSlipAmountForward = 0.4f;
    rearLeft.SetEnabled(false);
    rearLeft.SetEnabled(true);
    EXPECT_EQ(rearLeft.motorTorque, 0);
    EXPECT_EQ(rearLeft.cutBrakeABS, 0);
    EXPECT_EQ(rearLeft.wheelSlipAmountForward, 0);
}

TEST(WheelGround, PicksTheLastRowOfTheGroundsMaterial) {
    TestApp app;
    RegisterTestSettings();
    const auto asphalt = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.name = "Asphalt"});
    const auto grass = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.name = "Grass"});
    // Grass stands in rows 1 and 3, and the last row has the stiffness of 0.6, so both the index
    // and the friction tell which of the two was picked. Row 0 is the default.
    Resources::Register("QVX_GroundMaterials", [=] {
        return QVX_GroundMaterials{.frictions = {{},
                                                 {.groundMaterial = grass},
                                                 {.groundMaterial = asphalt},
                                                 {.groundMaterial = grass, .sidewaysStiffness = 0.6f}}};
    });
    AddGround();
    FindObject("Ground")->Get<BoxCollider>()->material = grass;
    DrivenCar driven(app);
    app.RunFrames(10);
    QVX_WheelCollider& wheel = *driven.Rear().leftWheelCollider;
    EXPECT_EQ(wheel.groundIndex, 3);
    EXPECT_FLOAT_EQ(wheel.WheelCollider()->sidewaysFriction.stiffness, 0.6f);

    // Lifted 5 m, the car can't fall back to the ground within two frames. The index must return
    // to 0 and not keep the 3 of the last contact.
    driven.car.object.SetPose({{0, 5, 0}, kIdentity});
    app.RunFrames(2);
    EXPECT_FALSE(wheel.isGrounded);
    EXPECT_EQ(wheel.groundIndex, 0) << "an airborne wheel reports the default row";
}

/// The settings, and the test terrain alone, whose grass and sand layers map to rows 1 and 2 of the ground table.
struct TerrainWorld {
    TerrainWorld() {
        RegisterTestSettings();
        const auto terrainMaterial = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.name = "Terrain"});
        // Layer 0 of the terrain leads to row 1 and layer 1 to row 2. The two rows differ in
        // stiffness, which lets a test check the friction as well as the index.
        Resources::Register("QVX_GroundMaterials", [=] {
            return QVX_GroundMaterials{
                .frictions = {{}, {.sidewaysStiffness = 0.6f}, {.sidewaysStiffness = 0.4f}},
                .terrainFrictions = {{.groundMaterial = terrainMaterial, .splatmapIndexes = {{1}, {2}}}}};
        });
        // The terrain and the table entry share one material object, which ties this terrain to
        // its list of layers.
        AddTestTerrain("Terrain").material = terrainMaterial;
    }
};

// The car is placed on the terrain from the start, because this world has no other ground.
class WheelOnTerrain : public testing::Test {
protected:
    TestApp app;
    TerrainWorld world;
    DrivenCar driven{app, {{-3, 0.45f, 0}, kIdentity}};
    QVX_WheelCollider& wheel = *driven.Rear().rightWheelCollider;
};

TEST_F(WheelOnTerrain, ReadsTheRowOfTheLayerUnderIt) {
    // The car goes from row 1 to row 2 and back, so a wheel that kept its first answer would fail
    // at the second place, and one that kept its second at the third.
    for (const auto& [x, row] : {std::pair{-3.f, 1}, std::pair{7.5f, 2}, std::pair{-7.f, 1}}) {
        driven.car.object.SetPose({{x, 0.45f, 0}, kIdentity});
        app.RunFrames(2);
        ASSERT_TRUE(wheel.isGrounded);
        EXPECT_EQ(wheel.groundIndex, row) << "at x " << x;
    }
    EXPECT_FLOAT_EQ(wheel.WheelCollider()->sidewaysFriction.stiffness, 0.6f);
}

TEST_F(WheelOnTerrain, PastTheEdgeReadsTheNearestTexel) {
    // Rolled so that the wheel's top lies past the terrain's +x edge while its cast slants back onto it.
    const Quat roll = AngleAxis(-30, kForward);
    driven.car.object.SetPose({{0, 0.7f, 0}, roll});
    // Measured with the roll already applied, because the roll moves the wheel relative to the
    // car's origin. Subtracting it from the target puts the wheel itself at x = 10.05, 0.05 past
    // the edge at 10.
    const Vec3 offset = wheel.object.Position() - driven.car.object.Position();
    driven.car.object.SetPose({Vec3{10.05f, 0.3f, 0} - offset, roll});
    app.RunFrames();
    // These two checks guard the setup: without a wheel beyond the edge that still touches the
    // ground, the row read below would prove nothing.
    ASSERT_GT(wheel.object.Position().x, 10);
    ASSERT_TRUE(wheel.isGrounded);
    EXPECT_EQ(wheel.groundIndex, 2) << "the sand strip along the edge";
}

// The wheel must be off as soon as the template is instantiated, with no frame run. The list of
// errors has to hold this one message and no other, so a change to its wording has to be made here
// too.
TEST(WheelSetup, IsDisabledWithoutAModel) {
    TestApp app;
    RegisterTestSettings();
    Object& root = Template("No model", [](Object& root) {
                       root.Add<QVX_CarController>();
                       Object& wheel = root.AddChild("Wheel");
                       wheel.Add<WheelCollider>();
                       wheel.Add<QVX_WheelCollider>();
                   }).Instantiate();
    EXPECT_FALSE(root.FindChild("Wheel")->Get<QVX_WheelCollider>()->IsEnabled());
    EXPECT_THAT(app.Errors(),
                testing::ElementsAre("Wheel model is not selected for Wheel. Disabling this wheelcollider."));
}

}  // namespace
}  // namespace slipline
