#pragma once

#include "platform/core/color.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace slipline {

class Button;
class KZ_PlayerManager;
class KZ_ShowroomCamera;

/// The garage over the showroom car: it switches between the eight customization panels, lets a panel's button take
/// taps only when the car has the matching manager, marks the open panel's button, hands the garage's camera controls
/// to the showroom camera and puts the car back to stock.
class KZ_ModHandler : public Component {
public:
    Ref<KZ_PlayerManager> currentApplier;  ///< The showroom car, as of this frame.
    Ref<Object> colorClass, wheelClass, modificationClass, upgradesClass, decalsClass, neonsClass, spoilerClass,
        sirenClass;
    Ref<Button> bodyPaintButton, rimButton, customizationButton, upgradeButton, decalsButton, neonsButton,
        spoilersButton, sirensButton;
    Color orgButtonColor = kWhite;        ///< The buttons' own image colour, taken from bodyPaintButton when created.
    Color activeButtonColor{0, 1, 1, 1};  ///< The open panel's button; cyan unless the screen's theme says otherwise.

    /// The first garage of the scene, or null.
    static KZ_ModHandler* Instance();

    /// Hides the eight panels, then shows this one, if any.
    void ChooseClass(Object* activeClass);
    /// Every button back to its own colour, and this one, if any, in activeButtonColor.
    void CheckButtonColors(Button* activeButton);
    void ToggleAutoRotation(bool state);
    void SetHorizontal(float hor);
    void SetVertical(float ver);
    /// Forgets the car's saved customization and puts it back to stock.
    void ResetVehicle();
    /// Has the upgrade buttons show their levels again, a frame after a reset.
    Routine ToggleUpgradeButtons();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    KZ_ShowroomCamera* ShowroomCamera();
};

}  // namespace slipline
