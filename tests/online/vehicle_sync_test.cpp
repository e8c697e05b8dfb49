/*
 * Checks how a car owned by one client is reproduced on another. The first test drives a real car
 * in one application and compares its copy in a second. The fed tests replace the owner with a
 * bare connection, so that a test chooses each item of an update: SetUp creates the room and the
 * car before the reader joins, then Feed or FeedAndAwait packs a list of values into a numbered
 * stream and runs the clients. A change of updateTime is the sign that an update was accepted. The
 * last test needs no network and converts gear states directly.
 */
#include "online/sync/vehicle_sync.h"

#include <cmath>
#include <limits>

#include "online/online_fixture.h"
#include "platform/input/devices.h"
#include "platform/physics/rigidbody.h"
#include "server/rooms_fixture.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/effects/lights.h"
#include "vehicle/input/input.h"

namespace slipline {
namespace {

using GearState = QVX_Gearbox::GearState;

using VehicleSyncTest = OnlineCarsTest;

TEST_F(VehicleSyncTest, TheRemoteCopyFollowsItsOwnersPoseSpeedGearLampsAndEngine) {
    TestApp& host = Driver("Ada");
    ASSERT_TRUE(Connected(host));
    On(host).CreateRoom("Drift");
    ASSERT_TRUE(InRoom(host));
    Object* const spawned = On(host).Instantiate(kCar, {0, 0, 0}, kIdentity);
    ASSERT_TRUE(spawned);
    QVX_CarController& car = *spawned->Get<QVX_CarController>();
    // The same view id names the car on both clients, so it is the key for finding the guest's
    // copy.
    const int viewId = spawned->Get<NetworkView>()->ViewId();

    TestApp& guest = Driver("Bo");
    ASSERT_TRUE(Connected(guest));
    On(guest).JoinRoom("Drift");
    ASSERT_TRUE(RunUntil([&] { return Car(guest, viewId); }));

    // Devices() takes no application, so the host has to be made current before the key goes down;
    // the guest was set up after it.
    host.MakeCurrent();
    Devices().SetKey("W", true);
    car.Lights()->lowBeamHeadlights = true;
    car.Lights()->indicatorsLeft = true;
    ASSERT_TRUE(RunUntil([&] { return car.speed > 50; }, 15));

    // The conditions must hold together in one moment. Requiring a forward gear and a throttle
    // above 0.5 keeps two idle cars from counting as a match, and the engine tolerance is
    // relative: at 3000 rpm the copy may be 150 rpm off.
    const auto follows = [&] {
        const QVX_CarController* const copy = Car(guest, viewId);
        return copy && Distance(copy->object.Position(), car.object.Position()) < 0.5f &&
               std::abs(copy->speed - car.speed) < 2 && copy->currentGear == car.currentGear && car.currentGear > 0 &&
               std::abs(copy->engineRPM - car.engineRPM) < 0.05f * car.engineRPM && car.throttleInput_V > 0.5f &&
               std::abs(copy->throttleInput_V - car.throttleInput_V) < 0.01f;
    };
    ASSERT_TRUE(RunUntil(follows, 3));
    QVX_CarController& copy = *Car(guest, viewId);
    // Both are unit vectors, so a gap of 0.05 between their tips is an angle of a little under 3
    // degrees.
    EXPECT_LT(Distance(copy.object.Rotation() * kForward, car.object.Rotation() * kForward), 0.05f);
    EXPECT_TRUE(copy.Lights()->lowBeamHeadlights);
    EXPECT_TRUE(copy.Lights()->indicatorsLeft);
    EXPECT_FALSE(copy.Lights()->indicatorsRight);
    EXPECT_TRUE(copy.Engine()->engineRunning);

    // The copy is driven through its override switches; the owner's car stays its own.
    EXPECT_TRUE(copy.externalControl);
    EXPECT_TRUE(copy.Engine()->overrideEngineRPM && copy.Gearbox()->overrideGear);
    EXPECT_FALSE(Find<QVX_AurexSync>(guest, viewId)->isMine);
    EXPECT_TRUE(spawned->Get<QVX_AurexSync>()->isMine);
    EXPECT_FALSE(car.externalControl);
    EXPECT_FALSE(car.Inputs()->overridePlayerInputs || car.Engine()->overrideEngineRPM || car.Gearbox()->overrideGear);
}

/// A client whose copy of a car is fed by hand-made updates from a bare connection.
class FedCopyTest : public VehicleSyncTest {
protected:
    // The base fixture is constructed before this member, so its server can already be asked for
    // the port.
    FedCopyTest() : owner_(Service().Port(), "Owner") {}

