// The traffic car's lamps and the distance beyond which it stops drawing its details.

#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/lookups.h"

namespace slipline {
namespace {

constexpr float kDarkIntensity = 0.05f;      // below it a lamp is off
constexpr float kBrakingInput = 0.25f;       // more brake than this lights the brake lamps
constexpr float kNightTailIntensity = 0.2f;  // brake lamps at night, as tail lamps
constexpr float kBlinkPeriod = 1;            // s, lit for the first half

/// Sets a colour only when it changes, so that an unchanged lamp doesn't make its material look new every frame.
void SetColorIfChanged(Material& material, std::string_view property, Color color) {
    // A material that lacks the property gets it written whatever the colour is, so the comparison
    // only decides for one that already has it.
    if (!material.Has(property) || !(material.GetColor(property) == color)) material.SetColor(property, color);
}

}  // namespace

// Picks a target brightness for each lamp from the car's state, then lets Lighting fade the lamp
// towards it. LensFlare has to come after Lighting, since it scales the flare by the intensity
// that Lighting has just set.
void GNV_CarController::VehicleLights() {
    if (!lighting) {
        for (Lights& lamp : lights) {
            // The lights go out at once, without a fade, and the early return leaves the blink
            // timer where it stands.
            if (slipline::Light* const light = lamp.light) light->intensity = 0;
        }
        return;
    }
    // One timer serves all indicators, so a crashed car blinks both sides in step: at 0.3 s they
    // are lit, at 0.7 s dark.
    const bool blinkOn = indicatorTimer < kBlinkPeriod / 2;
    for (Lights& lamp : lights) {
        slipline::Light* const light = lamp.light;
        if (!light) continue;
        if (!lamp.flare) lamp.flare = light->object.Get<slipline::LensFlare>();

        float target = 0;
        switch (lamp.lightType) {
            case LightType::Brake:
                target = brakeInput > kBrakingInput ? lamp.intensity : isNight ? kNightTailIntensity : 0;
                break;
            case LightType::Indicator_L: target = (crashed || willTurnLeft) && blinkOn ? lamp.intensity : 0; break;
            case LightType::Indicator_R: target = (crashed || willTurnRight) && blinkOn ? lamp.intensity : 0; break;
            case LightType::Headlight: target = isNight ? lamp.intensity : 0; break;
        }
        Lighting(lamp, target, lamp.smoothness);
        if (slipline::LensFlare* const flare = lamp.flare) LensFlare(*light, *flare, lamp.flareIntensity);
    }
    indicatorTimer += Time::Delta();
    if (indicatorTimer > kBlinkPeriod) indicatorTimer = 0;
}

void GNV_CarController::Lighting(Lights& lightSource, float targetIntensity, float smoothness) {
    slipline::Light* const light = lightSource.light;
    if (!light) return;
    // Closes a share of the gap per call: with a step of 0.02 s and a smoothness of 10 it is a
    // fifth, so a lamp going from 0 to 1 reads 0.2, then 0.36.
    light->intensity = Lerp(light->intensity, targetIntensity, Time::Delta() * smoothness);
    // The fade only creeps up on 0, so the last remainder is cut off here.
    if (light->intensity < kDarkIntensity) light->intensity = 0;

    MeshRenderer* const renderer = lightSource.meshRenderer;
    // Without a renderer, a property name or a valid material slot, only the light itself changes.
    if (!renderer || lightSource.shaderKeyword.empty() || lightSource.materialIndex < 0 ||
        static_cast<std::size_t>(lightSource.materialIndex) >= renderer->SharedMaterials().size())
        return;
    Material& material = renderer->EditMaterial(static_cast<std::size_t>(lightSource.materialIndex));
    material.shader = Material::Shader::Emissive;
    const float lit = light->intensity;
    const Color glow{light->color.r * lit, light->color.g * lit, light->color.b * lit, light->color.a * lit};
    SetColorIfChanged(material, GNV_MaterialProperty(lightSource.shaderKeyword), glow);
}

void GNV_CarController::LensFlare(slipline::Light& light, slipline::LensFlare& flare, float flareIntensity) {
    const Camera* const camera = mainCamera_;
    if (!camera) return;
    const Vec3 toCamera = camera->object.Position() - light.object.Position();
    const float distance = Length(toCamera);
    const float angle = Angle(light.object.Forward(), toCamera);
    float brightness = flareIntensity;
    // At distance 20 and angle 30 with a flareIntensity of 1 this gives 0.5 * 0.82 * 0.5 = 0.205.
    // A zero distance, which would divide by zero, and a lamp aimed straight at the camera keep
    // the full flareIntensity.
    if (!Approximately(angle, 0) && distance > 0) {
        brightness = (10 / distance) * flareIntensity * ((500 - 3 * angle) / 500) * 0.5f;
    }
    flare.attenuationByLightShape = false;
    flare.intensity = brightness * light.intensity;
}

void GNV_CarController::Optimization() {
    if (!optimization) {
        wheelAligning = lighting = sounding = true;
        return;
    }
    const Camera* const camera = mainCamera_;
    // With no camera to measure from, the three flags keep their last values.
    if (!camera) return;
    const bool near = Distance(camera->object.Position(), object.Position()) <= distanceForLOD;
    wheelAligning = lighting = sounding = near;
}

}  // namespace slipline
