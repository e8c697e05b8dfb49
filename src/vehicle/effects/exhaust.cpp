/*
 * Turns throttle, speed, revs and nitrous into smoke, flames and flare at each exhaust tip. One
 * class gathers the tips of a car; each tip finds its own particle system, light and flare at the
 * start and then runs by itself. Its frame goes through smoke, flame and flare in that order,
 * because the flare is scaled by the light intensity that the flame step has just set.
 */
#include "vehicle/effects/exhaust.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/effects/flare.h"

namespace slipline {
namespace {

constexpr float kSmokeBelowSpeed = 25;  ///< km/h, either way.
// A pop needs the throttle at or below this; at or above it the pop's clock starts again.
constexpr float kLiftedThrottle = 0.25f;
constexpr float kPopFromRpm = 5000;
constexpr float kPopToRpm = 5500;
constexpr float kPopLength = 0.5f;  ///< s.
constexpr float kBoostFromNos = 0.75f;
constexpr float kFlameLight = 3;        ///< Intensity of the flame's light at full flicker.
constexpr float kMainCameraPeriod = 1;  ///< s.

}  // namespace

void QVX_Exhausts::OnCreate() {
    QVX_Component::OnCreate();
    GetAllExhausts();
}

void QVX_Exhausts::GetAllExhausts() {
    // Emptied first, so that a repeated call doesn't list a tip twice.
    exhausts.clear();
    for (QVX_Exhaust* exhaust : object.GetAllInChildren<QVX_Exhaust>(Inactive::Include))
        exhausts.emplace_back(*exhaust);
}

void QVX_Exhaust::OnStart() {
    QVX_Component::OnStart();
    particle = object.Get<ParticleSystem>();
    // The smoke system is required: without it the tip switches itself off before the camera timer
    // starts. The light and the flare may be missing.
    if (!particle) {
        Log::Error("No ParticleSystem found on this exhaust named {}, disabling this script!", object.name);
        SetEnabled(false);
        return;
    }
    flameLight = object.GetInChildren<slipline::Light>(Inactive::Include);
    if (slipline::Light* const light = flameLight) light->renderMode = slipline::Light::RenderMode::Vertex;
    // Repeated, so that a change of main camera is noticed without a search in every frame.
    StartRepeatingTimer("FindMainCamera", 0, kMainCameraPeriod, &QVX_Exhaust::FindMainCamera);
    lensFlare_SRP = object.GetInChildren<LensFlare>(Inactive::Include);
}

void QVX_Exhaust::FindMainCamera() { mainCam = Camera::Main(); }

void QVX_Exhaust::OnFrame() {
    ParticleSystem* const smoke = particle;
    if (!smoke) return;
    QVX_CarController* const vehicle = CarController();
    // The steps below use the smoke system, the car and its engine unchecked, so they may run only
    // past these guards.
    if (!vehicle || !vehicle->Engine()) {
        smoke->emissionEnabled = false;
        return;
    }
    Smoke();
    Flame();
    if (lensFlare_SRP) FlareStep();
}

void QVX_Exhaust::Smoke() {
    ParticleSystem& smoke = *particle;
    QVX_CarController& vehicle = *CarController();
    const QVX_Engine& engine = *vehicle.Engine();
    if (!engine.engineRunning || std::abs(vehicle.speed) > kSmokeBelowSpeed) {
        smoke.emissionEnabled = false;
        return;
    }
    const float throttle = vehicle.throttleInput_V;
    smoke.emissionEnabled = true;
    // With the defaults, throttle 0.5 gives 20 × 0.5 = 10 particles a second, while 0.1 gives 2
    // and is raised to the minimum of 5, so an idling engine still smokes.
    smoke.rateOverTime = Clamp(maxEmission * throttle, minEmission, maxEmission);
    smoke.startSpeed = Clamp(maxSpeed * throttle, minSpeed, maxSpeed);
    smoke.startSize = Clamp(maxSize * throttle, minSize, maxSize);
}

void QVX_Exhaust::Flame() {
    QVX_CarController& vehicle = *CarController();
    ParticleSystem* const fire = flame;
    slipline::Light* const light = flameLight;
    // Leaves `flameTime` alone, so a pop that has used up its time stays out until the throttle is
    // pressed again.
    const auto flameOff = [&] {
        popping = false;
        if (fire) fire->emissionEnabled = false;
        if (light) light->intensity = 0;
    };
    if (!vehicle.Engine()->engineRunning) {
        particle->emissionEnabled = false;
        flameOff();
        return;
    }
    const float throttle = vehicle.throttleInput_V;
    if (throttle >= kLiftedThrottle) flameTime = 0;
    // Both ends of the rev band count. The clock allows about half a second of flame for each lift
    // of the throttle, even if the revs stay in the band.
    const bool pop = flameOnCutOff && vehicle.engineRPM >= kPopFromRpm && vehicle.engineRPM <= kPopToRpm &&
                     throttle <= kLiftedThrottle && flameTime <= kPopLength;
    // Nitrous flames depend on neither revs nor throttle and aren't cut by the pop's clock, though
    // they advance it.
    const bool boost = vehicle.nosInput_V >= kBoostFromNos;
    if (!pop && !boost) {
        flameOff();
        return;
    }
    popping = true;
    flameTime += Time::Delta();
    const Color color = boost ? boostFlameColor : flameColor;
    if (fire) {
        fire->emissionEnabled = true;
        if (!fire->IsPlaying()) fire->Play();
        fire->startColor = color;
    }
    if (light) {
        // A new value each frame, from 0.75 to 3, makes the flame flicker.
        light->intensity = Random().Range(0.25f, 1) * kFlameLight;
        light->color = color;
    }
}

void QVX_Exhaust::FlareStep() {
    LensFlare& flare = *lensFlare_SRP;
    const slipline::Light* const light = flameLight;
    if (!mainCam || !light) {
        finalFlareBrightness = 0;
        flare.intensity = 0;
        return;
    }
    finalFlareBrightness =
        QVX_FlareBrightness(flareBrightness, object.Position(), object.Forward(), mainCam->object.Position());
    flare.attenuationByLightShape = false;
    // Multiplied by the flame's light, so the flare flickers with it and goes dark when `Flame`
    // sets the light to 0.
    flare.intensity = finalFlareBrightness * light->intensity;
}

}  // namespace slipline