    void SetUp() override {
        ASSERT_TRUE(owner_.Greet());
        // The creator has to be actor 1, because kCarView is taken from that actor's range of view
        // ids.
        ASSERT_EQ(owner_.Create("Fed"), 1);
        owner_.Send(protocol::Instantiate{.viewId = kCarView, .resource = kCar});
        app_ = &Driver("Reader");
        ASSERT_TRUE(Connected(*app_));
        On(*app_).JoinRoom("Fed");
        ASSERT_TRUE(RunUntil([&] { return Car(*app_); }));
    }

    /// A well-formed update: gear 2 forward at 3 000 rpm, low beams on, at `position`, still.
    static std::vector<Value> Good(Vec3 position, std::int32_t gear = 2) {
        // Position and type of each item are the format. The tests address items by index: 0 is
        // the throttle, 6 the rpm, 7 the gear, 14 the right differential output, 20 the position,
        // 21 the rotation and 23 the angular velocity, the last of 24.
        return {0.5f,
                0.f,
                -0.25f,
                0.f,
                0.f,
                0.f,
                3000.f,
                gear,
                false,
                false,
                true,
                std::int32_t{1},
                std::int32_t{1},
                10.f,
                12.f,
                true,
                false,
                false,
                false,
                false,
                position,
                kIdentity,
                kZero,
                kZero};
    }

    /// Sends it and runs until the copy has had a frame to read it.
    void Feed(std::vector<Value> values) {
        owner_.Send(protocol::Stream{kCarView, ++sequence_, server::Pack(std::move(values))}, false);
        // A fixed wait suits updates that should be dropped, for which there is no change to wait
        // for.
        RunFor(0.05f);
    }
    [[nodiscard]] bool FeedAndAwait(std::vector<Value> values) {
        app_->MakeCurrent();
        const float before = Sync(*app_).updateTime;
        owner_.Send(protocol::Stream{kCarView, ++sequence_, server::Pack(std::move(values))}, false);
        // Gives false if updateTime stays the same until RunUntil gives up, so use this for
        // updates that should be accepted.
        return RunUntil([&] { return Sync(*app_).updateTime != before; });
    }

