/*
 * Checks the race circuit in two stages: first the plan's centre line as plain geometry, then the
 * loaded scene with its waypoint path, starting grid and player's car. The scene tests share a
 * fixture that registers the content, loads the scene by name and runs a few frames before the
 * test body starts. OffCentre links the two stages, since it measures positions found in the scene
 * against the plan's samples, with kHalfWidth as the edge of the asphalt.
 */
#include "content/content.h"
#include "content/world/circuit_plan.h"
#include "game/race/drift_stabilizer.h"
#include "game/race/gameplay_manager.h"
#include "game/race/player_manager.h"
#include "game/race/waypoint_manager.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "support/test_app.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/effects/lights.h"

namespace slipline::content {
namespace {

using namespace circuit;

/// m across the ground from a point to the centre line.
float OffCentre(Vec3 point) {
    // Distance is taken to the samples, not to the segments between them, so a point midway
    // between two samples reads slightly too far out. Height is ignored.
    float nearest = 1e9f;
    for (const TrackPoint& sample : Centreline()) {
        nearest = std::min(nearest, Length(Vec2{sample.position.x - point.x, sample.position.z - point.z}));
    }
    return nearest;
}

TEST(CircuitPlan, TheLapClosesSmoothlyAndNeverCrossesItself) {
    const std::span<const TrackPoint> line = Centreline();
    ASSERT_GT(line.size(), 400u);
    // The tolerance is a tenth of the whole lap, since every step between samples may itself be
    // off by a little.
    EXPECT_NEAR(LapLength(), static_cast<float>(line.size()) * kSampleStep, 0.1f * kSampleStep * line.size());
    const float outerReach = kHalfWidth + kBarrierGap + kBarrierThickness;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const TrackPoint& a = line[i];
        const TrackPoint& b = line[(i + 1) % line.size()];
        EXPECT_NEAR(Distance(a.position, b.position), kSampleStep, 0.1f) << i;
        // No corner so tight that the inside barrier would fold over itself.
        EXPECT_LT(std::abs(a.turn), 1 / (outerReach + 2)) << i;
        // Stretches of the lap that are far apart along it are far apart on the ground: the barriers never meet.
        for (std::size_t j = i + 1; j < line.size(); ++j) {
            // The lap is closed, so the shorter way round counts: on a 1000 m lap, samples at 10 m
            // and 990 m have a gap of 980 but are only 20 m apart along it.
            const float gap = line[j].along - a.along;
            if (std::min(gap, LapLength() - gap) < 4 * outerReach) continue;
            // Each stretch reaches outerReach to its side, so twice that is where two barriers
            // would touch, and 4 m more must stay between them.
            ASSERT_GT(Distance(a.position, line[j].position), 2 * outerReach + 4) << i << " and " << j;
        }
    }
}

class CircuitScene : public testing::Test {
protected:
    // The app member is constructed before this body runs, so it exists when the scene loads. A
    // constructor cannot use ASSERT macros, which return, hence EXPECT here.
    CircuitScene() {
        RegisterAll();
        EXPECT_TRUE(Scenes().Load("circuit"));
        app.RunFrames(3);
    }

    TestApp app;
};

TEST_F(CircuitScene, IsTheThirdSceneAndBuildsWithoutErrors) {
    EXPECT_EQ(Scenes().IndexOf("circuit"), 2);
    EXPECT_EQ(Scenes().ActiveName(), "circuit");
    EXPECT_THAT(app.Errors(), testing::IsEmpty());
    EXPECT_FALSE(app.Logged("No valid path"));
}

TEST_F(CircuitScene, TheWaypointPathGoesRoundTheLapOnTheAsphalt) {
    KZ_WaypointManager* const manager = KZ_WaypointManager::Instance();
    ASSERT_NE(manager, nullptr);
    const std::vector<Vec3> path = manager->GetWaypointPositions();
    // Nearly a point every two metres: the smoothing pulls the corners in, so the lap is a little shorter.
    EXPECT_GT(path.size(), static_cast<std::size_t>(0.8f * LapLength() / manager->waypointSpacing));
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_LT(OffCentre(path[i]), kHalfWidth) << i;
        // The modulo also measures the step from the last point back to the first, so an open path
        // fails.
        EXPECT_LT(Distance(path[i], path[(i + 1) % path.size()]), 3 * manager->waypointSpacing) << i;
    }
}

TEST_F(CircuitScene, SevenCarsStartOnTheGridFacingTheLap) {
    const KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->spawnPoints.size(), 7u);
    EXPECT_TRUE(race->isNight);
    for (std::size_t i = 0; i < race->spawnPoints.size(); ++i) {
        const Object& spawn = *race->spawnPoints[i];
        EXPECT_LT(OffCentre(spawn.Position()), kHalfWidth - 2) << i;
        const std::optional<NavMeshHit> ground = Navigation::SamplePosition(spawn.Position(), 1);
        EXPECT_TRUE(ground) << i;
        // A dot product of 0.98 allows about 11 degrees of error. All the cars are compared with
        // the direction at the one start point, so the grid has to lie on a nearly straight
        // stretch.
        EXPECT_GT(Dot(spawn.Forward(), At(kStartAlong).forward), 0.98f) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(Distance(spawn.Position(), race->spawnPoints[j]->Position()), 5) << i;
    }
}

TEST_F(CircuitScene, ThePlayersCarCarriesTheStabiliserOnThePathWithItsLowBeamsOn) {
    // The player's car is read only after the race has started, so this wait has to come first.
    ASSERT_TRUE(app.RunUntil([] { return KZ_GameplayManager::Instance()->raceStarted; }, 5));
    const KZ_GameplayManager& race = *KZ_GameplayManager::Instance();
    ASSERT_TRUE(race.currentPlayerCar);
    const KZ_DriftStabilizer* const stabilizer = race.currentPlayerCar->object.Get<KZ_DriftStabilizer>();
    ASSERT_NE(stabilizer, nullptr);
    EXPECT_TRUE(stabilizer->IsEnabled());
    EXPECT_GT(stabilizer->waypoints.size(), 100u);
    // Equal counts show that the stabiliser holds the manager's whole path, not a part of it.
    EXPECT_EQ(stabilizer->waypoints.size(), KZ_WaypointManager::Instance()->GetWaypointPositions().size());
    EXPECT_THAT(race.currentPlayerCar->object.Position(), IsNear(race.spawnPoints.front()->Position(), 0.5f));
    // A race at night starts with the low beams on.
    const QVX_Lights* const lights = race.currentPlayerCar->CarController()->Lights();
    ASSERT_NE(lights, nullptr);
    EXPECT_TRUE(lights->lowBeamHeadlights);
}

}  // namespace
}  // namespace slipline::content
