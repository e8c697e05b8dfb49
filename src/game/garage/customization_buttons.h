#pragma once

#include "platform/core/color.h"
#include "platform/render/material.h"
#include "vehicle/core/component.h"

namespace slipline {

class QVX_Customizer;
class Text;

/// What every customization button shares: it acts on the customizer of the scene's player vehicle, and on nothing
/// when there is no player vehicle or it has no customizer.
class QVX_UI_CustomizationButton : public QVX_UIComponent {
public:
    /// The player vehicle's customizer, or null.
    QVX_Customizer* ActiveCustomizer();
};

/// Paints the player vehicle's body in one of the offered colours.
class QVX_UI_Color : public QVX_UI_CustomizationButton {
public:
    enum class PickedColor { Orange = 0, Red, Green, Blue, Black, White, Cyan, Magenta, Pink };

    PickedColor pickedColor = PickedColor::Orange;

    /// The colour of a value; one outside the list is (0, 0, 0, 0).
    static Color ColorOf(PickedColor picked);
    void OnClick();
};

/// Puts one of the changeable wheels on the player vehicle.
class QVX_UI_Wheel : public QVX_UI_CustomizationButton {
public:
    int wheelIndex = 0;
    void OnClick();
};

/// Shows one of the player vehicle's spoilers; -1 none.
class QVX_UI_Spoiler : public QVX_UI_CustomizationButton {
public:
    int index = 0;
    void OnClick();
};

/// Shows one of the player vehicle's sirens; -1 none.
class QVX_UI_Siren : public QVX_UI_CustomizationButton {
public:
    int index = 0;
    void Upgrade();
};

/// Lights the player vehicle's neon with a glow.
class QVX_UI_Neon : public QVX_UI_CustomizationButton {
public:
    MaterialRef material;
    void Upgrade();
};

/// Puts a decal on one side of the player vehicle.
class QVX_UI_Decal : public QVX_UI_CustomizationButton {
public:
    int location = 0;  ///< 0 front, 1 back, 2 left, 3 right.
    MaterialRef material;

    void Upgrade();
    void SetLocation(int newLocation) { location = newLocation; }
};

/// One of a row of side buttons that steers every decal button of the scene to its side.
class QVX_UI_DecalSetLocation : public QVX_UI_CustomizationButton {
public:
    int location = 0;  ///< 0 front, 1 back, 2 left, 3 right.

    /// Every decal button of the scene, inactive ones too, takes this side.
    void Upgrade();
    void SetLocation(int newLocation) { location = newLocation; }
};

/// Raises one of the player vehicle's four upgrade paths by a level, and shows the level on its label.
class QVX_UI_Upgrade : public QVX_UI_CustomizationButton {
public:
    enum class UpgradeClass { Engine = 0, Handling = 1, Brake = 2, Speed = 3 };

    UpgradeClass upgradeClass = UpgradeClass::Engine;
    Ref<Text> levelText;

    void OnClick();
    /// The current level of its path, 0 to 5; -1 without a vehicle, customizer or upgrade manager.
    int Level();
    /// A click would raise the level: there is an upgrade manager and the level is below the top one.
    bool CanUpgrade();

protected:
    void OnEnable() override;
    /// The label follows the car, which a reset or another car changes under it.
    void OnFrame() override;

private:
    void ShowLevel();
    int shownLevel_ = -2;
};

/// Puts the player vehicle back to stock and forgets its saved customization.
class QVX_UI_DeleteCustomization : public QVX_UI_CustomizationButton {
public:
    void OnClick();
};

}  // namespace slipline
