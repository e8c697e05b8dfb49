#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/curve.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "traffic/core/core.h"
#include "traffic/core/output.h"
#include "traffic/core/vehicle_types.h"

namespace slipline {

class AudioSource;
class BoxCollider;
class Camera;
class LensFlare;
class Light;
class MeshRenderer;
class Rigidbody;
class WheelCollider;
class GNV_Lane;
class GNV_Waypoint;

/// An ambient traffic car: a body on wheel colliders that follows a lane of waypoints at what the next bend allows,
/// brakes for obstacles and red lights that its forward rays see, waits where a waypoint asks, backs out and passes
/// when it is stuck, and gives up when it crashes. It drives its own small drivetrain, lamps and sounds. The spawner
/// makes and recycles it; nothing else drives it.
///
/// Decisions are written as raw inputs in the physics step; each frame smooths them into the inputs that the wheels
/// read. Speeds are km/h, distances m, angles degrees, times s, torques N·m, engine speed rpm.
class GNV_CarController : public GNV_Core, public ContactListener {
public:
    struct Wheel {
        Ref<Object> wheelModel;  ///< What is drawn; it follows the collider.
        Ref<WheelCollider> wheelCollider;
        bool isTraction = false;
        bool isSteering = false;
        bool isBraking = false;
    };

    /// The car's box: each value is the offset of one face from the car's origin, in its local space.
    struct Bound {
        float front = 2.5f;
        float rear = -2.5f;
        float left = -1;
        float right = 1;
        float up = 0.5f;
        float down = -0.5f;
    };

    enum class LightType { Brake = 0, Indicator_L = 1, Indicator_R = 2, Headlight = 3 };

    /// One lamp: a light, optionally a flare and a glowing material slot.
    struct Lights {
        Ref<slipline::Light> light;
        LightType lightType = LightType::Brake;
        float intensity = 1;    ///< When lit.
        float smoothness = 20;  ///< Easing rate per second.
        Ref<LensFlare> flare;
        float flareIntensity = 0.85f;
        Ref<MeshRenderer> meshRenderer;
        /// The colour property that glows; "_EmissionColor" names the emissive shader's glow colour.
        std::string shaderKeyword = "_EmissionColor";
        int materialIndex = 0;
    };

    /// A body panel that gets the car's random colour.
    struct Paint {
        Ref<MeshRenderer> meshRenderer;
        int materialIndex = 0;
        /// "_Color" and "_BaseColor" name the material's base colour.
        std::string colorString = "_Color";
    };

    // Body
    Ref<Rigidbody> rigid;
    Ref<Object> COM;  ///< Marks the centre of mass.
    std::vector<Wheel> wheels;
    GNV_VehicleTypes::VehicleType vehicleType = GNV_VehicleTypes::VehicleType::Light;
    Bound bounds;

    // Inputs: smoothed ones drive the wheels, raw ones are the decisions.
    float throttleInput = 0;
    float brakeInput = 0;
    float steerInput = 0;   ///< -1..1, positive right.
    float clutchInput = 1;  ///< 1 disengaged.
    float fuelInput = 0;
    float idleInput = 0;
    float throttleInputRaw = 0;
    float brakeInputRaw = 0;
    float steerInputRaw = 0;
    float clutchInputRaw = 1;
    float clutchVelocity = 0;  ///< Smoothing state.
    float engineVelocity = 0;  ///< Smoothing state.

    // Engine
    bool engineRunning = true;
    Curve engineTorqueCurve;  ///< N·m by rpm.
    bool autoGenerateEngineRPMCurve = true;
    float maxEngineTorqueAtRPM = 4000;
    float wantedEngineRPMRaw = 0;
    float engageClutchRPM = 600;
    float currentEngineRPM = 0;
    float minEngineRPM = 800;
    float maxEngineRPM = 7000;
    float tractionWheelRPM2EngineRPM = 0;
    float wheelRPM2Speed = 0;                  ///< km/h that the driven wheels' rotation amounts to.
    float targetWheelSpeedForCurrentGear = 0;  ///< km/h that the engine speed allows in this gear.

    // Gearbox
    std::vector<float> gearRatios{4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};
    int currentGear = 0;
    float gearShiftThreshold = 0.8f;
    float gearShiftUpRPM = 5000;
    float gearShiftDownRPM = 3250;
    float gearShiftingTime = 0.2f;
    bool gearShiftingNow = false;
    bool dontGearShiftTimer = true;  ///< Keep shifts about a second apart.
    float lastTimeShifted = 0;

    // Driving
    float differentialRatio = 3.6f;
    float engineTorque = 200;
    float maximumSpeed = 160;
    float desiredSpeed = 0;
    float brakeTorque = 1000;
    float steerAngle = 40;
    int direction = 1;       ///< -1 while reversing.
    float currentSpeed = 0;  ///< Never negative.

    // Route
    float waitingAtWaypoint = 0;  ///< s left to wait.
    bool stopNow = false;
    Ref<GNV_Waypoint> currentWaypoint;
    Ref<GNV_Waypoint> nextWaypoint;
    Ref<GNV_Waypoint> pastWaypoint;
    float lookAhead = 0.125f;  ///< s of travel, plus 10 km/h, that the aim point runs ahead.
    bool interconnecting = false;
    bool willTurnLeft = false;
    bool willTurnRight = false;
    bool isNight = false;

