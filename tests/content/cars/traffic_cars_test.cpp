#include "content/cars/traffic_cars.h"

#include "../test_drive.h"
#include "content/cars/damage_setup.h"
#include "content/content.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/layers.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/gnv.h"
#include "traffic/core/scene_manager.h"
#include "traffic/lanes/lane.h"
#include "traffic/lanes/waypoint.h"
#include "vehicle/core/car_controller.h"

namespace slipline::content {
namespace {

using Type = GNV_VehicleTypes::VehicleType;
using LightType = GNV_CarController::LightType;

/// The proving ground with the player's first car at its origin, and a straight lane along +z from `from` metres
/// behind it, a waypoint every 20 m, for traffic.
class TrafficOnTheFlat : public testing::Test {
protected:
    TrafficOnTheFlat() : drive(0, 50, kGrip) {
        std::vector<Vec3> points;
        for (float z = -80; z <= 600; z += 20) points.push_back({0, 0, z});
        GNV_Lane& lane = GNV::CreateNewLaneWithWaypoints(GNV::LaneContainer(), points);
        for (const Ref<GNV_Waypoint>& waypoint : lane.waypoints) waypoint->targetSpeed = 40;
        lane.UpdateLane();
        GNV_SceneManager::Instance().UpdateEverything();
        start = lane.waypoints.front();
    }

    /// A traffic car of that kind at the lane's start, routed along it.
    GNV_CarController& Car(const TrafficCarKind& kind) {
        Ref<GNV_Waypoint> route = start;
        Object& made = TrafficCarTemplateOf(kind).Instantiate(
            {{0, 0.5f, -80}, kIdentity}, nullptr,
            [route](Object& root) { root.Get<GNV_CarController>()->SetWaypoint(*route); });
        return *made.Get<GNV_CarController>();
    }

    TestDrive drive;
    Ref<GNV_Waypoint> start;
};

const TrafficCarKind& KindOf(Type type) {
    for (const TrafficCarKind& kind : TrafficCars()) {
        if (kind.type == type) return kind;
    }
    throw std::logic_error("no such traffic car");
}

// Each kind is a whole car: a body of a few thousand triangles, four wheels on colliders, its four lamps, and random
// paint unless it wears a livery.
TEST(TrafficCars, EachIsAWholeCarOfItsKind) {
    TestApp app;
    RegisterAll();
    const Type types[] = {Type::Sedan, Type::Taxi, Type::Van, Type::Bus};
    ASSERT_EQ(TrafficCars().size(), std::size(types));
    int pool = 0;
    for (std::size_t i = 0; i < std::size(types); ++i) {
        const TrafficCarKind& kind = TrafficCars()[i];
        SCOPED_TRACE(std::string(kind.design->name));
        EXPECT_EQ(kind.type, types[i]);
        pool += kind.poolSize;
        TrafficCarTemplateOf(kind).Inspect([&](Object& root) {
            const GNV_CarController& car = *root.Get<GNV_CarController>();
            EXPECT_EQ(root.Layer(), Layers::Find("GNV_TrafficVehicle"));
            EXPECT_EQ(car.wheels.size(), 4u);
            for (const GNV_CarController::Wheel& wheel : car.wheels) {
                EXPECT_TRUE(wheel.wheelCollider && wheel.wheelModel);
            }
            std::vector<LightType> lamps;
            for (const GNV_CarController::Lights& lamp : car.lights) {
                lamps.push_back(lamp.lightType);
                EXPECT_TRUE(lamp.light && lamp.meshRenderer);
            }
            EXPECT_THAT(lamps, testing::UnorderedElementsAre(LightType::Headlight, LightType::Brake,
                                                             LightType::Indicator_L, LightType::Indicator_R));
            const bool livery = kind.type == Type::Taxi || kind.type == Type::Bus;
            EXPECT_EQ(car.paints.empty(), livery);
            const MeshRenderer* const body = root.FindChild("Body")->Get<MeshRenderer>();
            ASSERT_NE(body, nullptr);
            EXPECT_GT(body->SharedMesh()->TriangleCount(), 2500u);
            EXPECT_LT(body->SharedMesh()->TriangleCount(), 12000u);
            EXPECT_TRUE(car.engineSoundOn && car.engineSoundOff && car.horn);
        });
    }
    EXPECT_GE(pool, 20);
}

// Each kind drives its lane: it gets going, keeps to the lane and stays on its wheels.
TEST_F(TrafficOnTheFlat, EachKindDrivesAlongItsLane) {
    drive.Place({20, 0, 0}, kIdentity);
    for (const TrafficCarKind& kind : TrafficCars()) {
        SCOPED_TRACE(std::string(kind.design->name));
        GNV_CarController& car = Car(kind);
        float widest = 0;
        drive.Run(20, [&] {
            widest = std::max(widest, std::abs(car.object.Position().x));
            return false;
        });
        EXPECT_GT(car.object.Position().z, 0);
        EXPECT_GT(car.currentSpeed, 25);
        EXPECT_LT(widest, 1);
        EXPECT_GT(car.object.Up().y, 0.95f);
        car.object.DestroyNow();
    }
}

// Driving into a traffic car crashes it: it gives up with its hazard lights blinking, and goes back to the pool a few
// seconds later.
TEST_F(TrafficOnTheFlat, HittingOneCrashesItAndItBlinksAndIsRecycled) {
    GNV_CarController& car = Car(KindOf(Type::Van));
    car.useRaycasts = false;
    car.object.SetPosition({0, 0.5f, 60});
    drive.app.Run(1);
    car.currentWaypoint = nullptr;  // it stands where it is
    drive.Place({0, 0, 40}, kIdentity);
    drive.Run(0.1f);
    drive.body->SetVelocity(kForward * (60 / kMpsToKmh));
    drive.Run(3, [&] { return car.crashed; });
    ASSERT_TRUE(car.crashed);
    // The hit lands on the player's own body, not on a panel that would swallow it: the nose is dented.
    drive.Run(0.5f);
    EXPECT_GT(LargestDent(*drive.car->Damage()), 0.03f) << "m, the player's car is dented";
    bool bothLit = false;
    const bool recycled = drive.Run(10, [&] {
        const slipline::Light* left = nullptr;
        const slipline::Light* right = nullptr;
        for (const GNV_CarController::Lights& lamp : car.lights) {
            if (lamp.lightType == LightType::Indicator_L) left = lamp.light;
            if (lamp.lightType == LightType::Indicator_R) right = lamp.light;
        }
        bothLit = bothLit || (left && right && left->intensity > 0.5f && right->intensity > 0.5f);
        return !car.object.IsActive();
    });
    EXPECT_TRUE(bothLit);
    EXPECT_TRUE(recycled);
}

}  // namespace
}  // namespace slipline::content
