/*
 * Checks how traffic cars drive, queue, get unstuck, crash and recover by letting them loose in
 * small simulated scenes. Each test creates its TestApp before anything that lives in it, and
 * lanes exist before a car is placed on one of their waypoints. The tests then step frames and
 * either sample the car's public state as they go or wait with RunUntil for a state to appear.
 * States that may last only a few frames are latched in flags, because a look at the end could
 * miss them. Frame counts rely on the default 50 frames a second.
 */
#include "platform/audio/audio_source.h"
#include "traffic_scene.h"

namespace slipline::traffic_test {
namespace {

/// m from the loop's path, a rectangle from (0, 0) to (80, 120).
float OffLoop(Vec3 position) {
    const std::array<Vec2, 4> corners{{{0, 0}, {0, 120}, {80, 120}, {80, 0}}};
    float nearest = 1e9f;
    const Vec2 point{position.x, position.z};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The modulo closes the rectangle: the fourth side runs from (80, 0) back to (0, 0).
        const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        // The point's projection onto the side, held between its two ends. For (3, 60) and the
        // first side it is 60 * 120 / 14400 = 0.5, so the nearest point is (0, 60) and the
        // distance 3. Height plays no part.
        const float share = Clamp01(Dot(point - a, b - a) / LengthSquared(b - a));
        nearest = std::min(nearest, Distance(point, a + (b - a) * share));
    }
    return nearest;
}

TEST(TrafficCar, KeepsItsLaneRoundTheLoop) {
    TestApp app;
    Floor();
    Roads roads;
    roads.detour->supportedSedan = false;  // so it stays on the loop
    Registry();
    GNV_CarController& car = PlaceCar(BoxCarTemplate(), *roads.start);

    float worst = 0, fastest = 0;
    int corners = 0;
    bool nearCorner = false;
    // 150 s of driving, 7500 frames.
    for (int frame = 0; frame < 150 * 50; ++frame) {
        app.RunFrames();
        const Vec3 position = car.object.Position();
        worst = std::max(worst, OffLoop(position));
        fastest = std::max(fastest, car.currentSpeed);
        EXPECT_NE(car.CurrentLane(), roads.detour.Get()) << "a lane that doesn't admit it";
        const bool atCorner = (position.x < 5 || position.x > 75) && (position.z < 5 || position.z > 115);
        // Counts entries, not frames: the car spends many frames within 5 m of a corner, but only
        // the first of them finds nearCorner still false. Four corners a lap make 8 for two laps.
        if (atCorner && !nearCorner) ++corners;
        nearCorner = atCorner;
    }
    EXPECT_LT(worst, 2) << "m off the lane, cutting the corners";
    EXPECT_GE(corners, 8) << "two laps at least";
    EXPECT_LT(fastest, Roads::kSpeed * 1.25f + 5);
    EXPECT_EQ(car.direction, 1);
}

TEST(TrafficCar, TurnsAtAJunctionWithItsIndicatorOn) {
    TestApp app;
    Floor();
    Roads roads;
    Registry();
    GNV_CarController& car = PlaceCar(BoxCarTemplate(), *roads.start);

    bool signalledLeft = false, signalledRight = false;
    const bool tookDetour = app.RunUntil(
        [&] {
            // The indicators matter only on the approach, while the junction is the current
            // waypoint and the detour's first waypoint comes next. The flags keep what was seen
            // there, since the condition goes on running until the car has changed lanes.
            if (car.nextWaypoint == roads.detour->waypoints.front() && car.currentWaypoint == roads.junction) {
                signalledLeft |= car.willTurnLeft;
                signalledRight |= car.willTurnRight;
            }
            return car.CurrentLane() == roads.detour.Get();
        },
        600);
    ASSERT_TRUE(tookDetour) << "one pass in three";
    EXPECT_TRUE(signalledLeft);
    EXPECT_FALSE(signalledRight);
    // By now the car is on the detour, so reaching the rejoin waypoint proves that it drove the
    // whole way through. OffLoop knows only the rectangle and is therefore of use again only after
    // this.
    EXPECT_TRUE(app.RunUntil([&] { return car.pastWaypoint == roads.rejoin; }, 30)) << "it rejoins the loop";
    app.Run(3);
    EXPECT_LT(OffLoop(car.object.Position()), 1) << "and drives on along it";
}

TEST(TrafficCar, QueuesAtRedKeepsItsDistanceAndLeavesAtGreen) {
    TestApp app;
    RegisterSettings();
    Floor();
    const Ref<GNV_Lane> lane = Straight(240);
    GNV_TrafficLight& light = StopLight({0, 0, 100}, 20, 2, 20);
    Registry();
    // With canTakeover a car that believes itself stuck backs out and passes, as the tests below
    // show. Both cars have it here, so that a wait mistaken for a blockage would show up as
    // reversing.
    const Template carTemplate = BoxCarTemplate({.canTakeover = true});
    GNV_CarController& leader = PlaceCar(carTemplate, *lane->waypoints[1]);
    GNV_CarController& follower = PlaceCar(carTemplate, *lane->waypoints[0]);
    int collisions = 0;
    for (GNV_CarController* car : {&leader, &follower}) {
        car->outputEvent_OnCollision.Subscribe([&](const GNV_Output&) { ++collisions; });
    }

    bool reversed = false;
    // Runs on each frame of both phases, the wait at red and the start at green, so that even a
    // single frame in reverse is remembered.
    const auto watch = [&] { reversed |= leader.direction < 0 || follower.direction < 0; };
    for (int frame = 0; frame < 18 * 50; ++frame) {
        app.RunFrames();
        watch();
    }
    // The checks that follow mean something only while the light still holds the cars, so stop
    // here if it has changed.
    ASSERT_EQ(light.lightState, GNV_TrafficLight::LightState::Red);
    EXPECT_LT(leader.currentSpeed, 1);
    EXPECT_LT(follower.currentSpeed, 1);
    // The lane runs along +z, so z plus bounds.front is the car's nose.
    EXPECT_LT(leader.object.Position().z + leader.bounds.front, 99.5f) << "it stops before the line";
    EXPECT_GT(leader.object.Position().z + leader.bounds.front, 90);
    // From the follower's nose to the leader's tail. bounds.rear is an offset behind the origin
    // and so negative: a leader at 96 with rear -2 ends at 94, a follower at 88 with front 2
    // begins at 90, and the gap is 4.
    const float gap =
        (leader.object.Position().z + leader.bounds.rear) - (follower.object.Position().z + follower.bounds.front);
    EXPECT_GT(gap, 0.5f);
    EXPECT_LT(gap, 10);
    EXPECT_TRUE(leader.stoppedForReason) << "held by the light";
    EXPECT_TRUE(follower.stoppedForReason) << "held by a car that waits for a reason";
    EXPECT_FLOAT_EQ(follower.stoppedTime, 0);

    EXPECT_TRUE(app.RunUntil(
        [&] {
            watch();
            // The follower is behind, so once it is 5 m past the light the leader must have moved
            // on as well.
            return follower.object.Position().z > 105;
        },
        20))
        << "both drive on at green";
    EXPECT_EQ(light.lightState, GNV_TrafficLight::LightState::Green);
    EXPECT_FALSE(reversed) << "neither counts as stuck";
    EXPECT_EQ(collisions, 0);
}

TEST(TrafficCar, BacksOutAndPassesWhenBlocked) {
    TestApp app;
    Floor();
    const Ref<GNV_Lane> lane = Straight(200);
    StaticBox("Parked", {0, 0.8f, 40}, {2, 1.6f, 4});
    Registry();
    GNV_CarController& car = PlaceCar(BoxCarTemplate({.canTakeover = true}), *lane->waypoints[0]);

    ASSERT_TRUE(app.RunUntil([&] { return car.direction < 0; }, 30)) << "it backs out";
    const float stoppedAt = car.object.Position().z;
    float reversedTo = stoppedAt;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // The condition doubles as a probe: RunUntil calls it once per frame, so reversedTo
            // ends up as the rearmost point of the whole manoeuvre.
            reversedTo = std::min(reversedTo, car.object.Position().z);
            return car.direction > 0;
        },
        2));
    EXPECT_LT(reversedTo, stoppedAt - 0.3f) << "m backwards";
    // Passing has to begin within 25 frames of the car going forward again; otherwise it would
    // just run up to the obstacle once more.
    EXPECT_TRUE(app.RunUntil([&] { return car.useSideRaycasts; }, 0.5f)) << "then it passes";
    EXPECT_FALSE(car.ignoreInputs);
}

