#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/object.h"
#include "platform/ui/pointer_events.h"

namespace slipline {

class Button;
class QVX_UI_Color;
class QVX_UI_Decal;
class QVX_UI_Neon;
class QVX_UI_Siren;
class QVX_UI_Spoiler;
class QVX_UI_Upgrade;
class QVX_UI_Wheel;
class Text;

/// A one-time price on a customization choice. Until it is bought the choice's button takes no taps and shows its
/// lock and price; a tap on it buys it when the coins are there. The purchase is kept in the saved settings under the
/// button's object name, so one purchase unlocks that choice on every car.
class KZ_UIPurchasable : public Component, public PointerClickHandler {
public:
    static constexpr std::string_view kUnlockedPrefix = "Unlocked_";

    // The choice that the lock guards, found on the same object when it is created; each may be absent.
    Ref<QVX_UI_Color> color;
    Ref<QVX_UI_Decal> decal;
    Ref<QVX_UI_Neon> neon;
    Ref<QVX_UI_Siren> siren;
    Ref<QVX_UI_Spoiler> spoiler;
    Ref<QVX_UI_Wheel> wheel;

    bool canPurchase = true;  ///< The balance covers the price, as of this frame.
    Ref<Button> button;       ///< Else the button on the same object.
    bool unlocked = false;
    int price = 1000;  ///< Coins.
    Ref<Text> priceText;
    Ref<Object> lockImage;
    AudioClipRef unlockAudioclip;

    /// The saved key of a button's purchase.
    static std::string UnlockedKey(std::string_view objectName);
    /// Editor set-up: the price on the child "Price Label" and the lock on the child "Locked".
    void SetDefaults();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void EnableChoice(bool enabled);
    int shownPrice_ = -1;
    int shownUnlocked_ = -1;
};

/// The price of each level on a performance upgrade button. The button takes taps while the coins are there and the
/// level is below the top; a tap pays for one level and raises it through the upgrade button on the same object, so
/// that coins and level never change one without the other. The upgrade button's own click is then left unbound.
class KZ_UIPurchasable_ForUpgrades : public Component, public PointerClickHandler {
public:
    Ref<Button> upgraderButton;   ///< The button on the same object, taken when it is created.
    Ref<QVX_UI_Upgrade> upgrade;  ///< The upgrade button on the same object, taken when it is created.
    bool canUpgrade = true;       ///< The level is below maxLevel.
    bool canPurchase = true;      ///< The balance covers the price.
    int price = 1000;             ///< Coins for one level.
    int maxLevel = 5;
    Ref<Text> priceText;
    Ref<Text> levelText;  ///< The upgrade button's level label.
    AudioClipRef unlockAudioclip;

    /// Editor set-up: the price on the child "Price Label".
    void SetDefaults();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    /// The level as its label shows it, 0 when it shows none.
    int ShownLevel() const;
    /// The level of the car itself when the upgrade button can tell it, else the label's.
    int CurrentLevel();
    int shownPrice_ = -1;
    int shownOwned_ = -1;
};

/// A coin pack of the store: a displayed price, and the coins it grants once confirmed. No payment is taken.
class KZ_UI_StoreItemButton : public Component {
public:
    float price = 4.99f;
    int amount = 25000;

    /// Asks the menu to confirm this pack.
    void OnClick();
};

/// Plays a purchase's sound on an object, heard alike everywhere.
void PlayPurchaseSound(Object& owner, const AudioClipRef& clip);

}  // namespace slipline
