#include "game/race/drift_stabilizer.h"

#include "content/cars/car_template.h"
#include "content/content.h"
#include "game/race/waypoint_manager.h"
#include "platform/physics/rigidbody.h"
#include "support/test_app.h"
#include "vehicle/core/car_controller.h"

namespace slipline {
namespace {

constexpr float kHeight = 30;  ///< m: the car hangs in the air, so that only the stabiliser differs between runs.
constexpr float kStep = 0.02f;

/// The first player car, the lightest, with a straight path along z through x = 0 at the car's height.
struct StabilisedCar {
    TestApp app;
    QVX_CarController* car = nullptr;
    KZ_DriftStabilizer* stabilizer = nullptr;

    explicit StabilisedCar(bool withPath) {
        app.framesPerSecond = 1 / kStep;
        content::RegisterAll();
        if (withPath) {
            // Stands in for a baked path: the stabiliser copies whatever waypoint objects the manager has.
            KZ_WaypointManager& manager = Object::Create("Waypoint Manager").Add<KZ_WaypointManager>();
            manager.SetEnabled(false);
            for (const float z : {-300.f, 300.f}) {
                manager.generatedWaypoints.emplace_back(&manager.object.AddChild("WP_", {0, kHeight, z}));
            }
        }
        car = content::PlayerCarTemplate(0).Instantiate({{0, kHeight, 0}, kIdentity}).Get<QVX_CarController>();
        stabilizer = car->object.Get<KZ_DriftStabilizer>();
        app.RunFrames();
    }

    /// m/s² that one physics step added to the car's velocity, from the given pose and velocity.
    Vec3 Gain(Vec3 position, float yaw, Vec3 velocity, bool stabilise) {
        Rigidbody& body = *car->Rigid();
        car->object.SetPose({position, Yaw(yaw)});
        body.SetVelocity(velocity);
        body.SetAngularVelocity({});
        stabilizer->SetEnabled(stabilise);
        app.RunFrames();
        return (body.Velocity() - velocity) / kStep;
    }
};

/// Where the car's origin must be for the point 1.5 m ahead of its nose to lie `away` m to the right of the path.
Vec3 LookingAheadFrom(float away, float yaw) {
    return {away - KZ_DriftStabilizer::kLookAhead * std::sin(yaw * kDegToRad), kHeight, 0};
}

TEST(DriftStabilizer, PullsASlidingCarBackTowardsThePathAndDampsItsSlide) {
    constexpr float kSixty = 60 / 3.6f;
    const float sin30 = 0.5f, cos30 = std::sqrt(3.f) / 2;
    // Sliding 30° at 60 km/h with the nose to the right of the way it goes: the side slip is 60 · sin 30 km/h.
    const Vec3 damping = Vec3{cos30, 0, -sin30} * (0.5f * kSixty * sin30);
    struct Case {
        const char* name;
        float away;  ///< m from the path to the look-ahead point.
        float yaw;
        Vec3 velocity;
        Vec3 expected;  ///< m/s² from the stabiliser.
    };
    const Case cases[] = {
        {"3 m off, sliding at speed: 0.8 · 3 · 1 · 1 towards the path, and the damping",
         3,
         30,
         {0, 0, kSixty},
         Vec3{-2.4f, 0, 0} + damping},
        {"within the threshold", 1, 30, {0, 0, kSixty}, {}},
        {"not sliding", 3, 0, {0, 0, kSixty}, {}},
        {"reversing: no pull, but the slide is still damped", 3, 30, {0, 0, -kSixty}, -damping},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 position = LookingAheadFrom(c.away, c.yaw);
        StabilisedCar off(true);
        const Vec3 without = off.Gain(position, c.yaw, c.velocity, false);
        StabilisedCar on(true);
        ASSERT_EQ(on.stabilizer->waypoints.size(), 2u);
        EXPECT_NEAR(on.stabilizer->CalculateDriftAngle(), 0, 1e-3f);  // still hanging at rest
        const Vec3 with = on.Gain(position, c.yaw, c.velocity, true);
        EXPECT_THAT(with - without, IsNear(c.expected, 0.02f));
    }
}

TEST(DriftStabilizer, MeasuresTheSlideFromTheNoseToTheWayTheCarGoes) {
    StabilisedCar drive(true);
    Rigidbody& body = *drive.car->Rigid();
    drive.car->object.SetRotation(Yaw(0));
    body.SetVelocity({1, 0, 1});
    EXPECT_NEAR(drive.stabilizer->CalculateDriftAngle(), 45, 1e-3f);  // moving right of the nose
    body.SetVelocity({-1, 0, -1});
    EXPECT_NEAR(drive.stabilizer->CalculateDriftAngle(), -135, 1e-3f);
    body.SetVelocity({0.05f, 0, 0});
    EXPECT_EQ(drive.stabilizer->CalculateDriftAngle(), 0);
}

TEST(DriftStabilizer, SwitchesItselfOffWhereThereIsNoWaypointManager) {
    StabilisedCar drive(false);
    EXPECT_FALSE(drive.stabilizer->IsEnabled());
    EXPECT_TRUE(drive.app.Errors().empty());
}

}  // namespace
}  // namespace slipline
