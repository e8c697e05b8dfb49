/*
 * Applies a suspension, camber and colour setup to a vehicle's parts, and reads the vehicle's own
 * values into a record. Initialization captures the stock setup first, then adopts the loadout's
 * record and sends it through the setters. A setter checks that its target exists and the value is
 * finite, changes the vehicle, stores the result in the record and calls RefreshAndSave. The
 * setters write through customizationData without testing it, so the record must exist before they
 * run.
 */
#include "vehicle/customization/setup_manager.h"

#include <cmath>

#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/damage/damage.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/effects/lights.h"
#include "vehicle/effects/particles.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using LightType = QVX_Light::LightType;

bool IsHeadlight(const QVX_Light& light) {
    return light.lightType == LightType::Headlight_LowBeam || light.lightType == LightType::Headlight_HighBeam;
}

WheelCollider* PhysicsOf(const Ref<QVX_WheelCollider>& wheel) { return wheel ? wheel->WheelCollider() : nullptr; }

bool Finite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

}  // namespace

void QVX_VehicleUpgrade_CustomizationManager::Initialize() { StartRoutine(InitializeDelayed()); }

Routine QVX_VehicleUpgrade_CustomizationManager::InitializeDelayed() {
    // Nothing is captured or applied until the frame ends; Initialize returns before that, so its
    // caller cannot count on the record being ready.
    co_await EndOfFrame();
    if (!customizationData) customizationData = std::make_shared<QVX_CustomizationData>();
    if (!customizationDataDefault) customizationDataDefault = std::make_shared<QVX_CustomizationData>();
    // The stock values must be read before Apply changes the vehicle, or Restore would bring back
    // the loadout's setup. The flag keeps a second Initialize from capturing an already changed
    // vehicle.
    if (!customizationDataDefault->initialized) Capture(*customizationDataDefault);
    QVX_CustomizationLoadout* const loadout = Loadout();
    if (!loadout) co_return;
    if (!loadout->customizationData) loadout->customizationData = std::make_shared<QVX_CustomizationData>();
    // From here the manager and the loadout hold the same record, so a setter's write reaches
    // both.
    customizationData = loadout->customizationData;
    // A loadout that was never saved starts from the vehicle's own setup, not from the record's defaults.
    if (!customizationData->initialized) Capture(*customizationData);
    // A copy, because the setters write their adjusted values into the same record while Apply is
    // still reading.
    const QVX_CustomizationData values = *customizationData;
    Apply(values);
}

// Every value goes through its setter, so it is checked and recorded like a single change, and one
// call can reach RefreshAndSave twelve times. A missing part skips just the settings that need it.
void QVX_VehicleUpgrade_CustomizationManager::Apply(const QVX_CustomizationData& data) {
    SetHeadlightsColor(data.headlightColor);
    SetSmokeColor(data.wheelSmokeColor);
    SetFrontCambers(data.cambersFront);
    SetRearCambers(data.cambersRear);
    SetFrontSuspensionsTargetPos(data.suspensionTargetFront);
    SetRearSuspensionsTargetPos(data.suspensionTargetRear);
    SetFrontSuspensionsDistances(data.suspensionDistanceFront);
    SetRearSuspensionsDistances(data.suspensionDistanceRear);
    SetFrontSuspensionsSpringForce(data.suspensionSpringForceFront);
    SetRearSuspensionsSpringForce(data.suspensionSpringForceRear);
    SetFrontSuspensionsSpringDamper(data.suspensionDamperFront);
    SetRearSuspensionsSpringDamper(data.suspensionDamperRear);
}

void QVX_VehicleUpgrade_CustomizationManager::Restore() {
    if (!customizationDataDefault) return;
    const QVX_CustomizationData stock = *customizationDataDefault;
    Apply(stock);
    // Apply has written the stock values into the record held until now. The fresh record made
    // here stays only when the loadout has none to share.
    customizationData = std::make_shared<QVX_CustomizationData>();
    if (QVX_CustomizationLoadout* const loadout = Loadout(); loadout && loadout->customizationData) {
        customizationData = loadout->customizationData;
    }
    // Here the record takes the last headlight's colour.
    if (!customizationData->initialized) Capture(*customizationData, Headlight::Last);
}