TEST(TrafficCar, BacksOutOnceAtATime) {
    TestApp app;
    Floor();
    const Ref<GNV_Lane> lane = Straight(200);
    Registry();
    // Without its engine it can go nowhere, so it keeps trying: a second of backing up, a second of passing.
    GNV_CarController& car =
        PlaceCar(BoxCarTemplate({.canTakeover = true, .engineRunning = false}), *lane->waypoints[0]);
    std::vector<double> starts;
    int previous = car.direction;
    // Stops at the third start, which gives two intervals to measure, or after 600 frames, so that
    // a car that never backs out fails the size check instead of hanging.
    for (int frame = 0; frame < 12 * 50 && starts.size() < 3; ++frame) {
        app.RunFrames();
        // Only the change from forward to reverse counts as a start. Attempts that overlapped
        // would make the intervals below differ from 2 s.
        if (car.direction < 0 && previous > 0) starts.push_back(Time::Now());
        previous = car.direction;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[1] - starts[0], 2, 0.1);
    EXPECT_NEAR(starts[2] - starts[1], 2, 0.1);
}

TEST(TrafficCar, RecycledWhileBackingOutDrivesAgain) {
    TestApp app;
    Floor();
    const Ref<GNV_Lane> lane = Straight(200);
    Registry();
    GNV_CarController& car =
        PlaceCar(BoxCarTemplate({.canTakeover = true, .engineRunning = false}), *lane->waypoints[0]);
    // ignoreInputs is set while the car backs out, so the car is taken away in the middle of the
    // manoeuvre.
    ASSERT_TRUE(app.RunUntil([&] { return car.ignoreInputs; }, 10));

    car.object.SetActive(false);  // back to the pool, as the spawner does
    app.RunFrames();
    car.engineRunning = true;
    car.object.SetActive(true);
    // No frame runs between SetActive and these two checks, so the leftovers of the manoeuvre must
    // be cleared by the activation itself and not by a later update.
    EXPECT_FALSE(car.ignoreInputs);
    EXPECT_EQ(car.direction, 1);
    EXPECT_TRUE(app.RunUntil([&] { return ForwardSpeed(car) > 10; }, 10)) << "it drives on";
}

