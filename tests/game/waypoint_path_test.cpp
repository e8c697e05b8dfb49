/*
 * Tests how a lap path is built from checkpoints and how a point is matched to a path. The fixture
 * bakes a navigation mesh over box colliders, and the manager then links each checkpoint to the
 * next and the last to the first, samples the legs and optionally smooths the result. Boxes and
 * checkpoints must be in place before Start(), which bakes and then generates. The last two tests
 * call the static geometry functions directly and need no scene.
 */
#include "game/race/drift_stabilizer.h"
#include "game/race/waypoint_manager.h"
#include "platform/navigation/navigation.h"
#include "support/test_app.h"

namespace slipline {
namespace {

/// A floor 60 m by 24 m with its top at 0, baked for a car-sized agent, and a waypoint manager over it whose
/// checkpoints the test places.
class WaypointPath : public testing::Test {
protected:
    WaypointPath() {
        Box("Floor", {0, -0.5f, 0}, {60, 1, 24});
        surface_ = &ground_.Add<NavMeshSurface>();
        surface_->settings.agentRadius = 1;
        manager_ = &Object::Create("Waypoint Manager").Add<KZ_WaypointManager>();
        manager_->SetEnabled(false);  // started by Start(), once the checkpoints are in
    }

    // Boxes go below the object that carries the surface. One added after Start() would not be in
    // the mesh, as the bake happens there.
    void Box(std::string name, Vec3 center, Vec3 size) {
        ground_.AddChild(std::move(name), center).Add<BoxCollider>().size = size;
    }

    // The order given is the order of the lap, and the index is the number that appears in the
    // warnings.
    void Checkpoints(std::initializer_list<Vec3> positions) {
        for (const Vec3& position : positions) {
            manager_->trackCheckpoints.emplace_back(&Object::Create("Checkpoint", {position, kIdentity}));
        }
    }

    // Bakes first, because the manager builds its path in the frame after it is enabled and needs
    // the mesh by then.
    std::vector<Vec3> Start() {
        surface_->Bake();
        manager_->SetEnabled(true);
        app_.RunFrames();
        return manager_->GetWaypointPositions();
    }

