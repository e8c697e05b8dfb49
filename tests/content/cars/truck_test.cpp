#include "content/cars/truck.h"

#include <cmath>

#include "content/content.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/test_app.h"
#include "vehicle/addons/recorder.h"
#include "vehicle/addons/trailer.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"
#include "vehicle/effects/lights.h"
#include "vehicle/input/input.h"

namespace slipline::content {
namespace {

constexpr float kTrailerBehind = 12;  ///< m from the truck's root back to the trailer's, as they are parked.

float Yaw(const Object& object) {
    const Vec3 forward = object.Forward();
    return std::atan2(forward.x, forward.z) * kRadToDeg;
}

/// The sample truck parked ahead of its trailer on flat ground, both facing +z, driven through a record.
class Truck : public testing::Test {
protected:
    Truck() {
        RegisterAll();
        BoxCollider& ground = Object::Create("Ground", {{0, -0.5f, 0}, kIdentity}).Add<BoxCollider>();
        ground.size = {2000, 1, 2000};
        trailer = TrailerTemplate().Instantiate({{0, 0, -kTrailerBehind}, kIdentity}).Get<QVX_TrailerController>();
        truck = TruckTemplate().Instantiate({{0, 0, 0}, kIdentity}).Get<QVX_CarController>();
        app.Run(1.5f);
        truck->Inputs()->OverrideInputs(record);
    }

    /// Holds the brake until the truck has backed onto the trailer's kingpin and hitched.
    bool BackOntoTrailer() {
        inputs.brakeInput = 1;
        const bool hitched = app.RunUntil([&] { return truck->ConnectedTrailer() != nullptr; }, 20);
        inputs = {};
        app.Run(1);
        return hitched;
    }

    /// m between where the kingpin is and where the fifth wheel holds it, across the ground.
    float HitchGap() {
        const Vec3 kingpin = trailer->TrailerConnectionPoint().Position();
        const Vec3 held = truck->object.ToWorldPoint({0, 0, truck->object.ToLocalPoint(kingpin).z});
        return Length(Vec2{kingpin.x - held.x, kingpin.z - held.z});
    }

    TestApp app;
    QVX_TrailerController* trailer = nullptr;
    QVX_CarController* truck = nullptr;
    std::shared_ptr<QVX_Inputs> record = std::make_shared<QVX_Inputs>();
    QVX_Inputs& inputs = *record;
};

TEST_F(Truck, BacksOntoItsTrailerAndHitches) {
    ASSERT_TRUE(BackOntoTrailer()) << "truck at " << truck->object.Position().z;
    EXPECT_EQ(truck->ConnectedTrailer(), trailer);
    EXPECT_TRUE(trailer->attached);
    EXPECT_FALSE(trailer->legs->IsActiveSelf());
    EXPECT_LT(HitchGap(), 0.3f);
    // Its brake lamps follow the truck's lamps while hitched, and nobody's once dropped.
    ASSERT_EQ(trailer->allLights.size(), 2u);
    for (const Ref<QVX_Light>& light : trailer->allLights) EXPECT_EQ(light->CarController(), truck);
    trailer->DetachTrailer();
    app.RunFrames();
    for (const Ref<QVX_Light>& light : trailer->allLights) EXPECT_EQ(light->CarController(), nullptr);
}

TEST_F(Truck, TowsItsTrailerThroughTurnsAndDropsIt) {
    ASSERT_TRUE(BackOntoTrailer());
    float lowestUp = 1, widest = 0, widestGap = 0;
    const auto tow = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) {
            app.Run(0.25f);
            lowestUp = std::min(lowestUp, trailer->object.Up().y);
            float between = std::abs(Yaw(trailer->object) - Yaw(truck->object));
            widest = std::max(widest, std::min(between, 360 - between));
            widestGap = std::max(widestGap, HitchGap());
        }
    };
    inputs.throttleInput = 0.6f;
    tow(6);
    inputs.steerInput = 1;
    tow(5);
    inputs.steerInput = -1;
    tow(5);
    // Below the pressure that puts an automatic into reverse at a standstill.
    inputs = {};
    inputs.brakeInput = 0.5f;
    tow(5);
    EXPECT_GT(Length(truck->object.Position()), 40);
    // Held at the kingpin all the way, on its wheels, and turned well short of a jackknife.
    EXPECT_LT(widestGap, 0.4f);
    EXPECT_GT(lowestUp, 0.95f);
    EXPECT_GT(widest, 20) << "the trailer follows through the turns, it does not trail straight behind";
    EXPECT_LT(widest, trailer->maxAngle);

