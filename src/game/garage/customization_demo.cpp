/*
 * Moves a vehicle into and out of the customization view. The trigger detects a vehicle with a
 * customizer, hands it to the scene's demo object, then hides its marker and remembers the vehicle
 * until it has driven away. The demo object does the switching of cameras, screen and player
 * control.
 */
#include "game/garage/customization_demo.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/find.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"

namespace slipline {
namespace {

void SetShown(Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

/// The vehicle root above a collider, when it has a customizer.
QVX_CarController* CustomizableVehicle(const Collider& collider) {
    // The search goes up from the collider because the part that touched the zone may be a child
    // of the vehicle.
    QVX_CarController* const vehicle = collider.object.GetInParents<QVX_CarController>();
    return vehicle && vehicle->Customizer() ? vehicle : nullptr;
}

}  // namespace

QVX_CustomizationDemo* QVX_CustomizationDemo::Instance() { return FindInstance<QVX_CustomizationDemo>(); }

void QVX_CustomizationDemo::EnableCustomization(QVX_CarController& carController) {
    vehicle = carController;
    SetShown(QVXCamera, false);
    SetShown(showroomCamera, true);
    SetShown(modificationCanvas, true);
    if (location) QVX::Transport(carController, location->Position(), location->Rotation());
    QVX::SetControl(carController, false);
}

void QVX_CustomizationDemo::DisableCustomization() {
    SetShown(QVXCamera, true);
    SetShown(showroomCamera, false);
    SetShown(modificationCanvas, false);
    // Control goes back through the stored reference, so the reference is cleared after this call.
    if (vehicle) QVX::SetControl(*vehicle, true);
    vehicle = nullptr;
}

void QVX_CustomizationTrigger::OnTriggerEnter(Collider& other) {
    // Ignores entries while a vehicle is remembered or the marker is hidden, so the vehicle just
    // parked does not start the view again.
    if (vehicle || (trigger && !trigger->IsActiveSelf())) return;
    QVX_CarController* const entered = CustomizableVehicle(other);
    if (!entered) return;
    QVX_CustomizationDemo* const demo = QVX_CustomizationDemo::Instance();
    if (!demo) {
        Log::Info("QVX_CustomizationDemo couldn't be found in the scene.");
        return;
    }
    demo->EnableCustomization(*entered);
    SetShown(trigger, false);
    vehicle = *entered;
}

void QVX_CustomizationTrigger::OnFrame() {
    if (!trigger || trigger->IsActiveSelf() || !vehicle) return;
    // At 29.9 m the zone stays hidden; at exactly 30 m it shows again.
    if (Distance(vehicle->object.Position(), object.Position()) < kRearmDistance) return;
    trigger->SetActive(true);
    vehicle = nullptr;
}

}  // namespace slipline