QVX_Axle* QVX_VehicleUpgrade_CustomizationManager::AxleAt(End end) {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return nullptr;
    return end == End::Front ? vehicle->FrontAxle() : vehicle->RearAxle();
}

void QVX_VehicleUpgrade_CustomizationManager::Capture(QVX_CustomizationData& data, Headlight headlight) {
    for (const End end : {End::Front, End::Rear}) {
        const QVX_Axle* const axle = AxleAt(end);
        const QVX_WheelCollider* const left = axle ? axle->leftWheelCollider.Get() : nullptr;
        const WheelCollider* const physics = axle ? PhysicsOf(axle->leftWheelCollider) : nullptr;
        // The left wheel stands for the axle, as the setters give both sides the same value. An
        // end with no left wheel or physics keeps what the record held.
        if (!left || !physics) continue;
        const bool front = end == End::Front;
        (front ? data.cambersFront : data.cambersRear) = left->camber;
        (front ? data.suspensionTargetFront : data.suspensionTargetRear) = physics->suspensionSpring.targetPosition;
        (front ? data.suspensionDistanceFront : data.suspensionDistanceRear) = physics->suspensionDistance;
        (front ? data.suspensionSpringForceFront : data.suspensionSpringForceRear) = physics->suspensionSpring.spring;
        (front ? data.suspensionDamperFront : data.suspensionDamperRear) = physics->suspensionSpring.damper;
    }
    QVX_CarController* const vehicle = CarController();
    if (QVX_Lights* const lights = vehicle ? vehicle->Lights() : nullptr) {
        for (const Ref<QVX_Light>& light : lights->lights) {
            if (!light || !IsHeadlight(*light)) continue;
            data.headlightColor = light->GetLightColor();
            // First stops at the first headlight; Last lets later ones overwrite the colour.
            // Headlights of (1, 1, 1, 1) and then (1, 1, 0, 1) give white with First and yellow
            // with Last.
            if (headlight == Headlight::First) break;
        }
    }
    if (QVX_Particles* const particles = vehicle ? vehicle->Particles() : nullptr) {
        for (const QVX_Particles::WheelParticles& wheel : particles->wheelParticles) {
            for (const Ref<QVX_WheelSlipParticles>& slip : wheel.allWheelParticles) {
                ParticleSystem* const system = slip ? slip->WheelParticles() : nullptr;
                if (!system) continue;
                data.wheelSmokeColor = system->startColor;
                // Leaves the inner loop only: one system is read per wheel, and the last wheel
                // that has one sets the colour.
                break;
            }
        }
    }
    data.initialized = true;
}

void QVX_VehicleUpgrade_CustomizationManager::SetHeadlightsColor(Color color) {
    QVX_CarController* const vehicle = CarController();
    QVX_Lights* const lights = vehicle ? vehicle->Lights() : nullptr;
    // A NaN or infinity must not reach the record: JSON has no form for it, the library writes
    // null, and Parse then refuses the whole loadout.
    if (!lights || lights->lights.empty() || !Finite(color)) return;
    for (const Ref<QVX_Light>& light : lights->lights) {
        if (light && IsHeadlight(*light)) light->SetLightColor(color);
    }
    customizationData->headlightColor = color;
    RefreshAndSave();
}

void QVX_VehicleUpgrade_CustomizationManager::SetSmokeColor(Color color) {
    QVX_CarController* const vehicle = CarController();
    QVX_Particles* const particles = vehicle ? vehicle->Particles() : nullptr;
    if (!particles || particles->wheelParticles.empty() || !Finite(color)) return;
    const Color smoke = color.WithAlpha(kSmokeAlpha);
    bool found = false;
    for (const QVX_Particles::WheelParticles& wheel : particles->wheelParticles) {
        for (const Ref<QVX_WheelSlipParticles>& slip : wheel.allWheelParticles) {
            if (ParticleSystem* const system = slip ? slip->WheelParticles() : nullptr) {
                system->startColor = smoke;
                found = true;
            }
        }
    }
    // The record takes the colour really shown, fixed alpha included; when no particle system was
    // found it takes the caller's colour unchanged.
    customizationData->wheelSmokeColor = found ? smoke : color;
    RefreshAndSave();
}

