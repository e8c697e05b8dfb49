/*
 * Gives the upgrade managers their way from the car controller to the customizer, and through it
 * to the loadout and the saved settings. The lookup is repeated on each call, so no pointer is
 * cached here.
 */
#include "vehicle/customization/upgrade_component.h"

#include "vehicle/core/car_controller.h"
#include "vehicle/customization/customizer.h"

namespace slipline {

QVX_Customizer* QVX_UpgradeComponent::Customizer() {
    QVX_CarController* const vehicle = CarController();
    return vehicle ? vehicle->Customizer() : nullptr;
}

QVX_Customizer* QVX_UpgradeComponent::Required() {
    QVX_Customizer* const customizer = Customizer();
    if (!customizer) {
        QVX_CarController* const vehicle = CarController();
        // Without a car controller the message names the root object instead.
        Log::Error("Customizer component couldn't found on the {}!",
                   vehicle ? vehicle->object.name : object.Root().name);
    }
    return customizer;
}

QVX_CustomizationLoadout* QVX_UpgradeComponent::Loadout() {
    QVX_Customizer* const customizer = Required();
    return customizer ? &customizer->GetLoadout() : nullptr;
}

void QVX_UpgradeComponent::Save() {
    if (QVX_Customizer* const customizer = Required()) customizer->Save();
}

void QVX_UpgradeComponent::Load() {
    if (QVX_Customizer* const customizer = Required()) customizer->Load();
}

void QVX_UpgradeComponent::Refresh(IQVX_UpgradeComponent& component) {
    if (QVX_Customizer* const customizer = Required()) customizer->GetLoadout().UpdateLoadout(component);
}

void QVX_UpgradeComponent::RefreshAndSave() {
    Refresh(*this);
    // The refresh comes first so that the save includes the new state. The quiet lookup is used
    // here because Refresh has already logged a missing customizer.
    if (QVX_Customizer* const customizer = Customizer(); customizer && customizer->autoSave) Save();
}

}  // namespace slipline
