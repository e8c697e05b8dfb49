/*
 * Checks the scene-wide manager: which vehicles it lists, which one is the player's, and how
 * presets, transport, settings, camera and terrains are handled. Tests act through the manager or
 * the QVX functions, which work on the same instance. Some results are there at once, while
 * events, presets, the camera and the terrain table follow frames later, so the number of frames
 * run is part of what is tested. The tests at the end make their own app, since their settings or
 * terrains must exist before the manager does.
 */
#include "vehicle/core/scene_manager.h"

#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/render/camera.h"
#include "platform/scene/find.h"
#include "test_car.h"
#include "vehicle/core/events.h"
#include "vehicle/core/qvx.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/handling/stability.h"
#include "vehicle/input/input.h"
#include "vehicle/ui/ui_manager.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SceneManager : public testing::Test {
protected:
    // With player false the vehicle can still become the player's: while
    // registerLastVehicleAsPlayer is on, the manager takes the last one announced.
    QVX_CarController& Spawn(Vec3 position, bool player = false, bool engine = true) {
        return *QVX::SpawnQVX(TestCar(), position, kIdentity, player, true, engine);
    }

    TestApp app;
    TestWorld world{TestSettingsWithPresets()};
    // Declared after the world, so the settings are registered when the manager is first asked
    // for.
    QVX_SceneManager& manager = QVX_SceneManager::Instance();
};

TEST_F(SceneManager, MakesTheLastAnnouncedVehicleThePlayersAndSaysSoOnce) {
    int changes = 0;
    std::vector<QVX_CarController*> announced;
    Shared<QVX_Events>().OnVehicleChanged.Subscribe([&] { ++changes; });
    Shared<QVX_Events>().OnVehicleChangedToVehicle.Subscribe(
        [&](QVX_CarController& vehicle) { announced.push_back(&vehicle); });

    QVX_CarController& first = Spawn({0, 0.6f, 0});
    QVX_CarController& second = Spawn({5, 0.6f, 0});
    // The player changes at once, but the events wait. Two spawns in the same frame thus raise one
    // event, for the second vehicle.
    EXPECT_EQ(manager.activePlayerVehicle, &second);
    EXPECT_EQ(changes, 0);
    app.RunFrames(2);
    EXPECT_EQ(changes, 1);
    EXPECT_THAT(announced, ElementsAre(&second));

    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(manager.allVehicles.size(), 2u) << "a vehicle enabled twice is listed once";
    first.object.Destroy();
    // The destroyed vehicle has left the list by the end of this frame.
    app.RunFrames();
    EXPECT_EQ(manager.allVehicles.size(), 1u);
}

TEST_F(SceneManager, LetsThePlayerGoAndTakesControlAway) {
    QVX_CarController& car = Spawn({0, 0.6f, 0});
    manager.DeRegisterPlayer();
    EXPECT_EQ(manager.activePlayerVehicle, nullptr);
    EXPECT_FALSE(car.canControl);
    // With no player left, a further call must do nothing.
    manager.DeRegisterPlayer();
    // The two flags are set separately: the player gets control while the engine stays off.
    manager.RegisterPlayer(car, true, false);
    EXPECT_TRUE(car.canControl);
    EXPECT_FALSE(car.Engine()->engineRunning);
}

TEST_F(SceneManager, SpawnsWithTheEngineAlreadyOnOrOff) {
    // Without this the first spawn would become the player's although it doesn't ask to.
    manager.registerLastVehicleAsPlayer = false;
    QVX_CarController& off = Spawn({0, 0.6f, 0}, false, false);
    EXPECT_FALSE(off.Engine()->engineRunning);
    EXPECT_EQ(manager.activePlayerVehicle, nullptr);
    QVX_CarController& on = Spawn({5, 0.6f, 0}, true, true);
    EXPECT_TRUE(on.Engine()->engineRunning);
    // A vehicle spawned with its engine on skips the starting phase.
    EXPECT_FALSE(on.Engine()->engineStarting);
    EXPECT_EQ(manager.activePlayerVehicle, &on);
}

TEST_F(SceneManager, AppliesABehaviourPresetToEveryVehicleAfterATenthOfASecond) {
    QVX_CarController& car = Spawn({0, 0.6f, 0});
    app.Run(0.2f);
    EXPECT_FALSE(car.RearAxle()->leftWheelCollider->driftMode) << "preset 2, grip";
    manager.SetBehavior(1);
    // Two frames are 0.04 s, too early for the change. The further 0.1 s brings it to 0.14 s, past
    // the delay of a tenth.
    app.RunFrames(2);
    EXPECT_FALSE(car.RearAxle()->leftWheelCollider->driftMode);
    app.Run(0.1f);
    EXPECT_TRUE(car.RearAxle()->leftWheelCollider->driftMode);
    EXPECT_EQ(car.Inputs()->steeringCurve, (Curve{{0, 1}, {100, 0.8f}}));
    EXPECT_EQ(car.Differential()->differentialType, QVX_Differential::DifferentialType::Open);

    // Set while preset 1 is in force, so the vehicle must keep drift mode when preset 2, which has
    // none, is selected.
    car.ineffectiveBehavior = true;
    manager.SetBehavior(2);
    app.Run(0.3f);
    EXPECT_TRUE(car.RearAxle()->leftWheelCollider->driftMode) << "this vehicle ignores presets";
}

