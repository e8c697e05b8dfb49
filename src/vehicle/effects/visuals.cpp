/*
 * Drives the visible extras of a car: brake calipers, blurred wheels, the dashboard, and the
 * switching of parts by camera distance. Calipers and blurred wheels are placed in the late frame
 * from the wheel models and colliders. The caliper pivot and the dashboard needles turn from a
 * stored rest rotation, so their angles do not build up from frame to frame. The level of detail
 * acts on the other parts by enabling or disabling them, the wheel blur among them.
 */
#include "vehicle/effects/visuals.h"

#include <fmt/format.h>

#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/template.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/effects/lights.h"
#include "vehicle/effects/particles.h"
#include "vehicle/handling/aerodynamics.h"
#include "vehicle/handling/stability.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kRpmToDegrees = 6.f / 5;  ///< The blurred wheel's spin per rpm and second.
constexpr float kFullBlurRpm = 2000;
constexpr float kLevel1 = 50, kLevel2 = 60, kLevel3 = 75;  ///< m at a factor of 1.

// Takes 0 for right and 1 for up; any other value gives forward.
Vec3 AxisOf(int axis) { return axis == 0 ? kRight : axis == 1 ? kUp : kForward; }

// Accepts null, so ApplyLevel need not check which parts a car has.
void Switch(Component* component, bool state) {
    if (component) component->SetEnabled(state);
}

}  // namespace

// Caliper

void QVX_Caliper::OnCreate() {
    QVX_WheelCollider* const wheel = wheelCollider;
    // Without a wheel there is nothing to follow, so the caliper reports it and disables itself;
    // newPivot is then never set here.
    if (!wheel) {
        Log::Error("WheelCollider is not selected for this caliper named {}", object.name);
        Component::SetEnabled(false);
        return;
    }
    // The pivot sits between wheel and caliper: turning it moves the caliper around the wheel,
    // while the caliper keeps the offset it was placed with.
    Object& pivot = wheel->object.AddChild("Pivot_" + object.name);
    object.SetParent(&pivot, Keep::WorldPose);
    newPivot = pivot;
    defLocalRotation = pivot.LocalRotation();
}

// Copies the position, steering, caster and camber of the wheel but not its rolling, so the
// caliper turns with the wheel without spinning.
void QVX_Caliper::OnLateFrame() {
    QVX_WheelCollider* const wheel = wheelCollider;
    Object* const pivot = newPivot;
    const slipline::WheelCollider* const collider = wheel ? wheel->WheelCollider() : nullptr;
    if (!pivot || !collider || !wheel->wheelModel) return;
    // Caster and camber change sign on the left, where local x is negative, so that the two sides
    // mirror each other.
    const float side = wheel->object.LocalPosition().x < 0 ? -1.f : 1.f;
    pivot->SetPosition(wheel->wheelModel->Position());
    // Raises the pivot by half the suspension distance, 0.1 for a distance of 0.2. The line before
    // sets the position afresh each frame, so the lift does not add up.
    pivot->SetLocalPosition(pivot->LocalPosition() + kUp * (collider->suspensionDistance * 0.5f));
    pivot->SetLocalRotation(defLocalRotation * Euler(side * wheel->caster, collider->steerAngle, side * wheel->camber));
}

// Wheel blur

void QVX_WheelBlur::OnStart() {
    QVX_Component::OnStart();
    CreateRenderers();
}

void QVX_WheelBlur::DestroyRenderers() {
    // Works on a copy of the child list, because destroying a child may change the original. All
    // children of this object go, including any that CreateRenderers did not make.
    const std::vector<Object*> children = object.Children();
    for (Object* child : children) child->Destroy();
    wheelBlurRenderers.clear();
}

// Starts by removing the earlier instances, so it can be called again without doubling them.
void QVX_WheelBlur::CreateRenderers() {
    DestroyRenderers();
    QVX_CarController* const vehicle = CarController();
    const QVX_Settings* const settings = QVXSettings();
    if (!vehicle) return;
    for (const Ref<QVX_WheelCollider>& wheel : vehicle->AllWheelColliders()) {
        if (!wheel) continue;
        Wheel& record = wheelBlurRenderers.emplace_back();
        record.wheelCollider = wheel;
        // A wheel without a blur template still has its record, only with no renderer, and the
        // methods that place the wheels pass over it.
        if (!settings || !settings->wheelBlur) continue;
        Object& made = settings->wheelBlur.Instantiate(object);
        made.SetLocalPose({});
        record.blurredWheel = made.GetInChildren<MeshRenderer>(Inactive::Include);
        if (MeshRenderer* const renderer = record.blurredWheel; renderer && targetMaterial)
            renderer->SetSharedMaterial(targetMaterial);
    }
    // Sized after the loop, so that blurIntensity has one value for each record; OnLateFrame uses
    // the same index for both.
    blurIntensity.assign(wheelBlurRenderers.size(), 0);
}

