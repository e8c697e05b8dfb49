/*
 * Builds small vehicles from object trees and checks how their parts find each other: which axle
 * counts as front or rear, which parts reach their slot on the car, and which switch themselves
 * off because no vehicle or container is above them. The remaining tests cover the scene manager
 * singleton, the runtime copy of the settings asset, preset selection and the ground material
 * lookup. Tests that need a scene create a TestApp first, then register the test settings if their
 * parts read them, and only then create objects.
 */
#include "platform/physics/rigidbody.h"
#include "platform/scene/find.h"
#include "test_car.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/settings/runtime_settings.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A vehicle root with an axle container and one axle for each left wheel position given, in that order.
Object& CarWithAxlesAt(std::vector<float> zs) {
    // The positions are captured by value, so the builder owns its list and doesn't depend on the
    // parameter's lifetime.
    return Template("Axles",
                    [zs](Object& root) {
                        root.Add<Rigidbody>();
                        root.Add<QVX_CarController>();
                        Object& container = root.AddChild("Axles");
                        container.Add<QVX_Axles>();
                        for (const float z : zs) {
                            Object& holder = container.AddChild("Axle");
                            QVX_Axle& axle = holder.Add<QVX_Axle>();
                            // Only a left wheel is made, so an axle has to be placed by this one
                            // wheel's z.
                            Object& wheel = holder.AddChild("Wheel", {-0.8f, 0, z});
                            wheel.Add<WheelCollider>();
                            axle.leftWheelCollider = wheel.Add<QVX_WheelCollider>();
                            axle.leftWheelCollider->wheelModel = holder.AddChild("Model");
                        }
                    })
        .Instantiate();
}

// The local z is exactly the number handed to CarWithAxlesAt, so the tests can compare floats
// without a tolerance.
float LeftWheelZ(const QVX_Axle* axle) { return axle->leftWheelCollider->object.LocalPosition().z; }

TEST(VehicleRoot, TellsFrontFromRearByWheelPosition) {
    TestApp app;
    RegisterTestSettings();
    struct Case {
        std::vector<float> zs;
        float front, rear;
    };
    // The second row lists the rear axle first, so list order can't decide the answer. In the
    // third, the axle at 0.5 lies between the other two and must be neither front nor rear.
    for (const Case& row :
         {Case{{1.3f, -1.2f}, 1.3f, -1.2f}, Case{{-1.2f, 1.3f}, 1.3f, -1.2f}, Case{{2.5f, 0.5f, -1.5f}, 2.5f, -1.5f}}) {
        QVX_CarController& car = *CarWithAxlesAt(row.zs).Get<QVX_CarController>();
        EXPECT_EQ(LeftWheelZ(car.FrontAxle()), row.front);
        EXPECT_EQ(LeftWheelZ(car.RearAxle()), row.rear);
    }
    // A single axle is neither front nor rear: both getters return null, and callers have to allow
    // for that.
    QVX_CarController& single = *CarWithAxlesAt({1}).Get<QVX_CarController>();
    EXPECT_EQ(single.FrontAxle(), nullptr);
    EXPECT_EQ(single.RearAxle(), nullptr);
}

TEST(VehicleRoot, ListsAnAxleOnceHoweverOftenItRegisters) {
    TestApp app;
    RegisterTestSettings();
    QVX_CarController& car = *CarWithAxlesAt({1.3f, -1.2f}).Get<QVX_CarController>();
    QVX_Axle& axle = *car.FrontAxle();
    // The axle already registered when the car was created, so these are its second and third
    // times; the list must still hold two axles, not four.
    axle.Register(&car, axle);
    axle.Register(&car, axle);
    EXPECT_EQ(car.AxleManager()->Axles().size(), 2u);
}

TEST(VehicleRoot, FindsSinglePartsOnDirectChildrenOnly) {
    TestApp app;
    RegisterTestSettings();
    Object& root = Template("Deep", [](Object& root) {
                       root.Add<QVX_CarController>();
                       // The engine sits two levels down, where a look at the root's direct
                       // children wouldn't reach it.
                       root.AddChild("Holder").AddChild("Engine").Add<QVX_Engine>();
                   }).Instantiate();
    QVX_CarController& car = *root.Get<QVX_CarController>();
    QVX_Engine& engine = *root.FindDescendant("Engine")->Get<QVX_Engine>();
    // The creation pass registers every part below the root, so the engine claims its slot itself.
    EXPECT_EQ(car.Engine(), &engine);
    EXPECT_TRUE(engine.IsEnabled());
}

TEST(VehicleParts, AreDisabledWithoutAVehicle) {
    TestApp app;
    RegisterTestSettings();
    QVX_Engine& engine = Object::Create("Loose Engine").Add<QVX_Engine>();
    EXPECT_FALSE(engine.IsEnabled());
    // ElementsAre also fixes the count: exactly one error, which names the object that holds the
    // part.
    EXPECT_THAT(app.Errors(),
                ElementsAre("Couldn't find QVX_CarController in parent, this component named Loose Engine "
                            "is disabled!"));
}

