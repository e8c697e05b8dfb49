/*
 * Checks that traffic cars are drawn from a fixed pool into a ring around the camera, kept out of
 * no-spawn zones, and reused after leaving range or crashing. SpawnScene lays the floor and roads,
 * refreshes the registry and places the camera before Spawner() wakes a configured spawner, and it
 * records where each car appears. The tests then step the app and compare active cars, recorded
 * positions and the total number of cars in the world. The last test skips that fixture and wakes
 * everything through a scene load instead.
 */
#include "platform/render/camera.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "traffic/lanes/dont_spawn_around.h"
#include "traffic/spawner/traffic_spawner.h"
#include "traffic_scene.h"

namespace slipline::traffic_test {
namespace {

/// The loop's roads, a camera in the middle of the block looking along +z, and a spawner that follows it.
struct SpawnScene {
    TestApp app;
    Roads* roads = nullptr;
    Ref<Camera> camera;
    std::vector<Vec3> spawnedAt;  ///< Where each car was when it was taken from the pool.

    explicit SpawnScene(CarOptions car = {}, int pool = 8) {
        Floor();
        // Built in the constructor body, not as a plain member, so that the floor comes first. The
        // raw pointer refers into this optional.
        roads = &roadsStorage.emplace();
        // Has to follow the roads, because the registry finds only the lanes that exist when it
        // looks.
        Registry();
        camera = Object::Create("Camera", {{40, 1, 60}}).Add<Camera>();
        // The handler captures this, so a SpawnScene must stay at the address where it was
        // constructed.
        GNV_CarController::OnTrafficSpawned().Subscribe(
            [this](GNV_CarController& spawned) { spawnedAt.push_back(spawned.object.Position()); });
        carTemplate = BoxCarTemplate(car);
        poolSize = pool;
    }

    GNV_TrafficSpawner& Spawner(const std::function<void(GNV_TrafficSpawner&)>& configure = {}) {
        Object& root = Object::Create("Spawner");
        // Kept inactive while the fields are filled in, so that activation below sees the finished
        // configuration.
        root.SetActive(false);
        GNV_TrafficSpawner& spawner = root.Add<GNV_TrafficSpawner>();
        spawner.trafficVehicles = {{.trafficVehicle = carTemplate, .amount = poolSize}};
        spawner.mainCamera = camera;
        spawner.radius = 70;
        spawner.maximumActiveVehicles = 5;
        spawner.ignoreCloseRadiusOnEnable = false;
        // Runs after the defaults, so a test can override any of them.
        if (configure) configure(spawner);
        root.SetActive(true);
        spawnedAt.clear();  // the pool's own making and putting away
        return spawner;
    }

    int Active(const GNV_TrafficSpawner& spawner) const {
        return static_cast<int>(
            std::ranges::count_if(spawner.spawnedTrafficVehicles,
                                  [](const Ref<GNV_CarController>& car) { return car && car->object.IsActiveSelf(); }));
    }