// Sets position and rotation from scratch before adding offset and camber, so repeated calls do
// not pile up. What it moves is the renderer's parent; the renderer's own local rotation only
// turns the mesh to face outwards on its side.
void QVX_WheelBlur::Place(Wheel& wheel, Vec3 position) {
    MeshRenderer* const renderer = wheel.blurredWheel;
    const QVX_WheelCollider* const part = wheel.wheelCollider;
    Object* const instance = renderer ? renderer->object.Parent() : nullptr;
    QVX_CarController* const vehicle = CarController();
    if (!instance || !part || !vehicle) return;
    const slipline::WheelCollider* const collider = part->WheelCollider();
    const float steer = collider ? collider->steerAngle : 0;
    instance->SetPosition(position);
    instance->SetRotation(vehicle->object.Rotation() * Euler(wheel.wheelRPM * rotationSpeed, steer, 0));
    const Vec3 forward = vehicle->object.Forward();
    // The side is read from the local x just set. Offset and camber are applied with opposite
    // signs on the two sides, and an x of exactly 0 takes the second branch.
    if (instance->LocalPosition().x > 0) {
        instance->SetLocalPosition(instance->LocalPosition() + offset);
        instance->RotateAround(instance->Position(), forward, part->camber);
        renderer->object.SetLocalRotation(Euler(0, 180, 90));
    } else {
        instance->SetLocalPosition(instance->LocalPosition() - offset);
        instance->RotateAround(instance->Position(), forward, -part->camber);
        renderer->object.SetLocalRotation(Euler(0, 0, 90));
    }
    renderer->object.SetLocalScale(Vec3(scale));
}

void QVX_WheelBlur::OnLateFrame() {
    const float dt = Time::Delta();
    for (std::size_t i = 0; i < wheelBlurRenderers.size(); ++i) {
        Wheel& wheel = wheelBlurRenderers[i];
        MeshRenderer* const renderer = wheel.blurredWheel;
        const QVX_WheelCollider* const part = wheel.wheelCollider;
        const slipline::WheelCollider* const collider = part ? part->WheelCollider() : nullptr;
        if (!renderer || !collider || !part->wheelModel) continue;
        const float rpm = collider->Rpm();
        // Despite its name, wheelRPM gathers an angle: 1000 rpm over a 0.02 s frame adds 1000 *
        // 0.02 * 1.2 = 24 degrees.
        wheel.wheelRPM += dt * rpm * kRpmToDegrees;
        // Moves a part of the way to the target each frame, so the blur grows and fades smoothly;
        // 1000 rpm in either direction aims at 0.5. The clamp keeps a long frame from
        // overshooting.
        blurIntensity[i] += (std::abs(rpm / kFullBlurRpm) - blurIntensity[i]) * Clamp01(dt * smoothness);
        renderer->EditMaterial().SetFloat(kBlurIntensity, blurIntensity[i]);
        Place(wheel, part->wheelModel->Position());
    }
}

// Puts the wheels in place outside the frame loop, with no blur shown and the angle gathered so
// far.
void QVX_WheelBlur::Reload() {
    for (Wheel& wheel : wheelBlurRenderers) {
        MeshRenderer* const renderer = wheel.blurredWheel;
        const QVX_WheelCollider* const part = wheel.wheelCollider;
        if (!renderer) continue;
        renderer->EditMaterial().SetFloat(kBlurIntensity, 0);
        if (part && part->wheelModel) Place(wheel, part->wheelModel->Position());
    }
}

// Switches nothing on or off: it centres each blurred wheel on the bounds of its model, which
// helps where the model's own origin is off centre. A later OnLateFrame places it by the model's
// position again.
void QVX_WheelBlur::Toggle() {
    for (Wheel& wheel : wheelBlurRenderers) {
        const QVX_WheelCollider* const part = wheel.wheelCollider;
        if (part && part->wheelModel) Place(wheel, QVX_GetBounds::GetBoundsCenter(*part->wheelModel));
    }
}

// In-car dashboard

void QVX_Visual_Dashboard::OnStart() {
    QVX_Component::OnStart();
    // The needles' rest rotations must be stored before the first frame, since each reading is
    // shown as a turn from them.
    for (RPMDial* dial : {&rPMDial, &speedDial}) {
        if (dial->dial) dial->dialOrgRotation = dial->dial->LocalRotation();
    }
    for (InteriorLight& light : interiorLights) {
        if (light.lightSource) light.lightSource->renderMode = light.renderMode;
    }
}