TEST(TrafficCar, CrashesBlinksItsHazardsAndReturnsToThePool) {
    TestApp app;
    Floor();
    const Ref<GNV_Lane> lane = Straight(200);
    StaticBox("Wall", {0, 1, 50}, {10, 2, 1});
    GNV_SceneManager& registry = Registry();
    GNV_CarController& car =
        PlaceCar(BoxCarTemplate({.canCrash = true, .disableAfterCrash = 2, .withLights = true}), *lane->waypoints[0]);
    car.useRaycasts = false;  // so that it doesn't see the wall coming

    ASSERT_TRUE(app.RunUntil([&] { return car.crashed; }, 20));
    // A wreck stays registered while it is active; it leaves the list when it is switched off
    // below.
    EXPECT_EQ(registry.allVehicles.size(), 1u);
    const auto lamps = Lamps(car);
    bool bothLit = false, bothDark = false, oneAlone = false;
    // 75 frames are 1.5 s, which ends before the car is switched off 2 s after the crash. The wait
    // of 1 s that follows then spans that moment.
    for (int frame = 0; frame < 75; ++frame) {
        app.RunFrames();
        const bool left = lamps[1]->intensity > 0.5f, right = lamps[2]->intensity > 0.5f;
        bothLit |= left && right;
        bothDark |= !left && !right;
        oneAlone |= left != right;
        EXPECT_FLOAT_EQ(car.brakeInput, 1);
        EXPECT_FLOAT_EQ(car.throttleInput, 0);
    }
    EXPECT_TRUE(bothLit);
    EXPECT_TRUE(bothDark);
    EXPECT_FALSE(oneAlone) << "hazards blink together";

    EXPECT_TRUE(app.RunUntil([&] { return !car.object.IsActiveSelf(); }, 1)) << "gone 2 s after the crash";
    EXPECT_TRUE(registry.allVehicles.empty());
    // Pose and waypoint are set while the car is still inactive, so it wakes up in its new place
    // with a matching route instead of against the wall.
    car.object.SetPose(lane->waypoints[5]->object.WorldPose());
    car.SetWaypoint(*lane->waypoints[5]);
    car.object.SetActive(true);
    EXPECT_FALSE(car.crashed);
    EXPECT_TRUE(app.RunUntil([&] { return ForwardSpeed(car) > 10; }, 10)) << "and drives again when it comes back";
}

