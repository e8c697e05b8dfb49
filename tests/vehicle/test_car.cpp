/*
 * Builds in code what the vehicle tests share: settings assets, ground, terrain and a drivable
 * car. The car's body comes first, then its drivetrain parts and two axles, and the links between
 * them last, so that torque can pass from the engine through clutch, gearbox and differential to
 * the rear axle. Settings and ground go in before a car is instantiated. A driven car is then run
 * for a moment before it takes the input record through which a test steers it.
 */
#include "test_car.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/resources.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/clutch.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/handling/aerodynamics.h"
#include "vehicle/handling/stability.h"
#include "vehicle/input/input.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kHalfTrack = 0.78f;   ///< m.
constexpr float kFrontAxleZ = 1.3f;   ///< m.
constexpr float kRearAxleZ = -1.25f;  ///< m.

// The model and the collider holder are siblings at one position, so the visible wheel can move
// without carrying its collider along. `position` is local to the axle's holder.
QVX_WheelCollider& AddWheel(Object& axle, const std::string& name, Vec3 position) {
    Object& model = axle.AddChild("Model_" + name, position);
    Object& holder = axle.AddChild("WheelCollider_" + name, position);
    WheelCollider& collider = holder.Add<WheelCollider>();
    collider.radius = 0.34f;
    collider.suspensionDistance = 0.2f;
    collider.suspensionSpring = {.spring = 50000, .damper = 3500, .targetPosition = 0.5f};
    QVX_WheelCollider& wheel = holder.Add<QVX_WheelCollider>();
    wheel.wheelModel = model;
    return wheel;
}

/// `end` is "F" or "R".
QVX_Axle& AddAxle(Object& axles, const std::string& end, float z) {
    // The holder gets no offset of its own: the axle's z goes into the wheel positions instead.
    Object& holder = axles.AddChild(end == "F" ? "QVX_Axle_Front" : "QVX_Axle_Rear");
    QVX_Axle& axle = holder.Add<QVX_Axle>();
    QVX_WheelCollider& left = AddWheel(holder, end + "L", {-kHalfTrack, 0, z});
    QVX_WheelCollider& right = AddWheel(holder, end + "R", {kHalfTrack, 0, z});
    axle.leftWheelCollider = left;
    axle.rightWheelCollider = right;
    // The axle keeps its own links to the models, taken from the wheels so that both name the same
    // objects.
    axle.leftWheelModel = left.wheelModel;
    axle.rightWheelModel = right.wheelModel;
    return axle;
}

void BuildCar(Object& root) {
    Rigidbody& body = root.Add<Rigidbody>();
    body.SetMass(1200);
    body.angularDrag = 0.1f;
    BoxCollider& box = root.Add<BoxCollider>();
    // The box spans 0.1 to 0.8 m above the root, so with the root at 0.45 m its underside is 0.55
    // m over the ground and the wheels carry the car.
    box.center = {0, 0.45f, 0};
    box.size = {1.7f, 0.7f, 4.1f};
    root.Add<QVX_CarController>();

    // Along the torque's path, so that a request reaches the wheels in the step that made it.
    root.AddChild("Input").Add<QVX_Input>();
    QVX_Engine& engine = root.AddChild("Engine").Add<QVX_Engine>();
    QVX_Clutch& clutch = root.AddChild("Clutch").Add<QVX_Clutch>();
    QVX_Gearbox& gearbox = root.AddChild("Gearbox").Add<QVX_Gearbox>();
    QVX_Differential& differential = root.AddChild("Differential").Add<QVX_Differential>();
    Object& axles = root.AddChild("Axles");
    axles.Add<QVX_Axles>();
    QVX_Axle& front = AddAxle(axles, "F", kFrontAxleZ);
    QVX_Axle& rear = AddAxle(axles, "R", kRearAxleZ);
    root.AddChild("Stability").Add<QVX_Stability>();
    root.AddChild("Aero").Add<QVX_AeroDynamics>();

    // Each stage subscribes to the one before it. The differential has no subscriber here: it is
    // given its axle directly, and leaving out any one link would cut the rear wheels off from the
    // engine.
    engine.outputEvent.Subscribe(clutch, &QVX_Clutch::ReceiveOutput);
    clutch.outputEvent.Subscribe(gearbox, &QVX_Gearbox::ReceiveOutput);
    gearbox.outputEvent.Subscribe(differential, &QVX_Differential::ReceiveOutput);
    differential.connectedAxle = rear;
    front.isSteer = front.isBrake = true;
    rear.isPower = rear.isBrake = rear.isHandbrake = true;
    // The stock front share of the brakes is larger.
    front.maxBrakeTorque = 3000;
    // The front axle gets 3000 of 4800 in all, which is 62.5 % of the braking.
    rear.maxBrakeTorque = 1800;
}

}  // namespace