    // Inactive cars count too. A steady total therefore shows that cars are put away and reused,
    // not destroyed and made again.
    static int CarsInTheWorld() { return static_cast<int>(FindAll<GNV_CarController>(Inactive::Include).size()); }

private:
    std::optional<Roads> roadsStorage;
    Template carTemplate;
    int poolSize = 8;
};

TEST(TrafficSpawner, FillsTheRingAroundTheCameraFromItsPool) {
    SpawnScene scene;
    GNV_TrafficSpawner& spawner = scene.Spawner();
    EXPECT_EQ(SpawnScene::CarsInTheWorld(), 8) << "the whole pool is made at once";
    EXPECT_EQ(scene.Active(spawner), 0);

    for (int frame = 0; frame < 6 * 50; ++frame) {
        scene.app.RunFrames();
        // Checked after each frame, so even a brief overshoot of the maximum fails.
        ASSERT_LE(scene.Active(spawner), 5);
    }
    EXPECT_GE(scene.Active(spawner), 3);
    ASSERT_FALSE(scene.spawnedAt.empty());
    for (const Vec3& at : scene.spawnedAt) {
        const float distance = Distance(at, spawner.object.Position());
        // 35 is half the radius of 70 that Spawner() sets. The camera has not moved yet, so the
        // spawner's present position is still valid for the earlier spawns.
        EXPECT_GT(distance, 35) << "inside the close radius";
        EXPECT_LT(distance, 70) << "outside the ring";
    }
    EXPECT_THAT(spawner.object.Position(), IsNear(scene.camera->object.Position(), 1e-4f)) << "it follows the camera";

    // Far away, every car goes back to the pool, and none is made or lost.
    scene.camera->object.SetPosition({600, 1, 600});
    scene.app.RunFrames(3);
    EXPECT_EQ(scene.Active(spawner), 0);
    scene.camera->object.SetPosition({40, 1, 60});
    scene.app.Run(4);
    EXPECT_GE(scene.Active(spawner), 3);
    EXPECT_EQ(SpawnScene::CarsInTheWorld(), 8);
}

TEST(TrafficSpawner, SpawnsNothingInsideANoSpawnZone) {
    SpawnScene scene;
    // The zone covers the loop's x = 0 side from z = 30 to z = 90. That stretch lies about 40 to
    // 50 m from the camera, well inside the 90 m radius, so distance from the camera alone would
    // not rule it out.
    Object::Create("Garage", {{0, 0, 60}}).Add<GNV_DontSpawnAround>().radius = 30;
    GNV_TrafficSpawner& spawner = scene.Spawner([](GNV_TrafficSpawner& configured) {
        configured.maximumActiveVehicles = 8;
        configured.radius = 90;
    });
    scene.app.Run(8);
    // Without a few spawns the loop below would pass with nothing to check.
    ASSERT_GE(scene.spawnedAt.size(), 3u);
    for (const Vec3& at : scene.spawnedAt) EXPECT_GE(Distance(at, Vec3(0, 0, 60)), 30);
    EXPECT_EQ(SpawnScene::CarsInTheWorld(), 8);
    (void)spawner;
}

TEST(TrafficSpawner, ACheckPeriodOfZeroCountsAsOneSecond) {
    SpawnScene scene({}, 2);
    GNV_TrafficSpawner& spawner = scene.Spawner([](GNV_TrafficSpawner& configured) {
        configured.checkTrafficPerSecond = 0;
        configured.maximumActiveVehicles = 1;
    });
    scene.app.Run(0.5f);
    ASSERT_EQ(scene.Active(spawner), 1);
    // Both pooled cars are put away, whichever of them is out, which leaves the spawner below its
    // maximum of one.
    for (const Ref<GNV_CarController>& car : spawner.spawnedTrafficVehicles) spawner.DeactivateVehicle(*car);
    // This reaches 0.8 s, and the run after it reaches 1.2 s. A period of zero taken as "every
    // frame" would already have refilled the road at 0.8 s.
    scene.app.Run(0.3f);
    EXPECT_EQ(scene.Active(spawner), 0) << "no check yet";
    scene.app.Run(0.4f);
    EXPECT_EQ(scene.Active(spawner), 1) << "the next check, a second after the first";
}

TEST(TrafficSpawner, RecyclesACrashedCar) {
    // A wall across the loop that the car doesn't see coming.
    SpawnScene scene({.canCrash = true, .disableAfterCrash = 1, .useRaycasts = false}, 1);
    // Stands at z = 110, past the point at z = 100 where the detour rejoins, so both routes run
    // into it.
    StaticBox("Wall", {0, 1, 110}, {10, 2, 1});
    GNV_TrafficSpawner& spawner = scene.Spawner([](GNV_TrafficSpawner& configured) {
        configured.maximumActiveVehicles = 1;
        configured.autoCalculateCloseRadius = false;
        configured.closeRadius = 0;
        // The farthest corner of the loop is about 72 m from the camera, so the whole circuit is
        // within range.
        configured.radius = 200;
    });
    // With a pool of one, this same object has to come back, so the reference can be used before
    // and after the recycling.
    GNV_CarController& car = *spawner.spawnedTrafficVehicles.front();
    // A car that starts just past the wall needs nearly a full lap: 400 m at 40 km/h takes about
    // 36 s.
    ASSERT_TRUE(scene.app.RunUntil([&] { return car.crashed; }, 120));
    ASSERT_TRUE(scene.app.RunUntil([&] { return !car.object.IsActiveSelf(); }, 2));
    const std::size_t spawnsBefore = scene.spawnedAt.size();
    ASSERT_TRUE(scene.app.RunUntil([&] { return car.object.IsActiveSelf(); }, 5)) << "back from the pool";
    EXPECT_EQ(scene.spawnedAt.size(), spawnsBefore + 1);
    EXPECT_FALSE(car.crashed);
    EXPECT_EQ(SpawnScene::CarsInTheWorld(), 1);
}

}  // namespace
}  // namespace slipline::traffic_test

namespace slipline::traffic_test {
namespace {

// The way a scene builder sets traffic up: everything dormant and wired, then woken together by the load.
TEST(TrafficScene, ABuiltSceneWakesWithItsLanesKnownAndItsPoolDriving) {
    TestApp app;
    const Template car = BoxCarTemplate();
    // The template is captured by value, since the builder runs later, when the scene is loaded.
    Scenes().Register("town", [car](Scene& scene) {
        scene.Add("Floor", {{0, -0.5f, 0}}).Add<BoxCollider>().size = {600, 1, 600};
        Object& lanes = scene.Add("GNV_Lanes");
        const std::array<Vec3, 8> around{
            {{0, 0, 0}, {0, 0, 60}, {0, 0, 120}, {40, 0, 120}, {80, 0, 120}, {80, 0, 60}, {80, 0, 0}, {40, 0, 0}}};
        GNV::CloseCircuit(GNV::CreateNewLaneWithWaypoints(lanes, around));
        scene.Add("GNV_SceneManager").Add<GNV_SceneManager>();
        Object& camera = scene.Add("Camera", {{40, 2, 60}});
        camera.tag = "MainCamera";
        camera.Add<Camera>();
        GNV_TrafficSpawner& spawner = scene.Add("Spawner").Add<GNV_TrafficSpawner>();
        spawner.trafficVehicles = {{.trafficVehicle = car, .amount = 4}};
        // Unlike SpawnScene::Spawner(), no mainCamera is assigned here. The spawner gets this
        // flag, and the scene holds a camera tagged MainCamera.
        spawner.checkMainCameraRuntime = true;
        spawner.radius = 100;
    });
    Scenes().Load("town");
    app.RunFrames(2);
    // Registry() is not called here, so the counts below depend on the registry having gathered
    // the lane and its waypoints during the load.
    GNV_SceneManager& registry = GNV_SceneManager::Instance();
    EXPECT_EQ(registry.allLanes.size(), 1u);
    EXPECT_EQ(registry.allWaypoints.size(), 8u);
    ASSERT_TRUE(registry.spawner);
    EXPECT_TRUE(app.RunUntil([&] { return registry.allVehicles.size() >= 2; }, 3)) << "cars come out of the pool";
    app.Run(3);
    for (const Ref<GNV_CarController>& driving : registry.allVehicles) EXPECT_GT(driving->currentSpeed, 5);
    EXPECT_EQ(FindAll<GNV_CarController>(Inactive::Include).size(), 4u);
}

}  // namespace
}  // namespace slipline::traffic_test