TEST(TrafficCar, ToppedGearboxKeepsItsGearAboveTheLastUpshiftSpeed) {
    struct Case {
        const char* name;
        float kmh;
        int gearAfter;
    };
    // With a maximum of 100 the six upshift speeds are 13.3, 26.7, 40, 53.3, 66.7 and 80 km/h. 50
    // lies between the third and the fourth, hence gear 3. 110 lies above them all, where
    // FindEligibleGear gives 0; the gearbox must not take that as an order to drop from 5 to 0.
    for (const Case& c : {Case{"beyond the last upshift speed", 110, 5}, Case{"at town speed", 50, 3}}) {
        SCOPED_TRACE(c.name);
        TestApp app;
        Floor();
        const Template carTemplate = BoxCarTemplate();
        GNV_CarController& car = *carTemplate.Instantiate({{0, 0.45f, 0}}).Get<GNV_CarController>();
        car.maximumSpeed = 100;  // the last upshift comes at 80 km/h
        app.RunFrames(50);
        // Gear and speed are set only after a second of frames, so that the start on the floor
        // can't alter them before the measured half second.
        car.currentGear = 5;
        car.Rigid()->SetVelocity(kForward * (c.kmh / kMpsToKmh));
        app.Run(0.5f);
        EXPECT_EQ(car.currentGear, c.gearAfter);
        if (c.gearAfter == 5) {
            EXPECT_EQ(car.FindEligibleGear(), 0) << "no gear is eligible up there";
        }
    }
}

TEST(TrafficCar, UpshiftSpeedsAndEligibleGear) {
    TestApp app;
    GNV_CarController& car = *BoxCarTemplate().Instantiate().Get<GNV_CarController>();
    const std::vector<float> speeds = car.FindTargetSpeed();
    ASSERT_EQ(speeds.size(), 6u);
    for (std::size_t gear = 0; gear < speeds.size(); ++gear) {
        // Each gear covers a sixth of 160 km/h and shifts up at 80 % of its top: 21.3, 42.7, 64,
        // 85.3, 106.7 and 128.
        EXPECT_NEAR(speeds[gear], 160.f / 6 * static_cast<float>(gear + 1) * 0.8f, 1e-3f);
    }
    // 50 is past 42.7 but short of 64, so the third gear, index 2, fits.
    car.currentSpeed = 50;
    EXPECT_EQ(car.FindEligibleGear(), 2);
}

