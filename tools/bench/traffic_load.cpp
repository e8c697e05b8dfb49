#include "bench/traffic_load.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <fmt/core.h>

#include "platform/host/application.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/template.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/gnv.h"
#include "traffic/core/scene_manager.h"
#include "traffic/lanes/lane.h"
#include "traffic/lanes/waypoint.h"

namespace slipline::bench {
namespace {

constexpr float kStep = 1 / 50.f;  // s
constexpr float kSettle = 2;       // s before measuring
constexpr int kCarsPerLane = 10;
constexpr float kLaneSpacing = 6;   // m between lanes
constexpr float kCarSpacing = 40;   // m between cars of one lane
constexpr float kLaneLength = 700;  // m; the cars never reach its end while they are timed
constexpr float kCruise = 40;       // km/h
constexpr float kMass = 1200;       // kg
constexpr Vec3 kChassis{1.8f, 0.7f, 4.2f};
constexpr float kWheelRadius = 0.35f;
constexpr float kTravel = 0.2f;  // m of suspension
constexpr std::array<Vec2, 4> kWheelCorners{{{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}}};

/// Both kinds of car drive on the same flat ground of boxes 100 m square: Bullet's own ray test misses the top of a box
/// hundreds of metres across far from its centre, and the stock vehicles would sink through it.
constexpr float kTile = 100;
constexpr IVec2 kFirstTile{-1, -1};
constexpr IVec2 kTiles{3, 9};

template <class Visit>
void ForEachTile(Visit&& visit) {
    for (int x = 0; x < kTiles.x; ++x) {
        for (int z = 0; z < kTiles.y; ++z) {
            visit(Vec3((static_cast<float>(kFirstTile.x + x) + 0.5f) * kTile, -0.5f,
                       (static_cast<float>(kFirstTile.y + z) + 0.5f) * kTile));
        }
    }
}

/// Where the i-th car starts: lanes side by side along +z, cars spaced along them.
Vec3 StartOf(int car) {
    return {static_cast<float>(car / kCarsPerLane) * kLaneSpacing, 0,
            static_cast<float>(car % kCarsPerLane) * kCarSpacing};
}

/// What one run measured.
struct Run {
    double microseconds = 1e30;  ///< Of processor time a step.
    float slowest = 0;           ///< km/h of the slowest car at the end.
    float fastest = 0;