void QVX_VehicleUpgrade_CustomizationManager::SetCamber(End end, float angle) {
    QVX_Axle* const axle = AxleAt(end);
    if (!axle || !std::isfinite(angle)) return;
    // Clamped before use, so the wheels and the record hold the same angle, which can differ from
    // what the caller asked for.
    angle = limits.camber.Clamp(angle);
    for (const Ref<QVX_WheelCollider>& wheel : {axle->leftWheelCollider, axle->rightWheelCollider}) {
        if (wheel) wheel->camber = angle;
    }
    (end == End::Front ? customizationData->cambersFront : customizationData->cambersRear) = angle;
    RefreshAndSave();
}

void QVX_VehicleUpgrade_CustomizationManager::SetDistance(End end, float distance) {
    QVX_Axle* const axle = AxleAt(end);
    if (!axle || !std::isfinite(distance)) return;
    distance = limits.suspensionDistance.Clamp(distance);
    for (const Ref<QVX_WheelCollider>& wheel : {axle->leftWheelCollider, axle->rightWheelCollider}) {
        // A wheel without physics is passed over, and the distance is still recorded for the axle.
        if (WheelCollider* const physics = PhysicsOf(wheel)) physics->suspensionDistance = distance;
    }
    (end == End::Front ? customizationData->suspensionDistanceFront : customizationData->suspensionDistanceRear) =
        distance;
    RefreshAndSave();
}

void QVX_VehicleUpgrade_CustomizationManager::SetTarget(End end, float targetPosition) {
    QVX_Axle* const axle = AxleAt(end);
    if (!axle || !std::isfinite(targetPosition)) return;
    targetPosition = limits.suspensionTarget.Clamp(targetPosition);
    for (const Ref<QVX_WheelCollider>& wheel : {axle->leftWheelCollider, axle->rightWheelCollider}) {
        if (WheelCollider* const physics = PhysicsOf(wheel)) physics->suspensionSpring.targetPosition = targetPosition;
    }
    (end == End::Front ? customizationData->suspensionTargetFront : customizationData->suspensionTargetRear) =
        targetPosition;
    RefreshAndSave();
}

void QVX_VehicleUpgrade_CustomizationManager::SetAllSuspensionsTargetPos(float targetPosition) {
    SetFrontSuspensionsTargetPos(targetPosition);
    SetRearSuspensionsTargetPos(targetPosition);
}

void QVX_VehicleUpgrade_CustomizationManager::SetSpring(End end, Spring which, float value) {
    QVX_Axle* const axle = AxleAt(end);
    WheelCollider* const left = axle ? PhysicsOf(axle->leftWheelCollider) : nullptr;
    WheelCollider* const right = axle ? PhysicsOf(axle->rightWheelCollider) : nullptr;
    // Unlike the other axle setters, this one needs both wheels, since the spring is built from
    // the left and written to both.
    if (!left || !right || !std::isfinite(value)) return;
    // Starts from the left wheel's whole spring so that its other fields survive. With force 55000
    // and damper 3500, a new force of 60000 that is within the limits leaves both wheels at 60000
    // and 3500; the right one also takes the left's target position.
    WheelSpring spring = left->suspensionSpring;
    const bool front = end == End::Front;
    if (which == Spring::Force) {
        spring.spring = value = limits.springForce.Clamp(value);
        (front ? customizationData->suspensionSpringForceFront : customizationData->suspensionSpringForceRear) = value;
    } else {
        spring.damper = value = limits.damper.Clamp(value);
        (front ? customizationData->suspensionDamperFront : customizationData->suspensionDamperRear) = value;
    }
    left->suspensionSpring = right->suspensionSpring = spring;
    RefreshAndSave();
}

void QVX_VehicleUpgrade_CustomizationManager::Repair() {
    QVX_CarController* const vehicle = CarController();
    // Only raises a request; this method mends nothing itself and leaves the flag to the damage
    // component.
    if (QVX_Damage* const damage = vehicle ? vehicle->Damage() : nullptr) damage->repairNow = true;
}

}  // namespace slipline
