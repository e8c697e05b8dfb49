/*
 * Checks the road network and its registry without driving a car. The waypoint and lane tests
 * build small layouts whose angles and distances can be worked out by hand, then look at the
 * links, names, headings and speeds derived from them. The circuit test applies one tool after
 * another to the same lane, so each step relies on the order left by the one before. The registry
 * tests create, switch off and destroy objects and watch the lists follow, and the last test
 * covers the geometry helpers and vehicle types.
 */
#include "traffic/lanes/dont_spawn_around.h"
#include "traffic/spawner/traffic_spawner.h"
#include "traffic_scene.h"

namespace slipline::traffic_test {
namespace {

TEST(Waypoint, BendSpeedFollowsTheAngleToTheNextWaypoint) {
    struct Case {
        const char* name;
        Vec3 next;
        float speed;
    };
    // The waypoint at (0, 0, 10) faces +z. The speed falls evenly with the angle: 80 at 0 degrees,
    // 40 at 90 and 0 at 180.
    for (const Case& c : {Case{"straight on", {0, 0, 30}, 80}, Case{"a right angle", {10, 0, 10}, 40},
                          Case{"straight back", {0, 0, -20}, 0}}) {
        SCOPED_TRACE(c.name);
        TestApp app;
        Object& lane = Object::Create("Lane");
        lane.Add<GNV_Lane>();
        GNV_Waypoint& here = lane.AddChild("Here", {0, 0, 10}).Add<GNV_Waypoint>();
        GNV_Waypoint& next = lane.AddChild("Next", c.next).Add<GNV_Waypoint>();
        here.nextWaypoint = next;
        // Both links lead to the same waypoint, so both speeds must come out equal.
        here.interConnectionWaypoint = next;
        here.UpdateWaypoint();
        EXPECT_NEAR(here.desiredSpeedForNextWaypoint, c.speed, 0.01f);
        EXPECT_NEAR(here.desiredSpeedForInterConnectionWaypoint, c.speed, 0.01f);
        EXPECT_NEAR(here.distanceToNextWaypoint, Distance(Vec3(0, 0, 10), c.next), 1e-4f);
        EXPECT_EQ(here.connectedLane.Get(), lane.Get<GNV_Lane>());
    }
}

TEST(Lane, UpdateLaneNamesFlagsAndTurnsItsWaypoints) {
    TestApp app;
    Object& container = GNV::LaneContainer();
    GNV_Lane& single = GNV::CreateNewLaneWithWaypoints(container, std::array{Vec3(5, 0, 5)});
    ASSERT_EQ(single.waypoints.size(), 1u);
    EXPECT_TRUE(single.waypoints[0]->firstWaypoint);
    // A lone waypoint counts as the first but not as the last.
    EXPECT_FALSE(single.waypoints[0]->lastWaypoint);

    GNV_Lane& lane =
        GNV::CreateNewLaneWithWaypoints(container, std::array{Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)});
    EXPECT_EQ(lane.object.name, "Lane_1");
    ASSERT_EQ(lane.waypoints.size(), 3u);
    EXPECT_EQ(lane.waypoints[1]->object.name, "Waypoint1");
    EXPECT_TRUE(lane.waypoints[0]->firstWaypoint);
    EXPECT_TRUE(lane.waypoints[2]->lastWaypoint);
    // Each faces along the lane: the first toward its successor, the others away from their predecessors.
    EXPECT_THAT(lane.waypoints[0]->object.Forward(), IsNear(kRight, 1e-4f));
    EXPECT_THAT(lane.waypoints[1]->object.Forward(), IsNear(kRight, 1e-4f));
    EXPECT_THAT(lane.waypoints[2]->object.Forward(), IsNear(kForward, 1e-4f));
    // The second waypoint faces +x, away from the first, while the third lies toward +z from it: a
    // right angle.
    EXPECT_NEAR(lane.waypoints[1]->angleToNextWaypoint, 90, 0.01f);
}

TEST(LaneTools, CircuitsCanBeClosedReversedAndFilled) {
    TestApp app;
    GNV_Lane& lane = GNV::CreateNewLaneWithWaypoints(
        GNV::LaneContainer(), std::array{Vec3(0, 0, 0), Vec3(0, 0, 30), Vec3(30, 0, 30), Vec3(30, 0, 0)});
    GNV::CloseCircuit(lane);
    EXPECT_EQ(lane.waypoints.back()->nextWaypoint, lane.waypoints.front());
    EXPECT_EQ(GNV::FindFirstWaypointOfLane(lane), lane.waypoints.front().Get());

    // The point lies 1 m outside the side from (30, 30) to (30, 0). It takes index 3 and moves the
    // old corner to index 4, and its links must agree with that order.
    GNV_Waypoint& inserted = GNV::InsertWaypoint(lane, {31, 0, 15});
    ASSERT_EQ(lane.waypoints.size(), 5u);
    EXPECT_EQ(lane.waypoints[3].Get(), &inserted) << "between (30, 30) and (30, 0)";
    EXPECT_EQ(inserted.previousWaypoint, lane.waypoints[2]);
    EXPECT_EQ(inserted.nextWaypoint, lane.waypoints[4]);

    // Two points cut the 30 m side into thirds, at 10 and 20, and bring the list from 5 to 7.
    GNV::AddWaypointsBetween(*lane.waypoints[0], *lane.waypoints[1], 2);
    ASSERT_EQ(lane.waypoints.size(), 7u);
    EXPECT_THAT(lane.waypoints[1]->object.Position(), IsNear(Vec3(0, 0, 10), 1e-4f));
    EXPECT_THAT(lane.waypoints[2]->object.Position(), IsNear(Vec3(0, 0, 20), 1e-4f));

    const Vec3 firstBefore = lane.waypoints.front()->object.Position();
    GNV::ReverseCircuit(lane);
    EXPECT_THAT(lane.waypoints.back()->object.Position(), IsNear(firstBefore, 1e-4f));
    for (std::size_t i = 0; i < lane.waypoints.size(); ++i) {
        const GNV_Waypoint& waypoint = *lane.waypoints[i];
        // The modulo makes the last waypoint lead to the first, so this also proves that the
        // circuit is still closed after reversing.
        EXPECT_EQ(waypoint.nextWaypoint, lane.waypoints[(i + 1) % lane.waypoints.size()]) << i;
    }
    // The front is now the old last corner, (30, 0, 0), and its predecessor across the closed end
    // is (0, 0, 0), so it faces +x.
    EXPECT_THAT(lane.waypoints.front()->object.Forward(), IsNear(kRight, 1e-4f))
        << "it faces away from its new predecessor";

    GNV::BreakCircuit(lane);
    EXPECT_FALSE(lane.waypoints.back()->nextWaypoint);
    EXPECT_EQ(GNV::FindLastWaypointOfLane(lane), lane.waypoints.back().Get());
}

TEST(Registry, ListsEachCarOnceAndKeepsOnlyTheNewestSpawner) {
    TestApp app;
    GNV_SceneManager& registry = GNV_SceneManager::Instance();
    EXPECT_EQ(registry.object.name, "GNV_SceneManager");
    const Template car = BoxCarTemplate();
    Object& made = car.Instantiate();
    GNV_CarController& controller = *made.Get<GNV_CarController>();
    // Creating the car has already listed it. Raising the event by hand announces it a second
    // time, which must not add a second entry.
    GNV_CarController::OnTrafficSpawned().Raise(controller);
    EXPECT_EQ(registry.allVehicles.size(), 1u);
    made.SetActive(false);
    EXPECT_TRUE(registry.allVehicles.empty());
    // The car left the list when it was switched off, so this second farewell finds nothing to
    // remove and must do no harm.
    GNV_CarController::OnTrafficDeSpawned().Raise(controller);
    EXPECT_TRUE(registry.allVehicles.empty());

    GNV_TrafficSpawner& first = Object::Create("First").Add<GNV_TrafficSpawner>();
    app.RunFrames();
    EXPECT_EQ(registry.spawner.Get(), &first);
    GNV_TrafficSpawner& second = Object::Create("Second").Add<GNV_TrafficSpawner>();
    // The new spawner has to register and the old object has to go before the checks, hence the
    // frames in between.
    app.RunFrames(2);
    EXPECT_EQ(registry.spawner.Get(), &second);
    EXPECT_FALSE(FindObject("First")) << "the older spawner's object is gone";
}

TEST(Registry, KnowsTheNoSpawnZonesThatComeAndGo) {
    TestApp app;
    GNV_DontSpawnAround& found = Object::Create("Found").Add<GNV_DontSpawnAround>();
    // The first zone exists before this test asks for the registry, so the registry has to find
    // it. The second is made afterwards and has to be added as it appears.
    GNV_SceneManager& registry = GNV_SceneManager::Instance();
    EXPECT_EQ(registry.dontSpawnArounds.size(), 1u);
    GNV_DontSpawnAround& announced = Object::Create("Announced").Add<GNV_DontSpawnAround>();
    EXPECT_EQ(registry.dontSpawnArounds.size(), 2u);
    // Switching off and destroying are two ways for a zone to go, and both must empty the list.
    announced.object.SetActive(false);
    found.object.Destroy();
    app.RunFrames();
    EXPECT_TRUE(registry.dontSpawnArounds.empty());
}

TEST(Geometry, NearestPointClampAndVehicleTypes) {
    TestApp app;
    // A direction of zero length has nothing to project onto, so the line's start comes back
    // unchanged instead of a division by zero.
    EXPECT_THAT(GNV::NearestPointOnLine({1, 2, 3}, kZero, {9, 9, 9}), IsNear(Vec3(1, 2, 3), 0));
    // The answer at z = 7 lies beyond the direction's length of 5: the line has no end, and only
    // the direction counts.
    EXPECT_THAT(GNV::NearestPointOnLine(kZero, {0, 0, 5}, {3, 1, 7}), IsNear(Vec3(0, 0, 7), 1e-5f));
    // Each component is clamped on its own: 5 drops to 2, -5 rises to 0 and 1 stays.
    EXPECT_THAT(GNV::ClampVector({5, -5, 1}, {0, 0, 0}, {2, 2, 2}), IsNear(Vec3(2, 0, 1), 0));
    GNV_Lane& lane = Object::Create("Lane").Add<GNV_Lane>();
    lane.supportedPolice = false;
    EXPECT_FALSE(GNV::EqualVehicleType(GNV_VehicleTypes::VehicleType::Police, lane));
    EXPECT_TRUE(GNV::EqualVehicleType(GNV_VehicleTypes::VehicleType::Van, lane));
    // The cast forces in the raw value 9, which must match none of the lane's supported types.
    EXPECT_FALSE(GNV::EqualVehicleType(static_cast<GNV_VehicleTypes::VehicleType>(9), lane));
}

}  // namespace
}  // namespace slipline::traffic_test
