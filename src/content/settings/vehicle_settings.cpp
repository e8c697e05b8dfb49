#include "content/settings/vehicle_settings.h"

#include "content/cars/car_template.h"
#include "content/cars/custom_looks.h"
#include "content/cars/custom_wheels.h"
#include "content/cars/player_cars.h"
#include "content/effects/effects.h"
#include "content/sounds/vehicle_sounds.h"
#include "content/world/island.h"
#include "platform/core/setup.h"
#include "platform/scene/layers.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "vehicle/addons/recorder.h"

namespace slipline::content {
namespace {

using Behavior = QVX_Settings::BehaviorType;
using DifferentialType = QVX_Differential::DifferentialType;

// Every preset keeps the traction helper's whole range of the cars, stock and upgraded, so that the handling upgrade
// always has an effect; the template's values lie inside it.
constexpr float kTractionHelperLowest = 0.02f;
constexpr float kTractionHelperHighest = 1;
// Likewise the steering helper's, which takes a slide out: the templates keep it gentle enough for a handbrake turn.
constexpr float kSteerHelperLowest = 0.005f;
// The gearbox shifts up once the car goes this share of the gear's top speed, so that a car whose wheels spin is not
// held on the limiter while its forward speed lags behind them.
constexpr float kShiftWithSpin = 0.6f;

/// Calm and sure: every aid on, steering that narrows with speed, tyres that firm up as the car goes faster.
Behavior Balanced() {
    return {
        .behaviorName = "Balanced",
        .highSpeedWheelStabilizer = true,
        .steeringCurve = {{0, 1}, {50, 0.62f}, {100, 0.38f}, {150, 0.28f}, {200, 0.22f}},
        .differentialType = DifferentialType::Limited,
        .steeringHelperStrengthMinimum = kSteerHelperLowest,
        .tractionHelperStrengthMinimum = kTractionHelperLowest,
        .tractionHelperStrengthMaximum = kTractionHelperHighest,
        .angularDrag = 0.1f,
        .gearShiftingThreshold = kShiftWithSpin,
        .gearShiftingDelayMinimum = 0.15f,
        .gearShiftingDelayMaximum = 0.35f,
    };
}

/// For sliding: no stability or traction control, the drift grip rules, and most of the lock kept at speed so that the
/// car can be held at an angle. The drift-angle limiter stays the template's to switch on.
Behavior Drift() {
    return {
        .behaviorName = "Drift",
        .ESP = false,
        .TCS = false,
        .steeringHelper = false,
        .highSpeedWheelStabilizer = false,
        .driftMode = true,
        .steeringCurve = {{0, 1}, {50, 0.9f}, {100, 0.8f}, {150, 0.7f}, {200, 0.62f}},
        .differentialType = DifferentialType::Limited,
        // Let go of the keys and the wheels follow the slide all the way: the car straightens by itself.
        .counterSteeringMinimum = 1,
        .steeringHelperStrengthMinimum = kSteerHelperLowest,
        .tractionHelperStrengthMinimum = kTractionHelperLowest,
        .tractionHelperStrengthMaximum = kTractionHelperHighest,
        .angularDrag = 0.1f,
        .gearShiftingThreshold = kShiftWithSpin,
        .gearShiftingDelayMinimum = 0.15f,
        .gearShiftingDelayMaximum = 0.3f,
        .sidewaysExtremumValue_R = 0.95f,
        .sidewaysAsymptoteValue_R = 0.7f,
    };
}

/// For a new player: every aid on, steering that calms with speed, and the firmest tyres, which still let the tail go
/// once the handbrake has pulled it past their peak.
Behavior Grip() {
    return {
        .behaviorName = "Grip",
        .highSpeedWheelStabilizer = true,
        .steeringCurve = {{0, 1}, {50, 0.7f}, {100, 0.4f}, {150, 0.26f}, {200, 0.2f}},
        .differentialType = DifferentialType::Limited,
        .steeringHelperStrengthMinimum = kSteerHelperLowest,
        .tractionHelperStrengthMinimum = kTractionHelperLowest,
        .tractionHelperStrengthMaximum = kTractionHelperHighest,
        .angularDrag = 0.1f,
        .gearShiftingThreshold = kShiftWithSpin,
        .gearShiftingDelayMinimum = 0.15f,
        .gearShiftingDelayMaximum = 0.35f,
        .forwardExtremumValue_R = 1.2f,
        .forwardAsymptoteValue_R = 0.9f,
        .sidewaysExtremumValue_F = 1.05f,
        .sidewaysExtremumSlip_R = 0.32f,
        .sidewaysExtremumValue_R = 1.05f,
        .sidewaysAsymptoteValue_R = 0.55f,
    };
}

/// The names of the surfaces, and how each grips: forward, sideways, the slip at which a wheel skids, and the spin's
/// damping.
struct Surface {
    std::string_view name;
    float forwardStiffness, sidewaysStiffness, slip, damp;
};

const Surface kSurfaces[] = {
    {"Asphalt", 1, 1, 0.25f, 1},
    {"Grass", 0.7f, 0.65f, 0.35f, 2},
    {"Sand", 0.6f, 0.55f, 0.4f, 4},
};

/// Rows of kSurfaces.
enum SurfaceRow : int { kAsphaltRow = 0, kGrassRow = 1, kSandRow = 2 };

/// The ground row that each of the island's splat layers grips like: dirt like grass, bare rock like asphalt.
int IslandLayerRow(IslandLayer layer) {
    switch (layer) {
        case IslandLayer::Grass: return kGrassRow;
        case IslandLayer::Sand: return kSandRow;
        case IslandLayer::Dirt: return kGrassRow;
        case IslandLayer::Rock: return kAsphaltRow;
    }
    return kAsphaltRow;
}

}  // namespace

QVX_Settings VehicleSettings() {
    QVX_Settings settings;
    settings.behaviorTypes.resize(kBehaviorPresetCount);
    settings.behaviorTypes[kBalanced] = Balanced();
    settings.behaviorTypes[kDrift] = Drift();
    settings.behaviorTypes[kGrip] = Grip();
    settings.behaviorSelectedIndex = kGrip;
    settings.defaultDecalMaterial = ClearDecalMaterial("Default Decal");
    settings.defaultNeonMaterial = ClearDecalMaterial("Default Neon");
    AddEffectTemplates(settings);
    return settings;
}

PhysicsMaterialRef GroundMaterial(std::string_view name) {
    return Resources::Cached("Ground/" + std::string(name), [&] {
        return PhysicsMaterialRef(std::make_shared<const PhysicsMaterial>(PhysicsMaterial{.name = std::string(name)}));
    });
}

QVX_GroundMaterials GroundMaterials() {
    QVX_GroundMaterials table;
    for (const Surface& surface : kSurfaces) {
        table.frictions.push_back({.groundMaterial = GroundMaterial(surface.name),
                                   .forwardStiffness = surface.forwardStiffness,
                                   .sidewaysStiffness = surface.sidewaysStiffness,
                                   .slip = surface.slip,
                                   .damp = surface.damp});
    }
    QVX_GroundMaterials::TerrainFrictions& island = table.terrainFrictions.emplace_back();
    island.groundMaterial = GroundMaterial("Terrain");
    for (const IslandLayer layer : {IslandLayer::Grass, IslandLayer::Sand, IslandLayer::Dirt, IslandLayer::Rock})
        island.splatmapIndexes.push_back({IslandLayerRow(layer)});
    AddGroundEffects(table);
    return table;
}

QVX_ChangableWheels ChangableWheels() {
    QVX_ChangableWheels wheels;
    for (Template& wheel : CustomWheelTemplates()) wheels.wheels.push_back({std::move(wheel)});
    return wheels;
}

void RegisterVehicleSettings() {
    const QVX_Settings settings = VehicleSettings();
    for (const std::string& layer :
         {settings.QVXLayer, settings.QVXWheelColliderLayer, settings.QVXDetachablePartLayer, settings.QVXPropLayer}) {
        Layers::Define(layer);
    }
    Resources::Register("QVX_Settings", [settings] {
        QVX_Settings shipped = settings;
        AddVehicleSounds(shipped);
        // Where the player has fingers and no keys, the on-screen controls drive.
        shipped.mobileControllerEnabled = Host().touch;
        return shipped;
    });
    Resources::Register("QVX_GroundMaterials", [] {
        QVX_GroundMaterials table = GroundMaterials();
        AddGroundSounds(table);
        return table;
    });
    Resources::Register("QVX_ChangableWheels", [] { return ChangableWheels(); });
    Resources::Register("QVX_Records", [] { return QVX_Records{}; });
}

}  // namespace slipline::content
