#include "content/cars/car_template.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/cars/car_object.h"
#include "content/cars/customization.h"
#include "content/cars/damage_setup.h"
#include "content/cars/player_cars.h"
#include "content/effects/effects.h"
#include "content/screens/race_screen.h"
#include "content/sounds/car_sounds.h"
#include "game/race/drift_stabilizer.h"
#include "game/race/player_manager.h"
#include "online/sync/vehicle_sync.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/resources.h"
#include "vehicle/addons/limiter.h"
#include "vehicle/addons/nos.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/camera/exterior_cameras.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/clutch.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/handling/aerodynamics.h"
#include "vehicle/handling/stability.h"
#include "vehicle/input/input.h"
#include "vehicle/settings/settings.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::content {
namespace {

constexpr float kGravity = 9.81f;            ///< m/s².
constexpr float kRestOnTravel = 0.5f;        ///< Where along its travel a wheel rests, whatever the load.
constexpr float kColliderClearance = 0.06f;  ///< m that the body's box keeps above the lowest point of the body.
constexpr float kTorqueAtIdle = 0.55f;       ///< Share of the peak torque at idle.
constexpr float kTorqueAtLimit = 0.82f;      ///< Share of the peak torque at the limiter.
constexpr float kShiftUpAt = 0.92f;          ///< Share of the limiter's rpm.
constexpr float kShiftDownAt = 0.5f;         ///< Share of the limiter's rpm.
constexpr float kMaxAngularVelocity = 6;     ///< rad/s.

struct NamedTuning {
    std::string_view name;
    CarTuning tuning;
};

// The player cars' handling, in the catalogue's order. Lighter, softer and more forgiving first; the later cars sit
// lower, stiffer and on more grip. The heavy and the tail-heavy cars keep more grip in a slide, so that they straighten
// as quickly as the rest when the keys are let go.
const NamedTuning kTunings[] = {
    {"Finch", {.comHeight = 0.46f, .comForward = 0.08f, .rideHz = 1.45f, .maxSteerAngle = 38}},
    // The all-wheel-drive cars' front wheels pull a slide straight under power: their tails need no extra grip.
    {"Scamp", {.comHeight = 0.50f, .comForward = 0.22f, .rideHz = 1.6f, .maxSteerAngle = 37, .driftGripRearExtra = 0}},
    {"Heron", {.comHeight = 0.50f, .comForward = 0.05f, .rideHz = 1.5f, .maxSteerAngle = 36}},
    {"Brawler",
     {.comHeight = 0.52f, .comForward = 0.12f, .rideHz = 1.4f, .maxSteerAngle = 36, .driftGripLowest = 0.6f}},
    {"Wedgetail",
     {.comHeight = 0.42f,
      .comForward = -0.08f,
      .rideHz = 1.7f,
      .travel = 0.17f,
      .maxSteerAngle = 36,
      .driftGripLowest = 0.66f}},
    {"Halcyon",
     {.comHeight = 0.40f,
      .comForward = -0.12f,
      .rideHz = 1.8f,
      .travel = 0.14f,
      .maxSteerAngle = 35,
      .driftGripLowest = 0.65f,
      .driftGripRearExtra = 0}},
};

/// The body's outline, read from its sections.
struct Outline {
    float front = 0, rear = 0, belt = 0, roof = 0;
    float cabinFront = 0, cabinRear = 0, cabinHalfWidth = 0;
};

Outline OutlineOf(const CarDesign& design) {
    Outline outline;
    outline.front = design.body.front().z;
    outline.rear = design.body.back().z;
    outline.cabinFront = -1e9f;
    outline.cabinRear = 1e9f;
    float beltSum = 0;
    for (const BodySection& section : design.body) {
        beltSum += section.belt;
        if (section.roof <= 0) continue;
        outline.roof = std::max(outline.roof, section.roof);
        outline.cabinFront = std::max(outline.cabinFront, section.z);
        outline.cabinRear = std::min(outline.cabinRear, section.z);
        const float half = section.roofHalfWidth > 0 ? section.roofHalfWidth : 0.7f * section.halfWidth;
        outline.cabinHalfWidth = std::max(outline.cabinHalfWidth, half);
    }
    outline.belt = beltSum / static_cast<float>(design.body.size());
    return outline;
}

BoxCollider& AddBox(Object& root, std::string name, Vec3 center, Vec3 size) {
    Object& holder = root.AddChild(std::move(name));
    holder.tag = "Player";
    holder.SetLayer(root.Layer());
    BoxCollider& box = holder.Add<BoxCollider>();
    box.center = center;
    box.size = size;
    return box;
}

/// The body's two boxes, a little inside what is drawn: the shell up to the shoulder, and the cabin above it.
void AddBodyColliders(Object& root, const CarDesign& design) {
    const Outline outline = OutlineOf(design);
    const float bottom = design.rideHeight + kColliderClearance;
    const float length = outline.front - outline.rear;
    AddBox(root, "BodyCollider", {0, (bottom + outline.belt) / 2, (outline.front + outline.rear) / 2},
           {design.width * 0.96f, outline.belt - bottom, length * 0.97f});
    if (outline.roof > outline.belt) {
        AddBox(root, "CabinCollider",
               {0, (outline.belt + outline.roof) / 2, (outline.cabinFront + outline.cabinRear) / 2},
               {2 * outline.cabinHalfWidth, outline.roof - outline.belt, outline.cabinFront - outline.cabinRear});
    }
}

/// The moments of a solid box of the car's size and mass, the vertical one scaled by the tuning.
Vec3 BodyInertia(const CarDesign& design, const CarTuning& tuning) {
    const float m = design.massKg / 12;
    const float l2 = Square(design.length), w2 = Square(design.width), h2 = Square(design.height);
    return {m * (h2 + l2), m * (w2 + l2) * tuning.yawInertiaShare, m * (w2 + h2)};
}

QVX_WheelCollider& AddWheel(Object& axle, const CarWheel& wheel, Object& model, const CarDesign& design,
                            const CarTuning& tuning) {
    Object& holder = axle.AddChild(wheel.name + "Collider", wheel.center + kUp * tuning.travel * (1 - kRestOnTravel));
    WheelCollider& collider = holder.Add<WheelCollider>();
    collider.radius = design.wheelRadius;
    collider.suspensionDistance = tuning.travel;
    collider.forceAppPointDistance = 0.1f;
    collider.mass = design.massKg / 25;
    // A quarter of the car bouncing at the tuned frequency, damped at the tuned share of critical.
    const float corner = design.massKg / 4;
    const float omega = 2 * kPi * tuning.rideHz;
    collider.suspensionSpring = {.spring = corner * Square(omega),
                                 .damper = 2 * tuning.dampingRatio * corner * omega,
                                 .targetPosition = kRestOnTravel};

    QVX_WheelCollider& part = holder.Add<QVX_WheelCollider>();
    part.wheelModel = model;
    part.wheelbase = design.wheelbase;
    part.trackWidth = design.track;
    part.minSidewaysStiffnessForDrift = tuning.driftGripLowest + (wheel.front ? 0 : tuning.driftGripRearExtra);
    part.maxSidewaysStiffnessForDrift = tuning.driftGripHighest;
    return part;
}

struct Axles {
    QVX_Axle* front = nullptr;
    QVX_Axle* rear = nullptr;
};

Axles AddAxles(Object& root, Object& wheelModels, const CarModel& model, const CarDesign& design,
               const CarTuning& tuning) {
    Object& container = root.AddChild("Axles");
    container.Add<QVX_Axles>();
    const float brakeTorque = tuning.brakeG * kGravity * design.massKg * design.wheelRadius;
    Axles axles;
    for (const bool front : {true, false}) {
        Object& holder = container.AddChild(front ? "Axle Front" : "Axle Rear");
        QVX_Axle& axle = holder.Add<QVX_Axle>();
        for (const CarWheel& wheel : model.wheels) {
            if (wheel.front != front) continue;
            Object* const wheelModel = wheelModels.FindChild(wheel.name)->FindChild("Model");
            QVX_WheelCollider& part = AddWheel(holder, wheel, *wheelModel, design, tuning);
            (wheel.left ? axle.leftWheelCollider : axle.rightWheelCollider) = part;
            (wheel.left ? axle.leftWheelModel : axle.rightWheelModel) = *wheelModel;
        }
        axle.isSteer = front;
        axle.isBrake = true;
        axle.isHandbrake = !front;
        axle.maxSteerAngle = tuning.maxSteerAngle;
        axle.steerSpeed = tuning.steerSpeed;
        axle.antirollForce = front ? tuning.antiRollFront : tuning.antiRollRear;
        axle.maxBrakeTorque = brakeTorque * (front ? tuning.frontBrakeShare : 1 - tuning.frontBrakeShare);
        axle.handbrakeMultiplier = tuning.handbrakeStrength;
        (front ? axles.front : axles.rear) = &axle;
    }
    return axles;
}

QVX_Engine& AddEngine(Object& root, const CarDesign& design) {
    QVX_Engine& engine = root.AddChild("Engine").Add<QVX_Engine>();
    engine.minEngineRPM = design.idleRpm;
    engine.maxEngineRPM = design.maxRpm;
    engine.maximumTorqueAsNM = design.torqueNm;
    engine.maxTorqueAtRPM = design.peakTorqueRpm;
    engine.NMCurve = Curve{{design.idleRpm, kTorqueAtIdle}, {design.peakTorqueRpm, 1}, {design.maxRpm, kTorqueAtLimit}};
    engine.autoCreateNMCurve = false;
    return engine;
}

/// The body-space pose of one of the model's mounts; the origin when the model has none of that name.
Pose MountPose(const CarModel& model, std::string_view name) {
    for (const CarMount& mount : model.mounts) {
        if (mount.name == name) return {mount.position, LookRotation(mount.forward)};
    }
    return {};
}

void AddAddons(Object& root, const CarModel& model) {
    Object& holder = root.AddChild("Addons");
    holder.Add<QVX_OtherAddons>();
    holder.AddChild("Nitrous").Add<QVX_Nos>();
    holder.AddChild("Limiter").Add<QVX_Limiter>();
    // Where the vehicle camera sits in its hood and wheel views: on the bonnet, and low on the front bumper.
    Object& cameras = holder.AddChild("ExteriorCameras");
    cameras.Add<QVX_Exterior_Cameras>();
    const Pose hood = MountPose(model, "BonnetCamera");
    cameras.AddChild("HoodCamera", hood.position, hood.rotation).Add<QVX_HoodCamera>();
    const Pose bumper = MountPose(model, "BumperCamera");
    cameras.AddChild("WheelCamera", bumper.position, bumper.rotation).Add<QVX_WheelCamera>();
}

QVX_Gearbox& AddGearbox(Object& root, const CarDesign& design) {
    QVX_Gearbox& gearbox = root.AddChild("Gearbox").Add<QVX_Gearbox>();
    gearbox.gearRatios.assign(design.gearRatios.begin(), design.gearRatios.end());
    gearbox.transmissionType = QVX_Gearbox::TransmissionType::Automatic;
    gearbox.shiftUpRPM = kShiftUpAt * design.maxRpm;
    gearbox.shiftDownRPM = kShiftDownAt * design.maxRpm;
    gearbox.shiftingTime = 0.2f;
    return gearbox;
}

QVX_Differential& AddDifferential(Object& root, std::string name, const CarTuning& tuning, const CarDesign& design) {
    QVX_Differential& differential = root.AddChild(std::move(name)).Add<QVX_Differential>();
    differential.differentialType = QVX_Differential::DifferentialType::Limited;
    differential.limitedSlipRatio = tuning.limitedSlipRatio;
    differential.finalDriveRatio = design.finalDrive;
    return differential;
}

}  // namespace

