/*
 * Drives the first car into the proving ground's wall at set speeds, and checks what the crash
 * does and what a repair undoes. Each test builds its own drive, and most reach the wall through
 * IntoTheWall, which sets the velocity directly. Results are read from the damage component: the
 * depth of the dents, the strength and flags of the panels, the broken flags of the lamps. A
 * repair is followed by a second of simulation before its result is read, because the meshes are
 * restored over several frames.
 */
#include "content/cars/damage_setup.h"

#include "../test_drive.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/core/qvx.h"
#include "vehicle/damage/damage.h"
#include "vehicle/damage/damage_data.h"
#include "vehicle/damage/detachable_part.h"
#include "vehicle/effects/lights.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::content {
namespace {

constexpr float kWallFace = 2199;  ///< z of the near face of the proving ground's wall.

float Dent(const QVX_Damage& damage) { return LargestDent(damage); }

/// Into the wall at that speed, then on until it settles.
void IntoTheWall(TestDrive& drive, float kmh) {
    drive.Place({0, 0, kWallFace - 20}, kIdentity);
    drive.Run(0.1f);
    drive.body->SetVelocity(kForward * (kmh / kMpsToKmh));
    // At 60 km/h, or 16.7 m/s, the 20 m take about 1.2 s, which leaves 0.8 s for the crash itself;
    // at 90 km/h they take 0.8 s.
    drive.Run(2);
}

// The flag is a pointer to member, so one function serves any bool field of a panel; empty entries
// are not counted.
int Count(QVX_Damage& damage, bool QVX_DetachablePart::*flag) {
    return static_cast<int>(std::ranges::count_if(
        damage.parts, [&](const Ref<QVX_DetachablePart>& part) { return part && (*part).*flag; }));
}

TEST(CarDamage, DrivingAndDriftingDoNoDamage) {
    TestDrive drive(0, 60, kDrift);
    QVX_Damage& damage = *drive.car->Damage();
    ASSERT_TRUE(drive.ReachSpeed(60));
    drive.Hold(Key::Right);
    drive.Hold(Key::Handbrake);
    drive.Run(0.5f);
    drive.Release(Key::Handbrake);
    drive.Run(6);
    drive.ReleaseAll();
    drive.Run(3);
    // The flag alone would not show that the mesh is untouched, so the dent is checked against an
    // exact zero as well.
    EXPECT_TRUE(damage.repaired);
    EXPECT_EQ(Dent(damage), 0);
}

/// s from rest to 100 km/h, at the origin.
float Sprint(TestDrive& drive) {
    drive.Place({0, 0, 0}, kIdentity);
    drive.ReleaseAll();
    drive.Run(0.5f);
    const float start = drive.time;
    // A car that never reaches 100 counts as 1e9 s, far beyond the 0.1 s by which the sprints may
    // differ.
    return drive.ReachSpeed(100) ? drive.time - start : 1e9f;
}

TEST(CarDamage, AWallAt60DentsTheNoseAndRepairBringsBackTheStockCar) {
    // A crash leaves a car warmer and in another gear whether it dents or not: the measure is the same drive by a car
    // whose damage part is off.
    float sprints[2] = {};
    // The first pass, with damage off, gives the reference time in sprints[0], and the second the
    // repaired car's in sprints[1]. Both passes crash and call Repair, so they differ in the
    // damage part alone.
    for (const bool damaged : {false, true}) {
        TestDrive drive(0, 60, kGrip);
        QVX_Damage& damage = *drive.car->Damage();
        damage.SetEnabled(damaged);
        IntoTheWall(drive, 60);
        if (damaged) {
            EXPECT_GT(Dent(damage), 0.08f) << "visibly dented";
            EXPECT_EQ(Count(damage, &QVX_DetachablePart::broken), 0);
        }
        QVX::Repair(*drive.car);
        drive.Run(1);  // a worker job a mesh, a frame each
        EXPECT_EQ(Dent(damage), 0);
        EXPECT_TRUE(damage.repaired);
        for (const Ref<QVX_DetachablePart>& part : damage.parts) EXPECT_EQ(part->strength, part->orgStrength);
        sprints[damaged] = Sprint(drive);
    }
    EXPECT_NEAR(sprints[1], sprints[0], 0.1f) << "it drives as before";
}

// At 90 km/h, again and again.
TEST(CarDamage, HarderHitsLoosenAndShedPanelsAndWheels) {
    TestDrive drive(0, 60, kGrip);
    QVX_Damage& damage = *drive.car->Damage();
    IntoTheWall(drive, 90);
    const bool weakened = std::ranges::any_of(
        damage.parts, [](const Ref<QVX_DetachablePart>& part) { return part && part->strength < part->orgStrength; });
    EXPECT_TRUE(weakened);
    // Nothing is repaired in between, so with the first crash these add up to seven hits on the
    // same car.
    for (int hit = 0; hit < 6; ++hit) IntoTheWall(drive, 90);
    EXPECT_GT(Count(damage, &QVX_DetachablePart::broken), 0) << "a panel came off";
    const bool wheelOff = std::ranges::any_of(damage.wheels, [](const Ref<QVX_WheelCollider>& wheel) {
        return wheel && !wheel->WheelCollider()->IsEnabled();
    });
    EXPECT_TRUE(wheelOff) << "a wheel came off";
    // Repeated hits must not push a dent past the limit; the small margin is for rounding.
    EXPECT_LE(Dent(damage), damage.maximumDamage + 1e-4f);

    // A repair puts every vertex, wheel, panel and lamp back as it left the factory.
    QVX::Repair(*drive.car);
    drive.Run(1);
    EXPECT_TRUE(damage.repaired);
    EXPECT_EQ(Dent(damage), 0);
    for (std::size_t i = 0; i < damage.meshFilters.size(); ++i) {
        ASSERT_TRUE(damage.meshFilters[i]);
        EXPECT_EQ(damage.meshFilters[i]->SharedMesh()->positions, damage.originalMeshData[i].meshVerts);
    }
    const std::vector<Ref<QVX_WheelCollider>>& wheels = drive.car->AllWheelColliders();
    ASSERT_EQ(wheels.size(), damage.originalWheelData.size());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        EXPECT_TRUE(wheels[i]->WheelCollider()->IsEnabled()) << wheels[i]->object.name;
        EXPECT_EQ(wheels[i]->object.LocalPosition(), damage.originalWheelData[i].wheelPosition);
    }
    for (const Ref<QVX_DetachablePart>& part : damage.parts) {
        ASSERT_TRUE(part);
        EXPECT_FALSE(part->broken) << part->object.name;
        EXPECT_TRUE(part->object.IsActiveSelf()) << part->object.name;
        EXPECT_EQ(part->strength, part->orgStrength);
        // A panel has to hang from its first parent again, and the stored position is local to
        // that parent, so both checks are needed.
        EXPECT_EQ(part->object.Parent(), part->jointProperties.orgParent.Get()) << part->object.name;
        EXPECT_THAT(part->object.LocalPosition(), IsNear(part->jointProperties.orgLocalPosition, 1e-4f))
            << part->object.name;
    }
    for (const Ref<QVX_Light>& light : damage.lights) EXPECT_FALSE(light && light->broken);
    // And it drives: up to speed and straight down the road again.
    drive.Place({0, 0, 0}, kIdentity);
    drive.ReleaseAll();
    drive.Run(0.5f);
    EXPECT_TRUE(drive.ReachSpeed(100, 12));
    // The car starts at x = 0 facing +z, so x is its drift to the side.
    EXPECT_LT(std::abs(drive.Position().x), 1.5f) << "m off a straight line";
}

