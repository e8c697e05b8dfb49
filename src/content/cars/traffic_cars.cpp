#include "content/cars/traffic_cars.h"

#include <algorithm>
#include <utility>

#include "content/builders/mesh_builders.h"
#include "content/cars/car_model.h"
#include "content/sounds/engine_sounds.h"
#include "content/sounds/vehicle_sounds.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/resources.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/lookups.h"
#include "traffic/core/settings.h"

namespace slipline::content {
namespace {

using Type = GNV_VehicleTypes::VehicleType;
using LightType = GNV_CarController::LightType;

// Sections run from the nose back: {z, halfWidth, bottom, belt, deck, roof, roofHalfWidth}.

// A family saloon: three boxes, upright and roomy, on small wheels. The taxi is the same car in the firm's yellow.
const BodySection kSaloonSections[] = {
    {2.30f, 0.74f, 0.24f, 0.66f, 0.70f},
    {2.22f, 0.84f, 0.19f, 0.74f, 0.79f},
    {1.95f, 0.89f, 0.17f, 0.80f, 0.86f},
    {1.40f, 0.90f, 0.16f, 0.86f, 0.92f},
    {0.95f, 0.90f, 0.16f, 0.90f, 0.96f},
    {0.35f, 0.90f, 0.16f, 0.94f, 0.98f, 1.46f, 0.68f},
    {-0.50f, 0.90f, 0.16f, 0.96f, 1.00f, 1.48f, 0.70f},
    {-1.15f, 0.90f, 0.17f, 0.98f, 1.02f, 1.42f, 0.67f},
    {-1.60f, 0.895f, 0.18f, 1.00f, 1.05f},
    {-2.15f, 0.88f, 0.20f, 1.00f, 1.04f},
    {-2.27f, 0.84f, 0.24f, 0.97f, 1.00f},
    {-2.30f, 0.78f, 0.30f, 0.92f, 0.95f},
};
const float kSaloonGears[] = {3.6f, 2.1f, 1.4f, 1.0f, 0.8f};
const Lamp kSaloonHeadLamps[] = {{.center = {0.60f, 0.62f}, .size = {0.34f, 0.12f}, .roundness = 4, .tilt = 6}};
const Lamp kSaloonTailLamps[] = {{.center = {0.64f, 0.86f}, .size = {0.30f, 0.12f}, .roundness = 5}};
const Lamp kSaloonIndicators[] = {{.center = {0.76f, 0.50f}, .size = {0.09f, 0.05f}}};
// Amber, beside the tail lamps: the rear indicators.
const Lamp kSaloonRearIndicators[] = {{.center = {0.72f, 0.72f}, .size = {0.14f, 0.06f}, .roundness = 5}};
const Lamp kSaloonGrilles[] = {{.center = {0, 0.50f}, .size = {0.70f, 0.14f}, .roundness = 5, .centred = true}};
const Exhaust kSaloonExhausts[] = {{.center = {0.48f, 0.26f}, .radius = 0.032f}};

constexpr CarDesign SaloonLike(std::string_view name, Color paint) {
    return {
        .name = name,
        .length = 4.60f,
        .width = 1.80f,
        .height = 1.48f,
        .wheelbase = 2.70f,
        .track = 1.55f,
        .wheelRadius = 0.31f,
        .wheelWidth = 0.20f,
        .rideHeight = 0.16f,
        .massKg = 1350,
        .torqueNm = 200,
        .peakTorqueRpm = 4000,
        .maxRpm = 6500,
        .idleRpm = 800,
        .gearRatios = kSaloonGears,
        .finalDrive = 3.6f,
        .drive = DriveLayout::Front,
        .topSpeedKmh = 180,
        .body = kSaloonSections,
        .panels = {.frontBumper = 1.88f,
                   .rearBumper = -1.88f,
                   .bumperTop = 0.46f,
                   .bonnetRear = 1.00f,
                   .bootFront = -1.60f,
                   .doorFront = 1.00f,
                   .doorRear = -1.05f,
                   .rearDoorSplit = -0.12f},
        .paint = paint,
        .interior = Color::Hex(0x3a3a3e),
        .bPillar = -0.14f,
        .sideWindowRear = -1.10f,
        .headLamps = kSaloonHeadLamps,
        .tailLamps = kSaloonTailLamps,
        .indicators = kSaloonIndicators,
        .reverseLamps = kSaloonRearIndicators,
        .grilles = kSaloonGrilles,
        .exhausts = kSaloonExhausts,
        .wheels = {.spokes = 8, .spokeWidth = 0.03f, .rimShare = 0.62f, .caliper = Color::Hex(0x4a4d52)},
        .rearSeats = true,
        .mirrorZ = 0.84f,
    };
}

const CarDesign kSaloon = SaloonLike("Saloon", Color::Hex(0x8a9aa8));
const CarDesign kTaxi = SaloonLike("Taxi", Color::Hex(0xf2c318));

// A panel van: a short sloping nose, a steep windscreen and a tall box behind the front doors, blind at the sides.
const BodySection kVanSections[] = {
    {2.50f, 0.84f, 0.30f, 0.72f, 0.76f},
    {2.42f, 0.94f, 0.24f, 0.84f, 0.90f},
    {2.15f, 0.99f, 0.22f, 0.96f, 1.05f},
    {1.75f, 1.00f, 0.22f, 1.08f, 1.20f},
    {1.35f, 1.00f, 0.22f, 1.14f, 1.26f, 2.10f, 0.86f},
    {0.70f, 1.00f, 0.22f, 1.16f, 1.28f, 2.28f, 0.92f},
    {-0.50f, 1.00f, 0.22f, 1.16f, 1.28f, 2.30f, 0.93f},
    {-2.40f, 1.00f, 0.24f, 1.16f, 1.28f, 2.30f, 0.93f},
    {-2.58f, 0.98f, 0.28f, 1.14f, 1.26f, 2.26f, 0.91f},
};
const float kVanGears[] = {4.1f, 2.3f, 1.5f, 1.1f, 0.85f};
const Lamp kVanHeadLamps[] = {{.center = {0.68f, 0.80f}, .size = {0.30f, 0.18f}, .roundness = 4}};
const Lamp kVanTailLamps[] = {{.center = {0.90f, 0.95f}, .size = {0.12f, 0.30f}, .roundness = 5}};
const Lamp kVanIndicators[] = {{.center = {0.86f, 0.62f}, .size = {0.10f, 0.06f}}};
const Lamp kVanRearIndicators[] = {{.center = {0.90f, 0.72f}, .size = {0.12f, 0.10f}, .roundness = 5}};
const Lamp kVanGrilles[] = {{.center = {0, 0.72f}, .size = {0.90f, 0.16f}, .roundness = 5, .centred = true},
                            {.center = {0, 0.42f}, .size = {1.10f, 0.10f}, .roundness = 6, .centred = true}};
const Exhaust kVanExhausts[] = {{.center = {0.55f, 0.30f}, .radius = 0.035f}};

const CarDesign kVan{
    .name = "Van",
    .length = 5.08f,
    .width = 2.00f,
    .height = 2.30f,
    .wheelbase = 3.25f,
    .track = 1.72f,
    .wheelRadius = 0.36f,
    .wheelWidth = 0.22f,
    .rideHeight = 0.22f,
    .massKg = 2200,
    .torqueNm = 320,
    .peakTorqueRpm = 2200,
    .maxRpm = 4800,
    .idleRpm = 750,
    .gearRatios = kVanGears,
    .finalDrive = 3.9f,
    .drive = DriveLayout::Rear,
    .topSpeedKmh = 150,
    .body = kVanSections,
    .panels = {.frontBumper = 2.10f,
               .rearBumper = -2.35f,
               .bumperTop = 0.55f,
               .bonnetRear = 1.70f,
               .bootFront = -2.45f,
               .doorFront = 1.45f,
               .doorRear = 0.40f},
    .paint = Color::Hex(0xe8e8e4),
    .interior = Color::Hex(0x2e3034),
    .sideWindowRear = 0.45f,
    .headLamps = kVanHeadLamps,
    .tailLamps = kVanTailLamps,
    .indicators = kVanIndicators,
    .reverseLamps = kVanRearIndicators,
    .grilles = kVanGrilles,
    .exhausts = kVanExhausts,
    .wheels = {.spokes = 6,
               .spokeWidth = 0.05f,
               .rimShare = 0.58f,
               .rim = Color::Hex(0x9a9ea4),
               .caliper = Color::Hex(0x3a3c40)},
    .mirrorZ = 1.20f,
};

// A city bus: a long box on six-metre-apart axles, glass all along its sides and a tall flat windscreen.
const BodySection kBusSections[] = {
    {5.55f, 1.16f, 0.34f, 1.10f, 1.20f},
    {5.45f, 1.24f, 0.30f, 1.30f, 1.40f},
    {5.30f, 1.27f, 0.30f, 1.36f, 1.46f, 2.96f, 1.14f},
    {4.00f, 1.27f, 0.30f, 1.38f, 1.48f, 3.02f, 1.17f},
    {-5.60f, 1.27f, 0.30f, 1.38f, 1.48f, 3.02f, 1.17f},
    {-5.84f, 1.25f, 0.32f, 1.36f, 1.46f, 2.98f, 1.15f},
    {-5.95f, 1.20f, 0.36f, 1.30f, 1.40f},
};
const float kBusGears[] = {3.4f, 1.9f, 1.3f, 1.0f, 0.75f};
const Lamp kBusHeadLamps[] = {{.center = {0.92f, 0.70f}, .size = {0.36f, 0.16f}, .roundness = 4}};
const Lamp kBusTailLamps[] = {{.center = {1.04f, 1.00f}, .size = {0.16f, 0.36f}, .roundness = 5}};
const Lamp kBusIndicators[] = {{.center = {1.08f, 0.50f}, .size = {0.12f, 0.07f}}};
const Lamp kBusRearIndicators[] = {{.center = {1.04f, 0.70f}, .size = {0.16f, 0.12f}, .roundness = 5}};
const Lamp kBusGrilles[] = {{.center = {0, 0.52f}, .size = {1.40f, 0.12f}, .roundness = 6, .centred = true}};
const Exhaust kBusExhausts[] = {{.center = {-0.8f, 0.34f}, .radius = 0.05f}};

const CarDesign kBus{
    .name = "Bus",
    .length = 11.50f,
    .width = 2.54f,
    .height = 3.05f,
    .wheelbase = 5.90f,
    .track = 2.08f,
    .wheelRadius = 0.50f,
    .wheelWidth = 0.30f,
    .rideHeight = 0.30f,
    .massKg = 11000,
    .torqueNm = 1100,
    .peakTorqueRpm = 1400,
    .maxRpm = 2600,
    .idleRpm = 650,
    .gearRatios = kBusGears,
    .finalDrive = 5.2f,
    .drive = DriveLayout::Rear,
    .topSpeedKmh = 90,
    .body = kBusSections,
    .panels = {.frontBumper = 5.20f,
               .rearBumper = -5.70f,
               .bumperTop = 0.62f,
               .bonnetRear = 5.30f,
               .bootFront = -5.80f,
               .doorFront = 4.90f,
               .doorRear = 3.70f},
    .paint = Color::Hex(0x2a8c6e),
    .interior = Color::Hex(0x3c4a58),
    .bPillar = 0.30f,
    .sideWindowRear = -5.55f,
    .headLamps = kBusHeadLamps,
    .tailLamps = kBusTailLamps,
    .indicators = kBusIndicators,
    .reverseLamps = kBusRearIndicators,
    .grilles = kBusGrilles,
    .exhausts = kBusExhausts,
    .wheels = {.spokes = 10,
               .spokeWidth = 0.03f,
               .rimShare = 0.6f,
               .rim = Color::Hex(0xb8bcc2),
               .caliper = Color::Hex(0x303236)},
    .rearSeats = true,
    .mirrorZ = 5.30f,
};

const TrafficCarKind kKinds[] = {
    {&kSaloon, Type::Sedan, 10},
    {&kTaxi, Type::Taxi, 6},
    {&kVan, Type::Van, 5},
    {&kBus, Type::Bus, 3},
};

/// How each kind drives and sounds, beyond its design.
struct Handling {
    float comHeight;     ///< m above the ground; kept low so that a hard turn leans the body and never rolls it.
    float engineTorque;  ///< N·m at the peak.
    float maximumSpeed;  ///< km/h.
    float steerAngle;    ///< Degrees of lock.
    float raysAt;        ///< m above the ground that the forward rays run, through the other cars' bodies.
    bool randomPaint;    ///< False for a livery: the taxi's yellow, the bus company's green.
    EngineVoice voice;
};

struct KindHandling {
    const CarDesign* design;
    Handling handling;
};

/// The saloon's and the taxi's: a buzzy small four.
const Handling kSmallCarHandling{.comHeight = 0.40f,
                                 .engineTorque = 200,
                                 .maximumSpeed = 70,
                                 .steerAngle = 40,
                                 .raysAt = 0.6f,
                                 .randomPaint = true,
                                 .voice = {.cylinders = 4,
                                           .bodyHz = 130,
                                           .throatHz = 900,
                                           .throatShare = 0.4f,
                                           .drive = 1.5f,
                                           .mufflerHz = 2800,
                                           .overrunHz = 950,
                                           .intake = 0.08f,
                                           .burble = 0.2f}};

/// The same handling in a livery of its own.
Handling InLivery(Handling handling) {
    handling.randomPaint = false;
    return handling;
}

// The van's engine is a low diesel clatter, the bus's a deep slow six.
const KindHandling kHandlings[] = {
    {&kSaloon, kSmallCarHandling},
    {&kTaxi, InLivery(kSmallCarHandling)},
    {&kVan,
     {.comHeight = 0.55f,
      .engineTorque = 300,
      .maximumSpeed = 65,
      .steerAngle = 38,
      .raysAt = 0.7f,
      .randomPaint = true,
      .voice = {.cylinders = 4,
                .bodyHz = 95,
                .throatHz = 620,
                .throatShare = 0.35f,
                .drive = 1.6f,
                .mufflerHz = 2200,
                .overrunHz = 800,
                .mechanical = 0.08f,
                .burble = 0.3f}}},
    {&kBus,
     {.comHeight = 0.75f,
      .engineTorque = 1100,
      .maximumSpeed = 55,
      .steerAngle = 42,
      .raysAt = 0.8f,
      .randomPaint = false,
      .voice = {.cylinders = 6,
                .bodyHz = 62,
                .bodyQ = 2,
                .throatHz = 380,
                .throatShare = 0.3f,
                .drive = 1.4f,
                .mufflerHz = 1500,
                .overrunHz = 600,
                .mechanical = 0.1f,
                .burble = 0.35f}}},
};

const Handling& HandlingOf(const CarDesign& design) {
    for (const KindHandling& entry : kHandlings) {
        if (entry.design == &design) return entry.handling;
    }
    return kHandlings[0].handling;
}

constexpr float kGravity = 9.81f;         ///< m/s².
constexpr float kBrakeG = 0.8f;           ///< Deceleration that full brakes ask of the tyres.
constexpr float kTravel = 0.2f;           ///< m of suspension travel.
constexpr float kRestOnTravel = 0.5f;     ///< Where along its travel a wheel rests.
constexpr float kRideHz = 1.5f;           ///< Bounce frequency of the body on its springs.
constexpr float kDampingRatio = 0.45f;    ///< Of the critical damping of that bounce.
constexpr float kLoopRpm = 2400;          ///< Where the engine's loops are recorded.
constexpr float kLowestPitch = 0.55f;     ///< At a standstill of the engine; the loops are pitched up from here.
constexpr float kMaxAngularVelocity = 5;  ///< rad/s.
/// m that a car's origin stands above the ground at rest: where the traffic package lifts a car that it puts on a
/// waypoint, and where the side rays that steer it round an obstacle run, through the other cars' bodies.
constexpr float kRootHeight = 0.5f;
/// m beyond which a traffic car's body, and its wheels, are left undrawn: far past them a car is a few pixels, and
/// every one of its materials is a draw of its own.
constexpr float kBodyDrawDistance = 160;
constexpr float kWheelDrawDistance = 60;
constexpr float kSideRayStart = 5;  ///< m behind the nose.
constexpr float kShortestRay = 2;   ///< m ahead of the nose that a car looks when it barely moves.

// The traffic's own lamp slots, after the body's: the right-hand indicators get their own lens, so that each side
// can blink alone, then the cabin's slots and the taxi's roof sign.
constexpr std::size_t kRightIndicator = kCarSlotCount;
constexpr std::size_t kCabinBase = kRightIndicator + 1;
constexpr std::size_t kSign = kCabinBase + kCabinSlotCount;

/// An unlit lens that glows in its light's colour times this when the lamp is lit.
MaterialRef LampMaterial(std::string name, Color lens, float glow) {
    auto material = std::make_shared<Material>(Material::Shader::Emissive, lens, std::move(name));
    material->SetFloat(MaterialProperty::kSmoothness, 0.9f);
    material->SetColor(MaterialProperty::kEmission, kBlack);
    material->SetFloat(MaterialProperty::kEmissionStrength, glow);
    return material;
}

/// The model's body, panels and cabin in one mesh, so that a traffic car draws its shell in one renderer. The
/// indicators' lenses are split by side; the rear ones, built where the model has its reversing lamps, join them.
struct TrafficShell {
    MeshRef mesh;
    std::vector<MaterialRef> materials;
    CarModel model;
};

/// Moves the lenses of a slot that lie right of the centreline to the right indicators' slot, and those left of it to
/// the left indicators' slot.
void MoveIndicatorsBySide(Mesh& mesh, std::size_t from) {
    const std::vector<std::uint32_t> source = std::exchange(mesh.SubMesh(from), {});
    for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
        const float x = mesh.positions[source[i]].x + mesh.positions[source[i + 1]].x + mesh.positions[source[i + 2]].x;
        std::vector<std::uint32_t>& into = mesh.SubMesh(x > 0 ? kRightIndicator : kIndicator);
        into.insert(into.end(), {source[i], source[i + 1], source[i + 2]});
    }
}

TrafficShell BuildShell(const CarDesign& design) {
    TrafficShell shell;
    shell.model = BuildCarModel(design);
    const CarModel& model = shell.model;
    Mesh mesh;
    MergeInto(mesh, *model.body);
    for (const CarPanel& panel : model.panels) MergeInto(mesh, *panel.mesh, Placement(panel.pivot));
    MergeInto(mesh, *model.cabin, Mat4(1), kCabinBase);
    mesh.SubMesh(kSign);
    // Indicators: the front lenses stay in their slot for the left side; the right ones and the rear ones move.
    MoveIndicatorsBySide(mesh, kIndicator);
    MoveIndicatorsBySide(mesh, kReverseLamp);
    if (&design == &kTaxi) {
        // The roof sign, lit a little by day.
        float roof = 0;
        for (const BodySection& section : design.body) roof = std::max(roof, section.roof);
        MergeInto(mesh, BuildBox({0.62f, 0.16f, 0.22f}, 0.03f), Placement({0, roof + 0.08f, -0.35f}), kSign);
        MergeInto(mesh, BuildBox({0.5f, 0.03f, 0.16f}), Placement({0, roof + 0.005f, -0.35f}), kTrim);
    }
    mesh.name = std::string(design.name);
    mesh.Changed();
    shell.mesh = std::make_shared<const Mesh>(std::move(mesh));

    std::vector<MaterialRef> materials = model.bodyMaterials;
    materials[kHeadLamp] = LampMaterial("HeadLamp", Color::Hex(0xe8ecf4), 2.5f);
    materials[kTailLamp] = LampMaterial("BrakeLamp", Color::Hex(0x8c1018), 3.5f);
    materials[kIndicator] = LampMaterial("IndicatorLeft", Color::Hex(0xc8701a), 3.5f);
    materials.push_back(LampMaterial("IndicatorRight", Color::Hex(0xc8701a), 3.5f));
    for (const MaterialRef& cabin : model.cabinMaterials) materials.push_back(cabin);
    auto sign = std::make_shared<Material>(Material::Shader::Emissive, Color::Hex(0xfff2c0), "Sign");
    sign->SetColor(MaterialProperty::kEmission, Color::Hex(0xffe9a0));
    sign->SetFloat(MaterialProperty::kEmissionStrength, 0.4f);
    materials.push_back(sign);
    shell.materials = std::move(materials);
    return shell;
}

const TrafficShell& ShellOf(const CarDesign& design) {
    return Resources::Cached("Traffic Car Models/" + std::string(design.name), [&] { return BuildShell(design); });
}

struct EngineClips {
    AudioClipRef on, off;
    float recordedRpm = kLoopRpm;
};

const EngineClips& EngineClipsOf(const CarDesign& design) {
    return Resources::Cached("Sounds/Traffic Engine/" + std::string(design.name), [&] {
        const EngineVoice& voice = HandlingOf(design).voice;
        EngineClips clips;
        const std::string name(design.name);
        clips.on = EngineLoop(voice, "Traffic " + name + " On", kLoopRpm, true, clips.recordedRpm);
        clips.off = EngineLoop(voice, "Traffic " + name + " Off", kLoopRpm, false, clips.recordedRpm);
        return clips;
    });
}

/// The mean of the model's lamp points of a kind, on one side (1 right, -1 left) or both (0).
Vec3 LampCentre(const CarModel& model, CarLampPoint::Kind kind, float side) {
    Vec3 sum{};
    int count = 0;
    for (const CarLampPoint& lamp : model.lamps) {
        if (lamp.kind != kind || (side != 0 && lamp.position.x * side <= 0)) continue;
        sum += lamp.position;
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : Vec3{};
}

void AddBox(Object& root, std::string name, Vec3 center, Vec3 size) {
    Object& holder = root.AddChild(std::move(name), {0, -kRootHeight, 0});
    holder.SetLayer(root.Layer());
    BoxCollider& box = holder.Add<BoxCollider>();
    box.center = center;
    box.size = size;
}

/// The body's two boxes, a little inside what is drawn: up to the shoulder, and the cabin above it.
void AddBodyColliders(Object& root, const CarDesign& design) {
    float belt = 0, roof = 0, cabinFront = -1e9f, cabinRear = 1e9f, cabinHalf = 0;
    for (const BodySection& section : design.body) {
        belt += section.belt / static_cast<float>(design.body.size());
        if (section.roof <= 0) continue;
        roof = std::max(roof, section.roof);
        cabinFront = std::max(cabinFront, section.z);
        cabinRear = std::min(cabinRear, section.z);
        cabinHalf = std::max(cabinHalf, section.roofHalfWidth > 0 ? section.roofHalfWidth : 0.7f * section.halfWidth);
    }
    const float front = design.body.front().z, rear = design.body.back().z;
    const float bottom = design.rideHeight + 0.06f;
    AddBox(root, "BodyCollider", {0, (bottom + belt) / 2, (front + rear) / 2},
           {design.width * 0.96f, belt - bottom, (front - rear) * 0.97f});
    AddBox(root, "CabinCollider", {0, (belt + roof) / 2, (cabinFront + cabinRear) / 2},
           {2 * cabinHalf, roof - belt, cabinFront - cabinRear});
}

slipline::Light& AddLamp(Object& holder, std::string name, Vec3 at, Vec3 facing, slipline::Light::Type type,
                         Color color, float range) {
    slipline::Light& light = holder.AddChild(std::move(name), at, LookRotation(facing)).Add<slipline::Light>();
    light.type = type;
    light.color = color;
    light.range = range;
    light.spotAngle = 70;
    light.intensity = 0;
    light.renderMode = slipline::Light::RenderMode::Vertex;
    return light;
}

void BuildTrafficCar(Object& root, const TrafficCarKind& kind) {
    const CarDesign& design = *kind.design;
    const Handling& handling = HandlingOf(design);
    const TrafficShell& shell = ShellOf(design);
    const CarModel& model = shell.model;
    if (const GNV_Settings* const settings = GNV_Settings::Instance()) {
        root.SetLayer(Layers::Define(settings->trafficVehiclesLayer));
    }

    Rigidbody& body = root.Add<Rigidbody>();
    body.SetMass(design.massKg);
    const float m = design.massKg / 12;
    const float l2 = Square(design.length), w2 = Square(design.width), h2 = Square(design.height);
    body.SetInertiaTensor({m * (h2 + l2), m * (w2 + l2), m * (w2 + h2)});
    body.angularDrag = 0.3f;
    body.interpolation = Rigidbody::Interpolation::Interpolate;
    body.maxAngularVelocity = kMaxAngularVelocity;
    AddBodyColliders(root, design);
    Object& com = root.AddChild("COM", {0, handling.comHeight - kRootHeight, 0});

    GNV_CarController& car = root.Add<GNV_CarController>();
    car.rigid = body;
    car.COM = com;
    car.vehicleType = kind.type;
    const float front = design.body.front().z, rear = design.body.back().z;
    // The side rays that steer a car round an obstacle run from the box's rear corners and reach 10 m: the box ends
    // kSideRayStart behind the nose, so that they still reach what a car has backed away from; the bus's reach from
    // its middle. The shortest forward ray keeps a queue close enough for that.
    car.bounds = {.front = front,
                  .rear = std::max(rear, front - kSideRayStart),
                  .left = -design.width / 2,
                  .right = design.width / 2,
                  .up = design.height - kRootHeight,
                  .down = -kRootHeight};
    car.raycastDistance = kShortestRay;
    car.raycastOrigin = {0, handling.raysAt - kRootHeight, 0};
    // The rays see cars, the player's included, props in the road and the lights' stop boxes; not the kerbs,
    // buildings or the challenges' trigger volumes, and not the passive boxes that cars carry ahead of themselves.
    car.raycastLayermask = LayerMask::Of(root.Layer()) | LayerMask::Named({"QVX_Vehicle", "QVX_Prop"}) |
                           LayerMask::Of(GNV_TrafficLightLayer());
    // The package's own engine speeds, gears and final drive serve every kind; the torque sets how briskly it pulls.
    car.engineTorque = handling.engineTorque;
    car.maximumSpeed = handling.maximumSpeed;
    car.steerAngle = handling.steerAngle;
    car.brakeTorque = kBrakeG * kGravity * design.massKg * design.wheelRadius / 4;
    car.CreateEngineTorqueCurve();
    car.canTakeover = true;
    car.canCrash = true;
    // A bump in a queue or a scrape while changing lanes is no crash; a knock at 20 km/h is.
    car.crashImpact = 6;
    car.disableAfterCrash = 6;
    car.checkUpsideDown = true;

    // The shell
    const Vec3 ground{0, -kRootHeight, 0};
    Object& drawn = root.AddChild("Body", ground);
    MeshRenderer& renderer = drawn.Add<MeshRenderer>(shell.mesh, shell.materials);
    renderer.cullDistance = kBodyDrawDistance;
    const Vec3 size = shell.mesh->LocalBounds().Size();
    drawn.Add<BlobShadow>().size = {size.x * 1.05f, size.z * 1.04f};
    if (handling.randomPaint) car.paints.push_back({.meshRenderer = renderer, .materialIndex = kPaint});

    // Lamps: one light for each job, and the lenses of that job glow with it.
    using Kind = CarLampPoint::Kind;
    Object& lamps = root.AddChild("Lamps", ground);
    const Vec3 head = LampCentre(model, Kind::Head, 0) + Vec3{0, 0, 0.1f};
    const Vec3 tail = LampCentre(model, Kind::Tail, 0) - Vec3{0, 0, 0.1f};
    const auto lamp = [&](slipline::Light& light, LightType type, std::size_t slot, float intensity) {
        car.lights.push_back({.light = light,
                              .lightType = type,
                              .intensity = intensity,
                              .meshRenderer = renderer,
                              .materialIndex = static_cast<int>(slot)});
    };
    using LightKind = slipline::Light::Type;
    lamp(AddLamp(lamps, "Headlight", head, kForward, LightKind::Spot, Color::Hex(0xfff1d8), 28), LightType::Headlight,
         kHeadLamp, 1.6f);
    lamp(AddLamp(lamps, "BrakeLight", tail, -kForward, LightKind::Point, Color::Hex(0xff2a1c), 4), LightType::Brake,
         kTailLamp, 1);
    const float side = design.width / 2 + 0.1f;
    lamp(AddLamp(lamps, "IndicatorLeft", {-side, 0.6f, 0}, -kRight, LightKind::Point, Color::Hex(0xff9a1e), 3.5f),
         LightType::Indicator_L, kIndicator, 1);
    lamp(AddLamp(lamps, "IndicatorRight", {side, 0.6f, 0}, kRight, LightKind::Point, Color::Hex(0xff9a1e), 3.5f),
         LightType::Indicator_R, kRightIndicator, 1);

    // Wheels: the drawn ones follow the colliders, which hang from the top of their travel.
    Object& wheelModels = root.AddChild("Wheels", ground);
    Object& colliders = root.AddChild("WheelColliders", ground);
    const float corner = design.massKg / 4;
    const float omega = 2 * kPi * kRideHz;
    for (const CarWheel& wheel : model.wheels) {
        Object& holder = wheelModels.AddChild(wheel.name, wheel.center);
        Object& spinning = holder.AddChild("Model");
        spinning.SetLocalScale({wheel.left ? 1.f : -1.f, 1, 1});
        spinning.Add<MeshRenderer>(model.wheel, model.wheelMaterials).cullDistance = kWheelDrawDistance;

        WheelCollider& collider =
            colliders.AddChild(wheel.name + "Collider", wheel.center + kUp * kTravel * (1 - kRestOnTravel))
                .Add<WheelCollider>();
        collider.radius = design.wheelRadius;
        collider.suspensionDistance = kTravel;
        collider.mass = std::min(design.massKg / 25, 120.f);
        collider.suspensionSpring = {.spring = corner * Square(omega),
                                     .damper = 2 * kDampingRatio * corner * omega,
                                     .targetPosition = kRestOnTravel};
        car.wheels.push_back({.wheelModel = spinning,
                              .wheelCollider = collider,
                              .isTraction = wheel.driven,
                              .isSteering = wheel.steered,
                              .isBraking = true});
    }

    // Sound: the engine's loops on and off throttle, pitched from a little below the loops' own pitch at idle, and
    // quieter than the player's car; the horn for a car that stands in the way.
    const EngineClips& clips = EngineClipsOf(design);
    car.engineSoundOn = clips.on;
    car.engineSoundOff = clips.off;
    car.horn = HornClip();
    car.minAudioVolume = 0.04f;
    car.maxAudioVolume = 0.28f;
    car.minAudioPitch = kLowestPitch;
    car.maxAudioPitch = kLowestPitch + (1 - kLowestPitch) * car.maxEngineRPM / clips.recordedRpm;
    car.minAudioRadius = 6;
    car.maxAudioRadius = 60;
}

}  // namespace

std::span<const TrafficCarKind> TrafficCars() { return kKinds; }

std::string TrafficCarResourceName(const TrafficCarKind& kind) {
    return "Traffic Cars/" + std::string(kind.design->name);
}

Template TrafficCarTemplate(const TrafficCarKind& kind) {
    return Template(std::string(kind.design->name), [&kind](Object& root) { BuildTrafficCar(root, kind); });
}

void RegisterTrafficCarTemplates() {
    for (const TrafficCarKind& kind : kKinds) {
        Resources::Register(TrafficCarResourceName(kind), [&kind] { return TrafficCarTemplate(kind); });
    }
}

Template TrafficCarTemplateOf(const TrafficCarKind& kind) {
    const Template* const found = Resources::Load<Template>(TrafficCarResourceName(kind));
    return found ? *found : Template{};
}

}  // namespace slipline::content
