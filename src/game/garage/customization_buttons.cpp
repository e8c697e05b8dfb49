/*
 * Turns clicks on the garage's buttons into calls on the player vehicle's customizer. The handlers
 * look up the vehicle, its customizer and the manager for their part anew at each click, so a
 * change of vehicle needs no rewiring, and a missing link ends the click without effect. Decals
 * take two steps: a side button sets the side on the decal buttons, then a decal button applies
 * its material there. The upgrade button also remembers the level it last wrote on its label, so
 * that it can check every frame and write only on a change.
 */
#include "game/garage/customization_buttons.h"

#include "platform/scene/find.h"
#include "platform/ui/text.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/decals.h"
#include "vehicle/customization/paint.h"
#include "vehicle/customization/spoilers_sirens.h"
#include "vehicle/customization/upgrades.h"
#include "vehicle/customization/wheel_manager.h"

namespace slipline {

QVX_Customizer* QVX_UI_CustomizationButton::ActiveCustomizer() {
    QVX_CarController* const vehicle = QVXSceneManager().activePlayerVehicle;
    return vehicle ? vehicle->Customizer() : nullptr;
}

Color QVX_UI_Color::ColorOf(PickedColor picked) {
    switch (picked) {
        case PickedColor::Orange: return {1, 0.5f, 0, 1.5f};
        case PickedColor::Red: return {1, 0, 0, 1};
        case PickedColor::Green: return {0, 1, 0, 1};
        case PickedColor::Blue: return {0, 0, 1, 1};
        case PickedColor::Black: return {0, 0, 0, 1};
        case PickedColor::White: return {1, 1, 1, 1};
        case PickedColor::Cyan: return {0, 1, 1, 1};
        case PickedColor::Magenta: return {1, 0, 1, 1};
        case PickedColor::Pink: return {1, 0, 0.5f, 1};
    }
    // Reached only by a number cast to the enumeration that matches none of its values.
    return {0, 0, 0, 0};
}

void QVX_UI_Color::OnClick() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    // The conditional passes a missing customizer on as a null manager, so one test covers both;
    // the other buttons follow the same pattern.
    if (QVX_VehicleUpgrade_PaintManager* const paint = customizer ? customizer->PaintManager() : nullptr) {
        paint->Paint(ColorOf(pickedColor));
    }
}

void QVX_UI_Wheel::OnClick() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    if (QVX_VehicleUpgrade_WheelManager* const wheels = customizer ? customizer->WheelManager() : nullptr) {
        wheels->UpdateWheel(wheelIndex);
    }
}

void QVX_UI_Spoiler::OnClick() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    if (QVX_VehicleUpgrade_SpoilerManager* const spoilers = customizer ? customizer->SpoilerManager() : nullptr) {
        spoilers->Upgrade(index);
    }
}

void QVX_UI_Siren::Upgrade() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    if (QVX_VehicleUpgrade_SirenManager* const sirens = customizer ? customizer->SirenManager() : nullptr) {
        sirens->Upgrade(index);
    }
}

void QVX_UI_Neon::Upgrade() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    if (QVX_VehicleUpgrade_NeonManager* const neon = customizer ? customizer->NeonManager() : nullptr) {
        neon->Upgrade(material);
    }
}

void QVX_UI_Decal::Upgrade() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    if (QVX_VehicleUpgrade_DecalManager* const decals = customizer ? customizer->DecalManager() : nullptr) {
        decals->Upgrade(location, material);
    }
}

void QVX_UI_DecalSetLocation::Upgrade() {
    // Changes only where the next decal will go and applies nothing itself. Inactive buttons are
    // included because one that is shown later would otherwise still use its old side.
    for (QVX_UI_Decal* const decal : FindAll<QVX_UI_Decal>(Inactive::Include)) decal->SetLocation(location);
}

int QVX_UI_Upgrade::Level() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    QVX_VehicleUpgrade_UpgradeManager* const upgrades = customizer ? customizer->UpgradeManager() : nullptr;
    // -1 keeps a missing manager apart from level 0, which is a real level that can be raised.
    if (!upgrades) return -1;
    switch (upgradeClass) {
        case UpgradeClass::Engine: return upgrades->EngineLevel();
        case UpgradeClass::Handling: return upgrades->HandlingLevel();
        case UpgradeClass::Brake: return upgrades->BrakeLevel();
        case UpgradeClass::Speed: return upgrades->SpeedLevel();
    }
    return -1;
}

// With a top level of 5, levels 0 to 4 give true, while 5 and the -1 of a missing manager give
// false.
bool QVX_UI_Upgrade::CanUpgrade() {
    const int level = Level();
    return level >= 0 && level < QVX_VehicleUpgrade_Level::kTopLevel;
}

void QVX_UI_Upgrade::OnClick() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    QVX_VehicleUpgrade_UpgradeManager* const upgrades = customizer ? customizer->UpgradeManager() : nullptr;
    if (!upgrades) return;
    switch (upgradeClass) {
        case UpgradeClass::Engine: upgrades->UpgradeEngine(); break;
        case UpgradeClass::Handling: upgrades->UpgradeHandling(); break;
        case UpgradeClass::Brake: upgrades->UpgradeBrake(); break;
        case UpgradeClass::Speed: upgrades->UpgradeSpeed(); break;
    }
    // Updates the label at once instead of waiting for the next frame.
    ShowLevel();
}

void QVX_UI_Upgrade::OnEnable() {
    // Level() gives -1 for a missing manager, so -2 stands for nothing written yet and makes the
    // next valid level be written, even if it equals the one shown before.
    shownLevel_ = -2;
    ShowLevel();
}

void QVX_UI_Upgrade::OnFrame() { ShowLevel(); }

void QVX_UI_Upgrade::ShowLevel() {
    if (!levelText) return;
    const int level = Level();
    // While there is no level to show, the label keeps its last text.
    if (level < 0 || level == shownLevel_) return;
    levelText->text = std::to_string(level);
    shownLevel_ = level;
}

void QVX_UI_DeleteCustomization::OnClick() {
    if (QVX_Customizer* const customizer = ActiveCustomizer()) customizer->Delete();
}

}  // namespace slipline
