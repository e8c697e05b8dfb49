/*
 * Hitches a trailer to a vehicle through a joint, and runs its wheels, lamps and jackknife limit.
 * When a vehicle's attacher touches a trailer's, `AttachTrailer` connects the joint;
 * `DetachTrailer` empties and frees it. The physics step derives `attached` from the joint's
 * connected body, so the flag changes only on the step after a hitch or unhitch, and the cooldown
 * timer, run down per frame, refuses another hitch meanwhile. `OnStart` must save the joint's
 * restrictions before its own detach frees them, since each hitch puts them back.
 */
#include "vehicle/addons/trailer.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/layers.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/effects/lights.h"

namespace slipline {
namespace {

// `OnFrame` clamps the timer to 0..1, so a value above 1 would be cut to 1 s on the first frame.
constexpr float kCooldown = 1;                 ///< s after each hitch or unhitch.
constexpr float kParkedBrakeTorque = 5000;     ///< N·m on each wheel of a trailer standing alone.
// The square of 0.1, so the thresholds are 0.1 m/s and 0.1 rad/s.
constexpr float kRestingSpeedSquared = 0.01f;  ///< (m/s)² and (rad/s)² under which the trailer is at rest.
constexpr float kComMovedSquared = 1e-10f;     ///< m²: a smaller move of the centre of mass is not worth making.
constexpr float kJackknifeStiffness = 5;       ///< Angular acceleration a degree past the limit.
constexpr float kJackknifeDamping = 0.95f;     ///< Share of the spin kept each step past the limit.
// How far a steered wheel's collider shifts as it turns, m a degree: in, and along the trailer.
constexpr float kSteerShiftInward = 0.01f;
constexpr float kSteerShiftAlong = 0.015f;

}  // namespace

void QVX_TrailerController::TrailerWheel::Torque(float torque) {
    if (wheelCollider) wheelCollider->motorTorque = torque;
}

void QVX_TrailerController::TrailerWheel::Brake(float torque) {
    if (wheelCollider) wheelCollider->brakeTorque = torque;
}

void QVX_TrailerController::JointRestrictions::Get(const slipline::Joint& joint) {
    motionX = joint.xMotion;
    motionY = joint.yMotion;
    motionZ = joint.zMotion;
    angularMotionX = joint.angularXMotion;
    angularMotionY = joint.angularYMotion;
    angularMotionZ = joint.angularZMotion;
}

void QVX_TrailerController::JointRestrictions::Set(slipline::Joint& joint) const {
    joint.xMotion = motionX;
    joint.yMotion = motionY;
    joint.zMotion = motionZ;
    joint.angularXMotion = angularMotionX;
    joint.angularYMotion = angularMotionY;
    joint.angularZMotion = angularMotionZ;
}

// With all six axes free, a joint that has no connected body does not hold the trailer in place.
void QVX_TrailerController::JointRestrictions::Reset(slipline::Joint& joint) {
    joint.xMotion = joint.yMotion = joint.zMotion = Motion::Free;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = Motion::Free;
}

Rigidbody* QVX_TrailerController::Rigid() {
    if (!rigid_) rigid_ = object.Get<Rigidbody>();
    return rigid_;
}

slipline::Joint* QVX_TrailerController::Joint() {
    if (!joint_) joint_ = object.Get<slipline::Joint>();
    return joint_;
}

// The bounds are measured once, on the first call; the marker is a child of the trailer, so it
// moves along with it afterwards.
Vec3 QVX_TrailerController::CenterPosition() {
    if (!centerPosition_) {
        const Vec3 center = QVX_GetBounds::GetBoundsCenter(object);
        Object& made = object.AddChild("_CenterPosition");
        made.SetPose({center, object.Rotation()});
        centerPosition_ = made;
    }
    return centerPosition_->Position();
}

Object& QVX_TrailerController::TrailerConnectionPoint() {
    if (!trailerConnectionPoint_) trailerConnectionPoint_ = object.AddChild("QVX_TrailerConnectionPoint");
    // A local position of zero counts as not placed yet, so a point meant to sit exactly at the
    // trailer's origin would be moved to the attacher.
    if (trailerConnectionPoint_->LocalPosition() == kZero && attacher) {
        trailerConnectionPoint_->SetPosition(attacher->object.Position());
    }
    return *trailerConnectionPoint_;
}

// `OnStart` calls this once; lamps added later get no vehicle from `OnFrame` until it is called
// again.
void QVX_TrailerController::GetAllLights() {
    allLights.clear();
    for (QVX_Light* const light : object.GetAllInChildren<QVX_Light>(Inactive::Include)) allLights.emplace_back(light);
}

void QVX_TrailerController::AttachTrailer(QVX_CarController& vehicle) {
    if (attached || timer > 0) return;
    carController = vehicle;
    timer = kCooldown;
    if (QVX_OtherAddons* const addons = vehicle.OtherAddonsManager()) {
        if (QVX_TrailerAttacher* const hitch = addons->TrailAttacher()) hitch->attachedTrailer = *this;
    }
    if (slipline::Joint* const joint = Joint()) {
        joint->connectedBody = vehicle.Rigid();
        joint->autoConfigureConnectedAnchor = false;
        // Only the distance along the vehicle is kept: a point at (0.1, 0.4, -2.3) in the
        // vehicle's space gives the anchor (0, 0, -2.3).
        joint->connectedAnchor = {0, 0, vehicle.object.ToLocalPoint(TrailerConnectionPoint().Position()).z};
        jointRestrictions.Set(*joint);
        joint->Rebind();
    }
    if (legs) legs->SetActive(false);
    if (Rigidbody* const body = Rigid()) {
        body->SetKinematic(false);
        body->WakeUp();
    }
}

void QVX_TrailerController::DetachTrailer() {
    // The hitch is reached through the vehicle, so it is cleared before `carController` is
    // emptied.
    if (QVX_CarController* const vehicle = carController) {
        QVX_OtherAddons* const addons = vehicle->OtherAddonsManager();
        if (QVX_TrailerAttacher* const hitch = addons ? addons->TrailAttacher() : nullptr) hitch->attachedTrailer = {};
    }
    carController = {};
    timer = kCooldown;
    if (slipline::Joint* const joint = Joint()) {
        joint->connectedBody = {};
        joint->autoConfigureConnectedAnchor = false;
        joint->connectedAnchor = kZero;
        JointRestrictions::Reset(*joint);
        joint->Rebind();
    }
    if (legs) legs->SetActive(true);
}

void QVX_TrailerController::OnStart() {
    if (slipline::Joint* const joint = Joint()) {
        jointRestrictions.Get(*joint);
        joint->autoConfigureConnectedAnchor = false;
        joint->connectedAnchor = kZero;
        joint->connectedBody = {};
    }
    // Also puts the legs out and starts the cooldown, so a trailer cannot be hitched in its first
    // second.
    DetachTrailer();
    GetAllLights();
}

void QVX_TrailerController::OnPhysicsStep() {
    slipline::Joint* const joint = Joint();
    Rigidbody* const body = Rigid();
    attached = joint && joint->connectedBody;
    if (attached && body && COM) {
        const Vec3 com = object.ToLocalPoint(COM->Position());
        if (LengthSquared(body->CenterOfMass() - com) >= kComMovedSquared) body->SetCenterOfMass(com);
    }
    QVX_CarController* const vehicle = carController;
    for (TrailerWheel& wheel : trailerWheels) {
        // The throttle goes in unscaled as motor torque, with the brake off, while hitched; a
        // trailer alone gets no torque and the full parking brake.
        wheel.Torque(attached && vehicle ? vehicle->throttleInput_V : 0);
        wheel.Brake(attached ? 0 : kParkedBrakeTorque);
    }
    if (vehicle && body) JackknifeLimit(*body, *vehicle);
}

// The joint from `SetUpDefaults` leaves the Y angle free, so this is what bounds the fold. The
// angle is 0 when trailer and vehicle point the same way. With a `maxAngle` of 45 and an angle of
// 55, the excess is 10, the push -10 and the angular acceleration -50 about the trailer's up axis,
// back towards the line. The acceleration mode makes this independent of the trailer's mass.
void QVX_TrailerController::JackknifeLimit(Rigidbody& body, QVX_CarController& vehicle) {
    const Vec3 forward = vehicle.object.ToLocalDirection(object.Forward());
    const float angle = std::atan2(forward.x, forward.z) * kRadToDeg;
    if (std::abs(angle) <= maxAngle) return;
    const float excess = std::abs(angle) - maxAngle;
    const float push = angle >= 0 ? -excess : excess;
    body.AddTorque(object.Up() * (kJackknifeStiffness * push), ForceMode::Acceleration);
    body.SetAngularVelocity(body.AngularVelocity() * kJackknifeDamping);
}

void QVX_TrailerController::OnFrame() {
    if (Rigidbody* const body = Rigid()) {
        isSleeping = LengthSquared(body->Velocity()) < kRestingSpeedSquared &&
                     LengthSquared(body->AngularVelocity()) < kRestingSpeedSquared;
    }
    if (timer > 0) timer -= Time::Delta();
    timer = Clamp01(timer);
    WheelAlign();
    QVX_CarController* const vehicle = carController;
    // Passed on every frame, null included, so the lamps lose their vehicle after an unhitch.
    for (const Ref<QVX_Light>& light : allLights) {
        if (light) light->SetCarController(vehicle);
    }
}

// Steers the trailer's wheels by their own side slip: the average slip of the steered wheels is
// added to each angle on every frame, so the angles keep changing while slip remains, up to
// `maxSteerAngle`. At rest it returns early and the wheels keep their last angles.
void QVX_TrailerController::WheelAlign() {
    if (isSleeping || trailerWheels.empty()) return;
    float slip = 0;
    int counted = 0;
    const Rigidbody* const body = Rigid();
    const float forwardSpeed = body ? object.ToLocalDirection(body->Velocity()).z : 0;
    for (TrailerWheel& wheel : trailerWheels) {
        if (!wheel.wheelModel || !wheel.wheelCollider) continue;
        wheel.wheelModel->SetPose(wheel.wheelCollider->GetWorldPose());
        if (!wheel.steering) continue;
        WheelHit hit;
        wheel.wheelCollider->GetGroundHit(hit);
        // The sign flips when the trailer stands or rolls backwards, since a wheel must then turn
        // the other way to follow the motion.
        slip += forwardSpeed <= 0 ? -hit.sidewaysSlip : hit.sidewaysSlip;
        ++counted;
    }
    const float turn = counted ? slip / static_cast<float>(counted) : slip;
    for (TrailerWheel& wheel : trailerWheels) {
        if (!wheel.steering || !wheel.wheelCollider) continue;
        Object& holder = wheel.wheelCollider->object;
        // The unshifted position is kept on first use; shifting from the current one instead would
        // add up frame after frame.
        if (wheel.localPosition == kZero) wheel.localPosition = holder.LocalPosition();
        float& angle = wheel.wheelCollider->steerAngle;
        angle = Clamp(angle + turn, -wheel.maxSteerAngle, wheel.maxSteerAngle);
        const Vec3 p = wheel.localPosition;
        // At 20° a wheel at (-1, 0, -3) goes to (-1.2, 0, -2.7), and its partner at (1, 0, -3) to
        // (0.8, 0, -3.3).
        const float along = p.x < 0 ? kSteerShiftAlong * angle : -kSteerShiftAlong * angle;
        holder.SetLocalPosition({p.x - kSteerShiftInward * angle, p.y, p.z + along});
    }
}

void QVX_TrailerController::SetUpDefaults(Object& trailer) {
    slipline::Joint& joint = trailer.GetOrAdd<slipline::Joint>();
    // Position is locked, the X angle limited to 20° either way and the Z angle to 10°, while Y
    // stays free so the trailer can swing in bends. These motions are what `OnStart` saves for
    // later hitches.
    joint.axis = kRight;
    joint.secondaryAxis = kZero;
    joint.xMotion = joint.yMotion = joint.zMotion = slipline::Joint::Motion::Locked;
    joint.angularXMotion = slipline::Joint::Motion::Limited;
    joint.lowAngularXLimit = -20;
    joint.highAngularXLimit = 20;
    joint.angularYMotion = slipline::Joint::Motion::Free;
    joint.angularZMotion = slipline::Joint::Motion::Limited;
    joint.angularZLimit = 10;
    joint.autoConfigureConnectedAnchor = false;

    QVX_TrailerController& controller = trailer.GetOrAdd<QVX_TrailerController>();
    if (!trailer.FindChild("COM")) controller.COM = trailer.AddChild("COM");
    if (!controller.attacher) {
        Object& holder = trailer.AddChild("QVX_TrailerAttacher", {0, 0, 2.5f});
        holder.SetLocalScale({1, 0.5f, 0.1f});
        QVX_TrailerAttacher::SetUpDefaults(holder, false);
        controller.attacher = *holder.Get<QVX_TrailerAttacher>();
    }
    // The attacher has to exist by now, because the connection point is placed on it.
    Object& point = trailer.AddChild("QVX_TrailerConnectionPoint");
    point.SetPosition(controller.attacher->object.Position());
    controller.SetTrailerConnectionPoint(point);
    if (!trailer.FindChild("Wheel Models")) trailer.AddChild("Wheel Models");
    if (!trailer.FindChild("Wheel Colliders")) trailer.AddChild("Wheel Colliders");

    Rigidbody& body = trailer.GetOrAdd<Rigidbody>();
    body.SetMass(1000);
    body.drag = 0.025f;
    body.angularDrag = 0.5f;
    body.interpolation = Rigidbody::Interpolation::Interpolate;
    body.collisionDetection = Rigidbody::Detection::Discrete;
}

// Finds no trailer above a vehicle's attacher, which is how `OnTriggerEnter` tells the two kinds
// apart.
QVX_TrailerController* QVX_TrailerAttacher::Trailer() {
    if (!trailer_) trailer_ = object.GetInParents<QVX_TrailerController>();
    return trailer_;
}

void QVX_TrailerAttacher::OnTriggerEnter(Collider& other) {
    QVX_TrailerAttacher* const theirs = other.object.Get<QVX_TrailerAttacher>();
    QVX_TrailerController* const trailer = theirs ? theirs->Trailer() : nullptr;
    if (!trailer) return;
    // The attacher of a vehicle makes the hitch. Only one that the trailer takes is recorded: a refused hitch (in the
    // cooldown, or while the trailer is hitched elsewhere) leaves this vehicle without a trailer.
    QVX_CarController* const vehicle = Trailer() ? nullptr : CarController();
    if (!vehicle) return;
    trailer->AttachTrailer(*vehicle);
    if (trailer->carController.Get() == vehicle) attachedTrailer = *trailer;
}

void QVX_TrailerAttacher::SetUpDefaults(Object& holder, bool onVehicle) {
    holder.SetLayer(kIgnoreRaycastLayer);
    BoxCollider& box = holder.GetOrAdd<BoxCollider>();
    // As a trigger the box reports the touch to `OnTriggerEnter` instead of pushing the other
    // attacher away.
    box.isTrigger = true;
    box.size = onVehicle ? Vec3{0.2f, 0.75f, 0.1f} : Vec3{1, 0.5f, 0.1f};
    QVX_TrailerAttacher& attacher = holder.GetOrAdd<QVX_TrailerAttacher>();
    attacher.trigger = box;
}

}  // namespace slipline
