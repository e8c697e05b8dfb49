/*
 * Turns the torques and steering gathered for one wheel into values on its physics collider, and
 * poses the visible model to match. Callers add to the torque sums; OnPhysicsStep writes them to
 * the collider and clears them, so a torque that is not added again is gone by the next step.
 * ApplySteering writes straight through. The collider's enabled flag marks a working wheel:
 * DetachWheel turns it off, OnRepair turns it on, and the adders, the step and AlignModel test it.
 */
#include "vehicle/wheels/wheel_collider.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/settings/settings.h"

namespace slipline {
namespace {

constexpr float kSmallestTorque = 5;            ///< N·m; less is applied as none.
constexpr float kTcsFromSlip = 0.05f;           ///< |forward slip| above which the traction cut acts.
constexpr float kOverTorqueMargin = 1.02f;      ///< Of the gear's target speed.
constexpr float kHandbrakeShareTorque = 1000;   ///< N·m of handbrake that count as a full share.
constexpr float kWheelMassShare = 25;           ///< The body's mass over a wheel's.
constexpr float kDeflateShake = 25;             ///< m/s² sideways when a tyre goes flat.
constexpr float kSkidHeating = 10;              ///< °C a second per unit of slip.
constexpr float kCooling = 1.5f;                ///< °C a second.
constexpr float kColdest = 20, kHottest = 125;  ///< °C.

}  // namespace

WheelCollider* QVX_WheelCollider::WheelCollider() const {
    if (!wheelCollider_) wheelCollider_ = object.Get<slipline::WheelCollider>();
    return wheelCollider_;
}

void QVX_WheelCollider::OnCreate() {
    QVX_Component::OnCreate();
    if (!wheelModel) {
        Log::Error("Wheel model is not selected for {}. Disabling this wheelcollider.", object.name);
        SetEnabled(false);
        return;
    }
    if (const QVX_Settings* const settings = QVX_Settings::Instance()) {
        object.SetLayer(Layers::Find(settings->QVXWheelColliderLayer));
    }
}

// The wheel's mass follows the body's: 1500 kg gives 1500 / 25 = 60 kg. Without the fixed-collider
// setting nothing is changed.
void QVX_WheelCollider::SetSubsteps(float speedThreshold, int below, int above) {
    const QVX_Settings* const settings = QVXSettings();
    slipline::WheelCollider* const collider = WheelCollider();
    QVX_CarController* const vehicle = CarController();
    const Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr;
    if (!settings || !settings->useFixedWheelColliders || !collider || !body) return;
    collider->mass = body->Mass() / kWheelMassShare;
    collider->ConfigureVehicleSubsteps(speedThreshold, below, above);
}

void QVX_WheelCollider::OnEnable() {
    QVX_Component::OnEnable();
    SetSubsteps(5, 9, 6);
}

void QVX_WheelCollider::OnStart() {
    SetSubsteps(10, 7, 5);
    if (const slipline::WheelCollider* const collider = WheelCollider()) {
        // The reference curves must be taken here, before Friction starts to write altered curves
        // back to the collider.
        forwardFrictionCurve = forwardFrictionCurve_Def = collider->forwardFriction;
        sidewaysFrictionCurve = sidewaysFrictionCurve_Def = collider->sidewaysFriction;
    }
    AddPivot();
}

// With empty bounds the pivot goes to the model's own position. Keep::WorldPose stops the model
// from jumping when it is reparented. From then on wheelModel is the pivot, so posing or cloning
// it takes the real model along.
void QVX_WheelCollider::AddPivot() {
    Object* const model = wheelModel;
    if (!model) return;
    const Bounds bounds = QVX_GetBounds::RendererBounds(*model);
    Object& pivot =
        model->Parent() ? model->Parent()->AddChild("Pivot_" + model->name) : Object::Create("Pivot_" + model->name);
    pivot.SetPose({bounds.IsEmpty() ? model->Position() : bounds.Center(), object.Rotation()});
    model->SetParent(&pivot, Keep::WorldPose);
    wheelModel = pivot;
}

void QVX_WheelCollider::Reload() {
    motorTorque = brakeTorque = steerInput = handbrakeInput = wheelRotation = oldForce = 0;
    totalSlip = wheelSlipAmountForward = wheelSlipAmountSideways = bumpForce = 0;
    cutTractionESP = cutTractionTCS = cutBrakeABS = 0;
    lastSkidmark = -1;
}

void QVX_WheelCollider::AddMotorTorque(float torque) {
    if (WheelCollider() && WheelCollider()->IsEnabled()) motorTorque += torque;
}

void QVX_WheelCollider::AddBrakeTorque(float torque) {
    if (WheelCollider() && WheelCollider()->IsEnabled()) brakeTorque += torque;
}

// The share is clamped for each call, not for the sum: 500 N·m adds 0.5, and 3000 N·m adds 1.
// Friction uses it up.
void QVX_WheelCollider::AddHandbrakeTorque(float torque) {
    if (!WheelCollider() || !WheelCollider()->IsEnabled()) return;
    brakeTorque += torque;
    handbrakeInput += Clamp01(torque / kHandbrakeShareTorque);
}

void QVX_WheelCollider::ApplySteering(float angle) {
    slipline::WheelCollider* const collider = WheelCollider();
    if (!collider || !collider->IsEnabled()) return;
    // A zero angle has a zero tangent, which would be the divisor below.
    if (angle == 0) {
        collider->steerAngle = 0;
        return;
    }
    // The wheels aim at one point on the line of the rear axle, so the inner wheel of the turn turns more.
    const float radius = wheelbase / std::tan(std::abs(angle) * kDegToRad);
    // With the default 2.55 m and 1.5 m, 30 degrees gives a radius of 4.42 m, so the inner wheel
    // gets atan(2.55 / 3.67) = 34.8 degrees and the outer atan(2.55 / 5.17) = 26.3. The radius
    // must exceed half the track, which here means an angle below about 73 degrees.
    const float halfTrack = trackWidth / 2;
    const float inner = std::atan(wheelbase / (radius - halfTrack)) * kRadToDeg;
    const float outer = std::atan(wheelbase / (radius + halfTrack)) * kRadToDeg;
    const bool innerWheel = angle > 0 ? !IsLeft() : IsLeft();
    collider->steerAngle = (innerWheel ? inner : outer) * Sign(angle);
}

// The order matters. Torques go first, so the traction cuts work with the slip smoothed in the
// previous step, and Friction can read the motor torque just applied. GroundLookup fills wheelHit
// and groundIndex for the calls after it, TrackSlip turns the hit into slip, and Friction sets
// isSkidding, which Temperature needs.
void QVX_WheelCollider::OnPhysicsStep() {
    slipline::WheelCollider* const collider = WheelCollider();
    if (!collider || !collider->IsEnabled()) return;
    const float rpm = collider->Rpm();
    // Circumference times turns an hour, in km: 0.35 m at 1000 rpm gives 2.199 * 60 = 132 km/h.
    wheelRPM2Speed = std::abs(rpm) > 0.01f ? 2 * kPi * collider->radius * rpm * 60 / 1000 : 0;
    ApplyMotorTorque();
    ApplyBrakeTorque();
    GroundLookup();
    TrackSlip();
    Friction();
    if (drawSkid) Skidmarks();
    Temperature();
    BumpForce();
}

void QVX_WheelCollider::ApplyMotorTorque() {
    slipline::WheelCollider& collider = *WheelCollider();
    const float requested = motorTorque;
    float torque = requested;
    if (cutTractionESP != 0) {
        torque = std::max(0.f, torque - std::max(0.f, torque * cutTractionESP * std::abs(wheelSlipAmountSideways)));
    }
    if (cutTractionTCS != 0 && std::abs(wheelSlipAmountForward) > kTcsFromSlip) {
        // The cut carries the torque's sign, so it is negated when rolling backwards: -1000 N·m
        // with cut 0.5 and slip 0.4 becomes -800.
        const float cut = torque * cutTractionTCS * std::abs(wheelSlipAmountForward);
        torque = collider.Rpm() >= 0 ? std::max(0.f, torque - std::max(0.f, cut))
                                     : std::min(0.f, torque + std::max(0.f, -cut));
    }
    // A cut never turns drive into its opposite.
    torque = requested >= -1 ? std::max(0.f, torque) : std::min(0.f, torque);
    if (std::abs(torque) < kSmallestTorque) torque = 0;

    QVX_CarController* const vehicle = CarController();
    bool overTorque = vehicle && (!vehicle->engineRunning || vehicle->speed > vehicle->maximumSpeed);
    if (QVX_Gearbox* const gearbox = vehicle ? vehicle->Gearbox() : nullptr; gearbox && !overTorque) {
        const std::vector<float>& targets = gearbox->TargetSpeeds();
        // A negative gear uses the first entry, and a gear past the end of the table adds no limit
        // of its own.
        const auto gear = static_cast<std::size_t>(std::max(0, gearbox->currentGear));
        overTorque = gear < targets.size() && std::abs(wheelRPM2Speed) > kOverTorqueMargin * targets[gear];
    }
    collider.motorTorque = overTorque ? 0 : torque;
    motorTorque = cutTractionESP = cutTractionTCS = 0;
}

void QVX_WheelCollider::ApplyBrakeTorque() {
    float torque = brakeTorque;
    if (cutBrakeABS != 0) torque = std::max(0.f, torque - std::max(0.f, torque * cutBrakeABS));
    torque = std::max(0.f, torque);
    if (torque < kSmallestTorque) torque = 0;
    WheelCollider()->brakeTorque = torque;
    brakeTorque = cutBrakeABS = 0;
}

// A total slip of 1 while skidding gains 10 - 1.5 = 8.5 °C a second. Without skidding, cooling
// from 125 to 20 °C takes 105 / 1.5 = 70 seconds.
void QVX_WheelCollider::Temperature() {
    const float dt = Time::StepLength();
    if (isSkidding) totalWheelTemp += dt * kSkidHeating * totalSlip;
    totalWheelTemp = Clamp(totalWheelTemp - kCooling * dt, kColdest, kHottest);
}

void QVX_WheelCollider::OnFrame() {
    if (alignWheels) AlignModel();
}

void QVX_WheelCollider::AlignModel() {
    Object* const model = wheelModel;
    const slipline::WheelCollider* const collider = WheelCollider();
    if (!model || !collider) return;
    model->SetActive(collider->IsEnabled());
    if (!collider->IsEnabled()) return;

    // One rpm is 360 / 60 = 6 degrees a second, so 600 rpm over 0.02 s adds 72 degrees.
    wheelRotation += collider->Rpm() * 6 * Time::Delta();
    const Pose pose = collider->GetWorldPose();
    model->SetPose({pose.position, object.Rotation() * Euler(wheelRotation, collider->steerAngle, 0)});
    // Left and right mirror each other.
    const float side = IsLeft() ? -1.f : 1.f;
    model->SetPosition(model->Position() - side * offset * object.Right());
    model->RotateAround(model->Position(), object.Forward(), side * camber);
    model->RotateAround(model->Position(), object.Right(), side * caster);
}

// The original radius is saved once, so repeated flats do not shrink the wheel further: 0.35 m
// becomes 0.28 each time. Friction reads the flag to lower the grip.
void QVX_WheelCollider::Deflate() {
    slipline::WheelCollider* const collider = WheelCollider();
    if (!collider || !collider->IsEnabled() || deflated) return;
    deflated = true;
    if (defRadius == -1) defRadius = collider->radius;
    collider->radius = deflatedRadiusMultiplier * defRadius;
    QVX_CarController* const vehicle = CarController();
    if (Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr) {
        body->AddForceAtPosition(object.Right() * Random().Range(-1, 1) * kDeflateShake, object.Position(),
                                 ForceMode::Acceleration);
    }
}

void QVX_WheelCollider::Inflate() {
    slipline::WheelCollider* const collider = WheelCollider();
    if (!collider || !collider->IsEnabled() || !deflated) return;
    deflated = false;
    if (defRadius != -1) collider->radius = defRadius;
}

// A second call does nothing until a repair, because the first one leaves the collider off.
void QVX_WheelCollider::DetachWheel() {
    slipline::WheelCollider* const collider = WheelCollider();
    Object* const model = wheelModel;
    if (!collider || !collider->IsEnabled() || !model || !model->IsActiveSelf()) return;

    Object& loose = model->Clone();
    loose.SetPose(model->WorldPose());
    loose.SetActive(true);
    loose.Add<Rigidbody>();
    Object& shape = loose.AddChild("MeshCollider");
    shape.SetPosition(QVX_GetBounds::GetBoundsCenter(loose));
    if (const MeshRenderer* const biggest = QVX_GetBounds::GetBiggestMesh(loose); biggest && biggest->SharedMesh()) {
        auto mesh = std::make_shared<CollisionMesh>();
        mesh->vertices = biggest->SharedMesh()->positions;
        for (const auto& triangles : biggest->SharedMesh()->subMeshes) {
            mesh->indices.insert(mesh->indices.end(), triangles.begin(), triangles.end());
        }
        MeshCollider& meshCollider = shape.Add<MeshCollider>();
        meshCollider.mesh = std::move(mesh);
        meshCollider.convex = true;
    }
    // Set after the collision shape is added, so that the layer reaches that child too.
    if (const QVX_Settings* const settings = QVX_Settings::Instance()) {
        const int layer = Layers::Find(settings->QVXDetachablePartLayer);
        loose.ForEachInTree([layer](Object& part) { part.SetLayer(layer); });
    }
    collider->SetEnabled(false);
}

void QVX_WheelCollider::AlignWheel() {
    slipline::WheelCollider* const collider = WheelCollider();
    Object* const model = wheelModel;
    QVX_CarController* const vehicle = CarController();
    if (!collider || !collider->IsEnabled() || !model || !vehicle) return;
    const float scale = vehicle->object.WorldScale().y;
    // The collider sits above the model's centre by the rest of the suspension travel: 0.2 m with
    // target position 0.5 and scale 1 lifts it 0.1 m.
    object.SetPosition(QVX_GetBounds::GetBoundsCenter(*model) + object.Up() * collider->suspensionDistance * scale *
                                                                    (1 - collider->suspensionSpring.targetPosition));
    // The bounds are in world units, the radius in the car's scale: 0.7 m at scale 2 stores 0.35.
    collider->radius = QVX_GetBounds::MaxBoundsExtent(*model) / scale;
}

// The collider goes on before Inflate, which does nothing while it is off.
void QVX_WheelCollider::OnRepair() {
    slipline::WheelCollider* const collider = WheelCollider();
    if (!collider || collider->IsEnabled()) return;
    collider->SetEnabled(true);
    if (wheelModel) wheelModel->SetActive(true);
    Inflate();
}

}  // namespace slipline