void BuildCar(Object& root, const CarDesign& design, const CarTuning& tuning) {
    const CarModel& model = CarModelOf(design);
    root.tag = "Player";
    if (const QVX_Settings* const settings = QVX_Settings::Instance()) {
        root.SetLayer(Layers::Find(settings->QVXLayer));
    }

    Rigidbody& body = root.Add<Rigidbody>();
    body.SetMass(design.massKg);
    body.SetInertiaTensor(BodyInertia(design, tuning));
    body.angularDrag = 0.1f;
    body.interpolation = Rigidbody::Interpolation::Interpolate;
    body.collisionDetection = Rigidbody::Detection::Continuous;
    body.maxAngularVelocity = kMaxAngularVelocity;
    AddBodyColliders(root, design);
    root.Add<QVX_CarController>();
    KZ_PlayerManager& player = root.Add<KZ_PlayerManager>();
    // Pulls a sliding car back towards a track's waypoint path; off on maps without one.
    root.Add<KZ_DriftStabilizer>();
    // Online, the car follows its owner on every other client, and shows its owner's name and scores there; offline
    // and outside a room it is the player's own. The stream holds the vehicle's state, then the score.
    QVX_AurexSync& sync = QVX_AurexSync::AddTo(root);
    NetworkView& view = *root.Get<NetworkView>();
    view.Observe(sync);
    view.Observe(player);
    AddNicknameText(root);

    PlaceCarModel(model, root);
    Object& wheelModels = *root.FindChild("Wheels");

    // Along the torque's path, so that a request reaches the wheels in the step that made it.
    QVX_Input& input = root.AddChild("Input").Add<QVX_Input>();
    input.applyHandBrakeOnDisable = true;
    QVX_Engine& engine = AddEngine(root, design);
    AddAddons(root, model);
    QVX_Clutch& clutch = root.AddChild("Clutch").Add<QVX_Clutch>();
    clutch.engageRPM = design.idleRpm + 250;
    QVX_Gearbox& gearbox = AddGearbox(root, design);
    QVX_Differential* const rearDifferential =
        design.drive != DriveLayout::Front ? &AddDifferential(root, "Differential", tuning, design) : nullptr;
    QVX_Differential* const frontDifferential =
        design.drive != DriveLayout::Rear ? &AddDifferential(root, "Differential Front", tuning, design) : nullptr;
    const Axles axles = AddAxles(root, wheelModels, model, design, tuning);

    engine.outputEvent.Subscribe(clutch, &QVX_Clutch::ReceiveOutput);
    clutch.outputEvent.Subscribe(gearbox, &QVX_Gearbox::ReceiveOutput);
    const auto connect = [&gearbox](QVX_Differential* differential, QVX_Axle& axle) {
        if (!differential) return;
        differential->connectedAxle = axle;
        gearbox.outputEvent.Subscribe(*differential, &QVX_Differential::ReceiveOutput);
    };
    connect(rearDifferential, *axles.rear);
    connect(frontDifferential, *axles.front);

    QVX_Stability& stability = root.AddChild("Stability").Add<QVX_Stability>();
    // Stability control steps in only once an axle slides far, so that a handbrake turn still swings the tail.
    stability.engageESPThreshold = 0.9f;
    stability.driftAngleLimiter = true;
    stability.maxDriftAngle = tuning.maxDriftAngle;
    stability.driftAngleCorrectionFactor = tuning.driftAngleCorrection;
    stability.tractionHelperStrength = tuning.tractionHelperStrength;
    stability.steerHelperStrength = tuning.steerHelperStrength;

    QVX_AeroDynamics& aero = root.AddChild("Aerodynamics").Add<QVX_AeroDynamics>();
    aero.downForce = tuning.downForce;
    aero.object.AddChild("COM", {0, tuning.comHeight, tuning.comForward});

    AddVehicleDamage(root, model);
    AddCarEffects(root, model);
    AddVehicleAudio(root, design);
    AddCustomization(root, *root.FindChild("Body"), model, design);
}

