/*
 * Turns a car's light switches into lamp intensity, material glow and lens flare, and flashes the
 * sirens. The lights part refreshes the brake and reverse switches and runs one blink clock; the
 * lamps register with it and each frame read from it the intensity they should have. A lamp eases
 * its source toward that target first, since glow and flare are both taken from the eased value.
 * Collisions wear a lamp down until it breaks, which forces its target to 0 until a repair. The
 * sirens follow only their own mode and the clock.
 */
#include "vehicle/effects/lights.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/effects/flare.h"

namespace slipline {
namespace {

constexpr float kBrakeFromInput = 0.1f;     ///< Applied brake at which the brake lamps light.
constexpr float kTailFromBrakeLamp = 0.3f;  ///< What a brake lamp shows as tail lamp, on a car without one.
constexpr float kBlinkPeriod = 1;           ///< s of one indicator blink.
constexpr float kBlinkLit = 0.5f;           ///< s of it that the indicator is lit.
constexpr float kSirenEasing = 50;          ///< Per second.
constexpr float kSirenTicks = 20;           ///< A second.
constexpr float kMainCameraPeriod = 1;      ///< s between looks for the main camera.
/// Emission of this engine's materials has no exposure weight; the lamp sets it where a material has one.
constexpr std::string_view kExposureWeight = "_EmissiveExposureWeight";

std::vector<QVX_Light*> OfKinds(const std::vector<Ref<QVX_Light>>& lights,
                                std::initializer_list<QVX_Light::LightType> kinds) {
    std::vector<QVX_Light*> found;
    for (const Ref<QVX_Light>& light : lights) {
        // Emptied references are skipped, so the callers' lists hold no null.
        if (light && std::find(kinds.begin(), kinds.end(), light->lightType) != kinds.end()) found.push_back(light);
    }
    return found;
}

void Glow(Material& material, std::string_view keyword, std::string_view colorProperty, Color color) {
    // The keyword works only as a switch: any non-empty text selects the emissive shader. An empty
    // colour property leaves the colour alone.
    if (!keyword.empty()) material.shader = Material::Shader::Emissive;
    if (!colorProperty.empty()) material.SetColor(colorProperty, color);
    if (material.Has(kExposureWeight)) material.SetFloat(kExposureWeight, 0.5f);
}

void EaseToward(slipline::Light& light, float target, float rate) {
    // Closes a share of the gap: at rate 50 a frame of 0.01 s covers half of it, and one of 0.02 s
    // or more lands on the target without overshooting.
    light.intensity += (target - light.intensity) * Clamp01(Time::Delta() * rate);
}

}  // namespace

float QVX_FlareBrightness(float flareBrightness, Vec3 lampPosition, Vec3 lampForward, Vec3 cameraPosition) {
    const Vec3 toCamera = cameraPosition - lampPosition;
    const float distance = Length(toCamera);
    if (distance <= 1e-5f) return std::max(0.f, flareBrightness);
    const float angle = Angle(lampForward, toCamera);
    // Skips the distance term too, so a camera exactly on the axis gets the full value at any
    // range.
    if (Approximately(angle, 0)) return std::max(0.f, flareBrightness);
    // Brightness 1.5 seen from 4 m at an angle of 30 gives 1.5 × 2 × 0.7 / 3 = 0.7. The angle term
    // reaches 0 at 100 and turns negative beyond, hence the floor below.
    const float brightness = flareBrightness * (8 / distance) * ((300 - 3 * angle) / 300) / 3;
    return std::max(0.f, brightness);
}

// The lights part

void QVX_Lights::RegisterLight(QVX_Light& light) {
    for (const Ref<QVX_Light>& known : lights) {
        if (known == &light) return;
    }
    lights.emplace_back(light);
    // Read once, at registration: a later change of `lightType` doesn't update these flags.
    // `tailLightFound` decides in `Target` whether brake lamps double as tail lamps.
    if (light.lightType == QVX_Light::LightType::Headlight_HighBeam) highBeamLightFound = true;
    if (light.lightType == QVX_Light::LightType::Taillight) tailLightFound = true;
}

std::vector<QVX_Light*> QVX_Lights::Headlights() const {
    return OfKinds(lights, {QVX_Light::LightType::Headlight_LowBeam, QVX_Light::LightType::Headlight_HighBeam});
}
std::vector<QVX_Light*> QVX_Lights::Brakelights() const {
    // Tail lamps count as brake lamps here, although `Target` lights them with the low beams and
    // not with the brake.
    return OfKinds(lights, {QVX_Light::LightType::Brakelight, QVX_Light::LightType::Taillight});
}
std::vector<QVX_Light*> QVX_Lights::Reverselights() const {
    return OfKinds(lights, {QVX_Light::LightType::Reverselight});
}
std::vector<QVX_Light*> QVX_Lights::Indicatorlights() const {
    return OfKinds(lights, {QVX_Light::LightType::IndicatorLeftLight, QVX_Light::LightType::IndicatorRightLight});
}

void QVX_Lights::GetAllLights() {
    // Rebuilds the list only; the two found flags keep the values that `RegisterLight` gave them.
    lights.clear();
    for (QVX_Light* light : object.GetAllInChildren<QVX_Light>(Inactive::Include)) lights.emplace_back(*light);
}

void QVX_Lights::OnFrame() {
    // One removal a frame at most per gap: the entry after a removed one is looked at next frame.
    for (std::size_t i = 0; i < lights.size(); ++i) {
        if (!lights[i]) lights.erase(lights.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (const QVX_CarController* const vehicle = CarController()) {
        // Overwritten each frame while there is a car, so a value set from outside lasts only
        // until the next one.
        brakeLights = vehicle->brakeInput_V >= kBrakeFromInput;
        reverseLights = vehicle->reversingNow;
    }
    // One clock serves both sides and the hazard lights, so they blink in step. It rests at 0
    // while no indicator is on, so the next blink starts lit.
    if (indicatorsLeft || indicatorsRight || indicatorsAll) {
        indicatorTimer += Time::Delta();
        // Restarts at 0 and drops the excess, so a blink may last up to a frame longer than its
        // period.
        if (indicatorTimer >= kBlinkPeriod) indicatorTimer = 0;
    } else {
        indicatorTimer = 0;
    }
}

// One lamp

slipline::Light* QVX_Light::LightSource() {
    // Searched again on each call until a light is found, so one that is added later is still
    // picked up.
    if (!_lightSource) _lightSource = object.Get<slipline::Light>();
    return _lightSource;
}

Color QVX_Light::GetLightColor() {
    slipline::Light* const source = LightSource();
    return source ? source->color : kWhite;
}

void QVX_Light::SetLightColor(Color color) {
    if (slipline::Light* const source = LightSource()) source->color = color;
}

bool QVX_Light::ClaimSlot(QVX_CarController& vehicle) {
    // A car has many lamps, so this adds to a list and occupies no single slot; the result is true
    // even without a lights part.
    if (QVX_Lights* const lights = vehicle.Lights()) lights->RegisterLight(*this);
    return true;
}

void QVX_Light::OnStart() {
    QVX_Component::OnStart();
    // A flare that was assigned by hand wins over the one on this object.
    if (useLensFlares && !lensFlare_SRP) lensFlare_SRP = object.Get<LensFlare>();
    // The strength at the start is what a repair restores.
    orgStrength = strength;
    if (!overrideRenderMode) {
        const QVX_Settings* const settings = QVXSettings();
        const auto mode = [](bool vertex) {
            return vertex ? slipline::Light::RenderMode::Vertex : slipline::Light::RenderMode::Pixel;
        };
        if (settings) {
            switch (lightType) {
                case LightType::Headlight_LowBeam:
                    lightRendererMode = mode(settings->useHeadLightsAsVertexLights);
                    break;
                case LightType::Brakelight:
                case LightType::Taillight: lightRendererMode = mode(settings->useBrakeLightsAsVertexLights); break;
                case LightType::Reverselight: lightRendererMode = mode(settings->useReverseLightsAsVertexLights); break;
                case LightType::IndicatorLeftLight:
                case LightType::IndicatorRightLight:
                    lightRendererMode = mode(settings->useIndicatorLightsAsVertexLights);
                    break;
                // The settings have no choice for high beams, so these keep their own mode, as
                // every kind does when there are no settings.
                case LightType::Headlight_HighBeam: break;
            }
        }
    }
    StartRepeatingTimer("FindMainCamera", 0, kMainCameraPeriod, &QVX_Light::FindMainCamera);
}

void QVX_Light::FindMainCamera() { mainCam = Camera::Main(); }

float QVX_Light::Target(const QVX_Lights& lights) const {
    // The first half of the blink is the lit one: lit at 0.3 s, dark at 0.7 s.
    const bool blinkLit = lights.indicatorTimer < kBlinkLit;
    switch (lightType) {
        case LightType::Headlight_LowBeam: return lights.lowBeamHeadlights ? intensity : 0;
        case LightType::Headlight_HighBeam:
            if (!lights.highBeamHeadlights) return 0;
            if (lights.highBeamWithLowBeamOnly) return lights.lowBeamHeadlights ? intensity : 0;
            return intensity;
        case LightType::Brakelight: {
            const float base = !lights.tailLightFound && lights.lowBeamHeadlights ? kTailFromBrakeLamp : 0;
            return lights.brakeLights ? Clamp(base + intensity, 0, intensity) : base;
        }
        case LightType::Taillight: return lights.lowBeamHeadlights ? intensity : 0;
        case LightType::Reverselight: return lights.reverseLights ? intensity : 0;
        case LightType::IndicatorLeftLight:
            return (lights.indicatorsLeft || lights.indicatorsAll) && blinkLit ? intensity : 0;
        case LightType::IndicatorRightLight:
            return (lights.indicatorsRight || lights.indicatorsAll) && blinkLit ? intensity : 0;
    }
    return 0;
}

void QVX_Light::OnFrame() {
    QVX_CarController* const vehicle = CarController();
    QVX_Lights* const lights = vehicle ? vehicle->Lights() : nullptr;
    if (!lights) {
        // Without a car or its lights part the lamp fades to dark instead of keeping its last
        // state, and the flare dims with it.
        Lighting(0);
        Flare();
        return;
    }
    // Must come before the glow and the flare, which read the intensity it leaves on the source.
    Lighting(Target(*lights));
    Emission();
    if (slipline::Light* const source = LightSource()) source->renderMode = lightRendererMode;
    Flare();
}

void QVX_Light::Lighting(float target) {
    slipline::Light* const source = LightSource();
    if (!source) return;
    // Only the target changes, so a broken lamp fades out at its usual speed.
    if (broken) target = 0;
    // The default smoothness of 0.5 means 50 per second: from 0 toward 1, frames of 0.01 s give
    // 0.5, then 0.75. A smoothness of 0 freezes the lamp at its present intensity.
    source->intensity += (target - source->intensity) * Clamp01(Time::Delta() * smoothness * 100);
}

void QVX_Light::Emission() {
    slipline::Light* const source = LightSource();
    // The source's real intensity and not the target, so the material brightens and fades together
    // with the light. A lamp without a source doesn't glow.
    const float lit = source ? source->intensity : 0;
    if (MeshRenderer* const renderer = emissiveRenderer) {
        // Taken again each frame: the renderer keeps the copy it made, and a repaint may have replaced the slot.
        emissiveMaterial = &renderer->EditMaterial(static_cast<std::size_t>(std::max(emissiveMaterialIndex, 0)));
        Glow(*emissiveMaterial, shaderKeywordEmissionEnable, shaderKeywordEmissionColor, emissiveColor.Shaded(lit));
    }
    for (QVX_EmissiveRenderer& extra : additionalEmissiveRenderers) {
        MeshRenderer* const renderer = extra.emissiveRenderer;
        // A slot outside the renderer's list skips this entry only. The lamp's main renderer above
        // differs: there a negative index means slot 0.
        if (!renderer || extra.emissiveMaterialIndex < 0 ||
            static_cast<std::size_t>(extra.emissiveMaterialIndex) >= renderer->SharedMaterials().size())
            continue;
        extra.emissiveMaterial = &renderer->EditMaterial(static_cast<std::size_t>(extra.emissiveMaterialIndex));
        Glow(*extra.emissiveMaterial, extra.shaderKeywordEmissionEnable, extra.shaderKeywordEmissionColor,
             extra.emissiveColor.Shaded(lit));
    }
}

void QVX_Light::Flare() {
    LensFlare* const flare = lensFlare_SRP;
    // Returning here leaves the flare at its last intensity.
    if (!flare || !useLensFlares || !mainCam) return;
    finalFlareBrightness =
        QVX_FlareBrightness(flareBrightness, object.Position(), object.Forward(), mainCam->object.Position());
    const slipline::Light* const source = LightSource();
    flare->attenuationByLightShape = false;
    flare->intensity = finalFlareBrightness * (source ? source->intensity : 0);
}

void QVX_Light::OnCollision(float impulse) {
    if (!IsEnabled() || broken) return;
    // From 100, an impulse of 2 leaves 60 and a second one 20, which is below the default break
    // point of 35. Damage adds up over hits until a repair.
    strength = std::max(0.f, strength - 20 * impulse);
    if (strength <= static_cast<float>(breakPoint)) broken = true;
}

void QVX_Light::OnRepair() {
    if (!IsEnabled()) return;
    strength = orgStrength;
    broken = false;
}

void QVX_Light::Reload() {
    // Dark at once, without easing; the next frame eases up again from 0 if the switches ask for
    // it. Strength and `broken` stay as they are.
    if (slipline::Light* const source = LightSource()) source->intensity = 0;
    finalFlareBrightness = 0;
}

// Siren

void QVX_PoliceLights::OnFrame() {
    const auto ease = [](const std::vector<Ref<slipline::Light>>& group, float target) {
        for (const Ref<slipline::Light>& light : group) {
            if (light) EaseToward(*light, target, kSirenEasing);
        }
    };
    if (sirenMode == SirenMode::Off) {
        // Eased on every frame, so lamps caught lit when the siren stops fade out.
        ease(redLights, 0);
        ease(blueLights, 0);
        return;
    }
    const double now = Time::Now();
    const auto seconds = static_cast<long long>(now);
    // Ticks last 0.05 s. At 2.25 s the second is even and tick 45 divides by 3, so red lights; at
    // 2.375 s tick 47 doesn't, so both fade; at 3 s the second is odd and tick 60 lights blue.
    const auto ticks = static_cast<long long>(now * kSirenTicks);
    const bool tick = ticks % 3 == 0;
    if (seconds % 2 == 0 && tick) {
        // Blue isn't touched during a red tick; it fades in the dark ticks between.
        ease(redLights, 1);
        return;
    }
    ease(redLights, 0);
    ease(blueLights, tick ? 1 : 0);
}

}  // namespace slipline
