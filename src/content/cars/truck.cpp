#include "content/cars/truck.h"

#include "content/builders/mesh_builders.h"
#include "content/cars/car_model.h"
#include "online/sync/vehicle_sync.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/resources.h"
#include "vehicle/addons/recorder.h"
#include "vehicle/addons/trailer.h"
#include "vehicle/effects/lights.h"
#include "vehicle/settings/settings.h"

namespace slipline::content {
namespace {

// The fifth wheel: where the trailer's kingpin sits on the truck, in the truck's space.
constexpr float kFifthWheelHeight = 1.5f;  ///< m above the ground the truck stands on.
constexpr float kFifthWheelZ = -1.6f;      ///< m forward of the middle of the wheelbase.

// The trailer, in its own space: on the ground, z forward from the middle of its box.
constexpr float kKingpinZ = 4.0f;
constexpr float kDeckBottom = kFifthWheelHeight;  ///< m: the underside, which the truck's chassis passes below.
constexpr float kBoxLength = 9.6f;
constexpr float kBoxWidth = 2.45f;
constexpr float kBoxHeight = 2.6f;
constexpr float kBoxMiddleZ = 0.2f;
constexpr float kLegsZ = 2.0f;  ///< Clear of the truck's tail when it stands hitched under the kingpin.
constexpr float kLegHalfSpread = 0.9f;
constexpr float kTrailerMassKg = 2400;
constexpr float kTrailerWheelTravel = 0.22f;  ///< m.
constexpr float kTrailerRideHz = 2.2f;
constexpr float kTrailerDampingRatio = 0.4f;
constexpr float kTrailerHalfTrack = 1.0f;
constexpr float kTrailerAxlesZ[] = {-2.7f, -3.9f};
constexpr float kBrakeLampIntensity = 2;
constexpr float kBrakeLampRange = 4;                    ///< m.
constexpr Color kBrakeLampGlow{2.2f, 0.12f, 0.08f, 1};  ///< The lens when lit; brighter than white blooms.
/// m that the rear springs stand up when the legs take their share of the weight off them: the wheels' tops of travel
/// sit this much higher, so that a trailer alone stands level and does not creep down its own slope.
constexpr float kLegsTakeOverDrop = 0.07f;

// Sections run from the nose back: {z, halfWidth, bottom, belt, deck, roof, roofHalfWidth}. A tall flat-fronted cab
// over the front axle, then the bare chassis with the fifth wheel.
const BodySection kTruckSections[] = {
    {2.80f, 1.04f, 0.52f, 1.40f, 1.46f, 2.70f, 0.94f},
    {2.72f, 1.17f, 0.42f, 1.80f, 1.86f, 2.90f, 1.06f},
    {2.40f, 1.20f, 0.40f, 1.88f, 1.94f, 3.00f, 1.12f},
    {1.45f, 1.20f, 0.40f, 1.88f, 1.94f, 3.00f, 1.12f},
    {1.12f, 1.18f, 0.42f, 1.86f, 1.92f, 2.96f, 1.08f},
    {1.00f, 0.62f, 0.52f, 1.00f, 1.05f},
    {0.40f, 0.62f, 0.52f, 1.00f, 1.05f},
    {-0.40f, 0.62f, 0.52f, 1.00f, 1.05f},
    {-1.20f, 0.62f, 0.52f, 1.00f, 1.05f},
    {-2.35f, 0.62f, 0.52f, 1.00f, 1.05f},
    {-2.55f, 0.58f, 0.56f, 0.98f, 1.02f},
};
const float kTruckGears[] = {5.2f, 3.3f, 2.2f, 1.55f, 1.15f, 0.88f};
const Lamp kTruckHeadLamps[] = {{.center = {0.86f, 0.78f}, .size = {0.34f, 0.16f}, .roundness = 6}};
const Lamp kTruckTailLamps[] = {{.center = {0.66f, 0.86f}, .size = {0.20f, 0.10f}, .roundness = 6}};
const Lamp kTruckIndicators[] = {{.center = {1.06f, 0.80f}, .size = {0.10f, 0.10f}}};
const Lamp kTruckReverseLamps[] = {{.center = {0.45f, 0.86f}, .size = {0.08f, 0.06f}}};
const Lamp kTruckGrilles[] = {{.center = {0, 1.12f}, .size = {1.40f, 0.46f}, .roundness = 8, .centred = true}};
const Exhaust kTruckExhausts[] = {{.center = {0.62f, 0.56f}, .radius = 0.055f}};

const CarDesign kTruck{
    .name = "Hauler",
    .length = 5.35f,
    .width = 2.40f,
    .height = 3.00f,
    .wheelbase = 3.60f,
    .track = 2.00f,
    .wheelRadius = 0.50f,
    .wheelWidth = 0.30f,
    .rideHeight = 0.40f,
    .massKg = 4200,
    .torqueNm = 1150,
    .peakTorqueRpm = 1600,
    .maxRpm = 3200,
    .idleRpm = 650,
    .gearRatios = kTruckGears,
    .reverseRatio = 5,
    .finalDrive = 4.3f,
    .drive = DriveLayout::Rear,
    .topSpeedKmh = 130,
    .body = kTruckSections,
    .panels = {.frontBumper = 2.66f,
               .rearBumper = -2.42f,
               .bumperTop = 0.74f,
               .bonnetRear = 2.70f,
               .bootFront = -2.30f,
               .doorFront = 2.45f,
               .doorRear = 1.35f},
    .paint = Color::Hex(0x1f6fd1),
    .sideWindowRear = 1.25f,
    .headLamps = kTruckHeadLamps,
    .tailLamps = kTruckTailLamps,
    .indicators = kTruckIndicators,
    .reverseLamps = kTruckReverseLamps,
    .grilles = kTruckGrilles,
    .exhausts = kTruckExhausts,
    .wheels = {.spokes = 8,
               .spokeWidth = 0.05f,
               .rimShare = 0.6f,
               .rim = Color::Hex(0xb9bec6),
               .caliper = Color::Hex(0x3a3c40)},
    .mirrorZ = 2.55f,
};

// Heavy, high and softly steered: it turns in slowly and barely slides.
const CarTuning kTruckTuning{
    .comHeight = 0.95f,
    .comForward = 0.35f,
    .rideHz = 1.5f,
    .dampingRatio = 0.4f,
    .travel = 0.25f,
    .antiRollFront = 14000,
    .antiRollRear = 9000,
    .brakeG = 0.8f,
    .maxSteerAngle = 34,
    .steerSpeed = 0.8f,
    .driftGripLowest = 0.9f,
    .driftGripRearExtra = 0,
    .tractionHelperStrength = 0.3f,
    .steerHelperStrength = 0.05f,
    .maxDriftAngle = 20,
    .downForce = 0,
};

MaterialRef Flat(std::string name, Color color, float smoothness, Material::Shader shader = Material::Shader::Lit) {
    auto material = std::make_shared<Material>(shader, color, std::move(name));
    material->SetFloat(MaterialProperty::kSmoothness, smoothness);
    if (shader == Material::Shader::Emissive) {
        material->SetColor(MaterialProperty::kEmission, color);
        material->SetFloat(MaterialProperty::kEmissionStrength, 0.3f);
    }
    return material;
}

void AddMesh(Object& parent, std::string name, Mesh mesh, MaterialRef material, Vec3 position = {}) {
    parent.AddChild(std::move(name), position)
        .Add<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(material));
}

void BuildTruck(Object& root) {
    BuildCar(root, kTruck, kTruckTuning);
    // A sample that stays on this client: no network view, so that it never takes a view id from the cars of a room.
    root.Get<QVX_AurexSync>()->DestroyNow();
    root.Get<NetworkView>()->DestroyNow();
    Object& addons = *root.FindChild("Addons");
    QVX_Recorder& recorder = addons.AddChild("Recorder").Add<QVX_Recorder>();
    QVX_Recorder::SetUpDefaults(recorder, std::string(kTruck.name));
    Object& hitch = addons.AddChild("TrailerAttacher", {0, kFifthWheelHeight, kFifthWheelZ});
    QVX_TrailerAttacher::SetUpDefaults(hitch, true);
    // The plate that the kingpin turns on, on the chassis.
    const Color steel = Color::Hex(0x2c2e33);
    const float deck = kTruck.body.back().deck;
    AddMesh(root, "FifthWheel", BuildCylinder(0.48f, 0.08f, 20, true, steel), Flat("FifthWheel", steel, 0.5f),
            {0, kFifthWheelHeight - 0.04f, kFifthWheelZ});
    AddMesh(root, "FifthWheelMount", BuildBox({0.9f, kFifthWheelHeight - deck, 0.7f}, 0.02f, steel),
            Flat("FifthWheelMount", steel, 0.3f), {0, (kFifthWheelHeight + deck) / 2, kFifthWheelZ});
}

/// One wheel of the trailer: its collider at the top of its travel, and its model, mirrored on the right.
QVX_TrailerController::TrailerWheel AddTrailerWheel(Object& trailer, const CarModel& wheels, std::string name,
                                                    Vec3 center) {
    Object& colliders = *trailer.FindChild("Wheel Colliders");
    Object& models = *trailer.FindChild("Wheel Models");
    Object& holder =
        colliders.AddChild(name + "Collider", center + kUp * (kTrailerWheelTravel / 2 + kLegsTakeOverDrop));
    WheelCollider& collider = holder.Add<WheelCollider>();
    collider.radius = wheels.wheelRadius;
    collider.suspensionDistance = kTrailerWheelTravel;
    collider.mass = 60;
    const float corner = kTrailerMassKg / 4;
    const float omega = 2 * kPi * kTrailerRideHz;
    collider.suspensionSpring = {
        .spring = corner * Square(omega), .damper = 2 * kTrailerDampingRatio * corner * omega, .targetPosition = 0.5f};
    Object& model = models.AddChild(std::move(name), center);
    Object& mesh = model.AddChild("Model");
    mesh.Add<MeshRenderer>(wheels.wheel, wheels.wheelMaterials);
    if (center.x > 0) mesh.SetLocalScale({-1, 1, 1});
    return {.wheelCollider = collider, .wheelModel = model};
}

void BuildTrailer(Object& root) {
    // On the vehicles' layer, as its truck is: the chase camera looks past it, as it looks past the car it follows.
    const QVX_Settings* const settings = QVX_Settings::Instance();
    const int layer = settings ? Layers::Find(settings->QVXLayer) : 0;
    root.SetLayer(layer);
    // The attacher at the kingpin, with its trigger wide across; the connection point is made on it.
    Object& kingpin = root.AddChild("QVX_TrailerAttacher", {0, kFifthWheelHeight, kKingpinZ});
    QVX_TrailerAttacher::SetUpDefaults(kingpin, false);
    QVX_TrailerController& controller = root.Add<QVX_TrailerController>();
    controller.attacher = *kingpin.Get<QVX_TrailerAttacher>();
    QVX_TrailerController::SetUpDefaults(root);
    // A loaded box sits low in it: the body balances there whether hitched or alone. (Around the middle of the box,
    // high above its wheels, a trailer left alone walks slowly on its braked wheels.)
    controller.COM->SetLocalPosition({0, kDeckBottom + 0.2f, kBoxMiddleZ - 0.6f});
    Rigidbody& body = *root.Get<Rigidbody>();
    body.SetMass(kTrailerMassKg);
    body.SetCenterOfMass(controller.COM->LocalPosition());
    controller.manualSetCameraDistanceAndHeight = true;
    controller.TPSDistance = 20;
    controller.TPSHeight = 7;
    controller.maxAngle = 80;
    // The truck holds the point below the kingpin on its own ground line; the joint acts there, so the kingpin rests
    // on the fifth wheel.
    Joint& joint = *root.Get<Joint>();
    joint.anchor = {0, 0, kKingpinZ};

    const float boxBottom = kDeckBottom;
    BoxCollider& box = root.Add<BoxCollider>();
    box.center = {0, boxBottom + kBoxHeight / 2, kBoxMiddleZ};
    box.size = {kBoxWidth, kBoxHeight, kBoxLength};

    const Color white = Color::Hex(0xe9e6df), stripe = Color::Hex(0xf0a020), dark = Color::Hex(0x25272b);
    const MaterialRef panels = Flat("TrailerBox", white, 0.35f);
    const MaterialRef trim = Flat("TrailerTrim", dark, 0.3f);
    const MaterialRef accent = Flat("TrailerStripe", stripe, 0.4f);
    AddMesh(root, "Box", BuildBox({kBoxWidth, kBoxHeight - 0.2f, kBoxLength}, 0.06f, white), panels,
            {0, boxBottom + 0.2f + (kBoxHeight - 0.2f) / 2, kBoxMiddleZ});
    AddMesh(root, "Deck", BuildBox({kBoxWidth - 0.05f, 0.2f, kBoxLength}, 0.02f, dark), trim,
            {0, boxBottom + 0.1f, kBoxMiddleZ});
    for (const float side : {-1.f, 1.f}) {
        AddMesh(root, side < 0 ? "StripeLeft" : "StripeRight", BuildBox({0.02f, 0.35f, kBoxLength - 0.6f}), accent,
                {side * (kBoxWidth / 2 + 0.01f), boxBottom + 0.75f, kBoxMiddleZ});
    }
    const Vec3 doorFace{0, boxBottom + kBoxHeight / 2, kBoxMiddleZ - kBoxLength / 2 - 0.02f};
    AddMesh(root, "RearDoorSeam", BuildBox({0.04f, kBoxHeight - 0.4f, 0.03f}), trim, doorFace);
    // The brake lamps, which light with the towing truck's.
    const MaterialRef tail = Flat("TrailerTailLamp", Color::Hex(0xc0141c), 0.9f, Material::Shader::Emissive);
    for (const float side : {-1.f, 1.f}) {
        Object& lamp = root.AddChild(side < 0 ? "BrakeLampLeft" : "BrakeLampRight",
                                     {side * 0.9f, 0.95f, kBoxMiddleZ - kBoxLength / 2 - 0.02f});
        MeshRenderer& lens =
            lamp.Add<MeshRenderer>(std::make_shared<Mesh>(BuildBox({0.3f, 0.12f, 0.05f}, 0.01f)), tail);
        lamp.Add<Light>(Light::Type::Point, Color::Hex(0xff2010), 0, kBrakeLampRange);
        QVX_Light& light = lamp.Add<QVX_Light>();
        light.lightType = QVX_Light::LightType::Brakelight;
        light.intensity = kBrakeLampIntensity;
        light.smoothness = 0.15f;
        light.emissiveRenderer = lens;
        light.emissiveColor = kBrakeLampGlow.Shaded(1 / kBrakeLampIntensity);
        light.useLensFlares = false;
    }
    // The under-run bar and the mudguards over the rear wheels.
    AddMesh(root, "Underrun", BuildBox({2.2f, 0.12f, 0.12f}), trim, {0, 0.6f, kBoxMiddleZ - kBoxLength / 2 + 0.1f});
    for (const float side : {-1.f, 1.f}) {
        AddMesh(root, side < 0 ? "MudguardLeft" : "MudguardRight", BuildBox({0.34f, 0.06f, 2.6f}), trim,
                {side * kTrailerHalfTrack, 1.15f, (kTrailerAxlesZ[0] + kTrailerAxlesZ[1]) / 2});
    }

    const CarModel& wheels = CarModelOf(kTruck);
    for (const float z : kTrailerAxlesZ) {
        for (const float side : {-1.f, 1.f}) {
            const std::string name =
                std::string("Wheel") + (z == kTrailerAxlesZ[0] ? "Front" : "Rear") + (side < 0 ? "Left" : "Right");
            controller.trailerWheels.push_back(
                AddTrailerWheel(root, wheels, name, {side * kTrailerHalfTrack, wheels.wheelRadius, z}));
        }
    }

    // The legs it stands on alone: two posts with feet, down to the ground.
    Object& legs = root.AddChild("Legs");
    controller.legs = legs;
    for (const float side : {-1.f, 1.f}) {
        const Vec3 post{side * kLegHalfSpread, boxBottom / 2, kLegsZ};
        Object& leg = legs.AddChild(side < 0 ? "LegLeft" : "LegRight", post);
        leg.SetLayer(layer);
        BoxCollider& foot = leg.Add<BoxCollider>();
        foot.size = {0.3f, boxBottom, 0.3f};
        leg.Add<MeshRenderer>(std::make_shared<Mesh>(BuildBox({0.14f, boxBottom, 0.14f}, 0.01f, dark)), trim);
        AddMesh(leg, "Foot", BuildBox({0.3f, 0.05f, 0.3f}, 0.01f, dark), trim, {0, -boxBottom / 2 + 0.025f, 0});
    }
}

}  // namespace

const CarDesign& TruckDesign() { return kTruck; }
const CarTuning& TruckTuning() { return kTruckTuning; }

Template TruckTemplate() { return Template(std::string(kTruck.name), BuildTruck); }
Template TrailerTemplate() { return Template("Trailer", BuildTrailer); }

void RegisterTruckTemplates() {
    Resources::Register("Sample Vehicles/Truck", [] { return TruckTemplate(); });
    Resources::Register("Sample Vehicles/Trailer", [] { return TrailerTemplate(); });
}

}  // namespace slipline::content
