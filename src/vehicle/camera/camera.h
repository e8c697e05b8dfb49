#pragma once

#include <memory>

#include "platform/scene/layers.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"
#include "vehicle/core/component.h"
#include "vehicle/input/inputs.h"

namespace slipline {

class Camera;
class QVX_CarController;
class QVX_CinematicCamera;
class QVX_FixedCamera;
class QVX_HoodCamera;
class QVX_WheelCamera;

/// The scene's vehicle camera: a rig with a child pivot that carries the actual camera, following the player's
/// vehicle in one of seven views. The chase views sit behind the car; the hood and wheel views ride on mounts of the
/// car; the roadside and cinematic views borrow the scene's fixed and cinematic cameras; the top view looks down.
/// The player cycles the views, holds a look back, and orbits the chase and hood views by the look input or by
/// dragging on the screen. Obstacles between car and camera pull the camera in front of them.
///
/// It works late in each frame, after the drawn poses of the bodies have been placed between physics steps, and eases
/// with rates per second that give the same path at any frame rate.
class QVX_Camera : public QVX_GenericComponent {
public:
    /// Woken before the vehicles of its scene, so that a car that is there from the start is handed to it.
    int ExecutionOrder() const override { return -20; }

    enum class CameraMode { TPS, FPS, WHEEL, FIXED, CINEMATIC, TOP, TRUCKTRAILER };
    static constexpr int kCameraModeCount = 7;
    enum class TPSMode { TPS1, TPS2 };

    /// The followed vehicle, and its mounts once they are looked up.
    struct CameraTarget {
        Ref<QVX_CarController> playerVehicle;
        Ref<QVX_HoodCamera> _hoodCamera;
        Ref<QVX_WheelCamera> _wheelCamera;

        /// The first mount of the kind anywhere below the vehicle, kept; null without a vehicle or a mount.
        QVX_HoodCamera* HoodCamera();
        QVX_WheelCamera* WheelCamera();
    };

    // Settings.
    bool isRendering = true;  ///< The actual camera is shown while set.
    /// Follow the middle of the vehicle's body rather than its origin.
    bool calculateCenterPosition = true;
    CameraMode cameraMode = CameraMode::TPS;
    TPSMode tPSMode = TPSMode::TPS2;
    bool TPSLockX = true, TPSLockY = true, TPSLockZ = false;  ///< Follow the vehicle's pitch, yaw, roll.
    bool TPSFreeFall = true;                                  ///< Stop turning with the car while it flies.
    bool TPSDynamic = false;                                  ///< Acceleration pushes the chase view back and tips it.
    bool useTopCameraMode = false;
    bool useHoodCameraMode = true;
    bool useOrbitInTPSCameraMode = true;
    bool useOrbitInHoodCameraMode = true;
    bool useOrbitOnlyHolding = true;  ///< Orbit only by dragging on the screen, not by the look input.
    bool orbitHolding = false;        ///< Set while a hold-orbit command or a drag lasts.
    bool useWheelCameraMode = true;
    bool useFixedCameraMode = true;
    bool useCinematicCameraMode = true;
    bool useOrthoForTopCamera = false;
    bool useOcclusion = true;
    LayerMask occlusionLayerMask = LayerMask::All();
    bool useAutoChangeCamera = false;   ///< The view changes by itself every 10 s.
    Vec3 topCameraAngle{45, 45, 0};     ///< Degrees.
    float topCameraDistance = 100;      ///< m from the top view's pivot.
    float maximumZDistanceOffset = 10;  ///< m the top view looks ahead at full speed.
    float TPSDistance = 6.5f;           ///< m behind.
    float TPSHeight = 1.5f;             ///< m above.
    float TPSRotationDamping = 0.5f;    ///< How readily the chase view turns with the car, 0..1.
    float TPSTiltMaximum = 15;          ///< Degrees of roll at full sideways speed.
    float TPSTiltMultiplier = 1;
    float TPSYaw = 0;            ///< Degrees, added to the chase roll.
    float TPSPitch = 7.5f;       ///< Degrees, added to the chase pitch.
    bool TPSAutoFocus = true;    ///< Frame a new target by its size.
    bool TPSAutoReverse = true;  ///< The chase view turns round while reversing.
    bool TPSShake = true;        ///< Shake that grows with speed.
    Vec3 TPSOffset{0, 0, 0.2f};  ///< m, in vehicle space.
    /// A one-shot starting orbit: its y becomes the orbit's yaw and its x its pitch at the next reset.
    Vec3 TPSStartRotation{0, 0, 0};
    float targetFieldOfView = 60;  ///< Degrees the camera eases to; in the top view, its orthographic size.
    float TPSMinimumFOV = 40, TPSMaximumFOV = 60;  ///< Degrees, at rest and at speed.
    float hoodCameraFOV = 60, wheelCameraFOV = 60;
    float minimumOrtSize = 10, maximumOrtSize = 20;  ///< m, the top view at rest and at 100 km/h.
    float zoomScrollMultiplier = 5, minimumScroll = 0, maximumScroll = 5;
    float zoomScroll = 0;                   ///< m added to the chase distance.
    float minOrbitY = -15, maxOrbitY = 70;  ///< Degrees.
    float orbitXSpeed = 100, orbitYSpeed = 100;
    float orbitSmooth = 25;  ///< Per second.
    bool orbitWhileHolding = false;
    bool orbitReset = true;  ///< The orbit returns to zero when left alone while moving.

