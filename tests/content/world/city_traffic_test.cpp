#include <map>
#include <set>

#include "content/content.h"
#include "content/world/road_table.h"
#include "content/world/traffic_lanes.h"
#include "content/world/traffic_lights.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "support/test_app.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/scene_manager.h"
#include "traffic/lanes/lane.h"
#include "traffic/lanes/waypoint.h"
#include "traffic/lights/traffic_light.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline::content {
namespace {

Vec2 Flat(Vec3 point) { return {point.x, point.z}; }

std::vector<GNV_Waypoint*> CityWaypoints() {
    Object& container = Object::Create("GNV_Lanes");
    LayTrafficLanes(container, CityRoads());
    return container.GetAllInChildren<GNV_Waypoint>();
}

/// The ways on from a waypoint: along its lane, and into the lane that it offers.
std::vector<GNV_Waypoint*> WaysOn(const GNV_Waypoint& waypoint) {
    std::vector<GNV_Waypoint*> ways;
    if (GNV_Waypoint* const next = waypoint.nextWaypoint) ways.push_back(next);
    if (GNV_Waypoint* const junction = waypoint.interConnectionWaypoint) ways.push_back(junction);
    return ways;
}

/// Every waypoint reached from `start` along the ways on; with `backwards`, every waypoint that reaches it.
std::set<const GNV_Waypoint*> Reached(const std::vector<GNV_Waypoint*>& all, const GNV_Waypoint* start,
                                      bool backwards) {
    std::multimap<const GNV_Waypoint*, const GNV_Waypoint*> edges;
    for (const GNV_Waypoint* waypoint : all) {
        for (const GNV_Waypoint* on : WaysOn(*waypoint)) {
            backwards ? edges.emplace(on, waypoint) : edges.emplace(waypoint, on);
        }
    }
    std::set<const GNV_Waypoint*> reached{start};
    std::vector<const GNV_Waypoint*> open{start};
    while (!open.empty()) {
        const GNV_Waypoint* at = open.back();
        open.pop_back();
        for (auto [from, to] = edges.equal_range(at); from != to; ++from) {
            if (reached.insert(from->second).second) open.push_back(from->second);
        }
    }
    return reached;
}

// No lane ends without a way on, and from any waypoint a car can reach the whole town: nothing traps it. A few
// waypoints at the start of inner lanes are reached only by the cars that appear on them, since the left turns that
// would feed them are not taken under lights.
TEST(CityLanes, EveryWaypointLeadsOnAndTheNetworkIsOneLoop) {
    TestApp app;
    const std::vector<GNV_Waypoint*> all = CityWaypoints();
    ASSERT_GT(all.size(), 1000u);
    for (const GNV_Waypoint* waypoint : all) {
        EXPECT_FALSE(WaysOn(*waypoint).empty()) << testing::PrintToString(waypoint->object.Position());
    }
    EXPECT_EQ(Reached(all, all.front(), true).size(), all.size());
    EXPECT_GE(Reached(all, all.front(), false).size(), all.size() * 99 / 100);
}

/// The point of a polyline nearest to a point.
Vec2 NearestOnLine(const std::vector<Vec2>& line, Vec2 point) {
    Vec2 best = line.front();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 ab = line[i + 1] - line[i];
        const float t = Clamp01(Dot(point - line[i], ab) / std::max(LengthSquared(ab), 1e-6f));
        const Vec2 foot = line[i] + ab * t;
        if (Distance(foot, point) < Distance(best, point)) best = foot;
    }
    return best;
}

// The lanes lie on the carriageways, junction squares and rings, on the right-hand side of the way they run, with no
// gap between waypoints that a car could cut a corner through.
TEST(CityLanes, LieOnTheRoadOnTheRightAndCloseTogether) {
    TestApp app;
    const RoadTable& roads = CityRoads();
    int alongRoads = 0;
    for (const GNV_Waypoint* waypoint : CityWaypoints()) {
        const Vec2 at = Flat(waypoint->object.Position());
        EXPECT_TRUE(roads.OnRoad(at)) << testing::PrintToString(at);
        for (const GNV_Waypoint* on : WaysOn(*waypoint)) {
            // 20 m on the straights; a little more where the inner lanes leave a roundabout's ring.
            EXPECT_LE(Distance(at, Flat(on->object.Position())), 26.f) << testing::PrintToString(at);
        }
        // Along a road, away from its ends, the centre line lies to the left of the way the lane runs.
        const GNV_Waypoint* const next = waypoint->nextWaypoint;
        const std::optional<RoadHit> hit = roads.Nearest(at, 20);
        if (!next || !hit) continue;
        const Road& road = roads.roads[hit->road];
        const std::vector<Vec2> line = roads.CentreLine(road);
        if (Distance(at, line.front()) < 30 || Distance(at, line.back()) < 30) continue;
        const Vec2 travel = Normalized(Flat(next->object.Position()) - at);
        const float along = Dot(travel, hit->direction);
        if (std::abs(along) < 0.95f) continue;
        const Vec2 right{travel.y, -travel.x};
        EXPECT_GT(Dot(at - NearestOnLine(line, at), right), 1) << road.name << " at " << testing::PrintToString(at);
        ++alongRoads;
    }
    EXPECT_GT(alongRoads, 500);
}