TEST(TrafficCar, BrakeLampsShowAsTailLampsAtNight) {
    TestApp app;
    Floor();
    const Template carTemplate = BoxCarTemplate({.withLights = true});
    GNV_CarController& car = *carTemplate.Instantiate({{0, 0.45f, 0}}).Get<GNV_CarController>();
    car.currentWaypoint = nullptr;  // no route: it stands braking
    app.Run(1);
    const auto lamps = Lamps(car);
    EXPECT_FLOAT_EQ(lamps[0]->intensity, 1) << "braking";
    EXPECT_FLOAT_EQ(lamps[3]->intensity, 0) << "by day";
    car.isNight = true;
    // The raw and the applied brake are both cleared, and smoothing is off, so no remainder of the
    // braking can add to the lamp. The 0.2 below is then the night level alone.
    car.brakeInputRaw = 0;
    car.smoothInputs = false;
    car.ignoreInputs = true;  // hold the brake off
    car.brakeInput = 0;
    app.Run(1);
    EXPECT_NEAR(lamps[0]->intensity, 0.2f, 1e-3f);
    EXPECT_NEAR(lamps[3]->intensity, 1, 1e-3f);
}

}  // namespace
}  // namespace slipline::traffic_test

namespace slipline::traffic_test {
namespace {

TEST(TrafficCar, OnItsSideForThreeSecondsInAllIsSetUpright) {
    TestApp app;
    Floor();
    const Template carTemplate = BoxCarTemplate();
    // The roll is applied first and the yaw after it, so the car lies on its side while its nose
    // still points 30 degrees off forward.
    const Quat onItsSide = Yaw(30) * Euler(0, 0, 90);
    GNV_CarController& car = *carTemplate.Instantiate({{0, 1.5f, 0}, onItsSide}).Get<GNV_CarController>();
    car.checkUpsideDown = true;
    const Vec3 heading = Normalized(Flat(car.object.Forward()));
    // 2.9 s must not be enough and 3.4 s must be, which brackets the three seconds.
    app.Run(2.9f);
    // Up is level while the car lies on its side, so its y is near 0; upright it is near 1.
    EXPECT_LT(car.object.Up().y, 0.1f) << "not yet";
    ASSERT_TRUE(app.RunUntil([&] { return car.object.Up().y > 0.9f; }, 0.5f));
    EXPECT_THAT(Normalized(Flat(car.object.Forward())), IsNear(heading, 1e-3f)) << "facing where it faced";
}

}  // namespace
}  // namespace slipline::traffic_test

namespace slipline::traffic_test {
namespace {

TEST(TrafficCar, HonksAtACarThatStandsInItsWayForNoReason) {
    TestApp app;
    Floor();
    const Ref<GNV_Lane> lane = Straight(200);
    Registry();
    PlaceCar(BoxCarTemplate({.engineRunning = false}), *lane->waypoints[2]);  // stands at 40 m for good
    const AudioClipRef horn = MakeClip("Horn", 0.5, 8000, 1, [](double time, int) { return std::sin(time * 2000); });
    GNV_CarController& behind = PlaceCar(BoxCarTemplate({.horn = horn}), *lane->waypoints[0]);
    ASSERT_TRUE(behind.hornSource);

    ASSERT_TRUE(app.RunUntil([&] { return behind.raycastedVehicle; }, 20)) << "it sees the stalled car";
    // Patience is counted from the first sight of the stalled car, not from the start of the test,
    // since the drive up to it takes time of its own.
    const double queued = Time::Now();
    ASSERT_TRUE(app.RunUntil([&] { return behind.hornSource->IsPlaying(); }, 15));
    EXPECT_NEAR(Time::Now() - queued, 10, 1) << "s of patience";
    EXPECT_FALSE(behind.hornSource->loop);
    EXPECT_TRUE(app.RunUntil([&] { return !behind.hornSource->IsPlaying(); }, 1));
    // This ends at most 9 s after the horn began to sound, so the next 10 s of patience can't have
    // run out.
    app.Run(8);
    EXPECT_FALSE(behind.hornSource->IsPlaying()) << "not again for another 10 s";
}

}  // namespace
}  // namespace slipline::traffic_test
