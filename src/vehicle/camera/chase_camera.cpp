// The chase views of the vehicle camera: behind the car, in two manners, and framing a car with its trailer.

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/addons/trailer.h"
#include "vehicle/camera/camera.h"
#include "vehicle/camera/easing.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

/// Seconds of play before the chase views let a flying car go.
constexpr float kFreeFallAfter = 1;
/// km/h at which the field of view is widest: the first chase view, and the others.
constexpr float kTPS1WidestAt = 360;
// Serves the trailer view as well, since both go through ChaseAlong.
constexpr float kTPS2WidestAt = 260;
/// km/h at which the shake is strongest.
constexpr float kShakeFullAt = 260;

/// The vehicle's velocity in its own space, m/s.
Vec3 LocalVelocity(QVX_CarController& vehicle) {
    // A vehicle without a body counts as standing still, which gives no roll and no drift swing.
    const Rigidbody* const body = vehicle.Rigid();
    return body ? vehicle.object.ToLocalDirection(body->Velocity()) : kZero;
}

bool AnyWheelDrifts(QVX_CarController& vehicle) {
    for (const Ref<QVX_WheelCollider>& wheel : vehicle.AllWheelColliders()) {
        if (wheel && wheel->driftMode) return true;
    }
    return false;
}

}  // namespace

// Uses the vehicle without a test, so it may be called only while one is followed. TPS1 answers a
// flight with a very long smoothing time, ChaseAlong with a turn rate of 0.
bool QVX_Camera::InFreeFall() {
    return TPSFreeFall && Time::Now() >= kFreeFallAfter && !cameraTarget.playerVehicle->IsGrounded();
}

bool QVX_Camera::EnterTrailerView() {
    const QVX_TrailerController* const trailer = cameraTarget.playerVehicle->ConnectedTrailer();
    if (!trailer || !trailer->object.IsActive() || cameraMode == CameraMode::TRUCKTRAILER) return false;
    // Setting the mode is enough: the caller returns without moving the rig, and OnLateFrame then
    // calls ResetCamera, which frames the pair.
    cameraMode = CameraMode::TRUCKTRAILER;
    return true;
}

// Smooths each Euler angle by itself, with its speed kept in xVelocity, yVelocity and zVelocity
// between frames, whereas ChaseAlong turns the whole rotation at once.
void QVX_Camera::TPS1() {
    if (EnterTrailerView()) return;
    QVX_CarController& vehicle = *cameraTarget.playerVehicle;
    const float dt = Time::Delta();
    // Starts from the rotation without last frame's added pitch, roll and shake; they would pile
    // up frame by frame otherwise.
    object.SetRotation(TPSLastRotation);
    direction = vehicle.direction;

    float damping = lookBackNow ? 1 : TPSRotationDamping;
    const bool facingForward = !lookBackNow && (!TPSAutoReverse || direction == 1);
    const float yawOffset = facingForward ? 0 : 180;
    // A flying car is followed only very slowly.
    if (InFreeFall()) damping = -10;
    // The default damping of 0.5 gives 0.5 s, looking back gives 0 for an immediate turn, and
    // flight gives 11 s.
    const float smoothTime = 1 - damping;

    const Vec3 rig = EulerAngles(object.Rotation());
    const Vec3 car = EulerAngles(vehicle.object.Rotation());
    // The raw angle decides and the smoothed one is used, so an axis returns to following the car
    // as soon as ORBIT() zeroes it.
    const bool orbitingX = useOrbitInTPSCameraMode && orbitX != 0;
    const bool orbitingY = useOrbitInTPSCameraMode && orbitY != 0;

    // Seen from the front, a climbing car slopes the other way, hence the changed sign.
    float x = TPSLockX ? SmoothDampAngle(rig.x, facingForward ? car.x : -car.x, xVelocity, smoothTime, dt) : 0;
    if (orbitingY) x = orbitY_Smoothed;
    constexpr float kOrbitSmoothTime = 0.025f;
    float y = 0;
    if (orbitingX) {
        y = SmoothDampAngle(rig.y, TPSLockY ? car.y + orbitX_Smoothed : orbitX_Smoothed, yVelocity, kOrbitSmoothTime,
                            dt);
    } else if (TPSLockY) {
        y = SmoothDampAngle(rig.y, car.y + yawOffset, yVelocity, smoothTime, dt);
    }
    const float z = TPSLockZ ? SmoothDampAngle(rig.z, car.z, zVelocity, smoothTime, dt) : 0;
    // Leaves the rig where it is for this frame. A value that is not finite would be stored in
    // TPSLastRotation and spoil the frames after it.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;

    const Quat rotation = Euler(x, y, z);
    float dynamicPitch = 0;
    if (TPSDynamic && TPSAccelerationPoint) {
        // With the marker 0.2 m behind the car and a step of 0.02 s, this takes 2 degrees off the
        // added pitch.
        dynamicPitch = vehicle.object.ToLocalDirection(TPSAccelerationPoint->Position() - GetPlayerPosition()).z *
                       Time::StepLength() * 500;
    }
    // The distance runs along the view, the offset turns with the car, and the height is straight
    // up in the world.
    object.SetPose({GetPlayerPosition() + rotation * Vec3{0, 0, -(TPSDistance + zoomScroll)} +
                        GetPlayerRotation() * TPSOffset + Vec3{0, TPSHeight, 0},
                    rotation});

    if (dt != 0) DecayCollision(5);
    FollowRecoil();
    targetFieldOfView = Lerp(TPSMinimumFOV, TPSMaximumFOV, vehicle.absoluteSpeed() / kTPS1WidestAt);
    const float sideways = Clamp(LocalVelocity(vehicle).x, -1, 1);
    // Multiplying by the magnitude squares the speed but keeps its sign, so the roll follows the
    // side of the slide.
    TPSTiltAngle = TPSTiltMaximum * TPSTiltMultiplier * sideways * std::abs(sideways) / 250;

    if (useOcclusion) {
        occluded = OccludeRay();
        if (LengthSquared(occluded) >= 1e-10f) object.SetPosition(occluded);
    }
    // Stored before the additions of the next call, which must not enter the rotation that the
    // next frame starts from.
    TPSLastRotation = object.Rotation();
    AddRotationAndShake(dynamicPitch);
}