/// The lamps whose broken flag is set, in the damage part's order.
std::vector<bool> Broken(const QVX_Damage& damage) {
    std::vector<bool> broken;
    // An empty entry yields false instead of being skipped, which keeps the list the same length
    // and order as the lamps.
    for (const Ref<QVX_Light>& light : damage.lights) broken.push_back(light && light->broken);
    return broken;
}

bool IsFront(const QVX_Light& light) {
    return light.lightType == QVX_Light::LightType::Headlight_LowBeam ||
           light.lightType == QVX_Light::LightType::Headlight_HighBeam;
}

TEST(CarDamage, AWallAt60BreaksTheHeadlampsAndRepairMendsThem) {
    TestDrive drive(0, 60, kGrip);
    QVX_Damage& damage = *drive.car->Damage();
    ASSERT_FALSE(damage.lights.empty());
    IntoTheWall(drive, 60);
    for (const Ref<QVX_Light>& light : damage.lights) {
        ASSERT_TRUE(light);
        if (IsFront(*light)) {
            EXPECT_TRUE(light->broken) << light->object.name << " is in the nose";
        } else if (light->lightType == QVX_Light::LightType::Brakelight) {
            EXPECT_FALSE(light->broken) << "the tail is whole";
        }
    }
    // Switched on so that a dark lamp below means a broken one. The switch is not touched again,
    // so the same lamps must shine once repaired.
    drive.car->Lights()->lowBeamHeadlights = true;
    drive.Run(0.5f);
    for (const Ref<QVX_Light>& light : damage.lights) {
        if (light->lightType == QVX_Light::LightType::Headlight_LowBeam) {
            EXPECT_NEAR(light->LightSource()->intensity, 0, 1e-3f) << "a broken lamp is dark";
        }
    }
    QVX::Repair(*drive.car);
    drive.Run(1);
    for (const Ref<QVX_Light>& light : damage.lights) {
        EXPECT_FALSE(light->broken);
        EXPECT_EQ(light->strength, light->orgStrength);
        if (light->lightType == QVX_Light::LightType::Headlight_LowBeam) {
            EXPECT_GT(light->LightSource()->intensity, 0.5f) << "a mended lamp shines again";
        }
    }
}

