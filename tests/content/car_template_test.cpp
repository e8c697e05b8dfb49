/*
 * Checks the registered car templates, the handling presets and the way a driven car meets the
 * ground. The template tests register everything in a fresh app, then look templates up by name or
 * index and inspect their object trees. The preset test needs no app, as it compares the settings
 * with the tuning of the car designs. The last two tests drive a car by script and read its wheels
 * or its final motion. An index stands for the same car in the design list and in the template
 * list.
 */
#include "content/cars/car_template.h"

#include "content/cars/player_cars.h"
#include "content/content.h"
#include "content/settings/vehicle_settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/resources.h"
#include "platform/scene/scenes.h"
#include "test_drive.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/handling/stability.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::content {
namespace {

/// The handling upgrade's top level raises the traction helper by this much of its stock value.
constexpr float kHandlingUpgradeGain = 1.2f;

TEST(PlayerCarTemplates, AreRegisteredInCatalogueOrderUnderTheirNames) {
    TestApp app;
    // The lookups below go by name and by index into what is registered, so this has to come
    // first.
    RegisterAll();
    const std::span<const CarDesign> cars = PlayerCars();
    ASSERT_EQ(cars.size(), 6u);
    EXPECT_EQ(cars[0].price, 0) << "the first car is free";
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const Template* const found = Resources::Load<Template>("Player Cars/" + std::string(cars[i].name));
        // The pointer tells whether the path is known, and the second test whether the template
        // behind it holds anything.
        ASSERT_TRUE(found && *found) << cars[i].name;
        EXPECT_EQ(found->Name(), cars[i].name);
        EXPECT_EQ(PlayerCarTemplate(i).Name(), cars[i].name);
        if (i > 0) {
            // The comparison is strict, so no two cars share a price and the first is the only
            // free one.
            EXPECT_GT(cars[i].price, cars[i - 1].price) << cars[i].name;
        }
    }
    // One past the last car gives an empty template, so a caller can test the result.
    EXPECT_FALSE(PlayerCarTemplate(cars.size()));
}

TEST(PlayerCarTemplates, AreWiredAsTheVehicleExpects) {
    TestApp app;
    RegisterAll();
    for (std::size_t index = 0; index < PlayerCars().size(); ++index) {
        PlayerCarTemplate(index).Inspect([&](Object& root) {
            SCOPED_TRACE(root.name);
            EXPECT_EQ(root.tag, "Player");
            // Along the torque's path, so that a request reaches the wheels in the step that made it.
            std::vector<std::string> names;
            for (const Object* child : root.Children()) names.push_back(child->name);
            // A name that is not there gives the length of the list, which is larger than any real
            // index. A missing stage therefore fails the comparison with the stage after it.
            const auto at = [&](std::string_view name) { return std::ranges::find(names, name) - names.begin(); };
            const std::string_view path[] = {"Input", "Engine", "Addons", "Clutch", "Gearbox", "Differential", "Axles"};
            for (std::size_t i = 1; i < std::size(path); ++i) EXPECT_LT(at(path[i - 1]), at(path[i])) << path[i];
            // Not every car needs this part, so its place is checked just where it exists.
            if (root.FindChild("Differential Front")) {
                EXPECT_LT(at("Differential Front"), at("Axles"));
            }

            // Holders sit at the origin, so that a wheel's own position tells its side and its end.
            const Object& axles = *root.FindChild("Axles");
            EXPECT_EQ(axles.LocalPosition(), kZero);
            int wheels = 0;
            for (const Object* axle : axles.Children()) {
                EXPECT_EQ(axle->LocalPosition(), kZero) << axle->name;
                const QVX_Axle& part = *axle->Get<QVX_Axle>();
                // A failed ASSERT returns from this lambda and not from the test, so the remaining
                // cars are still inspected.
                ASSERT_TRUE(part.leftWheelCollider && part.rightWheelCollider);
                EXPECT_TRUE(part.leftWheelCollider->IsLeft());
                EXPECT_FALSE(part.rightWheelCollider->IsLeft());
                // The steered axle is the front one, so a wheel counts as rear exactly when its
                // axle does not steer.
                EXPECT_EQ(part.leftWheelCollider->IsRear(), !part.isSteer);
                wheels += 2;
            }
            EXPECT_EQ(wheels, 4);

            // A tag belongs to one object, so the objects that carry the boxes are checked
            // themselves and not just the root.
            for (const BoxCollider* box : root.GetAllInChildren<BoxCollider>()) {
                EXPECT_EQ(box->object.tag, "Player") << box->object.name;
            }
            EXPECT_TRUE(root.FindChild("Stability")->Get<QVX_Stability>()->driftAngleLimiter);
        });
    }
}