    // Incidents
    bool checkUpsideDown = false;
    float m_checkUpsideDown = 0;
    bool canCrash = false;
    float crashImpact = 3;        ///< m/s of contact speed.
    float disableAfterCrash = 0;  ///< s until a crashed car returns to the pool; 0 never.
    float m_disableAfterCrash = 0;
    bool crashed = false;
    bool canTakeover = false;
    bool stoppedForReason = false;
    float stoppedTime = 0;
    float timeNeededToTakeover = 3;
    bool passingObstacle = false;
    bool ignoreInputs = false;  ///< The reversing routine owns the inputs.
    bool useSideRaycasts = false;
    float overtakingTimer = 0;
    float waitForHorn = 0;
    bool smoothInputs = true;
    bool useRaycasts = true;

    // Forward rays
    std::vector<RaycastHit> hit;  ///< Gathered over the three rays of a cycle.
    int raycastOrder = -1;        ///< -1 left, 0 centre, 1 right.
    LayerMask raycastLayermask = LayerMask::All();
    float raycastDistanceOrg = 3;
    float raycastDistance = 3;
    float raycastDistanceRate = 20;
    float raycastHitDistance = 0;  ///< 0: nothing ahead.
    Vec3 raycastOrigin;            ///< Local offset.
    Ref<GNV_CarController> raycastedVehicle;

    // Lights
    std::vector<Lights> lights;
    float indicatorTimer = 0;

    // Placement
    Vec3 spawnPositionOffset{0, 0.5f, 0};
    Ref<Object> navigator;        ///< Turned toward the point to drive to.
    Ref<Object> navigatorPoint;   ///< That point.
    Ref<BoxCollider> projection;  ///< A passive trigger ahead of the car.

    // Optimisation
    bool optimization = true;
    float distanceForLOD = 100;
    bool wheelAligning = true;
    bool lighting = true;
    bool sounding = true;

    // Sound
    Ref<AudioSource> engineSoundOnSource;
    Ref<AudioSource> engineSoundOffSource;
    Ref<AudioSource> hornSource;
    AudioClipRef engineSoundOn;
    AudioClipRef engineSoundOff;
    AudioClipRef horn;
    float minAudioRadius = 5;
    float maxAudioRadius = 50;
    float minAudioVolume = 0.1f;
    float maxAudioVolume = 0.5f;
    float minAudioPitch = 0.6f;
    float maxAudioPitch = 1.2f;

    // Paint
    std::vector<Paint> paints;

    // Announcements
    static Event<GNV_CarController&>& OnTrafficSpawned();
    static Event<GNV_CarController&>& OnTrafficDeSpawned();
    GNV_Event_Output outputEvent_OnEnable;
    GNV_Event_Output outputEvent_OnDisable;
    GNV_Event_Output outputEvent_OnCollision;
    GNV_Output outputOnEnable;
    GNV_Output outputOnDisable;
    GNV_Output outputOnCollision;

    /// The car's own body, found on first use.
    Rigidbody* Rigid();
    GNV_Lane* CurrentLane() const;
    GNV_Lane* NextLane() const;

    /// Starts the route here; the next waypoint is found by the first pass.
    void SetWaypoint(GNV_Waypoint& waypoint);
    /// Starts the route at the registry's waypoint nearest to the car.
    void FindClosest();

    void ShiftToGear(int gear);
    void ShiftUp();
    /// Fits `bounds` to what is drawn of the car, measured with the car unturned.
    void CalculateBounds();
    /// Three keys: half the torque at idle, all of it at its peak, two thirds at the rev limit.
    void CreateEngineTorqueCurve();
    /// One random colour on every paint slot.
    void PaintBody();
    /// Eases a lamp toward an intensity and makes its material glow with it.
    void Lighting(Lights& lightSource, float targetIntensity, float smoothness);
    /// Sets a flare from how far the camera is and how squarely the lamp faces it.
    void LensFlare(slipline::Light& light, slipline::LensFlare& flare, float flareIntensity);

    /// Whether a collider belongs to this car.
    bool IsOwn(const Collider& collider) const;

    void OnContactBegin(const Contact& contact) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    friend class GNV_Core;

    // Each frame, in this order (see OnFrame).
    void Inputs();
    void ClampInputs();
    void Navigation();
    void WheelAlign();
    void VehicleLights();
    void Optimization();
    void Audio();
    void Takeover();
    void Others();

    // Each physics step, in this order (see OnPhysicsStep).
    void Throttle();
    void Brake();
    void Engine();
    void Clutch();
    void Gearbox();
    void Steering();
    void Raycasts();
    void SideRaycasts();
    void WheelColliders();

    void PassWaypoint();
    void UpdateProjector();
    Routine Reverse();
    Routine ShiftTo(int gear);
    /// The nearest hit of a ray that isn't this car's and lies nearer than `limit`, if any.
    const RaycastHit* NearestForeignHit(std::span<const RaycastHit> hits, float limit, bool skipIgnoreRaycast) const;

    TaskHandle reversing_;             ///< The one Reverse that may run.
    int trafficLightLayer_ = -1;       ///< "GNV_TrafficLight", looked up once.
    Ref<Camera> mainCamera_;           ///< The scene's main camera, looked up once a frame.
    std::vector<RaycastHit> rayHits_;  ///< What the ray of this step met; kept to spare an allocation each step.
};

}  // namespace slipline