void RegisterTestSettings(QVX_Settings settings) {
    // The factory holds its own copy of the settings and returns a fresh copy per call, so the
    // caller's object may go out of scope.
    Resources::Register("QVX_Settings", [settings] { return settings; });
    // One default entry, so that ground index 0 exists.
    Resources::Register("QVX_GroundMaterials", [] { return QVX_GroundMaterials{.frictions = {{}}}; });
}

QVX_Settings TestSettingsWithPresets() {
    QVX_Settings settings;
    QVX_Settings::BehaviorType balanced{.behaviorName = "Balanced", .steeringCurve = {{0, 1}, {100, 0.4f}}};
    QVX_Settings::BehaviorType drift{.behaviorName = "Drift",
                                     .highSpeedWheelStabilizer = false,
                                     .driftMode = true,
                                     .steeringCurve = {{0, 1}, {100, 0.8f}}};
    QVX_Settings::BehaviorType grip{.behaviorName = "Grip", .steeringCurve = {{0, 1}, {100, 0.3f}}};
    // The order fixes the indices that tests select by, and 2 below picks grip. The presets differ
    // most at 100 on the steering curve: 0.4 balanced, 0.8 drift, 0.3 grip.
    settings.behaviorTypes = {balanced, drift, grip};
    settings.behaviorSelectedIndex = 2;
    return settings;
}

Template TestCar() { return Template("Test Car", BuildCar); }

void AddGround() {
    // A box 1 m high centred at -0.5 has its top face exactly at y = 0.
    BoxCollider& ground = Object::Create("Ground", {{0, -0.5f, 0}, kIdentity}).Add<BoxCollider>();
    ground.size = {2000, 1, 2000};
}

TerrainCollider& AddTestTerrain(const std::string& name, bool withData) {
    TerrainCollider& terrain = Object::Create(name, {{-10, 0, -10}, kIdentity}).Add<TerrainCollider>();
    // This leaves before any data is made, so the collider exists but has none set.
    if (!withData) return terrain;
    auto data = std::make_shared<TerrainData>(IVec2{2, 2}, Vec2{20, 20}, 4, 2);
    const float sand[] = {0, 1};
    // Four texels over 20 m are 5 m each, so column 3 starts at -10 + 15 = 5 m. All four rows of
    // it get full weight on layer 1 and none on layer 0.
    for (int z = 0; z < 4; ++z) data->SetWeights(3, z, sand);
    terrain.SetData(std::move(data));
    return terrain;
}

DrivenCar::DrivenCar(TestApp& app, Pose pose) : car(*TestCar().Instantiate(pose).Get<QVX_CarController>()) {
    // Applying the behaviour preset gives the input part a fresh record, so the car is driven only after that.
    app.Run(0.15f);
    car.Inputs()->OverrideInputs(record);
    // One more frame with the record in place, before the test gets the car.
    app.RunFrames();
}

// Both accessors dereference what the car reports, so they need a car whose axles have been found.
QVX_Axle& DrivenCar::Front() { return *car.FrontAxle(); }
QVX_Axle& DrivenCar::Rear() { return *car.RearAxle(); }

}  // namespace slipline
