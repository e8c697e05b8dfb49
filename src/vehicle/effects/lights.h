#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/light.h"
#include "vehicle/core/component.h"

namespace slipline {

class Camera;
class LensFlare;
class Material;
class MeshRenderer;
class QVX_Light;

/// The light state of a car: low and high beams, brake, reverse and the indicators with their blink timer, and the
/// registry of the car's lamps that follow it. The driver's commands, a remote car's stream and the race set the
/// switches; the lamps read them each frame.
class QVX_Lights : public QVX_SinglePart<QVX_Lights> {
public:
    std::vector<Ref<QVX_Light>> lights;
    bool lowBeamHeadlights = false;
    bool highBeamHeadlights = false;
    bool brakeLights = false;    ///< Set each frame from the applied brake.
    bool reverseLights = false;  ///< Set each frame while reversing.
    bool indicatorsLeft = false;
    bool indicatorsRight = false;
    bool indicatorsAll = false;  ///< Hazard lights.
    float indicatorTimer = 0;    ///< s into the current blink, 0..1.
    bool tailLightFound = false;
    bool highBeamLightFound = false;
    /// High beams light only together with the low beams.
    bool highBeamWithLowBeamOnly = false;

    /// Adds a lamp once.
    void RegisterLight(QVX_Light& light);
    /// New lists of the registered lamps of those kinds, in registry order.
    std::vector<QVX_Light*> Headlights() const;
    std::vector<QVX_Light*> Brakelights() const;
    std::vector<QVX_Light*> Reverselights() const;
    std::vector<QVX_Light*> Indicatorlights() const;
    /// The registry becomes every lamp below the part, inactive ones too.
    void GetAllLights();
    void Reload() override { indicatorTimer = 0; }

protected:
    void OnFrame() override;
};

/// One lamp of a car: drives one light source of one kind from the lights part each frame, eases its intensity toward
/// its target, lights its emissive materials, fades out when broken, and scales an optional lens flare by how
/// squarely it faces the camera. A lamp works on its own too, dark, where no car is above it.
class QVX_Light : public QVX_Component {
public:
    enum class LightType {
        Headlight_LowBeam,
        Headlight_HighBeam,
        Brakelight,
        Taillight,
        Reverselight,
        IndicatorLeftLight,
        IndicatorRightLight
    };

    /// Another renderer whose material glows with the lamp.
    struct QVX_EmissiveRenderer {
        Ref<MeshRenderer> emissiveRenderer;
        int emissiveMaterialIndex = 0;
        Material* emissiveMaterial = nullptr;
        Color emissiveColor = kWhite;
        std::string shaderKeywordEmissionEnable = "_EMISSION";
        std::string shaderKeywordEmissionColor = std::string(kEmissionColorProperty);
    };

    /// The keyword that, on this engine's materials, switches a material to the emissive shader.
    static constexpr std::string_view kEmissionKeyword = "_EMISSION";
    /// The colour property that the emissive shader reads.
    static constexpr std::string_view kEmissionColorProperty = "Emission";

    Ref<slipline::Light> _lightSource;
    LightType lightType = LightType::Headlight_LowBeam;
    slipline::Light::RenderMode lightRendererMode = slipline::Light::RenderMode::Auto;
    /// Keep `lightRendererMode` rather than the settings' choice for this kind.
    bool overrideRenderMode = false;
    float intensity = 1;      ///< When lit.
    float smoothness = 0.5f;  ///< Easing speed: the step is clamp01(frame time × smoothness × 100).
    Ref<MeshRenderer> emissiveRenderer;
    int emissiveMaterialIndex = 0;
    Material* emissiveMaterial = nullptr;  ///< The renderer's own copy of that slot, taken on first use.
    Color emissiveColor = kWhite;          ///< Glow at intensity 1.
    std::string shaderKeywordEmissionEnable = std::string(kEmissionKeyword);
    std::string shaderKeywordEmissionColor = std::string(kEmissionColorProperty);
    std::vector<QVX_EmissiveRenderer> additionalEmissiveRenderers;
    bool useLensFlares = true;
    Ref<LensFlare> lensFlare_SRP;
    float flareBrightness = 1.5f;
    float finalFlareBrightness = 0;
    bool isBreakable = true;
    float strength = 100;
    int breakPoint = 35;  ///< Strength at or below which the lamp breaks.
    float orgStrength = 100;
    bool broken = false;
    Ref<Camera> mainCam;

    /// The field, else the light on the same object.
    slipline::Light* LightSource();
    Color GetLightColor();
    void SetLightColor(Color color);
    /// Damage: `impulse` is the damage amount; 20 strength a unit.
    void OnCollision(float impulse);
    void OnRepair();
    void FindMainCamera();
    void Reload() override;

protected:
    void OnStart() override;
    void OnFrame() override;
    bool ClaimSlot(QVX_CarController& vehicle) override;
    bool NeedsVehicle() const override { return false; }

private:
    float Target(const QVX_Lights& lights) const;
    void Lighting(float target);
    void Emission();
    void Flare();
};

/// Red and blue siren lamps that flash in turn: red in even seconds, blue in odd ones, each lit one tick in three.
class QVX_PoliceLights : public QVX_Component {
public:
    enum class SirenMode { Off, On };

    SirenMode sirenMode = SirenMode::Off;
    std::vector<Ref<slipline::Light>> redLights;
    std::vector<Ref<slipline::Light>> blueLights;

    void SetSiren(bool state) { sirenMode = state ? SirenMode::On : SirenMode::Off; }

protected:
    void OnFrame() override;
};

/// Marks the box that holds a car's lamps; it has no behaviour.
class QVX_LightBox : public QVX_Component {
protected:
    bool NeedsVehicle() const override { return false; }
};

}  // namespace slipline