TEST(CarDamage, ASavedSnapshotBringsBackTheBrokenLamps) {
    TestDrive drive(0, 60, kGrip);
    QVX_Damage& damage = *drive.car->Damage();
    IntoTheWall(drive, 60);
    const std::vector<bool> broken = Broken(damage);
    ASSERT_TRUE(std::ranges::count(broken, true) > 0);
    QVX_DamageData::SaveDamageRaw(*drive.car, damage.saveName);
    EXPECT_EQ(damage.damageData.lightData, broken);

    QVX::Repair(*drive.car);
    drive.Run(1);
    // With no lamp broken here, any that are broken after the load can only come from the
    // snapshot.
    ASSERT_EQ(std::ranges::count(Broken(damage), true), 0);
    QVX_DamageData::LoadDamageRaw(*drive.car, damage.saveName);
    EXPECT_EQ(Broken(damage), broken);
    EXPECT_GT(Dent(damage), 0.08f);

    QVX::Repair(*drive.car);
    drive.Run(1);
    EXPECT_EQ(std::ranges::count(Broken(damage), true), 0) << "a loaded snapshot is mended like a crash";
}

/// m that the lowest corner of a panel's box lies below a flat road at that height; negative above it.
float DepthInRoad(const BoxCollider& box, float road) {
    float deepest = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the number choose the sign on x, y and z: corner 5, binary 101, gives
        // (1, -1, 1). Going through all eight finds the lowest corner however the panel is turned.
        const Vec3 sign(corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f);
        deepest = std::max(deepest, road - box.object.ToWorldPoint(box.center + box.size * 0.5f * sign).y);
    }
    return deepest;
}

TEST(CarDamage, AFlatOutCrashLeavesNoPanelInTheRoad) {
    TestDrive drive(0, 60, kGrip);
    QVX_Damage& damage = *drive.car->Damage();
    float deepest = -1e9f;
    drive.Place({0, 0, kWallFace - 20}, kIdentity);
    drive.Run(0.1f);
    // The proving ground is flat up to the wall.
    const auto road = Physics::Raycast({0, 5, kWallFace - 1}, -kUp, 20, LayerMask::Named({"Default"}));
    ASSERT_TRUE(road);
    drive.body->SetVelocity(kForward * (250 / kMpsToKmh));
    // The callback only samples: returning false keeps the run going for its full 5 s, so panels
    // are measured throughout the crash and not just where they end up.
    drive.Run(5, [&] {
        for (const Ref<QVX_DetachablePart>& part : damage.parts) {
            if (!part) continue;
            for (const BoxCollider* box : part->object.GetAllInChildren<BoxCollider>(Inactive::Include))
                deepest = std::max(deepest, DepthInRoad(*box, road->point.y));
        }
        return false;
    });
    // Loose means strength worn down to the loose point or less. Without a loose panel the depth
    // check would prove nothing.
    const bool loose = std::ranges::any_of(damage.parts, [](const Ref<QVX_DetachablePart>& part) {
        return part && part->strength <= static_cast<float>(part->loosePoint);
    });
    ASSERT_TRUE(loose) << "the crash set panels loose";
    EXPECT_LE(deepest, 0.05f) << "m of a panel below the road";
}

}  // namespace
}  // namespace slipline::content