    // Unhitched and driven off at once, within the cooldown, as a driver does: the trailer stays behind on its legs.
    trailer->DetachTrailer();
    EXPECT_EQ(truck->ConnectedTrailer(), nullptr);
    EXPECT_TRUE(trailer->legs->IsActiveSelf());
    inputs = {};
    inputs.throttleInput = 0.6f;
    app.Run(4);
    inputs = {};
    inputs.brakeInput = 0.5f;
    app.Run(1);
    const Vec3 dropped = trailer->object.Position();
    app.Run(3);
    EXPECT_EQ(truck->ConnectedTrailer(), nullptr);
    EXPECT_GT(Length(truck->object.Position() - dropped), 15);
    EXPECT_LT(Length(trailer->object.Position() - dropped), 0.02f) << "a dropped trailer stands still on its legs";
    EXPECT_GT(trailer->object.Up().y, 0.99f);
}

class TruckTransport : public Truck, public testing::WithParamInterface<float> {};

TEST_P(TruckTransport, TakesItsTrailerAlongFromAnyHeading) {
    ASSERT_TRUE(BackOntoTrailer());
    // Turn the pair to the heading first, so that the trailer's offset is not along the world's axes.
    QVX::Transport(*truck, {0, 0, 0}, AngleAxis(GetParam(), kUp));
    app.Run(1);
    const Vec3 before = truck->object.ToLocalPoint(trailer->object.Position());
    QVX::Transport(*truck, {300, 0, 200}, AngleAxis(GetParam() + 90, kUp));
    app.Run(1);
    const Vec3 after = truck->object.ToLocalPoint(trailer->object.Position());
    EXPECT_THAT(after, IsNear(before, 0.3f));
    EXPECT_LT(HitchGap(), 0.3f);
    EXPECT_EQ(truck->ConnectedTrailer(), trailer);
}

INSTANTIATE_TEST_SUITE_P(Headings, TruckTransport, testing::Values(0.f, 45.f, 90.f, 180.f, 250.f));

TEST_F(Truck, ReplaysARecordedDriveAlongTheSamePath) {
    QVX_Recorder& recorder = *truck->OtherAddonsManager()->Recorder();
    QVX::StartStopRecord(*truck);
    inputs.throttleInput = 0.7f;
    app.Run(3);
    inputs.steerInput = 0.8f;
    app.Run(3);
    QVX::StartStopRecord(*truck);
    ASSERT_EQ(recorder.mode, QVX_Recorder::RecorderMode::Neutral);
    ASSERT_TRUE(recorder.recorded);
    const QVX_Recorder::RecordedClip clip = *recorder.recorded;
    ASSERT_GT(clip.transforms.size(), 100u);
    EXPECT_EQ(clip.recordName, "0_Hauler");
    const Vec3 end = truck->object.Position();

    inputs = {};
    inputs.brakeInput = 1;
    app.Run(4);
    inputs = {};
    QVX::StartStopReplay(*truck);
    EXPECT_EQ(recorder.mode, QVX_Recorder::RecorderMode::Play);
    EXPECT_TRUE(truck->Inputs()->overridePlayerInputs);
    ASSERT_TRUE(app.RunUntil([&] { return recorder.mode != QVX_Recorder::RecorderMode::Play; }, 20));
    EXPECT_LT(Length(truck->object.Position() - end), 1.5f) << "the replay ends where the drive ended";
    // Control is handed back: the truck follows its driver's record again.
    EXPECT_FALSE(truck->Inputs()->overridePlayerInputs);
    EXPECT_FALSE(truck->Gearbox()->overrideGear);
}

}  // namespace
}  // namespace slipline::content
