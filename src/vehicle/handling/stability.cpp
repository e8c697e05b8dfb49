/*
 * Runs the driver aids and handling helpers in a fixed order on each physics step. ESP, TCS and
 * ABS read wheel slip and act through the wheels, while most helpers change the body's velocities,
 * damping or forces directly; the traction helper instead sets the front axle's sideways
 * stiffness. The axles come from the cache filled at start, and the methods called from
 * OnPhysicsStep depend on its check for a controller and body. Landings arrive separately through
 * OnCollision, which damps the rotation at once and then blocks itself until a routine clears the
 * flag.
 */
#include "vehicle/handling/stability.h"

#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/handling/aerodynamics.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kGroundedRise = 0.5f;        ///< Of the grounded factor, per second.
constexpr float kHandbrakeGrounded = 0.35f;  ///< Grounded factor while the handbrake is pulled.
constexpr float kFrontEspBrake = 0.1f, kRearEspBrake = 0.2f;
constexpr float kFromBelow = 0.5f;  ///< Mean contact normal's dot with up that counts as a landing.

float Slip(const QVX_WheelCollider* wheel, float QVX_WheelCollider::*slip) { return wheel ? (*wheel).*slip : 0; }

/// The mean of the rear wheels' slips, or 0 without a rear axle.
float RearMean(const QVX_Axle* rear, float QVX_WheelCollider::*slip) {
    if (!rear) return 0;
    // A missing wheel counts as no slip but the sum is still halved, and opposite slips cancel
    // out.
    return (Slip(rear->leftWheelCollider, slip) + Slip(rear->rightWheelCollider, slip)) / 2;
}

}  // namespace

void QVX_Stability::Reload() { ABSEngaged = ESPEngaged = TCSEngaged = dampingAngularVelocity = false; }

void QVX_Stability::OnStart() {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    // The axle lists are copies taken here, and Reload does not refresh them.
    AxleManager = vehicle->AxleManager();
    frontAxle = vehicle->FrontAxle();
    rearAxle = vehicle->RearAxle();
    poweredAxles = vehicle->PoweredAxles();
    steeringAxles = vehicle->SteeredAxles();
    brakedAxles = vehicle->BrakedAxles();
}

void QVX_Stability::OnPhysicsStep() {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle || !vehicle->Rigid()) return;
    // Comes first because the steering helper, the drift limiter and the drift forces read the
    // factor in this same step.
    GroundedFactor();
    if (ESP) Esp();
    if (TCS) Tcs();
    if (ABS) Abs();
    if (steeringHelper) SteeringHelper();
    if (tractionHelper) TractionHelper();
    if (angularDragHelper) AngularDragHelper();
    if (driftAngleLimiter) DriftAngleLimiter();
    const QVX_Settings* const settings = QVXSettings();
    const QVX_Settings::BehaviorType* const preset = settings ? settings->SelectedBehaviorType() : nullptr;
    if (preset && preset->driftMode) DriftForces();
}

void QVX_Stability::GroundedFactor() {
    QVX_CarController& vehicle = *CarController();
    float& g = groundedFactor;
    // From zero the ramp takes 2 s to reach 1, and losing the ground drops it to zero at once.
    g = vehicle.IsGrounded() ? g + kGroundedRise * Time::StepLength() : 0;
    // Replaces the ramp's value instead of capping it, so after release on the ground the ramp
    // goes on from 0.35 and needs another 1.3 s.
    if (vehicle.handbrakeInput_V > 0.5f) g = kHandbrakeGrounded;
    g = Clamp01(g);
}

void QVX_Stability::Esp() {
    ESPEngaged = false;
    if (!frontAxle || !rearAxle) return;
    const auto sum = [](const QVX_Axle& axle) {
        return Slip(axle.leftWheelCollider, &QVX_WheelCollider::wheelSlipAmountSideways) +
               Slip(axle.rightWheelCollider, &QVX_WheelCollider::wheelSlipAmountSideways);
    };
    const float front = sum(*frontAxle);
    const float rear = sum(*rearAxle);
    const float threshold = engageESPThreshold;
    // The test is on the sum of both wheels: 0.3 on each makes 0.6 and passes the default 0.5,
    // while opposite slips cancel.
    ESPEngaged = std::abs(front) >= threshold || std::abs(rear) >= threshold;

    // Brake the wheel on the side that the axle slides away from.
    const auto brake = [this](QVX_Axle& axle, float slip, float share) {
        // For a rear axle with a maximum of 1000 and a slip of 0.6, torque is 1000 * 0.75 * 0.2 =
        // 150, so the right wheel gets 90 and the left 0. The max calls keep the other side from
        // receiving a negative torque.
        const float torque = axle.maxBrakeTorque * ESPIntensity * share;
        if (QVX_WheelCollider* const left = axle.leftWheelCollider) left->AddBrakeTorque(std::max(0.f, -slip) * torque);
        if (QVX_WheelCollider* const right = axle.rightWheelCollider)
            right->AddBrakeTorque(std::max(0.f, slip) * torque);
    };
    if (std::abs(front) >= threshold && frontAxle->isBrake) brake(*frontAxle, front, kFrontEspBrake);
    if (std::abs(rear) >= threshold && rearAxle->isBrake) brake(*rearAxle, rear, kRearEspBrake);
}

