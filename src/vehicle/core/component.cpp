/*
 * Ties a part to the vehicle above it. The first CarController() call, often from OnCreate,
 * searches upwards and registers; the root's initialisation pass hands the vehicle in instead and
 * registers again, so ClaimSlot can run more than once per part and must tolerate that.
 */
#include "vehicle/core/component.h"

#include "vehicle/core/car_controller.h"

namespace slipline {

QVX_CarController* QVX_Component::CarController() {
    if (!carController_) {
        carController_ = object.GetInParents<QVX_CarController>();
        if (carController_) Register(carController_, *this);
    }
    return carController_;
}

void QVX_Component::SetCarController(QVX_CarController* carController) { carController_ = carController; }

void QVX_Component::Initialize(QVX_CarController& connectedCarController) {
    // Stored before the call below, so that CarController() finds it set and does not search and
    // register by itself first.
    carController_ = connectedCarController;
    Register(CarController(), *this);
}

void QVX_Component::Register(QVX_CarController* carController, QVX_Component& component) {
    if (!carController) {
        Log::Error(
            "This component named {} is missing QVX_CarController on parent. Be sure this component is a child object "
            "of the QVX_CarController!",
            component.Describe());
        SetEnabled(false);
        return;
    }
    carController_ = carController;
    if (!component.ClaimSlot(*carController)) SetEnabled(false);
}

void QVX_Component::OnCreate() {
    if (CarController() || !NeedsVehicle()) return;
    Log::Error("Couldn't find QVX_CarController in parent, this component named {} is disabled!", object.name);
    SetEnabled(false);
}

}  // namespace slipline
