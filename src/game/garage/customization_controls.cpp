/*
 * Connects the garage's sliders and panel buttons to the active customizer. A setup slider reads
 * its saved value from the customizer's loadout when it is enabled, and writes through the
 * customization manager when it is dragged. The colour picker instead polls its three sliders on
 * every frame and passes a colour on when it differs from the last one applied. The panel switcher
 * polls the customizer's managers to decide which buttons respond. The customizer is looked up
 * again at each use, so nothing here holds on to a vehicle that has been swapped.
 */
#include "game/garage/customization_controls.h"

#include "platform/core/text.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/setup_manager.h"

namespace slipline {
namespace {

using Class = QVX_UI_CustomizationSlider::CustomizationClass;

/// The record field of a slider's class.
float& Field(QVX_CustomizationData& data, Class which) {
    switch (which) {
        case Class::Cambers_Front: return data.cambersFront;
        case Class::Cambers_Rear: return data.cambersRear;
        case Class::SuspensionSprings_Front: return data.suspensionSpringForceFront;
        case Class::SuspensionSprings_Rear: return data.suspensionSpringForceRear;
        case Class::SuspensionDistances_Front: return data.suspensionDistanceFront;
        case Class::SuspensionDistances_Rear: return data.suspensionDistanceRear;
        case Class::SuspensionDampers_Front: return data.suspensionDamperFront;
        case Class::SuspensionDampers_Rear: return data.suspensionDamperRear;
        case Class::SuspensionTargets_Front: return data.suspensionTargetFront;
        case Class::SuspensionTargets_Rear: return data.suspensionTargetRear;
    }
    // A reference has to be returned, so a class value outside the enumerators reads the front
    // camber. Set has no such fallback and changes nothing for one. A new enumerator needs a case
    // in both switches, or its slider shows one value and sets none.
    return data.cambersFront;
}

/// The setter of a slider's class.
void Set(QVX_VehicleUpgrade_CustomizationManager& setup, Class which, float value) {
    switch (which) {
        case Class::Cambers_Front: setup.SetFrontCambers(value); break;
        case Class::Cambers_Rear: setup.SetRearCambers(value); break;
        case Class::SuspensionSprings_Front: setup.SetFrontSuspensionsSpringForce(value); break;
        case Class::SuspensionSprings_Rear: setup.SetRearSuspensionsSpringForce(value); break;
        case Class::SuspensionDistances_Front: setup.SetFrontSuspensionsDistances(value); break;
        case Class::SuspensionDistances_Rear: setup.SetRearSuspensionsDistances(value); break;
        case Class::SuspensionDampers_Front: setup.SetFrontSuspensionsSpringDamper(value); break;
        case Class::SuspensionDampers_Rear: setup.SetRearSuspensionsSpringDamper(value); break;
        case Class::SuspensionTargets_Front: setup.SetFrontSuspensionsTargetPos(value); break;
        case Class::SuspensionTargets_Rear: setup.SetRearSuspensionsTargetPos(value); break;
    }
}

void SetShown(Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void QVX_UI_CustomizationSlider::OnCreate() { slider = object.Get<Slider>(); }

void QVX_UI_CustomizationSlider::OnEnable() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    if (!customizer || !slider) return;
    QVX_CustomizationLoadout& loadout = customizer->GetLoadout();
    if (!loadout.customizationData) return;
    // Filled in without notifying, so that showing the saved value does not come back through
    // OnSlider as if the player had dragged it.
    slider->SetValueWithoutNotify(Field(*loadout.customizationData, customizationClass));
    ShowValue();
}

void QVX_UI_CustomizationSlider::OnSlider() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    // The chain stops at the first null: with no customizer or no customization manager the drag
    // is dropped, and the number beside the slider keeps its old text.
    QVX_VehicleUpgrade_CustomizationManager* const setup = customizer ? customizer->CustomizationManager() : nullptr;
    if (!setup || !slider) return;
    Set(*setup, customizationClass, slider->Value());
    ShowValue();
}

void QVX_UI_CustomizationSlider::ShowValue() {
    if (sliderValue && slider) sliderValue->text = Fixed(slider->Value(), 0);
}

QVX_VehicleUpgrade_CustomizationManager* QVX_ColorPickerBySliders::Setup() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    return customizer ? customizer->CustomizationManager() : nullptr;
}

void QVX_ColorPickerBySliders::OnEnable() {
    QVX_VehicleUpgrade_CustomizationManager* const setup = Setup();
    if (!setup || !setup->customizationData) return;
    const QVX_CustomizationData& data = *setup->customizationData;
    color = colorType == ColorType::WheelSmoke ? data.wheelSmokeColor : data.headlightColor;
    // Matching the two colours here keeps OnFrame from taking the loaded colour for a change made
    // by the player.
    oldColor = color;
    if (redSlider) redSlider->SetValueWithoutNotify(color.r);
    if (greenSlider) greenSlider->SetValueWithoutNotify(color.g);
    if (blueSlider) blueSlider->SetValueWithoutNotify(color.b);
}

void QVX_ColorPickerBySliders::OnFrame() {
    // Alpha is fixed at 1, and a channel without a slider counts as 0: with only a red slider at
    // 0.5 the colour is {0.5, 0, 0, 1}.
    color = {redSlider ? redSlider->Value() : 0, greenSlider ? greenSlider->Value() : 0,
             blueSlider ? blueSlider->Value() : 0, 1};
    if (color == oldColor) return;
    QVX_VehicleUpgrade_CustomizationManager* const setup = Setup();
    // Leaving before oldColor is updated keeps the change pending, so it is tried again on each
    // later frame until a manager is there to take it.
    if (!setup) return;
    if (colorType == ColorType::WheelSmoke) {
        setup->SetSmokeColor(color);
    } else {
        setup->SetHeadlightsColor(color);
    }
    // Recorded after the setter has run; without this line the same colour would be applied again
    // on every frame.
    oldColor = color;
}

void QVX_UI_Customizer::CloseCustomizationPanels() {
    for (Object* const panel : {paints.Get(), wheels.Get(), customization.Get(), upgrades.Get(), spoilers.Get(),
                                sirens.Get(), decals.Get(), neons.Get()}) {
        SetShown(panel, false);
    }
}

void QVX_UI_Customizer::OpenCustomizationPanel(Object* activeMenu) {
    // Closing comes first because the requested panel may be one of the eight; in the other order
    // it would be hidden again at once. A null activeMenu leaves them all closed.
    CloseCustomizationPanels();
    SetShown(activeMenu, true);
}

void QVX_UI_Customizer::OnFrame() {
    QVX_Customizer* const customizer = ActiveCustomizer();
    // A button the screen lacks is skipped. Polling on each frame lets the buttons follow a change
    // of vehicle without an event.
    const auto allow = [](Selectable* button, bool present) {
        if (button) button->interactable = present;
    };
    allow(paintsButton, customizer && customizer->PaintManager());
    allow(wheelsButton, customizer && customizer->WheelManager());
    allow(customizationButton, customizer && customizer->CustomizationManager());
    allow(upgradesButton, customizer && customizer->UpgradeManager());
    allow(spoilersButton, customizer && customizer->SpoilerManager());
    allow(sirensButton, customizer && customizer->SirenManager());
    allow(decalsButton, customizer && customizer->DecalManager());
    allow(neonsButton, customizer && customizer->NeonManager());
}

}  // namespace slipline
