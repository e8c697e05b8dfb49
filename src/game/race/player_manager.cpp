#include "game/race/player_manager.h"

#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kYawHelp = 0.75f;     ///< rad/s² at full steering.
constexpr float kForwardPush = 1500;  ///< N at full sideways slip.
constexpr float kSidePush = 1250;     ///< N at full sideways slip.

}  // namespace

QVX_CarController* KZ_PlayerManager::CarController() {
    if (!carController_) carController_ = object.Get<QVX_CarController>();
    return carController_;
}

void KZ_PlayerManager::OnPhysicsStep() {
    QVX_CarController* const car = CarController();
    Rigidbody* const body = car ? car->Rigid() : nullptr;
    if (!body) return;

    float forward = 0, sideways = 0;
    if (const QVX_Axle* const rear = car->RearAxle()) {
        for (const QVX_WheelCollider* const wheel : {rear->leftWheelCollider.Get(), rear->rightWheelCollider.Get()}) {
            if (!wheel) continue;
            forward += wheel->wheelSlipAmountForward / 2;
            sideways += wheel->wheelSlipAmountSideways / 2;
        }
    }
    const float direction = static_cast<float>(car->direction);

    body->AddRelativeTorque({0, car->steerInput_P * direction * kYawHelp, 0}, ForceMode::Acceleration);
    const float spin = forward * std::abs(forward);
    body->AddForceAtPosition(
        object.Forward() * kForwardPush * Square(sideways) * std::min(std::abs(10 * spin), 1.f) * direction,
        object.Position());
    // Across the car against the way the tail slides, into the turn that the slide is tracing.
    body->AddForceAtPosition(-object.Right() * kSidePush * sideways * std::abs(sideways) * direction,
                             object.Position());
}

}  // namespace slipline