void QVX_Visual_Dashboard::OnFrame() {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    if (Object* const wheel = steeringWheel) {
        if (EulerAngles(orgSteeringWheelRot) == kZero || orgSteeringWheelRot == Quat(0, 0, 0, 0))
            orgSteeringWheelRot = wheel->LocalRotation();
        const Vec3 axis = AxisOf(static_cast<int>(steeringWheelRotateAround));
        const Quat target = orgSteeringWheelRot * AngleAxis(vehicle->steerAngle * steeringAngleMultiplier, -axis);
        // Covers only part of the remaining angle each frame, so the steering wheel eases towards
        // its target and does not jump.
        wheel->SetLocalRotation(Slerp(wheel->LocalRotation(), target, Time::Delta() * steeringAngleSmoother * 3));
    }
    // Turns the needle from rest by multiplier times value, in the negative direction: with a
    // multiplier of 0.05, 3000 rpm gives -150 degrees. The text is rounded to a whole number and
    // is written even if there is no needle.
    const auto show = [](RPMDial& dial, float value) {
        if (Object* const needle = dial.dial) {
            const Vec3 axis = AxisOf(static_cast<int>(dial.rotateAround));
            needle->SetLocalRotation(dial.dialOrgRotation * AngleAxis(-(dial.multiplier * value), axis));
        }
        dial.text = fmt::format("{:.0f}", value);
    };
    show(rPMDial, vehicle->engineRPM);
    show(speedDial, vehicle->absoluteSpeed());
    if (const QVX_Lights* const lights = vehicle->Lights()) {
        for (InteriorLight& light : interiorLights) {
            slipline::Light* const source = light.lightSource;
            if (!source) continue;
            // The lights stay enabled and are dimmed to 0 instead, so the low beams control the
            // intensity alone.
            if (!source->IsEnabled()) source->SetEnabled(true);
            source->intensity = lights->lowBeamHeadlights ? light.intensity : 0;
        }
    }
}

// Level of detail

void QVX_Lod::OnCreate() {
    QVX_Component::OnCreate();
    currentLODLevel = currentLODLevel_Old = 0;
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    const std::vector<Ref<QVX_WheelCollider>>& wheels = vehicle->AllWheelColliders();
    wheelColliders.assign(wheels.begin(), wheels.end());
    lights = vehicle->Lights();
    aeroDynamics = vehicle->AeroDynamics();
    stability = vehicle->Stability();
    particles = vehicle->Particles();
    if (QVX_OtherAddons* const addons = vehicle->OtherAddonsManager()) wheelBlur = addons->WheelBlur();
}

void QVX_Lod::OnEnable() {
    QVX_Component::OnEnable();
    // Reapplies the current level, as OnFrame acts only on a change unless a level is forced.
    ApplyLevel(currentLODLevel);
}

void QVX_Lod::OnFrame() {
    int level;
    // A forced level is applied on every frame, which overrides changes made to the parts
    // elsewhere. If both flags are set, the first level wins.
    if (forceToFirstLevel) {
        level = 0;
        ApplyLevel(level);
    } else if (forceToLatestLevel) {
        level = 2;
        ApplyLevel(level);
    } else {
        level = GetLODLevel();
    }
    currentLODLevel = level;
    if (level != currentLODLevel_Old) ApplyLevel(level);
    currentLODLevel_Old = level;
}

// Without a usable main camera the car stays at full detail. The factor stretches all the limits:
// at 2, level 0 reaches to 100 m, level 1 to 120 m and level 2 to 150 m.
int QVX_Lod::GetLODLevel() {
    const Camera* const camera = Camera::Main();
    if (!camera || !camera->IsActiveAndEnabled()) return 0;
    const float d = Distance(object.Position(), camera->object.Position());
    const float f = LODFactor();
    if (d < kLevel1 * f) return 0;
    if (d < kLevel2 * f) return 1;
    if (d < kLevel3 * f) return 2;
    return 3;
}

// Level 0 turns everything on and level 1 keeps just the audio. Levels 2 and 3 have the same
// effect here, with all of these parts off.
void QVX_Lod::ApplyLevel(int level) {
    const bool full = level == 0;
    for (const Ref<QVX_WheelCollider>& wheel : wheelColliders) {
        if (!wheel) continue;
        wheel->alignWheels = full;
        wheel->drawSkid = full;
    }
    Switch(lights, full);
    Switch(audios, level <= 1);
    Switch(aeroDynamics, full);
    Switch(stability, full);
    Switch(damage, full);
    Switch(particles, full);
    Switch(wheelBlur, full);
}

void QVX_Lod::Reload() {
    // Both values are reset together, so the next OnFrame compares against level 0 and applies a
    // new level if the distance calls for one.
    currentLODLevel = currentLODLevel_Old = 0;
    ApplyLevel(0);
}

}  // namespace slipline