    TestApp app_;
    Object& ground_ = Object::Create("Ground");
    NavMeshSurface* surface_ = nullptr;
    KZ_WaypointManager* manager_ = nullptr;
};

float LargestX(const std::vector<Vec3>& points) {
    // An empty list returns this start value, which is far from any coordinate the tests expect.
    float largest = -1e9f;
    for (const Vec3& point : points) largest = std::max(largest, point.x);
    return largest;
}

TEST_F(WaypointPath, TwoCheckpointsMakeALoopOutAndBackAtTheSpacingWhenNotSmoothed) {
    Checkpoints({{-20, 0, 0}, {20, 0, 0}});
    manager_->doSmoothing = false;
    const std::vector<Vec3> points = Start();

    // Out: -20, -18, ... 18; back: 20, 18, ... -18. A leg's end is the next leg's start.
    ASSERT_EQ(points.size(), 40u);
    // Waypoints sit half a metre above the floor.
    EXPECT_THAT(points.front(), IsNear(Vec3(-20, 0.5f, 0), 0.3f));
    EXPECT_THAT(points[20], IsNear(Vec3(20, 0.5f, 0), 0.3f));
    // Compares consecutive points only; the gap from the last back to the first is not measured.
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_NEAR(Distance(points[i - 1], points[i]), 2, 0.05f) << i;

    ASSERT_EQ(manager_->generatedWaypoints.size(), 40u);
    const Object& second = *manager_->generatedWaypoints[1];
    EXPECT_EQ(second.name, "WP_");
    EXPECT_EQ(second.Parent(), &manager_->object);
    EXPECT_THAT(second.Forward(), IsNear(kRight, 1e-3f));  // along the way from the first
    // Index 21 is the second point of the way back, at x = 18, so it faces left.
    EXPECT_THAT(manager_->generatedWaypoints[21]->Forward(), IsNear(-kRight, 1e-3f));
}

TEST_F(WaypointPath, SmoothingPullsTheTurnsInAndZeroPassesKeepTheSampledPoints) {
    Checkpoints({{-20, 0, 0}, {20, 0, 0}});
    manager_->smoothingPasses = 0;
    EXPECT_NEAR(LargestX(Start()), 20, 0.3f);

    // Each pass averages a point with its two neighbours: (18 + 20 + 18) / 3 = 18.67, while the
    // neighbours become (16 + 18 + 20) / 3 = 18. The second pass gives (18 + 18.67 + 18) / 3 =
    // 18.22, still the largest x.
    manager_->smoothingPasses = 2;
    manager_->GenerateLapWaypoints();
    // The turn at 20, between points at 18: one pass makes it 18.67 and its neighbours 18; the second 18.22.
    const std::vector<Vec3> smoothed = manager_->GetWaypointPositions();
    EXPECT_EQ(smoothed.size(), 40u);
    EXPECT_NEAR(LargestX(smoothed), 18.22f, 0.05f);
    // Rebuilding replaced the first objects rather than adding to them.
    EXPECT_EQ(manager_->object.Children().size(), 40u);
}

TEST_F(WaypointPath, ThePathGoesRoundAWallBetweenCheckpoints) {
    Box("Wall", {-4, 1.5f, 0}, {2, 3, 18});  // leaves 3 m at either side of the floor
    Checkpoints({{-20, 0, 0}, {20, 0, 0}});
    manager_->doSmoothing = false;
    const std::vector<Vec3> points = Start();
    ASSERT_GT(points.size(), 40u);  // longer than straight out and back
    for (const Vec3& point : points) {
        // The wall's half sizes are 1 and 9. Adding 0.9 demands nearly the full agent radius of 1
        // as clearance and leaves 0.1 for inexact sampling.
        const bool inWall = std::abs(point.x + 4) < 1 + 0.9f && std::abs(point.z) < 9 + 0.9f;
        EXPECT_FALSE(inWall) << point.x << ", " << point.z;
    }
}

TEST_F(WaypointPath, AMissingLegIsWarnedAboutAndLeftOut) {
    // The island begins at x = 90 and the floor ends at 30, so no mesh joins them.
    Box("Island", {100, -0.5f, 0}, {20, 1, 20});
    Checkpoints({{-20, 0, 0}, {20, 0, 0}, {100, 0, 0}});
    const std::vector<Vec3> points = Start();
    EXPECT_TRUE(app_.Logged("No valid path from checkpoint 1 to 2."));
    EXPECT_TRUE(app_.Logged("No valid path from checkpoint 2 to 0."));
    // A leg leaves its end to the next leg. With both legs at checkpoint 2 missing, the 40 metres
    // from 0 to 1 give 20 points, from -20 to 18.
    EXPECT_EQ(points.size(), 20u);  // only the leg from 0 to 1
}

TEST_F(WaypointPath, FewerThanTwoCheckpointsAreAnError) {
    Checkpoints({{-20, 0, 0}});
    EXPECT_TRUE(Start().empty());
    EXPECT_TRUE(app_.Logged("LapWaypointManager: You need at least 2 checkpoints for a closed loop."));
}

TEST_F(WaypointPath, DestroyedWaypointsAreSkipped) {
    Checkpoints({{-20, 0, 0}, {20, 0, 0}});
    ASSERT_EQ(Start().size(), 40u);
    const Vec3 third = manager_->generatedWaypoints[2]->Position();
    manager_->generatedWaypoints[1]->DestroyNow();
    const std::vector<Vec3> left = manager_->GetWaypointPositions();
    ASSERT_EQ(left.size(), 39u);
    // Positions close up over the destroyed waypoint, so what was at index 2 is now at index 1.
    // Indices into the two lists no longer match after that.
    EXPECT_EQ(left[1], third);
}

TEST_F(WaypointPath, AligningDropsEachCheckpointOntoWhatLiesBelowIt) {
    // Centred at height 1 and 2 high, so its top is at 2; it spans x from 8 to 12 and z from -2 to
    // 2, with the second checkpoint above it.
    Box("Ramp", {10, 1, 0}, {4, 2, 4});
    Checkpoints({{-20, 6, 0}, {10, 30, 0.5f}, {40, 0.5f, 200}});
    app_.RunFrames();
    // Called directly while the manager is still disabled, so no path is generated and no mesh is
    // needed.
    manager_->AlignCheckpoints();
    EXPECT_THAT(manager_->trackCheckpoints[0]->Position(), IsNear(Vec3(-20, 0, 0), 1e-3f));
    EXPECT_THAT(manager_->trackCheckpoints[1]->Position(), IsNear(Vec3(10, 2, 0.5f), 1e-3f));  // onto the ramp's top
    EXPECT_THAT(manager_->trackCheckpoints[2]->Position(), IsNear(Vec3(40, 0.5f, 200), 0));    // over nothing
}

TEST(WaypointSmoothing, AveragesEachPointWithItsNeighbours) {
    const std::vector<Vec3> square{{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}};
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        bool closed;
        std::vector<Vec3> expected;
    };
    // For the first corner, the closed square averages (0, 0, 3), (0, 0, 0) and (3, 0, 0) to (1,
    // 0, 1). Open, the corner counts twice and the result is (1, 0, 0). With two points nothing is
    // averaged.
    const Case cases[] = {
        {"two points stay", {{0, 0, 0}, {3, 0, 0}}, true, {{0, 0, 0}, {3, 0, 0}}},
        {"closed: the ends are neighbours", square, true, {{1, 0, 1}, {2, 0, 1}, {2, 0, 2}, {1, 0, 2}}},
        {"open: an end stands in for its missing neighbour",
         square,
         false,
         {{1, 0, 0}, {2, 0, 1}, {2, 0, 2}, {1, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec3> smoothed = KZ_WaypointManager::SmoothWaypoints(c.points, c.closed);
        ASSERT_EQ(smoothed.size(), c.expected.size());
        for (std::size_t i = 0; i < smoothed.size(); ++i) EXPECT_THAT(smoothed[i], IsNear(c.expected[i], 1e-5f));
    }
}

TEST(WaypointSmoothing, TheStabiliserSearchesTheOpenChainOnly) {
    // A U of three segments; the closing one, from the last point back to the first, is not part of the search.
    const std::vector<Vec3> u{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    struct Case {
        const char* name;
        Vec3 point;
        Vec3 expected;
        Vec3 direction;
    };
    // The second and third points are equally near two segments, and the forward direction shows
    // that the earlier one wins. For (5, 0, -1) the closing segment would be only 1 away at (5, 0,
    // 0), yet the answer is the first point, about 5.1 away.
    const Case cases[] = {
        {"beside the first", {-2, 0, 4}, {0, 0, 4}, kForward},
        {"past a segment's end, clamped", {-3, 0, 13}, {0, 0, 10}, kForward},
        {"on the closing gap", {5, 0, -1}, {0, 0, 0}, kForward},
        {"nearer the last", {12, 0, 3}, {10, 0, 3}, -kForward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 direction;
        EXPECT_THAT(KZ_DriftStabilizer::GetClosestPointOnPath(c.point, u, direction), IsNear(c.expected, 1e-4f));
        EXPECT_THAT(direction, IsNear(c.direction, 1e-4f));
    }
    Vec3 direction;
    // A segment of no length has no direction to project on, so its single point is the answer.
    EXPECT_THAT(KZ_DriftStabilizer::ProjectPointOnSegment({1, 0, 1}, {1, 0, 1}, {5, 0, 5}), IsNear(Vec3(1, 0, 1), 0));
    EXPECT_THAT(KZ_DriftStabilizer::GetClosestPointOnPath({5, 0, 5}, {{1, 0, 1}}, direction), IsNear(Vec3(1, 0, 1), 0));
    // A path of one point has no segment to take a direction from, and forward is reported
    // instead.
    EXPECT_EQ(direction, kForward);
}

}  // namespace
}  // namespace slipline