// At a crossing under lights a car goes straight on or turns right into the lane of its own side; it never turns left
// across the oncoming cars, which have green with it.
TEST(CityLanes, ALitCrossingOffersStraightOnAndRightFromEachLane) {
    TestApp app;
    const std::vector<GNV_Waypoint*> all = CityWaypoints();
    // Avenue 1 at Street 1, where two streets of one lane each way cross.
    const Vec2 junction{-120, -60};
    const auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    int ends = 0;
    for (const GNV_Waypoint* waypoint : all) {
        const Vec2 at = Flat(waypoint->object.Position());
        if (!waypoint->lastWaypoint || !waypoint->interConnectionWaypoint || Distance(at, junction) > 12 ||
            Distance(at, junction) < 6)
            continue;
        const GNV_Waypoint* const before = waypoint->previousWaypoint;
        ASSERT_NE(before, nullptr);
        ASSERT_NE(waypoint->nextWaypoint, nullptr);
        ++ends;
        // Where each way leaves the junction, seen from the way in.
        const Vec2 in = Normalized(at - Flat(before->object.Position()));
        const auto exitOf = [&](const GNV_Waypoint* way) {
            while (way->nextWaypoint && Distance(Flat(way->object.Position()), junction) < 17) way = way->nextWaypoint;
            return Normalized(Flat(way->object.Position()) - junction);
        };
        EXPECT_LT(cross(in, exitOf(waypoint->interConnectionWaypoint)), -0.5f) << testing::PrintToString(at);
        EXPECT_GT(Dot(in, exitOf(waypoint->nextWaypoint)), 0.7f) << testing::PrintToString(at);
        EXPECT_EQ(before->interConnectionWaypoint, nullptr) << testing::PrintToString(at);
    }
    EXPECT_EQ(ends, 4);
}

// Round a roundabout a car may leave by every road, and it comes in from every road.
TEST(CityLanes, ARoundaboutHasAWayOffIntoEveryLaneThatLeavesIt) {
    TestApp app;
    const std::vector<GNV_Waypoint*> all = CityWaypoints();
    const RoadNode& hub = CityRoads().nodes[10];
    ASSERT_TRUE(hub.IsRoundabout());
    int exits = 0, entries = 0;
    for (const GNV_Waypoint* waypoint : all) {
        const float from = Distance(Flat(waypoint->object.Position()), hub.position);
        if (std::abs(from - hub.roundaboutRadius) > 5) continue;  // on the ring
        if (const GNV_Waypoint* off = waypoint->interConnectionWaypoint) {
            ++exits;
            EXPECT_GT(Distance(Flat(off->object.Position()), hub.position), hub.RingOuterRadius());
        }
    }
    for (const GNV_Waypoint* waypoint : all) {
        const float from = Distance(Flat(waypoint->object.Position()), hub.position);
        const GNV_Waypoint* const next = waypoint->nextWaypoint;
        if (!next || from < hub.RingOuterRadius() || from > hub.RingOuterRadius() + 3) continue;
        if (std::abs(Distance(Flat(next->object.Position()), hub.position) - hub.roundaboutRadius) < 5) ++entries;
    }
    // Four boulevards of two lanes each way.
    EXPECT_EQ(exits, 8);
    EXPECT_EQ(entries, 8);
}