TEST_F(SceneManager, PresetClampsTheVehiclesOwnValues) {
    QVX_CarController& car = Spawn({0, 0.6f, 0});
    QVX_Stability& stability = *car.Stability();
    QVX_Gearbox& gearbox = *car.Gearbox();
    // Each value starts outside the preset's range and ends at the nearer limit: 5 drops to 1,
    // 0.025 rises to 0.1 and a shifting time of 2 drops to 0.5.
    stability.tractionHelperStrength = 5;
    stability.steerHelperStrength = 0.025f;
    gearbox.shiftingTime = 2;
    manager.SetBehavior(2);
    app.Run(0.2f);
    EXPECT_EQ(stability.tractionHelperStrength, 1);
    EXPECT_EQ(stability.steerHelperStrength, 0.1f);
    EXPECT_EQ(gearbox.shiftingTime, 0.5f);
    EXPECT_EQ(car.FrontAxle()->antirollForce, 500);
}

TEST_F(SceneManager, SelectingAPresetSwitchesPresetsOn) {
    QVX_Settings& settings = *manager.QVXSettings();
    // Off at first, so the selection itself has to switch presets on.
    settings.overrideBehavior = false;
    QVX::SetBehavior(0);
    EXPECT_TRUE(settings.overrideBehavior);
    EXPECT_EQ(settings.behaviorSelectedIndex, 0);
    EXPECT_TRUE(app.Logged("Behavior has been changed to 0"));
}

TEST_F(SceneManager, TransportsAVehicleAtRest) {
    QVX_CarController& car = Spawn({0, 0.6f, 0});
    car.Rigid()->SetVelocity({0, 0, 20});
    // Set to see that the move leaves the body's interpolation as it was.
    car.Rigid()->interpolation = Rigidbody::Interpolation::Interpolate;
    // Names no vehicle, so it moves the player's, which is the one just spawned.
    QVX::Transport({50, 1, 50}, Yaw(90));
    EXPECT_THAT(car.object.Position(), IsNear(Vec3{50, 1, 50}, 1e-4f));
    EXPECT_EQ(Length(car.Rigid()->Velocity()), 0);
    EXPECT_EQ(car.Rigid()->interpolation, Rigidbody::Interpolation::Interpolate);

    car.Rigid()->SetVelocity({0, 0, 20});
    // The last argument keeps the velocity; the call above, without it, brought the car to rest.
    QVX::Transport(car, {0, 1, 0}, kIdentity, false);
    EXPECT_GT(Length(car.Rigid()->Velocity()), 19) << "it keeps moving";
    // No step has run since the move, so the body itself must have been moved along with the
    // object. With no rotation, its centre of mass is the new position plus the local offset.
    EXPECT_THAT(car.Rigid()->WorldCenterOfMass(), IsNear(Vec3{0, 1, 0} + car.Rigid()->CenterOfMass(), 1e-3f))
        << "the body is there before the next step";
}

TEST_F(SceneManager, KeepsTheSceneCanvasAndMainCamera) {
    QVX_UIManager& canvas = Object::Create("Canvas").Add<QVX_UIManager>();
    // The canvas makes itself known as it is added, before a frame runs.
    EXPECT_EQ(manager.activePlayerCanvas, &canvas);
    manager.CheckCanvas();

    Camera& camera = Object::Create("Main Camera").Add<Camera>();
    // Switched off by hand, so that the manager has to switch it on; it does so within the 0.6 s
    // below.
    camera.postProcessing = false;
    app.RunFrames();
    EXPECT_EQ(manager.activeMainCamera, &camera);
    app.Run(0.6f);
    EXPECT_TRUE(camera.postProcessing) << "effects need post-processing on the main camera";
}

TEST_F(SceneManager, AppliesTheFrameAndStepSettings) {
    // No frame is run here: both values are in place once the fixture has been built.
    EXPECT_EQ(Time::StepLength(), 0.02f);
    EXPECT_EQ(Time::TargetFrameRate(), 120);
}

TEST(SceneManagerStart, MakesTheTelemetryPanelWhenAsked) {
    for (const bool wanted : {true, false}) {
        // A new app for each round, so the panel made in the first can't be found in the second.
        TestApp app;
        QVX_Settings settings;
        settings.useTelemetry = wanted;
        settings.QVXTelemetry = Template("Telemetry", [](Object&) {});
        // Comes before the manager is first asked for, which then finds the telemetry setting and
        // its template.
        RegisterTestSettings(settings);
        QVX_SceneManager::Instance();
        app.RunFrames();
        const Object* const panel = FindObject("Telemetry");
        EXPECT_EQ(panel != nullptr, wanted);
        if (panel) {
            EXPECT_EQ(panel->Position(), kZero);
        }
    }
}