void QVX_Stability::Tcs() {
    TCSEngaged = false;
    const float direction = static_cast<float>(CarController()->direction);
    for (const Ref<QVX_Axle>& axle : poweredAxles) {
        if (!axle) continue;
        for (QVX_WheelCollider* const wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
            if (!wheel) continue;
            const float slip = wheel->wheelSlipAmountForward;
            // The sign test limits the cut to slip in the driving direction; slip the other way is
            // left alone however large it is.
            if (std::abs(slip) >= engageTCSThreshold && Sign(slip) == direction) {
                wheel->CutTractionTCS(TCSIntensity);
                TCSEngaged = true;
            }
        }
    }
}

void QVX_Stability::Abs() {
    ABSEngaged = false;
    if (!AxleManager) return;
    for (const Ref<QVX_Axle>& axle : brakedAxles) {
        if (!axle) continue;
        for (QVX_WheelCollider* const wheel : {axle->leftWheelCollider.Get(), axle->rightWheelCollider.Get()}) {
            // Weighting by the brake input keeps light braking free of ABS: a slip of 0.5 gives
            // 0.3 at 60% brake, under the default threshold, but 0.5 at full brake.
            if (wheel && std::abs(wheel->wheelSlipAmountForward) * axle->brakeInput >= engageABSThreshold) {
                wheel->CutBrakeABS(ABSIntensity);
                ABSEngaged = true;
            }
        }
    }
}

void QVX_Stability::SteeringHelper() {
    QVX_CarController& vehicle = *CarController();
    Rigidbody& body = *vehicle.Rigid();
    if (!vehicle.IsGrounded() || body.IsKinematic()) return;
    const float g = groundedFactor;
    // With the default strength and a full factor h is 0.00625, so the velocity blend alone
    // removes about 0.6% of the sideways speed per step. As g enters both h and the blend, half
    // the factor gives a quarter of that.
    const float h = 0.25f * steerHelperStrength * g;
    const Vec3 v = object.ToLocalDirection(body.Velocity());
    const Vec3 right = object.Right();
    const float steer = vehicle.steerAngle / 40;
    const float heading = v.z >= 0 ? 1.f : -1.f;

    // Take away some of the sideways slide, and lean the velocity into the steered direction.
    body.SetVelocity(Lerp(body.Velocity(), object.ToWorldDirection({v.x * (1 - h), v.y, v.z}), g));
    body.AddForce(-right * v.x * (1 - h) * h * 0.25f * g, ForceMode::VelocityChange);
    // No push up to 10 km/h, and the full one from 60 km/h.
    body.AddForce(right * h * steer * Clamp01((vehicle.absoluteSpeed() - 10) / 50) * g, ForceMode::VelocityChange);

    // Damp the yaw rate, and turn with the steering.
    const Vec3 w = body.AngularVelocity();
    const Vec3 damped = Lerp(w, Vec3{w.x, w.y * (1 - 0.1f * h), w.z}, g);
    body.SetAngularVelocity(damped);
    body.AddRelativeTorque({0, damped.y * h * 0.125f * g * -heading, 0}, ForceMode::VelocityChange);
    body.AddRelativeTorque({0, h * steer * Clamp01(vehicle.absoluteSpeed() / 80) * 0.75f * g * heading, 0},
                           ForceMode::VelocityChange);
}

void QVX_Stability::TractionHelper() {
    QVX_CarController& vehicle = *CarController();
    Rigidbody& body = *vehicle.Rigid();
    if (!vehicle.IsGrounded() || body.IsKinematic() || !frontAxle) return;
    const Vec3 up = object.Up();
    const Vec3 velocity = body.Velocity();
    const Vec3 flat = velocity - up * Dot(velocity, up);
    // Below 0.01 m/s the direction of travel means nothing and could not be normalised, so the
    // normal stiffness is restored.
    if (LengthSquared(flat) < 0.0001f) {
        frontAxle->tractionHelpedSidewaysStiffness = 1;
        return;
    }
    // Positive while moving towards the right of the heading.
    const float slide = std::asin(Clamp(Dot(Cross(object.Forward(), Normalized(flat)), up), -1, 1));
    const bool steeringIntoSlide = slide * frontAxle->steerAngle > 0;
    // At a yaw rate of 2 rad/s and the default strength the stiffness becomes 1 - 0.8 * 0.1 =
    // 0.92; it cannot fall below 0.2.
    frontAxle->tractionHelpedSidewaysStiffness =
        steeringIntoSlide ? 1 - 0.8f * Clamp01(std::abs(body.AngularVelocity().y) * tractionHelperStrength) : 1;
}