TEST(VehicleParts, AxleIsDisabledWithoutAContainer) {
    TestApp app;
    RegisterTestSettings();
    Object& root = Template("No container", [](Object& root) {
                       root.Add<QVX_CarController>();
                       root.AddChild("Axle").Add<QVX_Axle>();
                   }).Instantiate();
    // Here the vehicle exists and only the QVX_Axles container is missing. The axle switches off
    // without logging an error, unlike a part with no vehicle at all.
    EXPECT_FALSE(root.FindChild("Axle")->Get<QVX_Axle>()->IsEnabled());
    EXPECT_THAT(app.Errors(), IsEmpty());
}

TEST(VehicleParts, ReloadWhenSwitchedOnAndOff) {
    TestApp app;
    RegisterTestSettings();
    AddGround();
    DrivenCar driven(app);
    QVX_Engine& engine = *driven.car.Engine();
    // Both values are moved away from their starting state, so that the reset can be seen.
    engine.engineRPM = 5000;
    engine.cutFuel = true;
    engine.SetEnabled(false);
    engine.SetEnabled(true);
    EXPECT_EQ(engine.engineRPM, engine.minEngineRPM) << "a running engine restarts at idle";
    EXPECT_FALSE(engine.cutFuel);
    // With the engine stopped, switching off alone must bring the RPM from idle down to 0.
    engine.engineRunning = false;
    engine.SetEnabled(false);
    EXPECT_EQ(engine.engineRPM, 0);
}

TEST(Singleton, MakesOneObjectNamedAfterItsTypeWhenTheSceneHasNone) {
    TestApp app;
    QVX_SceneManager& manager = QVX_SceneManager::Instance();
    EXPECT_EQ(manager.object.name, "QVX_SceneManager");
    // The second call has to find the object that the first one made instead of adding another.
    EXPECT_EQ(&QVX_SceneManager::Instance(), &manager);
    EXPECT_EQ(FindAll<QVX_SceneManager>().size(), 1u);
}

TEST(RuntimeSettings, CopyTheAssetOnceAndNeverWriteIt) {
    TestApp app;
    RegisterTestSettings();
    const std::shared_ptr<QVX_Settings> copy = QVX_RuntimeSettings::QVXSettingsInstance();
    // The change goes to the runtime copy, so the asset must still read 120 below.
    copy->maxFPS = 30;
    EXPECT_EQ(QVX_RuntimeSettings::QVXSettingsInstance(), copy);
    EXPECT_EQ(QVX_Settings::Instance()->maxFPS, 120);
    // Clearing makes the next call copy the asset afresh: it reads 120 although `copy` still holds
    // the old object with 30.
    QVX_RuntimeSettings::Clear();
    EXPECT_EQ(QVX_RuntimeSettings::QVXSettingsInstance()->maxFPS, 120);
}

TEST(RuntimeSettings, AreEmptyWithoutAnAsset) {
    TestApp app;
    // No settings are registered here, so both getters must return null rather than a default
    // object.
    EXPECT_EQ(QVX_Settings::Instance(), nullptr);
    EXPECT_EQ(QVX_RuntimeSettings::QVXSettingsInstance(), nullptr);
}

TEST(RuntimeSettings, SelectAPresetOnlyWhilePresetsAreOn) {
    QVX_Settings settings = TestSettingsWithPresets();
    EXPECT_EQ(settings.SelectedBehaviorType()->behaviorName, "Grip");
    // One below the first index and the first one past the last preset; both give null, not a
    // clamped preset.
    for (const int outside : {-1, 3}) {
        settings.behaviorSelectedIndex = outside;
        EXPECT_EQ(settings.SelectedBehaviorType(), nullptr);
    }
    // The index is valid again, so only the switched-off override can cause the null.
    settings.behaviorSelectedIndex = 0;
    settings.overrideBehavior = false;
    EXPECT_EQ(settings.SelectedBehaviorType(), nullptr);
}

TEST(GroundMaterials, ReadRowZeroForAnIndexOutsideTheTable) {
    const QVX_GroundMaterials table{.frictions = {{.slip = 0.1f}, {.slip = 0.2f}}};
    EXPECT_EQ(table.Row(1)->slip, 0.2f);
    // Index 2 is one past the end of two rows and falls back to row zero, slip 0.1.
    EXPECT_EQ(table.Row(2)->slip, 0.1f);
    EXPECT_EQ(table.Row(-1)->slip, 0.1f);
    // An empty table has no row zero to fall back to, so the result is null.
    EXPECT_EQ(QVX_GroundMaterials{}.Row(0), nullptr);
}

}  // namespace
}  // namespace slipline