void QVX_Camera::TPS2() {
    if (EnterTrailerView()) return;
    QVX_CarController& vehicle = *cameraTarget.playerVehicle;
    const float sign = ChaseSign(vehicle);
    Vec3 look = vehicle.object.Forward() * sign;
    if (AnyWheelDrifts(vehicle)) {
        // In a drift the view swings towards where the car goes, more so the faster it goes.
        Vec3 velocity = LocalVelocity(vehicle);
        // Rising and falling are left out, so a bump does not tip the view during a drift.
        velocity.y = 0;
        // The sum is not normalised: at 10 m/s the velocity far outweighs the forward vector of
        // length 1, so even a small share turns the view noticeably.
        const Vec3 travel = vehicle.object.ToWorldDirection(velocity) + vehicle.object.Forward() * sign;
        look = Lerp(look, travel, Clamp01(vehicle.absoluteSpeed() / 100));
    }
    ChaseAlong(look, GetPlayerPosition(), 5);
}

void QVX_Camera::TRUCKTRAILER() {
    QVX_CarController& vehicle = *cameraTarget.playerVehicle;
    QVX_TrailerController* const trailer = vehicle.ConnectedTrailer();
    // Without a hitched trailer there is nothing to frame together: back to the chase view, framed anew.
    if (!trailer) {
        // SetTarget resets the rig while the mode is still the trailer view; the mode set after it
        // makes OnLateFrame reset once more, for the chase view.
        SetTarget(vehicle);
        cameraMode = CameraMode::TPS;
        return;
    }
    // Between the car and the middle of its trailer, so that the pair fills the view.
    const Vec3 middle = (vehicle.object.Position() + trailer->CenterPosition()) / 2.f;
    // The recoil fades at twice the rate of the second chase view.
    ChaseAlong(vehicle.object.Forward() * ChaseSign(vehicle), middle, 10);
}

// With auto-reverse the two signs multiply: looking back while reversing gives -1 times -1, so the
// view faces forward again.
float QVX_Camera::ChaseSign(const QVX_CarController& vehicle) {
    direction = vehicle.direction;
    const float backwards = lookBackNow ? -1.f : 1.f;
    return TPSAutoReverse ? static_cast<float>(vehicle.direction) * backwards : backwards;
}