const CarTuning& TuningOf(const CarDesign& design) {
    for (const NamedTuning& entry : kTunings) {
        if (entry.name == design.name) return entry.tuning;
    }
    Log::Fatal(fmt::format("The car {} has no tuning", design.name));
}

std::string PlayerCarResourceName(const CarDesign& design) { return "Player Cars/" + std::string(design.name); }

const CarModel& CarModelOf(const CarDesign& design) {
    return Resources::Cached("Car Models/" + std::string(design.name), [&] { return BuildCarModel(design); });
}

Template CarTemplate(const CarDesign& design, const CarTuning& tuning) {
    return Template(std::string(design.name), [&design, tuning](Object& root) { BuildCar(root, design, tuning); });
}

Template CarWheelTemplate(const CarDesign& design) {
    return Template(std::string(design.name) + " Wheel", [&design](Object& root) {
        const CarModel& model = CarModelOf(design);
        root.AddChild("Model").Add<MeshRenderer>(model.wheel, model.wheelMaterials);
    });
}

void RegisterPlayerCarTemplates() {
    for (const CarDesign& design : PlayerCars()) {
        Resources::Register(PlayerCarResourceName(design), [&design] { return CarTemplate(design, TuningOf(design)); });
    }
}

Template PlayerCarTemplate(std::size_t index) {
    const std::span<const CarDesign> cars = PlayerCars();
    if (index >= cars.size()) return {};
    const Template* const found = Resources::Load<Template>(PlayerCarResourceName(cars[index]));
    return found ? *found : Template{};
}

}  // namespace slipline::content