    // State.
    CameraTarget cameraTarget;
    Ref<Camera> actualCamera;
    Ref<Object> pivot;
    std::shared_ptr<QVX_Inputs> inputs;
    CameraMode lastCameraMode = CameraMode::TPS;
    Vec3 occluded{0, 0, 0};  ///< The last occlusion point; zero when nothing is in the way.
    float autoChangeCameraTimer = 0;
    float topCameraDistanceOffset = 0;
    Vec3 targetPosition{0, 0, 0};
    int direction = 1;
    Vec3 _TPSOffset{0, 0, 0};
    Quat TPSLastRotation;  ///< The chase rotation before the added pitch, roll and shake.
    float TPSTiltAngle = 0;
    int cameraSwitchCount = 0;
    float xVelocity = 0, yVelocity = 0, zVelocity = 0;
    Vec3 accelerationVelocity{0, 0, 0};
    Vec3 acceleration{0, 0, 0};
    Vec3 lastVelocity{0, 0, 0};
    Vec3 acceleration_Smoothed{0, 0, 0};
    Vec3 collisionDirection{0, 0, 0};
    Vec3 collisionPos{0, 0, 0};  ///< The pivot's recoil after a hit; decays to zero.
    Quat collisionRot;
    float orbitX = 0, orbitY = 0;  ///< Degrees of yaw and pitch.
    float orbitX_Smoothed = 0, orbitY_Smoothed = 0;
    float orbitResetTimer = 0;  ///< s left before the orbit may return, 0..2.
    float oldOrbitX = 0, oldOrbitY = 0;
    bool lookBackNow = false;
    Ref<Object> TPSAccelerationPoint;

    Vec3 GetPlayerPosition();
    Quat GetPlayerRotation() const;
    QVX_FixedCamera* FixedCamera() const;
    QVX_CinematicCamera* CinematicCamera() const;

    /// Follows this vehicle from now on, framed anew.
    void SetTarget(QVX_CarController& player);
    void RemoveTarget();
    /// The next view of the cycle that the vehicle and the scene have.
    void ChangeCamera();
    /// Setting a view whose mount is missing gives the chase view.
    void ChangeCamera(CameraMode mode) { cameraMode = mode; }
    void ToggleCamera(bool state) { isRendering = state; }
    /// Orbit by a drag on the screen.
    void OnDrag(const PointerEvent& data);
    void ResetCamera();
    /// Eases distance and height until the target fills the view; start it as a routine.
    Routine AutoFocus(float duration);
    Routine AutoFocus(Object& transform, float duration);
    Routine AutoFocus(Object& transform1, Object& transform2, float duration);
    bool IsCameraActive() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    /// Part of the cycle: switched on, and the vehicle or the scene has what the view needs.
    bool IsAvailable(CameraMode mode);
    /// The vehicle or the scene has what the view needs.
    bool HasMount(CameraMode mode);
    void Inputs();
    void UpdateDynamicPoint();
    void ORBIT();
    void FPS();
    void WHEEL();
    void FIXED();
    void CINEMATIC();
    void TOP();
    void TPS1();
    void TPS2();
    void TRUCKTRAILER();
    /// A hitched trailer that is shown turns the chase view into the trailer view; answers whether it did.
    bool EnterTrailerView();
    /// The way the chase views look along the car: 1, or -1 backwards while looking back or (auto-reverse) reversing.
    float ChaseSign(const QVX_CarController& vehicle);
    /// The second chase view's turning, positioning and finishing, looking along `look` from behind `followed`.
    void ChaseAlong(Vec3 look, Vec3 followed, float collisionDecay);
    /// Where an obstacle between car and camera puts the camera, or zero.
    Vec3 OccludeRay();
    /// Parents the rig at the mount's origin, or frees it.
    void MountOn(Object* mount);
    Routine Focus(float extent, float duration);
    /// Whether the vehicle is airborne for a rig that lets it fly: only once play has run a second.
    bool InFreeFall();
    /// The chase views' common finish: roll from sideways speed, added pitch and roll, and shake.
    void AddRotationAndShake(float dynamicPitch);
    void DecayCollision(float rate);
    void FollowRecoil();

    Ref<Object> centerPosition_;  ///< The vehicle's "_CenterPosition", once it has one.
};

}  // namespace slipline
