/*
 * Runs a light's phases from one timer and turns the result into lamp colours, light sources and a
 * stop box for traffic. Each frame draws the lamps first and then advances the timer, so a new
 * phase switches the stop box at once and reaches the lamps on the next frame. A paired light is
 * read after the timer has chosen a phase and can overrule it.
 */
#include "traffic/lights/traffic_light.h"

#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "traffic/core/lookups.h"
#include "traffic/core/settings.h"

namespace slipline {
namespace {

constexpr Color kRedLit{1, 0, 0, 1};
constexpr Color kYellowLit{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kGreenLit{0, 1, 0, 1};
constexpr Color kDark{0, 0, 0, 0};

void ShowLamp(MeshRenderer* lamp, slipline::Light* source, bool lit, Color litColor) {
    if (lamp && !lamp->SharedMaterials().empty()) {
        Material& material = lamp->EditMaterial(0);
        const std::string_view property = GNV_MaterialProperty("_EmissionColor");
        const Color color = lit ? litColor : kDark;
        material.shader = Material::Shader::Emissive;
        // Writes the colour only when it is absent or differs, as this runs for each lamp on every
        // frame.
        if (!material.Has(property) || !(material.GetColor(property) == color)) material.SetColor(property, color);
    }
    if (source) source->intensity = lit ? 1.f : 0.f;
}

}  // namespace

void GNV_TrafficLight::OnCreate() {
    const GNV_Settings* const settings = GNV_Settings::Instance();
    if (!settings || settings->trafficLightsLayer.empty()) return;
    const int layer = Layers::Define(settings->trafficLightsLayer);
    object.ForEachInTree([layer](Object& part) { part.SetLayer(layer); });
    // Has to follow the pass over the tree, which would otherwise overwrite this layer if the
    // collider is part of the light.
    if (BoxCollider* const ignored = triggerIgnoreCollider) ignored->object.SetLayer(kIgnoreRaycastLayer);
}

void GNV_TrafficLight::OnFrame() {
    ShowLamps();
    AdvanceTimer();
}

void GNV_TrafficLight::ShowLamps() {
    ShowLamp(redLight, redLightSource, lightState == LightState::Red, kRedLit);
    ShowLamp(yellowLight, yellowLightSource, lightState == LightState::Yellow, kYellowLit);
    ShowLamp(greenLight, greenLightSource, lightState == LightState::Green, kGreenLit);
}

void GNV_TrafficLight::AdvanceTimer() {
    const float cycle = redTimer + yellowTimer + greenTimer;
    timer += Time::Delta();
    if (timer >= cycle) timer = 0;

    // With the default times, red lasts until 30 s, green until 50 s and yellow until 52 s, where
    // the timer restarts at 0.
    if (timer < redTimer) {
        lightState = LightState::Red;
    } else if (timer < redTimer + greenTimer) {
        lightState = LightState::Green;
    } else if (timer < cycle) {
        lightState = LightState::Yellow;
    }

    if (const GNV_TrafficLight* const partner = waitForThisLight) {
        if (partner->lightState == LightState::Red) lightState = LightState::Green;
        if (partner->lightState == LightState::Green) lightState = LightState::Red;
    }
    if (BoxCollider* const trigger = triggerCollider) trigger->SetEnabled(lightState != LightState::Green);
}

}  // namespace slipline