/// Ten minutes of the city's traffic, watched from a camera that moves round the town: the player's car stands at
/// open places beside the roads, a minute at each, and the chase camera behind it takes the spawner along.
class CityTraffic : public testing::Test {
protected:
    struct Watch {
        Vec3 position;
        float yaw;
    };
    // The docks, the jump lot by the ring road's west side, the parks, the hills by its east side.
    static constexpr Watch kWatches[] = {
        {{-200, 0, -455}, 0}, {{60, 0, -450}, 0},    {{-470, 0, -120}, 90}, {{-470, 0, 60}, 90}, {{-180, 0, 120}, 180},
        {{180, 0, -120}, 0},  {{-320, 0, -240}, 45}, {{480, 0, -100}, 270}, {{480, 0, 60}, 270}, {{-180, 0, 100}, 90},
    };
    static constexpr float kSecondsAtEach = 60;
    static constexpr float kSample = 0.5f;             ///< s between looks.
    static constexpr float kLightCycle = 30 + 4 + 20;  ///< s: red, yellow and green of the city's lights.

    void SetUp() override {
        RegisterAll();
        ASSERT_TRUE(Scenes().Load("city"));
        app.RunFrames(3);
    }

    TestApp app;
};

TEST_F(CityTraffic, TenMinutesKeepToTheRoadsAndNeverStandTooLong) {
    const RoadTable& roads = CityRoads();
    std::set<const GNV_CarController*> pool;
    for (const GNV_CarController* car : FindAll<GNV_CarController>(Inactive::Include)) pool.insert(car);
    ASSERT_EQ(pool.size(), 24u);

    std::set<const GNV_CarController*> offRoad, overturned, stoodTooLong, createdLater, crashed, signalled;
    std::map<const GNV_CarController*, float> standing;
    std::map<const GNV_CarController*, bool> wasHeld;
    std::vector<std::string> where;  // of the cars that left the road
    int looks = 0, activeSeen = 0, departures = 0, indicatorLooks = 0;
    float longestStand = 0;
    for (const Watch& watch : kWatches) {
        if (QVX_CarController* const player = QVX_SceneManager::Instance().activePlayerVehicle) {
            QVX_SceneManager::Instance().Transport(player, watch.position, Yaw(watch.yaw), true);
        }
        for (float t = 0; t < kSecondsAtEach; t += kSample) {
            app.Run(kSample);
            ++looks;
            for (const GNV_CarController* car : FindAll<GNV_CarController>(Inactive::Include)) {
                if (!pool.contains(car)) createdLater.insert(car);
                if (!car->object.IsActive()) {
                    standing.erase(car);
                    wasHeld.erase(car);
                    continue;
                }
                ++activeSeen;
                const Vec3 at = car->object.Position();
                if (!roads.OnRoad({at.x, at.z}, -1) && offRoad.insert(car).second) {
                    where.push_back(fmt::format("{} at ({:.1f}, {:.1f}){}", car->object.name, at.x, at.z,
                                                car->crashed ? ", crashed" : ""));
                }
                if (car->object.Up().y < 0.5f) overturned.insert(car);
                if (car->crashed) crashed.insert(car);
                if (car->willTurnLeft || car->willTurnRight) {
                    ++indicatorLooks;
                    signalled.insert(car);
                }
                float& stood = standing[car];
                stood = car->currentSpeed < 1 ? stood + kSample : 0;
                longestStand = std::max(longestStand, stood);
                if (stood > 2 * kLightCycle) stoodTooLong.insert(car);
                // Held at a red light, then away again.
                bool& held = wasHeld[car];
                if (car->stoppedForReason && car->currentSpeed < 1) {
                    held = true;
                } else if (held && car->currentSpeed > 5) {
                    held = false;
                    ++departures;
                }
            }
        }
    }
    std::printf(
        "looks %d, cars seen driving %.1f on average, longest stand %.1f s, crashed %zu, signalled %zu, "
        "indicator looks %d, departures after a hold %d\n",
        looks, static_cast<float>(activeSeen) / static_cast<float>(looks), longestStand, crashed.size(),
        signalled.size(), indicatorLooks, departures);
    EXPECT_EQ(offRoad.size(), 0u) << testing::PrintToString(where);
    EXPECT_EQ(overturned.size(), 0u);
    EXPECT_EQ(stoodTooLong.size(), 0u);
    EXPECT_EQ(createdLater.size(), 0u);
    // The streets stay visibly alive: most of the pool drives at any moment, turns are signalled, and cars held at
    // lights or behind others drive on again.
    EXPECT_GE(static_cast<float>(activeSeen) / static_cast<float>(looks), 15);
    EXPECT_GT(signalled.size(), 10u);
    EXPECT_GT(departures, 20);
    EXPECT_THAT(app.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace slipline::content
