/*
 * Builds the roads, cars, lights and colliders that the traffic tests share. Lanes start as lists
 * of points, become waypoints through GNV, and are given speeds and links before a final update.
 * Cars come from a template whose builder assembles body, wheels and lamps, and PlaceCar() routes
 * one from a waypoint. Registry() should be called once the lanes a test needs exist, because it
 * collects what is there at that moment.
 */
#include "traffic_scene.h"

#include "platform/scene/resources.h"
#include "traffic/core/settings.h"

namespace slipline::traffic_test {
namespace {

// Offsets in x and z, front pair first. The template's builder treats indices 0 and 1 as the front
// wheels, so the order matters.
constexpr std::array<Vec2, 4> kWheelCorners{{{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}}};

/// The points of a straight line from `from` to `to`, a waypoint every `spacing` metres, `to` left out.
void AddStraight(std::vector<Vec3>& points, Vec3 from, Vec3 to, float spacing = 20) {
    // The spacing is stretched to fit a whole number of steps: 65 m at 20 gives 3 steps of about
    // 21.7 m. The minimum of one avoids a division by zero when both ends coincide.
    const int steps = std::max(1, RoundToInt(Distance(from, to) / spacing));
    // Stops short of the end so that sides can be chained without doubling the corner they share.
    for (int i = 0; i < steps; ++i) points.push_back(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
}

void SetSpeeds(GNV_Lane& lane, float speed) {
    for (const Ref<GNV_Waypoint>& waypoint : lane.waypoints) waypoint->targetSpeed = speed;
    lane.UpdateLane();
}

// Finds a waypoint within 1 cm, as interpolated positions need not be exact, and returns null if
// there is none.
GNV_Waypoint* At(GNV_Lane& lane, Vec3 position) {
    for (const Ref<GNV_Waypoint>& waypoint : lane.waypoints) {
        if (Distance(waypoint->object.Position(), position) < 0.01f) return waypoint;
    }
    return nullptr;
}

}  // namespace

Template BoxCarTemplate(CarOptions options) {
    // The options are copied into the builder, because it runs whenever a car is made, after this
    // function has returned.
    return Template("BoxCar", [options](Object& root) {
        Rigidbody& body = root.Add<Rigidbody>();
        body.SetMass(1200);
        BoxCollider& chassis = root.Add<BoxCollider>();
        chassis.center = {0, 0.45f, 0};
        chassis.size = {1.8f, 0.7f, 4.2f};
        Object& com = root.AddChild("COM", {0, 0.2f, 0});

        GNV_CarController& car = root.Add<GNV_CarController>();
        car.COM = com;
        car.vehicleType = options.type;
        car.canTakeover = options.canTakeover;
        car.canCrash = options.canCrash;
        car.disableAfterCrash = options.disableAfterCrash;
        car.engineRunning = options.engineRunning;
        car.useRaycasts = options.useRaycasts;
        car.horn = options.horn;
        car.raycastOrigin = {0, 0.45f, 0};  // the rays run through the middle of the body, not under it
        // Front, rear and sides match the chassis box: half of 4.2 is 2.1 and half of 1.8 is 0.9.
        // The top is 0.45 + 0.35 = 0.8. The bottom reaches below the box, to the floor 0.45 m
        // under the root.
        car.bounds = {.front = 2.1f, .rear = -2.1f, .left = -0.9f, .right = 0.9f, .up = 0.8f, .down = -0.45f};
        car.CreateEngineTorqueCurve();
        for (std::size_t i = 0; i < kWheelCorners.size(); ++i) {
            const Vec3 corner{kWheelCorners[i].x, 0, kWheelCorners[i].y};
            WheelCollider& collider = root.AddChild("Wheel" + std::to_string(i), corner).Add<WheelCollider>();
            Object& model = root.AddChild("WheelModel" + std::to_string(i), corner);
            const bool front = i < 2;
            car.wheels.push_back({.wheelModel = model,
                                  .wheelCollider = collider,
                                  .isTraction = !front,
                                  .isSteering = front,
                                  .isBraking = true});
        }
        if (options.withLights) {
            using Type = GNV_CarController::LightType;
            // Lamps() returns the lights by position, so this order has to match the one it
            // promises.
            const std::array<std::pair<const char*, Type>, 4> lamps{{{"BrakeLamp", Type::Brake},
                                                                     {"LeftIndicator", Type::Indicator_L},
                                                                     {"RightIndicator", Type::Indicator_R},
                                                                     {"Headlight", Type::Headlight}}};
            for (const auto& [name, type] : lamps) {
                slipline::Light& light = root.AddChild(name).Add<slipline::Light>();
                light.intensity = 0;
                car.lights.push_back({.light = light, .lightType = type});
            }
        }
    });
}

std::array<slipline::Light*, 4> Lamps(GNV_CarController& car) {
    std::array<slipline::Light*, 4> lamps{};
    // Stops at the shorter of the two lists. A car made without lights gives four null pointers.
    for (std::size_t i = 0; i < lamps.size() && i < car.lights.size(); ++i) lamps[i] = car.lights[i].light;
    return lamps;
}

BoxCollider& StaticBox(std::string name, Vec3 center, Vec3 size) {
    BoxCollider& box = Object::Create(std::move(name), {center}).Add<BoxCollider>();
    box.size = size;
    return box;
}

void Floor() { StaticBox("Floor", {0, -0.5f, 0}, {1000, 1, 1000}); }

Roads::Roads() {
    Object& lanes = GNV::LaneContainer();
    // The sides add 6, 4, 6 and 4 points, so the loop has 20 waypoints, each corner once. Closing
    // the circuit joins the last, at (20, 0, 0), to the first.
    std::vector<Vec3> around;
    AddStraight(around, {0, 0, 0}, {0, 0, 120});
    AddStraight(around, {0, 0, 120}, {80, 0, 120});
    AddStraight(around, {80, 0, 120}, {80, 0, 0});
    AddStraight(around, {80, 0, 0}, {0, 0, 0});
    GNV_Lane& loopLane = GNV::CreateNewLaneWithWaypoints(lanes, around);
    GNV::CloseCircuit(loopLane);
    SetSpeeds(loopLane, kSpeed);

    // Neither end lies on the loop; the detour is reached and left only through the
    // interconnections set below.
    const std::array<Vec3, 5> aside{{{-8, 0, 50}, {-16, 0, 60}, {-16, 0, 75}, {-16, 0, 85}, {-8, 0, 92}}};
    GNV_Lane& detourLane = GNV::CreateNewLaneWithWaypoints(lanes, aside);
    SetSpeeds(detourLane, kSpeed);

    loop = loopLane;
    detour = detourLane;
    start = At(loopLane, {0, 0, 20});
    // The positions looked up here must fall on the 20 m grid. With a spacing of 25 the side would
    // be cut every 24 m, nothing would match z = 40, and the null junction would be dereferenced
    // below.
    junction = At(loopLane, {0, 0, 40});
    rejoin = At(loopLane, {0, 0, 100});
    corner = At(loopLane, {0, 0, 120});
    junction->interConnectionWaypoint = detourLane.waypoints.front();
    detourLane.waypoints.back()->interConnectionWaypoint = rejoin;
    // SetSpeeds() updated both lanes before the links existed, so they are updated again.
    loopLane.UpdateLane();
    detourLane.UpdateLane();
}

Ref<GNV_Lane> Straight(float length, float speed) {
    std::vector<Vec3> points;
    AddStraight(points, kZero, {0, 0, length});
    // AddStraight() leaves the end out. A 100 m lane gets 0, 20, 40, 60 and 80 from it, and 100
    // here.
    points.push_back({0, 0, length});
    GNV_Lane& lane = GNV::CreateNewLaneWithWaypoints(GNV::LaneContainer(), points);
    SetSpeeds(lane, speed);
    return lane;
}

GNV_TrafficLight& StopLight(Vec3 position, float red, float yellow, float green) {
    Object& post = Object::Create("TrafficLight", {position});
    BoxCollider& stop = post.AddChild("StopBox").Add<BoxCollider>();
    stop.isTrigger = true;
    stop.size = {8, 3, 1};
    GNV_TrafficLight& light = post.Add<GNV_TrafficLight>();
    light.triggerCollider = stop;
    light.redTimer = red;
    light.yellowTimer = yellow;
    light.greenTimer = green;
    light.redLightSource = post.AddChild("Red").Add<slipline::Light>();
    light.yellowLightSource = post.AddChild("Yellow").Add<slipline::Light>();
    light.greenLightSource = post.AddChild("Green").Add<slipline::Light>();
    return light;
}

GNV_SceneManager& Registry() {
    GNV_SceneManager& registry = GNV_SceneManager::Instance();
    registry.UpdateEverything();
    return registry;
}

GNV_CarController& PlaceCar(const Template& car, GNV_Waypoint& from, float ahead) {
    // The 0.45 m lift puts the car's root at its height above a floor at 0.
    const Pose pose{from.object.Position() + from.object.Forward() * ahead + Vec3(0, 0.45f, 0), from.object.Rotation()};
    Ref<GNV_Waypoint> route = from;
    // The route is set by the callback during instantiation, not after it. The callback holds its
    // own Ref to the waypoint.
    Object& made =
        car.Instantiate(pose, nullptr, [route](Object& root) { root.Get<GNV_CarController>()->SetWaypoint(*route); });
    return *made.Get<GNV_CarController>();
}

void RegisterSettings() {
    Resources::Register("GNV_Settings", [] { return GNV_Settings{}; });
}

// Only the part of the velocity along the heading counts, so a car sliding purely sideways reads
// 0.
float ForwardSpeed(GNV_CarController& car) { return Dot(car.Rigid()->Velocity(), car.object.Forward()) * kMpsToKmh; }

}  // namespace slipline::traffic_test
