/*
 * Holds the traffic car's life cycle and the fixed order of its work, together with its route
 * start, crash handling, backing out, bounds and paint. OnCreate builds the helper objects and
 * sound sources once, while OnEnable and OnDisable run for each spell on the road. OnFrame turns
 * raw inputs into smoothed ones and updates what is seen and heard; OnPhysicsStep measures the
 * speed, then runs the drivetrain and the rays. The two loops meet in the car's fields, so moving
 * a call changes which values the later ones read.
 */
#include "traffic/car/car_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "traffic/core/get_bounds.h"
#include "traffic/core/gnv.h"
#include "traffic/core/lookups.h"
#include "traffic/core/scene_manager.h"
#include "traffic/lanes/waypoint.h"

namespace slipline {
namespace {

// The wheels' spin takes more sub-steps at parking speeds, where a traffic car spends much of its time.
constexpr float kSubstepSpeedThreshold = 5;  // m/s
constexpr int kSubstepsBelow = 9;
constexpr int kSubstepsAbove = 6;

constexpr float kMostShiftPause = 10;    // s
constexpr float kUpsideDownUpY = 0.1f;   // of the car's up axis: tilted more than about 84°
constexpr float kUpsideDownSeconds = 3;  // s on its side before it is set upright

}  // namespace

Rigidbody* GNV_CarController::Rigid() {
    if (!rigid) rigid = object.Get<Rigidbody>();
    return rigid;
}

GNV_Lane* GNV_CarController::CurrentLane() const {
    return currentWaypoint ? currentWaypoint->connectedLane.Get() : nullptr;
}

GNV_Lane* GNV_CarController::NextLane() const { return nextWaypoint ? nextWaypoint->connectedLane.Get() : nullptr; }

void GNV_CarController::SetWaypoint(GNV_Waypoint& waypoint) {
    currentWaypoint = waypoint;
    nextWaypoint = waypoint;
}

void GNV_CarController::FindClosest() {
    GNV_Waypoint* closest = nullptr;
    float closestDistance = 0;
    const Vec3 position = object.Position();
    for (const Ref<GNV_Waypoint>& waypoint : GNVSceneManager().allWaypoints) {
        if (!waypoint) continue;
        const float distance = Distance(waypoint->object.Position(), position);
        // The first live waypoint is taken at whatever distance, and on a tie the earlier one in
        // the registry stays.
        if (!closest || distance < closestDistance) {
            closest = waypoint;
            closestDistance = distance;
        }
    }
    // With no live waypoint the route is left as it was.
    if (!closest) return;
    currentWaypoint = closest;
    nextWaypoint = closest;
    pastWaypoint = closest->previousWaypoint;
}

bool GNV_CarController::IsOwn(const Collider& collider) const { return collider.object.IsWithin(object); }

void GNV_CarController::OnCreate() {
    carController = *this;
    // The body takes its centre of mass in local space, so the marker's world position is
    // converted.
    if (Rigidbody* const body = Rigid(); body && COM) body->SetCenterOfMass(object.ToLocalPoint(COM->Position()));
    raycastDistanceOrg = raycastDistance;
    trafficLightLayer_ = GNV_TrafficLightLayer();

    navigator = object.AddChild("Navigator");
    navigatorPoint = object.AddChild("NavigatorPoint");
    // A box at the front face, as wide and high as the car: the default bounds put it 2.5 m ahead,
    // 2 m wide and 1 m high.
    Object& projector = object.AddChild("Projector", {0, 0, bounds.front});
    projector.SetLocalScale({2 * bounds.right, 2 * bounds.up, 1});
    BoxCollider& box = projector.Add<BoxCollider>();
    box.isTrigger = true;
    projection = box;

    if (engineSoundOn) {
        engineSoundOnSource = GNV::NewAudioSource(object, kZero, engineSoundOn->Name(), minAudioRadius, maxAudioRadius,
                                                  0, engineSoundOn, true, true);
    }
    if (engineSoundOff) {
        engineSoundOffSource = GNV::NewAudioSource(object, kZero, engineSoundOff->Name(), minAudioRadius,
                                                   maxAudioRadius, 0, engineSoundOff, true, true);
    }
    if (horn) {
        hornSource =
            GNV::NewAudioSource(object, kZero, horn->Name(), minAudioRadius, maxAudioRadius, 0.5f, horn, false, false);
    }
    if (!wheels.empty()) {
        if (WheelCollider* const first = wheels.front().wheelCollider)
            first->ConfigureVehicleSubsteps(kSubstepSpeedThreshold, kSubstepsBelow, kSubstepsAbove);
    }
}

void GNV_CarController::OnEnable() {
    // Raised before the waypoint check below, so a listener that calls SetWaypoint here spares the
    // car the search for the nearest one.
    OnTrafficSpawned().Raise(*this);
    // Added to wherever the car was placed, at every enabling.
    object.SetPosition(object.Position() + spawnPositionOffset);
    if (!currentWaypoint) FindClosest();
    ResetVehicleOnEnable();
    // Runs at each enabling, so a recycled car comes back in a new colour.
    if (!paints.empty()) PaintBody();
    outputEvent_OnEnable.Raise(outputOnEnable);
}

void GNV_CarController::OnDisable() {
    OnTrafficDeSpawned().Raise(*this);
    ResetVehicleOnDisable();
    outputEvent_OnDisable.Raise(outputOnDisable);
}

void GNV_CarController::OnFrame() {
    mainCamera_ = GNV_MainCamera();
    Inputs();
    ClampInputs();
    Navigation();
    WheelAlign();
    VehicleLights();
    Optimization();
    Audio();
    Takeover();
    Others();
    if (lastTimeShifted > 0) lastTimeShifted -= Time::Delta();
    lastTimeShifted = Clamp(lastTimeShifted, 0, kMostShiftPause);
}

void GNV_CarController::OnPhysicsStep() {
    // Measured first, for the steps below to use. It is a length, so reversing also reads as
    // positive: 10 m/s either way is 36 km/h.
    if (Rigidbody* const body = Rigid()) currentSpeed = Length(body->Velocity()) * kMpsToKmh;
    Throttle();
    Brake();
    Engine();
    Clutch();
    Gearbox();
    Steering();
    Raycasts();
    SideRaycasts();
    WheelColliders();
}

void GNV_CarController::OnContactBegin(const Contact& contact) {
    // Announced for every contact, however light; only the crash below depends on the impact.
    outputEvent_OnCollision.Raise(outputOnCollision);
    if (canCrash && Length(contact.relativeVelocity) >= crashImpact) {
        crashed = true;
        // A further hard contact starts the countdown again. A disableAfterCrash of 0 leaves it
        // off, since Others counts only above 0.
        m_disableAfterCrash = disableAfterCrash;
    }
}

void GNV_CarController::Takeover() {
    if (crashed) return;
    if (!canTakeover || stopNow) {
        stoppedTime = 0;
        return;
    }
    constexpr float kStandingSpeed = 2;  // km/h
    if (currentSpeed > kStandingSpeed) {
        stoppedTime = 0;
    } else if (!stoppedForReason) {
        stoppedTime += Time::Delta();
    }
    // Only one backing out at a time: the passing flag that would keep another away is cleared each frame.
    if (stoppedTime >= timeNeededToTakeover && !passingObstacle && !reversing_) reversing_ = StartRoutine(Reverse());
}

// Backs the car for one second at full throttle and full right steering. It writes the smoothed
// inputs directly, because those drive the wheels, and holds ignoreInputs until the second is
// over.
Routine GNV_CarController::Reverse() {
    direction = -1;
    passingObstacle = true;
    ignoreInputs = true;
    throttleInput = 1;
    brakeInput = 0;
    steerInput = 1;
    co_await Seconds(1);
    ignoreInputs = false;
    overtakingTimer = 1;
    direction = 1;
}

void GNV_CarController::Others() {
    if (m_disableAfterCrash > 0) {
        m_disableAfterCrash -= Time::Delta();
        if (m_disableAfterCrash < 0) {
            m_disableAfterCrash = 0;
            object.SetActive(false);
            return;
        }
    }
    if (checkUpsideDown && object.Up().y < kUpsideDownUpY) {
        m_checkUpsideDown += Time::Delta();
        if (m_checkUpsideDown >= kUpsideDownSeconds) {
            m_checkUpsideDown = 0;
            // Only the level part of the forward direction is kept, so the car keeps its heading
            // and loses its pitch and roll.
            object.SetRotation(LookRotation(Flat(object.Forward())));
        }
    }
}

void GNV_CarController::CalculateBounds() {
    const Quat rotation = object.Rotation();
    // The drawn bounds follow the world axes, so a turned car would measure too large: a 2 by 4 m
    // car at 45° would come out about 4.2 m both ways.
    object.SetRotation(kIdentity);
    const Bounds drawn = GNV_GetBounds::GetBounds(object);
    object.SetRotation(rotation);
    const Vec3 half = drawn.Extents();
    // Half sizes on both sides of the origin: a drawn length of 5 m gives a front of 2.5 and a
    // rear of -2.5.
    bounds = {.front = half.z, .rear = -half.z, .left = -half.x, .right = half.x, .up = half.y, .down = -half.y};
}

void GNV_CarController::PaintBody() {
    RandomStream& random = Random();
    // Three separate statements keep the order of the draws fixed; as arguments of one call, C++
    // could evaluate them in any order.
    const float hue = random.Value();
    const float saturation = random.Value();
    const float value = random.Value();
    const Color color = Color::FromHsv(hue, saturation, value);
    for (const Paint& paint : paints) {
        MeshRenderer* const renderer = paint.meshRenderer;
        // A slot without a renderer, or with an index outside its materials, is passed over and
        // the others still get the colour.
        if (!renderer || paint.materialIndex < 0 ||
            static_cast<std::size_t>(paint.materialIndex) >= renderer->SharedMaterials().size())
            continue;
        renderer->EditMaterial(static_cast<std::size_t>(paint.materialIndex))
            .SetColor(GNV_MaterialProperty(paint.colorString), color);
    }
}

}  // namespace slipline
