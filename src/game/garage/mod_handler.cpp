/*
 * Runs the garage screen for the car that the main menu currently shows. On every frame it follows
 * that car to its customizer and enables the category buttons whose managers exist. Choosing a
 * panel and colouring its button are separate calls, so a caller that opens a panel has to make
 * both. Camera controls are passed to the orbit component on the main camera, and a reset deletes
 * the customization before the upgrade buttons are cycled.
 */
#include "game/garage/mod_handler.h"

#include "game/garage/customization_buttons.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/showroom_camera.h"
#include "game/race/player_manager.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/find.h"
#include "platform/ui/selectable.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/customization/customizer.h"

namespace slipline {
namespace {

void SetShown(Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Allow(Button* button, bool present) {
    if (button) button->interactable = present;
}

void Tint(Button* button, Color color) {
    // The colour belongs to the button's target graphic, so a button without one is left alone.
    if (button && button->targetGraphic) button->targetGraphic->color = color;
}

}  // namespace

KZ_ModHandler* KZ_ModHandler::Instance() { return FindInstance<KZ_ModHandler>(); }

void KZ_ModHandler::OnCreate() {
    // One button's colour stands for all eight, since CheckButtonColors later paints it on each of
    // them. Without this button or its graphic, the white default is used.
    if (bodyPaintButton && bodyPaintButton->targetGraphic) orgButtonColor = bodyPaintButton->targetGraphic->color;
}

void KZ_ModHandler::OnFrame() {
    KZ_MainMenuManager* const menu = KZ_MainMenuManager::Instance();
    // Read again on each frame, because the menu can change the car while the garage is open.
    currentApplier = menu ? menu->currentPlayerCar.Get() : nullptr;
    QVX_CarController* const car = currentApplier ? currentApplier->CarController() : nullptr;
    QVX_Customizer* const customizer = car ? car->Customizer() : nullptr;
    if (!customizer) {
        if (!currentApplier) {
            Log::Warning("Player vehicle not found.");
        } else {
            Log::Warning(
                "{} has missing customizer component or player vehicle not found. Add customizer component to "
                "the vehicle to use customization features.",
                currentApplier->object.name);
        }
    }
    // With no customizer each condition is false before a manager is asked for, so all eight
    // buttons are disabled.
    Allow(bodyPaintButton, customizer && customizer->PaintManager());
    Allow(rimButton, customizer && customizer->WheelManager());
    Allow(customizationButton, customizer && customizer->CustomizationManager());
    Allow(upgradeButton, customizer && customizer->UpgradeManager());
    Allow(decalsButton, customizer && customizer->DecalManager());
    Allow(neonsButton, customizer && customizer->NeonManager());
    Allow(spoilersButton, customizer && customizer->SpoilerManager());
    Allow(sirensButton, customizer && customizer->SirenManager());
}

void KZ_ModHandler::ChooseClass(Object* activeClass) {
    for (Object* const panel : {colorClass.Get(), wheelClass.Get(), modificationClass.Get(), upgradesClass.Get(),
                                decalsClass.Get(), neonsClass.Get(), spoilerClass.Get(), sirenClass.Get()}) {
        SetShown(panel, false);
    }
    // Shown after the loop, which would otherwise hide it again when it is one of the eight.
    SetShown(activeClass, true);
}

void KZ_ModHandler::CheckButtonColors(Button* activeButton) {
    for (Button* const button : {bodyPaintButton.Get(), rimButton.Get(), customizationButton.Get(), upgradeButton.Get(),
                                 decalsButton.Get(), neonsButton.Get(), spoilersButton.Get(), sirensButton.Get()}) {
        Tint(button, orgButtonColor);
    }
    // Painted last, so that the active colour replaces the ordinary one the loop has just given
    // this button.
    Tint(activeButton, activeButtonColor);
}

KZ_ShowroomCamera* KZ_ModHandler::ShowroomCamera() {
    // Looked up on each call rather than cached, so a replaced main camera is picked up. A null
    // result has already been logged, and the callers then do nothing.
    Camera* const main = Camera::Main();
    if (!main) {
        Log::Error("Main camera couldn't be found in the scene. Be sure your scene has a camera with main camera tag.");
        return nullptr;
    }
    KZ_ShowroomCamera* const orbit = main->object.Get<KZ_ShowroomCamera>();
    if (!orbit) {
        Log::Error("Main camera doesn't have KZ_ShowroomCamera component. Therefore, auto rotation can't be used.");
    }
    return orbit;
}

void KZ_ModHandler::ToggleAutoRotation(bool state) {
    if (KZ_ShowroomCamera* const orbit = ShowroomCamera()) orbit->orbitingNow = state;
}

void KZ_ModHandler::SetHorizontal(float hor) {
    if (KZ_ShowroomCamera* const orbit = ShowroomCamera()) orbit->orbitX = hor;
}

void KZ_ModHandler::SetVertical(float ver) {
    if (KZ_ShowroomCamera* const orbit = ShowroomCamera()) orbit->orbitY = ver;
}

void KZ_ModHandler::ResetVehicle() {
    KZ_MainMenuManager* const menu = KZ_MainMenuManager::Instance();
    // Goes through the menu rather than currentApplier, so the reset does not depend on OnFrame
    // having run for the present car.
    QVX_CarController* const car = menu && menu->currentPlayerCar ? menu->currentPlayerCar->CarController() : nullptr;
    QVX_Customizer* const customizer = car ? car->Customizer() : nullptr;
    if (!customizer) return;
    customizer->Delete();
    // Started after the delete, so that the buttons come back on once the old customization is
    // gone.
    StartRoutine(ToggleUpgradeButtons());
}

Routine KZ_ModHandler::ToggleUpgradeButtons() {
    std::vector<Ref<QVX_UI_Upgrade>> buttons;
    for (QVX_UI_Upgrade* const button : FindAll<QVX_UI_Upgrade>()) {
        // Buttons that were already disabled are left out of the list, so the second loop does not
        // switch them on.
        if (!button->IsEnabled()) continue;
        buttons.emplace_back(*button);
        button->SetEnabled(false);
    }
    co_await EndOfFrame();
    for (const Ref<QVX_UI_Upgrade>& button : buttons) {
        // A button can be destroyed during the wait, so each reference is tested again before use.
        if (button) button->SetEnabled(true);
    }
}

}  // namespace slipline