    server::RawClient owner_;
    // Null until SetUp has started the reader.
    TestApp* app_ = nullptr;
    // Shared by both ways of sending, so no stream repeats the number of an earlier one.
    std::uint32_t sequence_ = 0;
};

TEST_F(FedCopyTest, AMalformedUpdateIsDroppedWholeAndChangesNothing) {
    const Vec3 home = Car(*app_)->object.Position();
    // A good update comes first, so that the copy holds known values which a bad one could
    // disturb.
    ASSERT_TRUE(FeedAndAwait(Good(home)));
    const QVX_AurexSync& sync = Sync(*app_);
    EXPECT_EQ(sync.gasInput, 0.5f);
    EXPECT_EQ(sync.gear, 2);
    EXPECT_EQ(sync.differentialOutputRight, 12.f);
    EXPECT_TRUE(sync.lowBeamHeadLightsOn);

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::size_t index;  ///< Of the item to change; past the end: the last one is left out.
        Value value;
    };
    const Case cases[] = {
        {"short", 99, {}},
        {"a float for the gear", 7, 4.f},
        {"an int for the throttle", 0, std::int32_t{1}},
        {"a float for the last item", 23, 1.f},
        {"non-finite rpm", 6, kInf},
        {"non-finite position", 20, Vec3(kNaN, 0, 0)},
        {"non-finite rotation", 21, Quat(kNaN, 0, 0, 0)},
        {"non-finite angular velocity", 23, Vec3(0, kInf, 0)},
        {"a rotation of no length", 21, Quat(0, 0, 0, 0)},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        // Apart from its one defect the update is valid and differs from the baseline in gear,
        // throttle and position, so applying even a part of it would show below.
        std::vector<Value> values = Good(home + Vec3(1, 0, 0), 4);
        values[0] = 0.9f;
        // Index 99 lies past the 24 items, so that row sends 23 of them.
        if (bad.index < values.size()) {
            values[bad.index] = bad.value;
        } else {
            values.pop_back();
        }
        const float before = sync.updateTime;
        Feed(std::move(values));
        EXPECT_EQ(sync.updateTime, before);
        EXPECT_EQ(sync.gasInput, 0.5f);
        EXPECT_EQ(sync.gear, 2);
        EXPECT_EQ(sync.engineRPM, 3000.f);
        EXPECT_EQ(sync.correctPlayerPos, home);
        EXPECT_EQ(Car(*app_)->Gearbox()->currentGear, 2);
    }
}

TEST_F(FedCopyTest, AGearBeyondTheGearboxStopsAtItsLastRatio) {
    const Vec3 home = Car(*app_)->object.Position();
    const QVX_Gearbox& gearbox = *Car(*app_)->Gearbox();
    // Gears index the ratios from 0, so the last valid one is the size less one.
    const int last = static_cast<int>(gearbox.gearRatios.size()) - 1;
    for (const std::int32_t gear : {99, -5, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(gear);
        ASSERT_TRUE(FeedAndAwait(Good(home, gear)));
        app_->RunFrames();  // The vehicle's record copies the gearbox at the start of the next step.
        // The sync component keeps the number as received; the limit is applied on the way to the
        // gearbox, where 99 becomes the last gear and -5 becomes 0.
        EXPECT_EQ(Sync(*app_).gear, gear);
        EXPECT_EQ(gearbox.currentGear, gear < 0 ? 0 : last);
        EXPECT_EQ(Car(*app_)->currentGearRatio, gearbox.gearRatios[static_cast<std::size_t>(gear < 0 ? 0 : last)]);
    }
}

TEST_F(FedCopyTest, ACopyGlidesTowardANearPoseAndJumpsToAFarOne) {
    Object& copy = Car(*app_)->object;
    // One distance falls short of the snap distance and the other exceeds it. If kSnapDistance
    // moved out of the range between them, both passes would take the same branch below.
    for (const float away : {9.9f, 10.1f}) {
        SCOPED_TRACE(away);
        // Feeding the copy its own position cancels any movement left from the previous pass, so
        // the next update is the one that moves it.
        Feed(Good(copy.Position()));
        RunFor(0.5f);  // Settled where it is.
        const Vec3 from = copy.Position();
        const Vec3 target = from + Vec3(away, 0, 0);
        ASSERT_TRUE(FeedAndAwait(Good(target)));
        app_->RunFrames();  // The drawn pose trails the body's by a step.
        const float left = Distance(copy.Position(), target);
        if (away < QVX_AurexSync::kSnapDistance) {
            // From 9.9 m away, between 4.95 and 9.89 m must remain: the copy has started to move
            // but has not jumped.
            EXPECT_GT(left, 0.5f * away);
            EXPECT_LT(left, away - 0.01f);
        } else {
            EXPECT_LT(left, 0.05f);
        }
    }
}

TEST(VehicleSyncGearState, TravelsAsItsIndexAndAnUnknownIndexParks) {
    const std::pair<GearState, int> sent[] = {
        {GearState::InForwardGear, 1}, {GearState::InReverseGear, 2}, {GearState::Neutral, 3}, {GearState::Park, 4}};
    for (const auto& [state, index] : sent) {
        EXPECT_EQ(QVX_AurexSync::GearStateIndex(state), index);
        EXPECT_EQ(QVX_AurexSync::GearStateOf(index), state);
    }
    // Valid indices start at 1, so 0 is unknown too, like negative and oversized ones.
    for (const int index : {0, 5, -1, 1000}) EXPECT_EQ(QVX_AurexSync::GearStateOf(index), GearState::Park) << index;
}

}  // namespace
}  // namespace slipline
