#pragma once

#include "game/garage/customization_buttons.h"

namespace slipline {

class QVX_VehicleUpgrade_CustomizationManager;
class Selectable;
class Slider;

/// A slider for one value of the player vehicle's setup: it shows the saved value when it appears, and sets the value
/// as it is dragged.
class QVX_UI_CustomizationSlider : public QVX_UI_CustomizationButton {
public:
    enum class CustomizationClass {
        Cambers_Front = 0,
        Cambers_Rear,
        SuspensionSprings_Front,
        SuspensionSprings_Rear,
        SuspensionDistances_Front,
        SuspensionDistances_Rear,
        SuspensionDampers_Front,
        SuspensionDampers_Rear,
        SuspensionTargets_Front,
        SuspensionTargets_Rear,
    };

    CustomizationClass customizationClass = CustomizationClass::Cambers_Front;
    Ref<Slider> slider;  ///< The slider on its own object, taken when it is created.
    Ref<Text> sliderValue;

    /// The slider's change handler: the value goes to the setup.
    void OnSlider();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void ShowValue();
};

/// Three sliders that mix the player vehicle's wheel-smoke or headlight colour, applied once for each change.
class QVX_ColorPickerBySliders : public QVX_UI_CustomizationButton {
public:
    enum class ColorType { WheelSmoke = 0, Headlights = 1 };

    ColorType colorType = ColorType::WheelSmoke;
    Color color = kWhite;
    Color oldColor = kWhite;
    Ref<Slider> redSlider, greenSlider, blueSlider;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    QVX_VehicleUpgrade_CustomizationManager* Setup();
};

/// The switcher of the customization panels: a category's button takes taps only when the player vehicle has the
/// matching manager, and one panel is shown at a time.
class QVX_UI_Customizer : public QVX_UI_CustomizationButton {
public:
    Ref<Object> paints, wheels, customization, upgrades, spoilers, sirens, decals, neons;
    Ref<Selectable> paintsButton, wheelsButton, customizationButton, upgradesButton, spoilersButton, sirensButton,
        decalsButton, neonsButton;

    /// Closes every panel, then shows this one, if any.
    void OpenCustomizationPanel(Object* activeMenu);
    void CloseCustomizationPanels();

protected:
    void OnFrame() override;
};

}  // namespace slipline