    /// Keeps the faster of two runs of the same scene.
    void KeepFaster(const Run& other) {
        if (other.microseconds < microseconds) *this = other;
    }
};

/// Microseconds of this thread's processor time.
double ThreadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

/// Microseconds of processor time that one call of `step` takes: the fastest mean over batches of 50 calls, so that
/// the other work of a shared machine shows as little as it can.
template <class Step>
double TimeSteps(int steps, Step&& step) {
    constexpr int kBatch = 50;
    double fastest = 1e30;
    for (int done = 0; done < steps; done += kBatch) {
        const double begin = ThreadMicroseconds();
        for (int i = 0; i < kBatch; ++i) step();
        fastest = std::min(fastest, (ThreadMicroseconds() - begin) / kBatch);
    }
    return fastest;
}

// The traffic package's cars, on our platform.

Template TrafficCar() {
    return Template("BenchTrafficCar", [](Object& root) {
        root.Add<Rigidbody>().SetMass(kMass);
        BoxCollider& chassis = root.Add<BoxCollider>();
        chassis.center = {0, 0.45f, 0};
        chassis.size = kChassis;
        Object& com = root.AddChild("COM", {0, 0.2f, 0});
        GNV_CarController& car = root.Add<GNV_CarController>();
        car.COM = com;
        car.raycastOrigin = {0, 0.45f, 0};
        car.bounds = {.front = 2.1f, .rear = -2.1f, .left = -0.9f, .right = 0.9f, .up = 0.8f, .down = -0.45f};
        car.CreateEngineTorqueCurve();
        for (std::size_t i = 0; i < kWheelCorners.size(); ++i) {
            const Vec3 corner{kWheelCorners[i].x, 0, kWheelCorners[i].y};
            WheelCollider& wheel = root.AddChild("Wheel", corner).Add<WheelCollider>();
            wheel.radius = kWheelRadius;
            wheel.suspensionDistance = kTravel;
            car.wheels.push_back({.wheelModel = root.AddChild("WheelModel", corner),
                                  .wheelCollider = wheel,
                                  .isTraction = i >= 2,
                                  .isSteering = i < 2,
                                  .isBraking = true});
        }
    });
}

/// A physics step with `cars` traffic cars driving; each frame is one step.
Run TimeTraffic(int cars, int steps) {
    Application app(HostSetup{.seed = 1});
    app.MakeCurrent();
    ForEachTile([](Vec3 center) { Object::Create("Floor", {center}).Add<BoxCollider>().size = {kTile, 1, kTile}; });
    const int lanes = (cars + kCarsPerLane - 1) / kCarsPerLane;
    std::vector<Ref<GNV_Lane>> laid;
    for (int lane = 0; lane < lanes; ++lane) {
        std::vector<Vec3> points;
        for (float z = -20; z <= kLaneLength; z += 50)
            points.push_back({static_cast<float>(lane) * kLaneSpacing, 0, z});
        GNV_Lane& made = GNV::CreateNewLaneWithWaypoints(GNV::LaneContainer(), points);
        for (const Ref<GNV_Waypoint>& waypoint : made.waypoints) waypoint->targetSpeed = kCruise;
        made.UpdateLane();
        laid.push_back(made);
    }
    GNV_SceneManager::Instance().UpdateEverything();

    const Template car = TrafficCar();
    for (int i = 0; i < cars; ++i) {
        const Vec3 start = StartOf(i);
        // The lane's first waypoint ahead of the car.
        const GNV_Lane& lane = *laid[static_cast<std::size_t>(i / kCarsPerLane)];
        const auto ahead = std::ranges::find_if(
            lane.waypoints, [&](const Ref<GNV_Waypoint>& waypoint) { return waypoint->object.Position().z > start.z; });
        GNV_Waypoint& from = **ahead;
        const Ref<GNV_Waypoint> route = from;
        car.Instantiate({start + Vec3(0, 0.45f, 0)}, nullptr,
                        [route](Object& root) { root.Get<GNV_CarController>()->SetWaypoint(*route); });
    }
    for (int frame = 0; frame < RoundToInt(kSettle / kStep); ++frame) app.RunFrame(kStep);

    Run run{.microseconds = TimeSteps(steps, [&] { app.RunFrame(kStep); }), .slowest = 1e9f};
    for (GNV_CarController* driving : FindAll<GNV_CarController>()) {
        run.slowest = std::min(run.slowest, driving->currentSpeed);
        run.fastest = std::max(run.fastest, driving->currentSpeed);
    }
    return run;
}

// Bullet's stock ray-cast vehicles, driven to the same cruising speed.

struct StockWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(60, 0.5f, 60)};
    btBoxShape chassisShape{btVector3(kChassis.x / 2, kChassis.y / 2, kChassis.z / 2)};
    btCompoundShape carShape;
    std::vector<std::unique_ptr<btRigidBody>> ground;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btRaycastVehicle::btVehicleTuning tuning;

    StockWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        ForEachTile([this](Vec3 center) {
            btTransform pose;
            pose.setIdentity();
            pose.setOrigin(btVector3(center.x, center.y, center.z));
            auto& tile = *ground.emplace_back(std::make_unique<btRigidBody>(0, nullptr, &groundShape));
            tile.setWorldTransform(pose);
            world.addRigidBody(&tile);
        });
        btTransform chassisPose;
        chassisPose.setIdentity();
        chassisPose.setOrigin(btVector3(0, 0.45f, 0));
        carShape.addChildShape(chassisPose, &chassisShape);
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        tuning.m_suspensionStiffness = 30;
        tuning.m_suspensionDamping = 4.5f;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_frictionSlip = 1.2f;
        tuning.m_maxSuspensionTravelCm = kTravel * 100;
    }

    void AddCar(Vec3 start) {
        btVector3 inertia;
        carShape.calculateLocalInertia(kMass, inertia);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(start.x, start.y + 0.5f, start.z));
        auto body = std::make_unique<btRigidBody>(kMass, nullptr, &carShape, inertia);
        body->setWorldTransform(pose);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (std::size_t i = 0; i < kWheelCorners.size(); ++i) {
            vehicle->addWheel(btVector3(kWheelCorners[i].x, 0, kWheelCorners[i].y), btVector3(0, -1, 0),
                              btVector3(-1, 0, 0), kTravel, kWheelRadius, tuning, i < 2);
        }
        world.addAction(vehicle.get());
        bodies.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
    }

    /// Throttle or brake toward the cruising speed, then one step.
    void Step() {
        for (const auto& vehicle : vehicles) {
            const float kmh = vehicle->getCurrentSpeedKmHour();
            const float force = Clamp((kCruise - kmh) * 400, -3000, 3000);
            for (int wheel = 2; wheel < 4; ++wheel) vehicle->applyEngineForce(force, wheel);
        }
        world.stepSimulation(kStep, 0, kStep);
    }

    ~StockWorld() {
        for (const auto& vehicle : vehicles) world.removeAction(vehicle.get());
        for (const auto& body : bodies) world.removeRigidBody(body.get());
        for (const auto& tile : ground) world.removeRigidBody(tile.get());
    }
};

Run TimeStock(int cars, int steps) {
    StockWorld stock;
    for (int i = 0; i < cars; ++i) stock.AddCar(StartOf(i));
    for (int step = 0; step < RoundToInt(kSettle / kStep); ++step) stock.Step();

    Run run{.microseconds = TimeSteps(steps, [&] { stock.Step(); }), .slowest = 1e9f};
    for (const auto& vehicle : stock.vehicles) {
        run.slowest = std::min(run.slowest, vehicle->getCurrentSpeedKmHour());
        run.fastest = std::max(run.fastest, vehicle->getCurrentSpeedKmHour());
    }
    return run;
}

}  // namespace

int RunTrafficLoad(const TrafficLoadOptions& options) {
    constexpr double kMostRatio = 2.5;
    // The four scenes take turns, and each keeps its fastest round, so that a busy spell of the machine doesn't land on
    // one of them alone.
    Run stockSmall, stockLarge, trafficSmall, trafficLarge;
    for (int round = 0; round < options.rounds; ++round) {
        stockSmall.KeepFaster(TimeStock(options.smallCars, options.steps));
        stockLarge.KeepFaster(TimeStock(options.cars, options.steps));
        trafficSmall.KeepFaster(TimeTraffic(options.smallCars, options.steps));
        trafficLarge.KeepFaster(TimeTraffic(options.cars, options.steps));
    }

    fmt::print("Processor time of one physics step on a flat box; the fastest batch of 50 steps in {} rounds of {}:\n",
               options.rounds, options.steps);
    const auto show = [](const char* what, int cars, const Run& run) {
        fmt::print("  {:4} {:15} {:8.1f} µs  (driving at {:.0f} to {:.0f} km/h)\n", cars, what, run.microseconds,
                   run.slowest, run.fastest);
    };
    show("stock vehicles", options.smallCars, stockSmall);
    show("stock vehicles", options.cars, stockLarge);
    show("traffic cars", options.smallCars, trafficSmall);
    show("traffic cars", options.cars, trafficLarge);

    const double ratio = trafficLarge.microseconds / stockLarge.microseconds;
    const double cars = static_cast<double>(options.cars) / options.smallCars;
    const double growth = trafficLarge.microseconds / trafficSmall.microseconds;
    fmt::print("Traffic against stock at {} cars: {:.2f} times (at most {:.1f})\n", options.cars, ratio, kMostRatio);
    fmt::print("Growth from {} to {} cars: traffic {:.2f} times, stock {:.2f} times, cars {:.2f} times\n",
               options.smallCars, options.cars, growth, stockLarge.microseconds / stockSmall.microseconds, cars);
    const bool met = ratio <= kMostRatio && growth <= cars;
    fmt::print("{}\n", met ? "Targets met." : "Targets missed.");
    return met ? 0 : 1;
}

}  // namespace slipline::bench