void QVX_Stability::AngularDragHelper() {
    QVX_CarController& vehicle = *CarController();
    Rigidbody& body = *vehicle.Rigid();
    if (body.IsKinematic()) return;
    // At 100 km/h with the default strength b is 0.0075, which makes the target 0.075 on the
    // ground and 0.3 in the air.
    float b = vehicle.absoluteSpeed() * angularDragHelperStrength / 1000;
    if (!vehicle.IsGrounded()) b *= 4;
    float target = 10 * Clamp01(b);
    // Less damping while the aids steer less than the player asks.
    const float c = Clamp01((std::abs(vehicle.steerInput_V) - std::abs(vehicle.steerInput_P)) * 100);
    if (c > 0.05f) target *= 1 - 0.6f * Clamp01((c - 0.1f) / 0.9f);
    // Moves a share of the remaining gap per step, 4% at a step of 0.02 s, so the damping does not
    // jump on take-off or landing.
    body.angularDrag = Lerp(body.angularDrag, target, Clamp01(2 * Time::StepLength()));
}

void QVX_Stability::DriftAngleLimiter() {
    Rigidbody& body = *CarController()->Rigid();
    const float angle = SignedAngle(object.Forward(), body.Velocity(), kUp);
    if (std::abs(angle) > maxDriftAngle) {
        // Slows the rotation about all axes and does not turn the car back. At a step of 0.02 s,
        // the default factor and full grounding, a tenth goes per step.
        body.SetAngularVelocity(Lerp(body.AngularVelocity(), kZero,
                                     Clamp01(Time::StepLength() * driftAngleCorrectionFactor * groundedFactor)));
    }
}

void QVX_Stability::DriftForces() {
    QVX_CarController& vehicle = *CarController();
    Rigidbody& body = *vehicle.Rigid();
    const float s = RearMean(rearAxle, &QVX_WheelCollider::wheelSlipAmountSideways);
    const float f = RearMean(rearAxle, &QVX_WheelCollider::wheelSlipAmountForward);
    // Multiplying by the absolute value squares the slip but keeps its sign, which the sideways
    // push needs for its direction.
    const float forwardSquared = f * std::abs(f);
    const float sidewaysSquared = s * std::abs(s);
    const float direction = static_cast<float>(vehicle.direction);
    const float g = groundedFactor;
    QVX_AeroDynamics* const aero = vehicle.AeroDynamics();
    // Pushing through the centre of mass moves the car without turning it; the yaw comes from the
    // torque below.
    const Vec3 point = aero ? aero->COM().Position() : object.Position();

    body.AddRelativeTorque({0, vehicle.steerInput_P * vehicle.throttleInput_P * direction * g, 0},
                           ForceMode::Acceleration);
    // Sideways slip of the rear pushes the car along its heading, and, with wheelspin, across it towards the inside of
    // the turn, against the way the tail slides: pushed the other way, a held slide runs wide and straight.
    body.AddForceAtPosition(
        object.Forward() * 2500.f * Square(s) * std::min(4 * std::abs(forwardSquared), 1.f) * direction * g, point);
    // Needs positive forward slip, since Clamp01 turns a negative one into zero, whereas the push
    // along the heading accepts either sign. Both reach full strength at a forward slip of 0.5.
    body.AddForceAtPosition(
        -object.Right() * 1500.f * sidewaysSquared * std::min(4 * Clamp01(forwardSquared), 1.f) * direction * g, point);
}

void QVX_Stability::OnCollision(const Contact& contact) {
    if (dampingAngularVelocity || contact.points.empty()) return;
    Vec3 normal = kZero;
    for (const Contact::Point& point : contact.points) normal += point.normal;
    // The mean is not normalised again, so mixed contacts count for less: one normal straight up
    // and one level average to a dot of 0.5, which is not a landing.
    normal /= static_cast<float>(contact.points.size());
    if (Dot(normal, kUp) <= kFromBelow) return;

    QVX_CarController* const vehicle = CarController();
    Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr;
    if (!body) return;
    // Set only once a body is known, because the routine started below is what clears it. Until
    // then, further contacts cannot multiply the damping.
    dampingAngularVelocity = true;
    // Keeps 95% of the rotation at standstill, falling to 60% at 240 km/h and above.
    body->SetAngularVelocity(body->AngularVelocity() * (0.95f - 0.35f * Clamp01(vehicle->absoluteSpeed() / 240)));
    StartRoutine(DampedAngularVelocityAfterCollision());
}

Routine QVX_Stability::DampedAngularVelocityAfterCollision() {
    co_await PhysicsStep();
    dampingAngularVelocity = false;
}

}  // namespace slipline
