/*
 * Applies customization to the cars and checks the result both in figures read back from their
 * components and in how the cars then drive. The cases built on a car index run for each index
 * from 0 to 5, and every run sets up its own scene. Stock values are read before anything is
 * applied, and the upgrade checks are ratios to them, so one expectation serves cars with
 * different base figures. The last case looks at the paints and materials alone.
 */
#include "content/cars/customization.h"

#include "content/cars/car_template.h"
#include "content/cars/custom_wheels.h"
#include "content/cars/player_cars.h"
#include "content/content.h"
#include "content/test_drive.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/decal_projector.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scenes.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/managers.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/handling/stability.h"
#include "vehicle/settings/changable_wheels.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::content {
namespace {

/// What the four upgrade paths set on a car.
struct Stats {
    float torque = 0;
    // Holds one entry per axle, and finalDrives one per differential, in the car's own order, so
    // the same index in two snapshots means the same part.
    std::vector<float> brakes;
    float traction = 0;
    std::vector<float> finalDrives;

    static Stats Of(QVX_CarController& car) {
        Stats stats{car.Engine()->maximumTorqueAsNM, {}, car.Stability()->tractionHelperStrength, {}};
        for (const Ref<QVX_Axle>& axle : car.AxleManager()->Axles()) stats.brakes.push_back(axle->maxBrakeTorque);
        for (const Ref<QVX_Differential>& differential : car.Differentials())
            stats.finalDrives.push_back(differential->finalDriveRatio);
        return stats;
    }
};

// Sets the four paths to the same level: 5 for the top and 0 for a stock run. The upgrade manager
// must exist, since it is dereferenced directly.
void UpgradeAll(QVX_Customizer& customizer, int level) {
    QVX_VehicleUpgrade_UpgradeManager& upgrades = *customizer.UpgradeManager();
    upgrades.UpgradeEngineWithoutSave(level);
    upgrades.UpgradeBrakeWithoutSave(level);
    upgrades.UpgradeHandlingWithoutSave(level);
    upgrades.UpgradeSpeedWithoutSave(level);
}

class EveryCar : public testing::TestWithParam<std::size_t> {};

TEST_P(EveryCar, TheTopUpgradesChangeTheDrivenCarAndOutlastEveryPreset) {
    TestDrive drive(GetParam(), 50, kGrip);
    QVX_CarController& car = *drive.car;
    SCOPED_TRACE(car.object.name);
    QVX_Customizer* const customizer = car.Customizer();
    ASSERT_TRUE(customizer);
    // Must come before UpgradeAll, or the ratios below would compare upgraded figures with
    // themselves.
    const Stats stock = Stats::Of(car);
    UpgradeAll(*customizer, 5);
    // The upgrades are applied once, before the first preset, and not again. Each pass therefore
    // shows that a switch of preset leaves them standing.
    for (const BehaviorPreset preset : {kGrip, kBalanced, kDrift}) {
        QVX_SceneManager::Instance().SetBehavior(preset);
        drive.app.Run(0.3f);
        const Stats top = Stats::Of(car);
        // A stock torque of 400 Nm, for example, has to read 480.
        EXPECT_NEAR(top.torque, 1.2f * stock.torque, 0.01f);
        for (std::size_t i = 0; i < stock.brakes.size(); ++i) EXPECT_NEAR(top.brakes[i], 1.2f * stock.brakes[i], 0.01f);
        EXPECT_NEAR(top.traction, 1.2f * stock.traction, 1e-5f) << "the preset's range holds the upgraded helper";
        // The speed path lowers the ratio, so that the car goes faster for the same engine speed:
        // a stock 4.0 becomes 3.68.
        for (std::size_t i = 0; i < stock.finalDrives.size(); ++i)
            EXPECT_NEAR(top.finalDrives[i], 0.92f * stock.finalDrives[i], 1e-4f);
    }
}

TEST_P(EveryCar, EveryItemFitsTheBody) {
    TestApp app;
    RegisterAll();
    Scenes().Load("proving-ground");
    app.RunFrames();
    QVX_CarController& car =
        *PlayerCarTemplate(GetParam()).Instantiate({{0, 0, 30}, kIdentity}).Get<QVX_CarController>();
    SCOPED_TRACE(car.object.name);
    app.Run(0.2f);
    QVX_Customizer& customizer = *car.Customizer();
    ASSERT_TRUE(customizer.PaintManager() && customizer.WheelManager() && customizer.UpgradeManager() &&
                customizer.SpoilerManager() && customizer.SirenManager() && customizer.CustomizationManager() &&
                customizer.DecalManager() && customizer.NeonManager());
    Object& body = *car.object.FindDescendant("Body");
    // World bounds, taken after the car has had 0.2 s to settle. No frame runs between here and
    // the last siren, so wings and lights are measured against the car in the same pose.
    const Bounds shell = body.Get<MeshRenderer>()->WorldBounds();

    QVX_VehicleUpgrade_SpoilerManager& spoilers = *customizer.SpoilerManager();
    ASSERT_EQ(spoilers.spoilers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        spoilers.UpgradeWithoutSave(i);
        const Bounds wing = QVX_GetBounds::RendererBounds(spoilers.spoilers[i]->object);
        EXPECT_GE(wing.min.x, shell.min.x) << "no wider than the car";
        EXPECT_LE(wing.max.x, shell.max.x);
        // The car faces +z, so the smallest z is its tail. With the tail at -2.20 a wing may reach
        // back to just short of -2.25.
        EXPECT_GT(wing.min.z, shell.min.z - 0.05f) << "over the boot, not behind it";
        EXPECT_LT(wing.max.y, shell.max.y + 0.35f);
    }
    QVX_VehicleUpgrade_SirenManager& sirens = *customizer.SirenManager();
    ASSERT_EQ(sirens.sirens.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        sirens.UpgradeWithoutSave(i);
        const Bounds light = QVX_GetBounds::RendererBounds(sirens.sirens[i]->object);
        EXPECT_NEAR(light.min.y, shell.max.y, 0.06f) << "on the roof";
    }

    // Every decal lands on the body in every slot, and the neon on the road.
    QVX_VehicleUpgrade_DecalManager& decals = *customizer.DecalManager();
    ASSERT_EQ(decals.decals.size(), 6u);
    // Slot 0 gets decal 0 and so on up to slot 3, so each slot is tested with a different decal,
    // and the last two of the six are not placed.
    for (int slot = 0; slot < 4; ++slot) decals.UpgradeWithoutSave(slot, decals.decals[slot]);
    QVX_VehicleUpgrade_NeonManager& neons = *customizer.NeonManager();
    ASSERT_EQ(neons.neons.size(), 5u);
    neons.UpgradeWithoutSave(neons.neons[2]);
    app.RunFrames();
    for (const Ref<QVX_VehicleUpgrade_Decal>& slot :
         {decals.decalFront, decals.decalBack, decals.decalLeft, decals.decalRight}) {
        EXPECT_GT(slot->decalRenderer->Surface()->TriangleCount(), 20u) << slot->object.name;
    }
    const DecalProjector& glow = *neons.Neon().neonRenderer;
    // An empty surface would let the loop below pass without looking at a single point.
    ASSERT_GT(glow.Surface()->TriangleCount(), 0u);
    // Positions are in the projector's own space, so each is taken to world space before its
    // height is checked.
    for (const Vec3& p : glow.Surface()->positions) EXPECT_LT(glow.object.ToWorldPoint(p).y, 0.05f) << "not on the car";

    // Every wheel on offer turns the car on wheels of its size, and the stock ones come back.
    const QVX_ChangableWheels* const list = QVX_ChangableWheels::Instance();
    ASSERT_GE(list->wheels.size(), 5u);
    QVX_VehicleUpgrade_WheelManager& wheels = *customizer.WheelManager();
    // Read before the first custom wheel goes on, since it is the figure that Restore has to bring
    // back.
    const float stockRadius = car.AllWheelColliders().front()->WheelCollider()->radius;
    for (int i = 0; i < static_cast<int>(list->wheels.size()); ++i) {
        wheels.UpdateWheelWithoutSave(i);
        for (const Ref<QVX_WheelCollider>& wheel : car.AllWheelColliders())
            EXPECT_NEAR(wheel->WheelCollider()->radius, kCustomWheelRadius, 1e-3f);
    }
    wheels.Restore();
    EXPECT_NEAR(car.AllWheelColliders().front()->WheelCollider()->radius, stockRadius, 1e-3f);
}

/// The setup at one corner of its limits, front and rear alike.
struct Corner {
    const char* name;
    // True takes the maximum of a range and false the minimum. The lowest corner combines the
    // shortest travel with the largest target position.
    bool longTravel, highRest, stiff;
};

TEST_P(EveryCar, NoSetupWithinItsLimitsPutsTheBodyOnTheRoadOrStopsTheCar) {
    for (const Corner corner :
         {Corner{"lowest and softest", false, true, false}, Corner{"highest and stiffest", true, false, true}}) {
        TestDrive drive(GetParam(), 50, kGrip);
        SCOPED_TRACE(drive.car->object.name + std::string(", ") + corner.name);
        QVX_Customizer& customizer = *drive.car->Customizer();
        QVX_VehicleUpgrade_CustomizationManager& setup = *customizer.CustomizationManager();
        const QVX_SetupLimits& limits = setup.limits;
        // On the wheels that the garage offers, which ride lower than a large car's own.
        customizer.WheelManager()->UpdateWheel(0);
        const auto pick = [](const QVX_SetupRange& range, bool high) { return high ? range.maximum : range.minimum; };
        setup.SetFrontSuspensionsDistances(pick(limits.suspensionDistance, corner.longTravel));
        setup.SetRearSuspensionsDistances(pick(limits.suspensionDistance, corner.longTravel));
        setup.SetAllSuspensionsTargetPos(pick(limits.suspensionTarget, corner.highRest));
        setup.SetFrontSuspensionsSpringForce(pick(limits.springForce, corner.stiff));
        setup.SetRearSuspensionsSpringForce(pick(limits.springForce, corner.stiff));
        setup.SetFrontSuspensionsSpringDamper(pick(limits.damper, corner.stiff));
        setup.SetRearSuspensionsSpringDamper(pick(limits.damper, corner.stiff));
        // Not part of the corner: both runs take the minimum, and at the front only.
        setup.SetFrontCambers(limits.camber.minimum);
        drive.Run(1);
        Object& body = *drive.car->object.FindDescendant("Body");
        EXPECT_GT(body.Get<MeshRenderer>()->WorldBounds().min.y, 0.02f) << "the body stays off the road";
        EXPECT_TRUE(drive.car->IsGrounded());
        EXPECT_TRUE(drive.ReachSpeed(60, 15)) << "and the car drives";
        drive.ReleaseAll();
        // Measured as soon as the keys are released, with no time to settle, and so held to 0 and
        // not to the 2 cm asked at rest.
        EXPECT_GT(body.Get<MeshRenderer>()->WorldBounds().min.y, 0.0f);
    }
}

/// m from 100 km/h to a stop under full brakes, on the grip preset.
float StoppingDistance(std::size_t car, int brakeLevel) {
    TestDrive drive(car, 50, kGrip);
    drive.car->Customizer()->UpgradeManager()->UpgradeBrakeWithoutSave(brakeLevel);
    drive.app.Run(0.2f);
    // Expect and not assert, since a googletest assertion that returns early cannot be used in a
    // function with a return value.
    EXPECT_TRUE(drive.ReachSpeed(100, 20));
    drive.Release(Key::Throttle);
    drive.Hold(Key::Brake);
    // No time passes between pressing the brake and this line, so any build-up of brake force
    // counts towards the distance.
    const Vec3 start = drive.Position();
    drive.Run(15, [&] { return drive.Speed() < 1; });
    return Distance(drive.Position(), start);
}

TEST_P(EveryCar, TheTopBrakesStopItShorterThanTheStockOnes) {
    // The stock brakes ask less of the tyres than they give, so that stronger brakes have grip to use.
    const float stock = StoppingDistance(GetParam(), 0), upgraded = StoppingDistance(GetParam(), 5);
    RecordProperty("stock_m", std::to_string(stock));
    RecordProperty("upgraded_m", std::to_string(upgraded));
    EXPECT_LT(upgraded, 0.93f * stock) << stock << " m stock, " << upgraded << " m upgraded";
}

INSTANTIATE_TEST_SUITE_P(Cars, EveryCar, testing::Range<std::size_t>(0, 6));

TEST(Upgrades, TheTopLevelsTakeTheFirstCarToAHundredSooner) {
    const auto sprint = [](int level) {
        TestDrive drive(0, 50, kGrip);
        // A stock run goes through the same calls at level 0, so the two sprints differ in level
        // alone.
        UpgradeAll(*drive.car->Customizer(), level);
        drive.app.Run(0.2f);
        const float start = drive.time;
        EXPECT_TRUE(drive.ReachSpeed(100, 20));
        return drive.time - start;
    };
    const float stock = sprint(0), upgraded = sprint(5);
    RecordProperty("stock_s", std::to_string(stock));
    RecordProperty("upgraded_s", std::to_string(upgraded));
    EXPECT_LT(upgraded, 0.93f * stock) << stock << " s stock, " << upgraded << " s upgraded";
}

TEST(CustomizationContent, OffersNinePaintsSixDecalsAndFiveNeonsOfTheirOwn) {
    TestApp app;
    EXPECT_EQ(CustomPaints().size(), 9u);
    EXPECT_EQ(DecalMaterials().size(), 6u);
    EXPECT_EQ(NeonMaterials().size(), 5u);
    for (const MaterialRef& decal : DecalMaterials()) {
        const TextureRef texture = decal->GetTexture(MaterialProperty::kMainTexture);
        ASSERT_TRUE(texture) << decal->name;
        int clear = 0, inked = 0;
        // Walks the fourth of each pixel's four values, its alpha. Zero counts as clear and
        // anything above as inked, so soft edges count as ink.
        for (std::size_t i = 3; i < texture->Pixels().size(); i += 4) (texture->Pixels()[i] == 0 ? clear : inked)++;
        EXPECT_GT(clear, 0) << decal->name << " lets the paint show round it";
        EXPECT_GT(inked, 1000) << decal->name;
    }
}

}  // namespace
}  // namespace slipline::content
