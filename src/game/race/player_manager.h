#pragma once

#include "platform/scene/object.h"

namespace slipline {

class QVX_CarController;

/// The game's component on every player car. Each physics step it helps the car drift: a yaw that follows the
/// steering, and pushes from the rear wheels' sideways slip along and across the car.
class KZ_PlayerManager : public Component {
public:
    /// The vehicle root on the same object.
    QVX_CarController* CarController();

protected:
    void OnPhysicsStep() override;

private:
    Ref<QVX_CarController> carController_;
};

}  // namespace slipline
