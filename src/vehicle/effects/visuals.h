#pragma once

#include <string>
#include <vector>

#include "platform/render/light.h"
#include "vehicle/addons/other_addons.h"

namespace slipline {

class Material;
class MeshRenderer;
class QVX_WheelCollider;

/// Keeps a brake caliper with its wheel: through the suspension's travel, caster, camber and steering, but not the
/// wheel's spin.
class QVX_Caliper : public QVX_GenericComponent {
public:
    Ref<QVX_WheelCollider> wheelCollider;  ///< Set when the car is built.
    Ref<Object> newPivot;
    Quat defLocalRotation;

protected:
    void OnCreate() override;
    void OnLateFrame() override;
};

/// The add-on that shows a blurred wheel at each wheel, more strongly the faster the wheel turns.
class QVX_WheelBlur : public QVX_Addon<QVX_WheelBlur> {
public:
    struct Wheel {
        Ref<MeshRenderer> blurredWheel;
        Ref<QVX_WheelCollider> wheelCollider;
        float wheelRPM = 0;  ///< Accumulated spin angle, degrees / rotationSpeed.
    };

    std::vector<Wheel> wheelBlurRenderers;
    /// Replaces the template's material when set.
    std::shared_ptr<const Material> targetMaterial;
    Vec3 offset{0.1f, 0, 0};  ///< m outwards from the wheel's centre.
    float scale = 0.06f;
    float rotationSpeed = 0.25f;
    std::vector<float> blurIntensity;  ///< One per wheel.
    float smoothness = 20;             ///< Per second.

    /// The material property that the blurred wheel's shader reads.
    static constexpr std::string_view kBlurIntensity = "_BlurIntensity";

    void CreateRenderers();
    void DestroyRenderers();
    /// Places every blurred wheel at the centre of its wheel model's drawn bounds.
    void Toggle();
    void Reload() override;

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    void Place(Wheel& wheel, Vec3 position);
};

/// The add-on that turns the in-car steering wheel, the rpm and speed dials with their numbers, and switches the
/// cabin's lights with the low beams.
class QVX_Visual_Dashboard : public QVX_Addon<QVX_Visual_Dashboard> {
public:
    enum class SteeringWheelRotateAround { X, Y, Z };
    enum class RotateAround { X, Y, Z };

    /// A needle: turns by `multiplier` degrees for each unit of its value.
    struct RPMDial {
        Ref<Object> dial;
        float multiplier = 0.05f;
        RotateAround rotateAround = RotateAround::Z;
        Quat dialOrgRotation;
        /// The number the dial shows, "F0"; a label that draws it reads this.
        std::string text;
    };

    struct InteriorLight {
        Ref<slipline::Light> lightSource;
        float intensity = 1;
        slipline::Light::RenderMode renderMode = slipline::Light::RenderMode::Auto;
    };

    Ref<Object> steeringWheel;
    Quat orgSteeringWheelRot{0, 0, 0, 0};  ///< Captured on the first frame.
    SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::Z;
    float steeringAngleMultiplier = 3;
    float steeringAngleSmoother = 5;
    RPMDial rPMDial;
    RPMDial speedDial;
    std::vector<InteriorLight> interiorLights;

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// The vehicle part that picks a level of detail from the distance to the main camera and switches costly parts off
/// further away: beyond about 64 m a car keeps neither stability nor aerodynamics.
class QVX_Lod : public QVX_SinglePart<QVX_Lod> {
public:
    std::vector<Ref<QVX_WheelCollider>> wheelColliders;
    Ref<Component> lights;
    Ref<Component> audios;
    Ref<Component> aeroDynamics;
    Ref<Component> stability;
    Ref<Component> damage;
    Ref<Component> particles;
    Ref<Component> wheelBlur;
    bool forceToFirstLevel = false;
    bool forceToLatestLevel = false;
    int currentLODLevel = 0;
    int currentLODLevel_Old = 0;
    float lodFactor = 0.8f;

    /// Scales the level distances: 0.5 at a factor of 0.1 or less, 1.5 at 1 or more.
    float LODFactor() const { return Clamp01((lodFactor - 0.1f) / 0.9f) + 0.5f; }
    int GetLODLevel();
    void ApplyLevel(int level);
    void Reload() override;

    int ExecutionOrder() const override { return 10; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
};

}  // namespace slipline