TEST(VehicleSettings, PresetsKeepTheCarsAidsInRangeAndTheirSteeringFactorsAtMostOne) {
    const QVX_Settings settings = VehicleSettings();
    // The presets are indexed by constant further down, so a wrong count has to end the test here.
    ASSERT_EQ(settings.behaviorTypes.size(), std::size_t{kBehaviorPresetCount});
    EXPECT_EQ(settings.behaviorSelectedIndex, kGrip) << "a new player starts on grip";
    for (const QVX_Settings::BehaviorType& preset : settings.behaviorTypes) {
        SCOPED_TRACE(preset.behaviorName);
        EXPECT_FALSE(preset.driftAngleLimiter) << "the template switches it on";
        for (const Curve::Key& key : preset.steeringCurve.Keys()) EXPECT_LE(key.value, 1) << key.time;
        for (const CarDesign& design : PlayerCars()) {
            const float stock = TuningOf(design).tractionHelperStrength;
            // Both ends of the upgrade must fit the preset's limits: a stock strength of 0.5 is
            // tried as 0.5 and as 0.6.
            for (const float value : {stock, stock * kHandlingUpgradeGain}) {
                EXPECT_GE(value, preset.tractionHelperStrengthMinimum) << design.name;
                EXPECT_LE(value, preset.tractionHelperStrengthMaximum) << design.name;
            }
        }
    }
    const QVX_Settings::BehaviorType& drift = settings.behaviorTypes[kDrift];
    EXPECT_TRUE(drift.driftMode);
    EXPECT_FALSE(drift.highSpeedWheelStabilizer);
    EXPECT_GE(drift.steeringCurve.Evaluate(100), 0.8f) << "the drift preset keeps much of its lock at speed";
}

// The proving ground's strips are found in the ground table by their very physics material.
TEST(GroundMaterials, WheelsOnTheStripsGripByTheirRows) {
    struct Case {
        const char* ground;
        Vec3 at;
        int row;
    };
    // Each place is paired with the friction row that the wheels standing there must report. Grass
    // and sand lie level with each other, 120 to either side of the middle.
    const Case cases[] = {{"Asphalt", {0, 0, 0}, 0}, {"Grass", {-120, 0.1f, 1900}, 1}, {"Sand", {120, 0.1f, 1900}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        TestDrive drive(0, 60, kGrip);
        drive.Place(c.at, kIdentity);
        // The short run lets the car settle on the ground, so that the wheels have a contact to
        // report.
        drive.Run(0.5f);
        for (const Ref<QVX_WheelCollider>& wheel : drive.car->AllWheelColliders()) {
            EXPECT_TRUE(wheel->isGrounded);
            EXPECT_EQ(wheel->groundIndex, c.row);
        }
        // The index alone would only prove a number. The name ties the row to its ground, so a
        // reordered table fails here until the cases follow it.
        EXPECT_EQ(QVX_GroundMaterials::Instance()->frictions[c.row].groundMaterial->name, c.ground);
    }
}

// A scripted drive depends on nothing but its script: twice the same, to the bit.
TEST(TestDrive, SameScriptGivesTheSameRunTwice) {
    const auto drive = [] {
        // Each call builds its own drive, so the second run starts afresh and not where the first
        // one ended.
        TestDrive run(3, 60, kDrift);
        run.ReachSpeed(60);
        run.Hold(Key::Right);
        run.Hold(Key::Handbrake);
        run.Run(0.5f);
        // Right stays held after the handbrake is let go, so the rest of the run is still a turn,
        // in which an early difference has time to grow.
        run.Release(Key::Handbrake);
        run.Run(3);
        return std::pair{run.Position(), run.body->Velocity()};
    };
    const auto first = drive();
    const auto second = drive();
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

}  // namespace
}  // namespace slipline::content
