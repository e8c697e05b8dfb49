#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/curve.h"
#include "platform/render/material.h"
#include "platform/scene/template.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/effects/light_setup_data.h"

namespace slipline {

/// The vehicle package's global configuration, with its behaviour presets. Content registers it as the resource
/// "QVX_Settings"; parts read the run-time copy (QVX_RuntimeSettings), never this asset.
struct QVX_Settings {
    /// Kind of on-screen control.
    enum class MobileController { TouchScreen, Gyro, SteeringWheel, Joystick };

    /// One driving behaviour: which aids a vehicle gets, how it steers and how its tyres grip.
    struct BehaviorType {
        std::string behaviorName = "New Behavior";
        bool ABS = true;
        bool ESP = true;
        bool TCS = true;
        bool steeringHelper = true;
        bool tractionHelper = true;
        bool angularDragHelper = false;
        bool highSpeedWheelStabilizer = false;
        bool driftMode = false;
        bool driftAngleLimiter = false;
        float driftAngleLimit = 30;  ///< Degrees.
        float driftAngleCorrectionFactor = 3;
        /// Speed (km/h) to what the input part multiplies steering by. A new preset's curve holds degrees.
        Curve steeringCurve{{0, 40}, {50, 20}, {100, 11}, {150, 6}, {200, 5}};
        float steeringSensitivity = 1;
        bool counterSteering = true;
        bool limitSteering = true;
        QVX_Differential::DifferentialType differentialType = QVX_Differential::DifferentialType::Open;
        float counterSteeringMinimum = 0.5f;
        float counterSteeringMaximum = 1;
        float steeringSpeedMinimum = 0.5f;
        float steeringSpeedMaximum = 1;
        float steeringHelperStrengthMinimum = 0.1f;
        float steeringHelperStrengthMaximum = 1;
        float tractionHelperStrengthMinimum = 0.1f;
        float tractionHelperStrengthMaximum = 1;
        float angularDrag = 0.1f;  ///< The body's angular damping, per second.
        float angularDragHelperMinimum = 0.1f;
        float angularDragHelperMaximum = 1;
        float antiRollMinimum = 500;  ///< N.
        float gearShiftingThreshold = 0.8f;
        float gearShiftingDelayMinimum = 0.15f;  ///< s.
        float gearShiftingDelayMaximum = 0.5f;   ///< s.
        // Friction curves of the front (_F) and rear (_R) wheels.
        float forwardExtremumSlip_F = 0.4f, forwardExtremumValue_F = 1, forwardAsymptoteSlip_F = 0.8f,
              forwardAsymptoteValue_F = 0.5f;
        float forwardExtremumSlip_R = 0.4f, forwardExtremumValue_R = 0.95f, forwardAsymptoteSlip_R = 0.75f,
              forwardAsymptoteValue_R = 0.5f;
        float sidewaysExtremumSlip_F = 0.4f, sidewaysExtremumValue_F = 1, sidewaysAsymptoteSlip_F = 0.5f,
              sidewaysAsymptoteValue_F = 0.75f;
        float sidewaysExtremumSlip_R = 0.4f, sidewaysExtremumValue_R = 1.05f, sidewaysAsymptoteSlip_R = 0.5f,
              sidewaysAsymptoteValue_R = 0.8f;
    };

    bool multithreading = true;  ///< Allow work on worker threads.
    int behaviorSelectedIndex = 0;
    bool overrideFPS = true;
    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f;   ///< s.
    float maxAngularVelocity = 6;  ///< rad/s.
    int maxFPS = 120;
    bool overrideBehavior = true;  ///< Apply the selected preset to vehicles.
    std::vector<BehaviorType> behaviorTypes;
    bool useFixedWheelColliders = true;
    bool autoReset = true;
    bool useTelemetry = false;
    bool useInputDebugger = false;  ///< The input part reports its commands as informer texts.
    bool useMPH = false;
    bool autoSaveLoadInputRebind = true;
    MobileController mobileController = MobileController::TouchScreen;
    bool mobileControllerEnabled = false;
    float gyroSensitivity = 2.5f;
    bool setLayers = true;
    std::string QVXLayer = "QVX_Vehicle";
    std::string QVXWheelColliderLayer = "QVX_WheelCollider";
    std::string QVXDetachablePartLayer = "QVX_DetachablePart";
    std::string QVXPropLayer = "QVX_Prop";

    // Lamps: a vertex lamp never takes a per-pixel light slot from a nearer pixel lamp.
    bool useHeadLightsAsVertexLights = false;
    bool useBrakeLightsAsVertexLights = true;
    bool useReverseLightsAsVertexLights = true;
    bool useIndicatorLightsAsVertexLights = true;
    bool useOtherLightsAsVertexLights = true;
    QVX_LightSetupData lightsSetupData;
    // The vehicle camera, its mounts, the dashboard canvas and the telemetry panel, which a scene may make from these.
    Template QVXMainCamera, QVXHoodCamera, QVXWheelCamera, QVXCinematicCamera, QVXFixedCamera, QVXCanvas;
    Template QVXTelemetry;  ///< Made at the origin when a scene starts with `useTelemetry` on.
    // Effect templates.
    Template contactParticles;       ///< Sparks of an impact.
    Template scratchParticles;       ///< Sparks of the body scraping along something.
    Template wheelSparkleParticles;  ///< Sparks of a rim running on a flat tyre.
    Template exhaustGas;             ///< Smoke and flame of an exhaust tip.
    Template skidmarksManager;       ///< The scene's skidmark service.
    Template wheelBlur;              ///< The blurred wheel shown at speed.
    // What a decal slot and a neon show until they are given a material of their own.
    MaterialRef defaultDecalMaterial, defaultNeonMaterial;
    // The vehicles' default sounds, which their audio parts take when they are set up, and the group they play in.
    MixerGroupRef audioMixer;
    AudioClipRef engineLowClipOn, engineLowClipOff, engineMedClipOn, engineMedClipOff, engineHighClipOn,
        engineHighClipOff, engineIdleClipOn, engineIdleClipOff;
    AudioClipRef engineStartClip, reversingClip, windClip, brakeClip, wheelDeflateClip, wheelInflateClip, wheelFlatClip,
        indicatorClip, bumpClip, NOSClip, turboClip;
    std::vector<AudioClipRef> gearClips, crashClips, blowoutClip, exhaustFlameClips;

    /// The loaded asset; null when the resources have none.
    static QVX_Settings* Instance();

    /// The preset that vehicles apply: none while `overrideBehavior` is off or the index names no preset.
    const BehaviorType* SelectedBehaviorType() const;
};

const char* ToString(QVX_Settings::MobileController controller);

}  // namespace slipline
