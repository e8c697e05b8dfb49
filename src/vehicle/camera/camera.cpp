/*
 * Drives the vehicle camera: it gathers orbit input, runs the chosen view and moves the rig from
 * one view's mount to the next. Commands and drags leave their wishes in fields; OnFrame smooths
 * them, OnPhysicsStep measures the car's push, and OnLateFrame runs the current view with both. A
 * view may change cameraMode itself, and OnLateFrame compares the mode with lastCameraMode to call
 * ResetCamera, which settles the rig's parent and starting field of view. The mount lookups can
 * give null, so HasMount has to pass before a view or a reset uses them.
 */
#include "vehicle/camera/camera.h"

#include <cmath>
#include <limits>

#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "vehicle/addons/trailer.h"
#include "vehicle/camera/cinematic_camera.h"
#include "vehicle/camera/easing.h"
#include "vehicle/camera/exterior_cameras.h"
#include "vehicle/camera/fixed_camera.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/events.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/input/input_manager.h"
#include "vehicle/settings/settings.h"

namespace slipline {
namespace {

using Mode = QVX_Camera::CameraMode;

/// Seconds between automatic view changes.
constexpr float kAutoChangeSeconds = 10;
/// Seconds that an orbit stays after the last touch.
constexpr float kOrbitHoldSeconds = 2;
/// km/h from which a left-alone orbit returns.
constexpr float kOrbitResetSpeed = 10;
/// m: an obstacle puts the camera this far in front of itself, and a sphere this wide looks for it.
constexpr float kOcclusionMargin = 0.2f;
/// A new target fills the view at these multiples of its largest half-size.
constexpr float kFocusDistancePerExtent = 2.55f;
// A largest half-size of 2 m gives a distance of 5.1 m and a height of 1.3 m.
constexpr float kFocusHeightPerExtent = 0.65f;
// s over which one object alone is framed.
constexpr float kTargetFocusSeconds = 2;
/// s over which the trailer view frames a car and its trailer.
constexpr float kTrailerFocusSeconds = 3;

// Comparisons with this are tests for zero: no size but 0 is below it, and any ordinary change is
// above it.
constexpr float kSmallestPositive = std::numeric_limits<float>::denorm_min();

/// The largest half-size of what is drawn below the object; 0 when nothing is.
float MaxBoundsExtent(Object& target) { return QVX_GetBounds::MaxBoundsExtent(target); }

}  // namespace

// Looks the mount up once and again only while none is held, so a mount added later is still
// found. SetTarget replaces the whole struct, which drops the mounts of the former vehicle.
QVX_HoodCamera* QVX_Camera::CameraTarget::HoodCamera() {
    if (playerVehicle && !_hoodCamera) _hoodCamera = playerVehicle->object.GetInChildren<QVX_HoodCamera>();
    return playerVehicle ? _hoodCamera.Get() : nullptr;
}

QVX_WheelCamera* QVX_Camera::CameraTarget::WheelCamera() {
    if (playerVehicle && !_wheelCamera) _wheelCamera = playerVehicle->object.GetInChildren<QVX_WheelCamera>();
    return playerVehicle ? _wheelCamera.Get() : nullptr;
}

// The IsWithin test makes the kept centre follow a change of vehicle: a centre that belongs to
// another car is looked up anew. A car without that child is followed by its origin, and the
// search is repeated at the next call.
Vec3 QVX_Camera::GetPlayerPosition() {
    QVX_CarController* const vehicle = cameraTarget.playerVehicle;
    if (!vehicle) return kZero;
    if (!calculateCenterPosition) return vehicle->object.Position();
    if (!centerPosition_ || !centerPosition_->IsWithin(vehicle->object)) {
        centerPosition_ = vehicle->object.FindChild("_CenterPosition");
    }
    return centerPosition_ ? centerPosition_->Position() : vehicle->object.Position();
}

Quat QVX_Camera::GetPlayerRotation() const {
    const QVX_CarController* const vehicle = cameraTarget.playerVehicle;
    return vehicle ? vehicle->object.Rotation() : kIdentity;
}

QVX_FixedCamera* QVX_Camera::FixedCamera() const { return Find<QVX_FixedCamera>(); }

QVX_CinematicCamera* QVX_Camera::CinematicCamera() const { return Find<QVX_CinematicCamera>(); }

bool QVX_Camera::IsCameraActive() const {
    return actualCamera && actualCamera->object.IsActive() && actualCamera->IsEnabled();
}

// The search includes inactive objects because the camera may start hidden. A pivot that is
// already assigned ends the setup here, with the camera left under its present parent.
void QVX_Camera::OnCreate() {
    actualCamera = object.GetInChildren<Camera>(Inactive::Include);
    if (pivot) return;
    pivot = object.FindChild("Pivot");
    if (!pivot) pivot = &object.AddChild("Pivot");
    if (actualCamera) actualCamera->object.SetParent(pivot.Get(), Keep::WorldPose);
}

// The look-back and hold commands just store their state, which later frames read; the change
// command sets the mode and leaves the remounting to OnLateFrame.
void QVX_Camera::OnEnable() {
    QVX_Events::Event_OnQVXCameraSpawned(*this);
    QVX_InputManager::Commands& commands = QVX_InputManager::Events();
    Listen(commands.OnLookBackCamera, [this](bool state) { lookBackNow = state; });
    Listen(commands.OnHoldOrbitCamera, [this](bool state) { orbitHolding = state; });
    Listen(commands.OnChangedCamera, [this] { ChangeCamera(); });
}

// Starting with a fresh CameraTarget forgets the old car's mounts before ResetCamera looks for new
// ones. The chase views turn on from TPSLastRotation, so giving it the new car's rotation starts
// them behind that car instead of swinging over from the old one.
void QVX_Camera::SetTarget(QVX_CarController& player) {
    cameraTarget = CameraTarget{.playerVehicle = player};
    if (TPSAutoFocus) StartRoutine(AutoFocus(kTargetFocusSeconds));
    ResetCamera();
    TPSLastRotation = player.object.Rotation();
}

// Unparented first, since the rig may be riding on a mount of the vehicle. Without a vehicle
// OnFrame and OnLateFrame return early, so no view moves the rig until the next SetTarget.
void QVX_Camera::RemoveTarget() {
    object.SetParent(nullptr);
    cameraTarget.playerVehicle = nullptr;
}

// Each frame

void QVX_Camera::OnFrame() {
    // Has to come before the IsCameraActive test: a hidden camera fails that test, and would
    // otherwise never be shown again.
    if (actualCamera && actualCamera->object.IsActiveSelf() != isRendering) actualCamera->object.SetActive(isRendering);
    if (!IsCameraActive() || !cameraTarget.playerVehicle) return;
    Inputs();
    actualCamera->fieldOfView = Lerp(actualCamera->fieldOfView, targetFieldOfView, EaseFactor(5, Time::Delta()));
    if (TPSDynamic) {
        UpdateDynamicPoint();
    } else {
        // Drops the old push, so that switching TPSDynamic on later starts from rest.
        acceleration_Smoothed = kZero;
    }
}

// The look input is added only when orbiting is not limited to drags. The clamp and the smoothing
// run either way, so an orbit begun by a drag still glides to its end after the finger stops.
void QVX_Camera::Inputs() {
    inputs = QVX_InputManager::Instance().inputs;
    if (!useOrbitOnlyHolding && inputs) {
        orbitX += inputs->mouseInput.x;
        orbitY -= inputs->mouseInput.y;
    }
    orbitY = Clamp(orbitY, minOrbitY, maxOrbitY);
    const float ease = EaseFactor(orbitSmooth, Time::Delta());
    orbitX_Smoothed = Lerp(orbitX_Smoothed, orbitX, ease);
    orbitY_Smoothed = Lerp(orbitY_Smoothed, orbitY, ease);
}

void QVX_Camera::UpdateDynamicPoint() {
    if (!TPSAccelerationPoint) {
        Object& point = Object::Create("TPSAccelerationPoint");
        point.SetActive(false);
        TPSAccelerationPoint = point;
    }
    constexpr float kSmoothingSeconds = 0.3f;
    acceleration_Smoothed =
        SmoothDamp(acceleration_Smoothed, acceleration, accelerationVelocity, kSmoothingSeconds, Time::Delta());
    const Quat rotation = GetPlayerRotation();
    TPSAccelerationPoint->SetPose({GetPlayerPosition() - rotation * (2.f * acceleration_Smoothed), rotation});
}

void QVX_Camera::OnDrag(const PointerEvent& data) {
    if (!useOrbitOnlyHolding) return;
    constexpr float kPixelsPerUnit = 1000;
    // With the default speed of 100, a drag of 50 pixels turns the orbit by 5 degrees.
    orbitX += data.delta.x * orbitXSpeed / kPixelsPerUnit;
    // Screen pixels run down: dragging up raises the view.
    orbitY = Clamp(orbitY + data.delta.y * orbitYSpeed / kPixelsPerUnit, minOrbitY, maxOrbitY);
    const float ease = EaseFactor(orbitSmooth, Time::Delta());
    orbitX_Smoothed = Lerp(orbitX_Smoothed, orbitX, ease);
    orbitY_Smoothed = Lerp(orbitY_Smoothed, orbitY, ease);
    orbitResetTimer = kOrbitHoldSeconds;
}

// Each physics step

void QVX_Camera::OnPhysicsStep() {
    QVX_CarController* const vehicle = cameraTarget.playerVehicle;
    if (!IsCameraActive() || !vehicle || !vehicle->object.IsActive()) return;
    const Rigidbody* const body = vehicle->Rigid();
    if (!body) return;
    // Taken into the car's space before the difference is formed, so that z is the push along the
    // car whichever way it heads. lastVelocity must stay in the same space.
    const Vec3 velocity = vehicle->object.ToLocalDirection(body->Velocity());
    acceleration = velocity - lastVelocity;
    lastVelocity = velocity;
    constexpr float kLargestChange = 0.1f;
    // Limits the change within one step to 0.1 m/s, so that a crash or a sudden placement does not
    // throw the camera.
    if (LengthSquared(acceleration) > Square(kLargestChange)) acceleration = Normalized(acceleration) * kLargestChange;
    // The push fades out towards 200 km/h, where a steady camera matters more.
    const float fade = 1 - Clamp01(vehicle->absoluteSpeed() / 200);
    acceleration.y = 0;
    // The sideways push is rebuilt from the speed, not its change, so it lasts while the car
    // slides. At 100 km/h the fade is 0.5: sliding at 5 m/s gives 0.1, and a capped z of 0.1
    // becomes 0.0875.
    acceleration.x = velocity.x * 0.04f * fade;
    acceleration.z *= 1.75f * fade;
}

// Late in each frame

bool QVX_Camera::HasMount(CameraMode mode) {
    switch (mode) {
        case Mode::FPS: return cameraTarget.HoodCamera();
        case Mode::WHEEL: return cameraTarget.WheelCamera();
        case Mode::FIXED: return FixedCamera();
        case Mode::CINEMATIC: return CinematicCamera() && CinematicCamera()->pivot;
        default: return true;
    }
}

void QVX_Camera::OnLateFrame() {
    QVX_CarController* const vehicle = cameraTarget.playerVehicle;
    // A paused game holds the view. The vehicle test also serves the functions called from here,
    // which use playerVehicle without asking again.
    if (!IsCameraActive() || !vehicle || !vehicle->object.IsActive() || Time::Scale() <= 0) return;
    if (!useOcclusion) occluded = kZero;
    // Mounts can disappear between frames. Falling back before the switch lets FIXED() and
    // CINEMATIC() use their cameras without a null test.
    if (!HasMount(cameraMode)) cameraMode = Mode::TPS;

    switch (cameraMode) {
        case Mode::TPS:
            if (useOrbitInTPSCameraMode) ORBIT();
            if (tPSMode == TPSMode::TPS1) {
                TPS1();
            } else {
                TPS2();
            }
            break;
        case Mode::FPS:
            if (useOrbitInHoodCameraMode) ORBIT();
            FPS();
            break;
        case Mode::WHEEL: WHEEL(); break;
        case Mode::FIXED: FIXED(); break;
        case Mode::CINEMATIC: CINEMATIC(); break;
        case Mode::TOP: TOP(); break;
        case Mode::TRUCKTRAILER:
            if (useOrbitInTPSCameraMode) ORBIT();
            TRUCKTRAILER();
            break;
    }

    // Compared after the view has run, because the chase, wheel, cinematic and trailer views can
    // change the mode themselves. The mode is stored after the reset, which may in turn fall back
    // to the chase view.
    if (cameraMode != lastCameraMode) ResetCamera();
    lastCameraMode = cameraMode;

    if (useAutoChangeCamera) {
        autoChangeCameraTimer += Time::Delta();
        if (autoChangeCameraTimer >= kAutoChangeSeconds) {
            autoChangeCameraTimer = 0;
            // The last mode is already stored by now, so the new view is mounted in the next late
            // frame.
            ChangeCamera();
        }
    } else {
        autoChangeCameraTimer = 0;
    }
}

void QVX_Camera::ORBIT() {
    // A touch shows as a difference from the angle kept last time, which catches the look input
    // and drags alike.
    if (std::abs(orbitX - oldOrbitX) > kSmallestPositive) {
        const bool chase = cameraMode == Mode::TPS || cameraMode == Mode::TRUCKTRAILER;
        if (chase && std::abs(oldOrbitX) < kSmallestPositive && std::abs(orbitX) > kSmallestPositive) {
            // An orbit that starts from rest starts from where the chase view looks.
            orbitX = orbitX_Smoothed = EulerAngles(object.Rotation()).y;
        }
        oldOrbitX = orbitX;
        orbitResetTimer = kOrbitHoldSeconds;
    }
    if (std::abs(orbitY - oldOrbitY) > kSmallestPositive) {
        oldOrbitY = orbitY;
        // An unchanged pitch lets the timer run down, and a new yaw or pitch fills it again.
        orbitResetTimer = kOrbitHoldSeconds - Time::Delta();
    } else if (orbitResetTimer > 0) {
        orbitResetTimer -= Time::Delta();
    }
    orbitResetTimer = Clamp(orbitResetTimer, 0, kOrbitHoldSeconds);

    // Zeroing the raw angles hands the view back to the car, while the smoothed ones ease after
    // them. The next call takes the zero as a change and stores it, so the following touch counts
    // as a start from rest.
    if (orbitReset && cameraTarget.playerVehicle->absoluteSpeed() >= kOrbitResetSpeed && orbitResetTimer <= 0) {
        orbitX = 0;
        orbitY = 0;
    }
}

// Stricter than HasMount by the switches: a view that is switched off is left out of the cycle but
// can still be set directly through ChangeCamera(mode).
bool QVX_Camera::IsAvailable(CameraMode mode) {
    switch (mode) {
        case Mode::TPS: return true;
        case Mode::FPS: return useHoodCameraMode && cameraTarget.HoodCamera();
        case Mode::WHEEL: return useWheelCameraMode && cameraTarget.WheelCamera();
        case Mode::FIXED: return useFixedCameraMode && FixedCamera();
        case Mode::CINEMATIC: return useCinematicCameraMode && CinematicCamera();
        case Mode::TOP: return useTopCameraMode;
        case Mode::TRUCKTRAILER: return true;
    }
    return false;
}

// Steps by cameraSwitchCount in the order of the enum. From 0 with no hood mount, 1 (FPS) is
// refused and 2 (WHEEL) is taken if the car has one. Only the mode is set here; OnLateFrame does
// the reset.
void QVX_Camera::ChangeCamera() {
    // The chase view is always there, so this ends within one round.
    do {
        cameraSwitchCount = (cameraSwitchCount + 1) % kCameraModeCount;
    } while (!IsAvailable(static_cast<CameraMode>(cameraSwitchCount)));
    cameraMode = static_cast<CameraMode>(cameraSwitchCount);
}

// A freed rig gets no pose here, since the chase and top views place it themselves.
void QVX_Camera::MountOn(Object* mount) {
    object.SetParent(mount);
    if (mount) object.SetLocalPose({});
}

// Clears what the last view left behind, then mounts the rig for the current mode. The clearing
// must come first, as the cases below build on a rig at rest.
void QVX_Camera::ResetCamera() {
    // Tracking stops whatever the new view is; the FIXED case turns it on again.
    if (QVX_FixedCamera* const fixed = FixedCamera()) fixed->canTrackNow = false;

    TPSTiltAngle = 0;
    collisionPos = kZero;
    collisionRot = kIdentity;
    if (actualCamera) actualCamera->object.SetLocalPose({});
    // The top view pushes the pivot far back, and the next view would otherwise inherit that
    // distance.
    if (pivot) pivot->SetLocalPose({collisionPos, collisionRot});

    orbitHolding = false;
    zoomScroll = 0;
    // A start rotation of (10, 30, 0) gives a yaw of 30 and a pitch of 10. It is then zeroed, so
    // the reset after this one starts without an orbit.
    orbitX = TPSStartRotation.y;
    orbitY = TPSStartRotation.x;
    TPSStartRotation = kZero;

    // Undoes the orthographic projection that the top view may have set.
    if (actualCamera) actualCamera->projection = Camera::Projection::Perspective;
    occluded = kZero;

    // Guards the cases below, which use the mounts without a null test.
    if (!HasMount(cameraMode)) cameraMode = Mode::TPS;
    switch (cameraMode) {
        case Mode::TPS:
            MountOn(nullptr);
            targetFieldOfView = TPSMinimumFOV;
            break;
        case Mode::FPS: {
            QVX_HoodCamera* const hood = cameraTarget.HoodCamera();
            MountOn(&hood->object);
            targetFieldOfView = hoodCameraFOV;
            hood->FixShake();
            break;
        }
        case Mode::WHEEL:
            MountOn(&cameraTarget.WheelCamera()->object);
            targetFieldOfView = wheelCameraFOV;
            break;
        case Mode::FIXED: {
            QVX_FixedCamera* const fixed = FixedCamera();
            MountOn(&fixed->object);
            targetFieldOfView = 60;
            fixed->canTrackNow = true;
            break;
        }
        case Mode::CINEMATIC:
            MountOn(CinematicCamera()->pivot.Get());
            targetFieldOfView = 30;
            break;
        case Mode::TOP:
            MountOn(nullptr);
            targetFieldOfView = minimumOrtSize;
            targetPosition = GetPlayerPosition() + GetPlayerRotation() * Vec3{0, 0, topCameraDistanceOffset};
            // Starts at the car, so that the view does not sweep in from wherever the rig was.
            object.SetPosition(GetPlayerPosition());
            break;
        case Mode::TRUCKTRAILER:
            MountOn(nullptr);
            if (QVX_CarController* const vehicle = cameraTarget.playerVehicle) {
                QVX_TrailerController* const trailer = vehicle->ConnectedTrailer();
                if (!trailer) {
                    if (TPSAutoFocus) StartRoutine(AutoFocus(kTargetFocusSeconds));
                } else if (trailer->manualSetCameraDistanceAndHeight) {
                    TPSDistance = trailer->TPSDistance;
                    TPSHeight = trailer->TPSHeight;
                } else {
                    StartRoutine(AutoFocus(vehicle->object, trailer->object, kTrailerFocusSeconds));
                }
            }
            targetFieldOfView = TPSMinimumFOV;
            break;
    }
    // Set at once, where OnFrame would ease: a new view opens at its own angle.
    if (actualCamera) actualCamera->fieldOfView = targetFieldOfView;
}

// The views other than the chase

void QVX_Camera::FPS() {
    // The orbit is multiplied on the right and so turns about the car's own axes, which keeps the
    // view tilted with the car. The position comes from the mount through the parent.
    Quat rotation = GetPlayerRotation();
    if (useOrbitInHoodCameraMode) rotation = rotation * Euler(orbitY_Smoothed, orbitX_Smoothed, 0);
    object.SetRotation(rotation);
}

void QVX_Camera::WHEEL() {
    // The point itself is not used: a blocked wheel view gives way to the chase view, and
    // OnLateFrame resets the rig in the same frame.
    if (useOcclusion && OccludeRay() != kZero) cameraMode = Mode::TPS;
}

void QVX_Camera::FIXED() {
    QVX_FixedCamera* const fixed = FixedCamera();
    // Freed from its parent, so that it is not carried along by it. The rig is its child, so
    // moving the fixed camera below moves the view too.
    if (fixed->object.Parent()) fixed->object.SetParent(nullptr);
    if (!useOcclusion) return;
    occluded = OccludeRay();
    if (occluded != kZero) fixed->object.SetPosition(occluded);
}

void QVX_Camera::CINEMATIC() {
    QVX_CinematicCamera* const cinematic = CinematicCamera();
    if (cinematic->object.Parent()) cinematic->object.SetParent(nullptr);
    // Read anew each frame, so the cinematic camera can zoom during a shot; this replaces the 30
    // that ResetCamera set.
    targetFieldOfView = cinematic->targetFOV;
    if (useOcclusion && OccludeRay() != kZero) cameraMode = Mode::TPS;
}

void QVX_Camera::TOP() {
    const float dt = Time::Delta();
    // At 50 km/h the share is 0.5: with the defaults the view looks 5 m ahead at a size of 15.
    // From 100 km/h on nothing grows further.
    const float share = Clamp01(cameraTarget.playerVehicle->absoluteSpeed() / 100);
    actualCamera->projection =
        useOrthoForTopCamera ? Camera::Projection::Orthographic : Camera::Projection::Perspective;
    topCameraDistanceOffset = maximumZDistanceOffset * share;
    targetFieldOfView = Lerp(minimumOrtSize, maximumOrtSize, share);
    actualCamera->orthographicSize = Lerp(actualCamera->orthographicSize, targetFieldOfView, EaseFactor(3, dt));
    targetPosition = GetPlayerPosition() + GetPlayerRotation() * Vec3{0, 0, topCameraDistanceOffset};
    object.SetPose({Lerp(object.Position(), targetPosition, EaseFactor(15, dt)),
                    Slerp(object.Rotation(), Euler(topCameraAngle), EaseFactor(15, dt))});
    // The rig stays at the point looked at and the pivot backs off along the line of sight, so
    // turning the rig swings the camera around that point.
    if (pivot) pivot->SetLocalPosition({0, 0, -topCameraDistance});
}

// Occlusion and framing

Vec3 QVX_Camera::OccludeRay() {
    const Vec3 from = GetPlayerPosition();
    const Vec3 line = object.Position() - from;
    // Camera and car all but coincide: there is no direction to sweep along.
    if (Length(line) < 0.01f) return kZero;

    LayerMask mask = occlusionLayerMask;
    if (const QVX_Settings* const settings = QVX_Settings::Instance()) {
        // Without settings these layers stay in the mask, and the IsWithin test below still leaves
        // out the car's own colliders.
        mask = mask & ~LayerMask::Named({settings->QVXLayer, settings->QVXPropLayer, settings->QVXDetachablePartLayer});
    }
    const Object& vehicle = cameraTarget.playerVehicle->object;
    // A surface that the sphere already touches where it starts, such as the road under the car, is not in the way.
    // A sweep that starts inside a triangle mesh may still report its edges a little way on, so such a collider is
    // passed over as a whole.
    constexpr float kTouchingAtStart = 1e-3f;
    const std::vector<Collider*> touching = Physics::OverlapSphere(from, kOcclusionMargin, mask);
    const auto counts = [&](const RaycastHit& hit) {
        return hit.collider && !hit.collider->isTrigger && !hit.collider->object.IsWithin(vehicle) &&
               hit.distance > kTouchingAtStart &&
               std::find(touching.begin(), touching.end(), hit.collider.Get()) == touching.end();
    };
    for (const RaycastHit& hit : Physics::SphereCastAll(from, kOcclusionMargin, Normalized(line), Length(line), mask)) {
        // Moved off the surface along its normal by the sphere's radius, which keeps the camera
        // out of the wall.
        if (counts(hit)) return hit.point + hit.normal * kOcclusionMargin;
    }
    return kZero;
}

// The size is measured once, at the call. Without a vehicle it is 0 and Focus ends without a
// change.
Routine QVX_Camera::AutoFocus(float duration) {
    QVX_CarController* const vehicle = cameraTarget.playerVehicle;
    return Focus(vehicle ? MaxBoundsExtent(vehicle->object) : 0, duration);
}

Routine QVX_Camera::AutoFocus(Object& transform, float duration) { return Focus(MaxBoundsExtent(transform), duration); }

// Half-sizes are added as if the two stood in line: 2.4 m and 6 m make 8.4 m, thus a distance of
// 21.42 m.
Routine QVX_Camera::AutoFocus(Object& transform1, Object& transform2, float duration) {
    return Focus(MaxBoundsExtent(transform1) + MaxBoundsExtent(transform2), duration);
}

Routine QVX_Camera::Focus(float extent, float duration) {
    // Nothing drawn to frame, such as a car whose body is hidden for now: the rig keeps its distance.
    if (extent <= 0) co_return;
    // Eases from the values found at the start, so a framing that begins midway does not jump.
    const float startDistance = TPSDistance;
    const float startHeight = TPSHeight;
    const float distance = extent * kFocusDistancePerExtent;
    const float height = extent * kFocusHeightPerExtent;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::Delta();
        const float eased = SmoothStep(0, 1, elapsed / duration);
        TPSDistance = startDistance + (distance - startDistance) * eased;
        TPSHeight = startHeight + (height - startHeight) * eased;
        co_await NextFrame();
    }
    // Lands on the exact values, and sets them at once when the duration is 0 and the loop never
    // runs.
    TPSDistance = distance;
    TPSHeight = height;
}

}  // namespace slipline