TEST(SceneManagerTerrains, TakesTheTerrainsTwoStepsAfterTheStart) {
    TestApp app;
    RegisterTestSettings();
    const auto material = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.name = "Island"});
    AddTestTerrain("Island").material = material;
    AddTestTerrain("Switched off").SetEnabled(false);
    QVX_SceneManager& manager = QVX_SceneManager::Instance();
    app.RunFrames();
    // One frame is too early; the table is there after three.
    EXPECT_FALSE(manager.terrainsInitialized);
    app.RunFrames(2);
    ASSERT_TRUE(manager.terrainsInitialized);
    // The terrain that is switched off is left out.
    ASSERT_EQ(manager.terrains.size(), 1u);
    const QVX_SceneManager::Terrains& entry = manager.terrains[0];
    EXPECT_EQ(entry.terrain, FindObject("Island")->Get<TerrainCollider>());
    EXPECT_EQ(entry.terrainCollider, material);
    EXPECT_EQ(entry.alphamapWidth, 4);
    // 4 by 4 texels with 2 textures each make 32 weights.
    EXPECT_EQ(entry.mSplatmapData.size(), 32u);
    EXPECT_EQ(entry.mNumTextures, 2);
    EXPECT_EQ(entry.Weight(1, 2, 0), 1);
    EXPECT_EQ(entry.Weight(1, 3, 1), 1);
    // Texel indices are limited to 0 to 3, so (-3, 9) reads texel (0, 3) and the next line's (5,
    // -1) reads (3, 0).
    EXPECT_EQ(entry.Weight(-3, 9, 1), 1) << "past the edges, the nearest texel";
    EXPECT_EQ(entry.Weight(5, -1, 0), 1);
    EXPECT_THAT(app.Errors(), IsEmpty());
}

TEST(SceneManagerTerrains, BuildsNoTableWhenATerrainLacksItsData) {
    TestApp app;
    RegisterTestSettings();
    AddTestTerrain("Island");
    // One terrain without data is enough to drop the whole table, though Island is complete.
    AddTestTerrain("Empty", false);
    QVX_SceneManager& manager = QVX_SceneManager::Instance();
    // Far more than the three frames a table needs, so it isn't merely late.
    app.RunFrames(10);
    EXPECT_FALSE(manager.terrainsInitialized);
    EXPECT_TRUE(app.Logged("Terrain data of the Empty is missing! Check the terrain data..."));
}

TEST(SceneManagerTerrains, ASceneWithoutTerrainsHasNoTable) {
    TestApp app;
    RegisterTestSettings();
    QVX_SceneManager& manager = QVX_SceneManager::Instance();
    app.RunFrames(10);
    // Having no terrains is a normal case: no table is built and no error is logged.
    EXPECT_FALSE(manager.terrainsInitialized);
    EXPECT_THAT(app.Errors(), IsEmpty());
}

TEST(SceneManagerProbe, FindsOutWhetherWorkerThreadsAnswer) {
    for (const bool allowed : {true, false}) {
        TestApp app;
        QVX_Settings settings;
        settings.multithreading = allowed;
        RegisterTestSettings(settings);
        QVX_SceneManager::Instance();
        // The answer isn't immediate, so the probe is given time before it is read.
        app.Run(1.2f);
        // The second round expects false after a first that gave true, so the answer must not
        // carry over from one app to the next.
        EXPECT_EQ(QVX_SceneManager::mutlithreadingSupported(), allowed);
        EXPECT_THAT(app.Errors(), IsEmpty());
        EXPECT_FALSE(app.Logged("Multithreading is disabled"));
    }
}

TEST(VehicleFacade, ChangesGearboxAndControlOnlyWhereThereIsOne) {
    TestApp app;
    RegisterTestSettings();
    // A car with the controller part alone, so the calls below find neither gearbox nor engine and
    // must pass over them.
    QVX_CarController& bare =
        *Template("Bare", [](Object& root) { root.Add<QVX_CarController>(); }).Instantiate().Get<QVX_CarController>();
    QVX::SetAutomaticGear(bare, false);
    QVX::SetEngine(bare, true);
    QVX::SetExternalControl(bare, true);
    EXPECT_TRUE(bare.externalControl);
    // External control shuts the player out.
    EXPECT_FALSE(bare.IsControllableByPlayer());
    QVX::SetMobileController(QVX_Settings::MobileController::Joystick);
    EXPECT_TRUE(app.Logged("Mobile Controller has been changed to Joystick"));
}

}  // namespace
}  // namespace slipline
