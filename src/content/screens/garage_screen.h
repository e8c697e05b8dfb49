#pragma once

#include "platform/scene/object.h"

namespace slipline {

class Button;
class KZ_MainMenuManager;

namespace content {

/// The garage over the showroom car: a grid of eight category buttons that open one panel each (paint, wheels, setup,
/// upgrades, decals, neon, spoilers, sirens), each choice a card with its picture or swatch, price and lock; the
/// turntable controls and the reset to stock. The garage's handler goes on `root`, which is always active, so that
/// the showroom can close the panels whichever page is open. `back` is where the way back goes.
///
/// Widgets are named as playtest clicks them: Garage opens it, the category buttons are TabPaint, TabWheels, TabSetup,
/// TabUpgrades, TabDecals, TabNeon, TabSpoilers and TabSirens; the cards are named for their choice ("PaintRed",
/// "WheelStar", "UpgradeEngine", "DecalFront" ...), and ResetCar puts the car back to stock.
Object& BuildGarage(Object& root, KZ_MainMenuManager& manager);

/// Opens the garage built by BuildGarage on its paint panel; its way back leads to `from`.
void OpenGarage(KZ_MainMenuManager& manager, Object& garage, Object& from);

/// The garage page's memory of where it was opened from.
class GaragePage : public Component {
public:
    Ref<Object> cameFrom;
    Ref<Button> firstTab;
};

}  // namespace content
}  // namespace slipline