// The order matters: turn towards the car, let the orbit override, place the rig by the resulting
// rotation, test for obstacles from that place, then add roll and shake.
void QVX_Camera::ChaseAlong(Vec3 look, Vec3 followed, float collisionDecay) {
    QVX_CarController& vehicle = *cameraTarget.playerVehicle;
    const float dt = Time::Delta();
    object.SetRotation(TPSLastRotation);
    const Vec3 aim = EulerAngles(LookRotation(look, kUp));
    const Vec3 rig = EulerAngles(object.Rotation());
    // An unlocked pitch or yaw aims at the rig's own angle and so stays as it is; an unlocked roll
    // aims at level.
    const Vec3 target{TPSLockX ? aim.x : rig.x, TPSLockY ? aim.y : rig.y,
                      TPSLockZ ? EulerAngles(vehicle.object.Rotation()).z : 0};
    // The default damping of 0.5 gives a rate of 2.5 per second; in flight 0 holds the rotation.
    const float turnRate = InFreeFall() ? 0 : TPSRotationDamping * 0.5f * 10;
    object.SetRotation(Slerp(object.Rotation(), Euler(target), EaseFactor(turnRate, dt)));

    if (useOrbitInTPSCameraMode) {
        Vec3 angles = EulerAngles(object.Rotation());
        // Either axis can be orbited alone, while the other goes on following the car. Roll is
        // removed, which keeps the horizon level.
        if (orbitY != 0) angles.x = orbitY_Smoothed;
        if (orbitX != 0) angles.y = orbitX_Smoothed;
        constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
        if (std::abs(orbitX) > kSmallest || std::abs(orbitY) > kSmallest) {
            angles.z = 0;
            object.SetRotation(Euler(angles));
        }
    }

    // The offset turns with the car, so in flight it is eased away; a tumbling car would swing the
    // view around with it. It returns at half that rate after landing.
    if (TPSFreeFall && Time::Now() >= kFreeFallAfter) {
        _TPSOffset = vehicle.IsGrounded() ? Lerp(_TPSOffset, TPSOffset, EaseFactor(5, dt))
                                          : Lerp(_TPSOffset, kZero, EaseFactor(10, dt));
    } else {
        _TPSOffset = Lerp(_TPSOffset, TPSOffset, EaseFactor(5, dt));
    }

    const Vec3 player = GetPlayerPosition();
    // Uses the rotation as the orbit left it, so the camera circles the followed point.
    Vec3 position =
        followed + GetPlayerRotation() * _TPSOffset - object.Forward() * TPSDistance + Vec3{0, TPSHeight, 0};
    float dynamicPitch = 0;
    if (TPSDynamic && TPSAccelerationPoint) {
        const Vec3 point = TPSAccelerationPoint->Position();
        // With the marker 0.2 m behind and a step of 0.02 s, the camera backs off 0.2 m and the
        // pitch loses 1.2 degrees.
        position -= (player - point) * Time::StepLength() * 50.f;
        dynamicPitch = vehicle.object.ToLocalDirection(point - player).z * Time::StepLength() * 300;
    }
    object.SetPosition(position);

    if (useOcclusion) {
        // Measures from the rig's present position, so it has to follow SetPosition.
        occluded = OccludeRay();
        if (LengthSquared(occluded) >= 1e-10f) object.SetPosition(occluded);
    }
    if (dt > 0) DecayCollision(collisionDecay);
    FollowRecoil();
    TPSLastRotation = object.Rotation();
    // Sliding at 10 m/s or more gives the largest roll, 6 degrees with the defaults.
    const float sideways = Clamp(LocalVelocity(vehicle).x, -10, 10);
    TPSTiltAngle = TPSTiltMaximum * TPSTiltMultiplier * sideways * 0.04f;
    AddRotationAndShake(dynamicPitch);
    // At 130 km/h this asks for 50 degrees with the defaults; OnFrame eases the camera towards it.
    targetFieldOfView = Lerp(TPSMinimumFOV, TPSMaximumFOV, vehicle.absoluteSpeed() / kTPS2WidestAt);
}

// Fades the recoil's target; FollowRecoil moves the pivot after it, so the decay is called first.
void QVX_Camera::DecayCollision(float rate) {
    const float ease = EaseFactor(rate, Time::Delta());
    collisionPos = Lerp(collisionPos, kZero, ease);
    collisionRot = Lerp(collisionRot, kIdentity, ease);
}

// Moves the pivot and not the rig, so the recoil never enters TPSLastRotation or the occlusion
// test.
void QVX_Camera::FollowRecoil() {
    if (!pivot) return;
    const float ease = EaseFactor(10, Time::Delta());
    pivot->SetLocalPose(
        {Lerp(pivot->LocalPosition(), collisionPos, ease), Lerp(pivot->LocalRotation(), collisionRot, ease)});
}

void QVX_Camera::AddRotationAndShake(float dynamicPitch) {
    object.SetRotation(object.Rotation() * Euler(TPSPitch + dynamicPitch, 0, TPSYaw + TPSTiltAngle));
    if (!TPSShake) return;
    // Full strength is 0.1: with noise between 0 and 1 the camera shifts by up to 0.05 m each way
    // and rolls by up to 0.2 degrees.
    const float strength = 0.1f * Clamp01(cameraTarget.playerVehicle->absoluteSpeed() / kShakeFullAt);
    const float t = static_cast<float>(Time::Now()) * 3;
    // Three different paths through the noise keep the sideways, upward and rolling motions from
    // moving in step.
    const float a = PerlinNoise(t, 0), b = PerlinNoise(0, t), c = PerlinNoise(t, t);
    object.SetPosition(object.Position() + object.Right() * ((a - 0.5f) * strength) +
                       object.Up() * ((b - 0.5f) * strength));
    object.SetRotation(object.Rotation() * Euler(0, 0, 4 * strength * (c - 0.5f)));
}

}  // namespace slipline
