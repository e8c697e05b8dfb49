/*
 * Sells customization choices and upgrade levels for coins. Each frame the two priced components
 * compare the balance with the price and refresh their button and label; a tap checks again before
 * it spends anything. A one-time purchase is recorded in the saved settings under the object's
 * name, while an upgrade's level is read from the upgrade button or its label. Store packs are
 * handed to the main menu for confirmation.
 */
#include "game/garage/purchasable.h"

#include "game/garage/customization_buttons.h"
#include "game/menu/main_menu_manager.h"
#include "game/profile/api.h"
#include "game/widgets/informer.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/storage/prefs.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "vehicle/audio/audio_source.h"

namespace slipline {
namespace {

constexpr const char* kOwned = "Owned";

void Inform(const std::string& text) {
    if (KZ_UIInformer* const informer = KZ_UIInformer::Instance()) informer->Info(text);
}

std::string PriceLabel(int price) { return "$ " + Fixed(static_cast<float>(price), 0); }

/// Writes a label only when it changes, so that a frame with nothing new allocates nothing.
void Show(Text* label, bool owned, int price, int& shownPrice, int& shownOwned) {
    // Both remembered values start at -1, which matches neither false (0) nor true (1), so the
    // first call writes the label. After that a price going from 1000 to 1200, or a change of
    // ownership, writes it again.
    if (!label || (shownOwned == int(owned) && shownPrice == price)) return;
    label->text = owned ? kOwned : PriceLabel(price);
    shownOwned = owned;
    shownPrice = price;
}

Text* ChildText(Object& object, std::string_view name) {
    Object* const child = object.FindChild(name);
    return child ? child->Get<Text>() : nullptr;
}

}  // namespace

void PlayPurchaseSound(Object& owner, const AudioClipRef& clip) {
    if (!clip) return;
    QVX_AudioSource::NewAudioSource(owner, clip->Name(), 0, 0, 1, clip, false, true, true);
}

std::string KZ_UIPurchasable::UnlockedKey(std::string_view objectName) {
    // An object named "Wing_2" gives "Unlocked_Wing_2". Objects with the same name share a
    // purchase, and renaming one cuts it off from what was saved.
    return std::string(kUnlockedPrefix) + std::string(objectName);
}

void KZ_UIPurchasable::SetDefaults() {
    priceText = ChildText(object, "Price Label");
    lockImage = object.FindChild("Locked");
}

void KZ_UIPurchasable::OnCreate() {
    color = object.Get<QVX_UI_Color>();
    decal = object.Get<QVX_UI_Decal>();
    neon = object.Get<QVX_UI_Neon>();
    siren = object.Get<QVX_UI_Siren>();
    spoiler = object.Get<QVX_UI_Spoiler>();
    wheel = object.Get<QVX_UI_Wheel>();
    if (!button) button = object.Get<Button>();
}

void KZ_UIPurchasable::OnEnable() {
    // This only ever unlocks: a choice set as unlocked in the scene stays so without a saved key.
    if (Prefs::Has(UnlockedKey(object.name))) unlocked = true;
}

void KZ_UIPurchasable::EnableChoice(bool enabled) {
    for (Component* const choice : {static_cast<Component*>(color.Get()), static_cast<Component*>(decal.Get()),
                                    static_cast<Component*>(neon.Get()), static_cast<Component*>(siren.Get()),
                                    static_cast<Component*>(spoiler.Get()), static_cast<Component*>(wheel.Get())}) {
        // Absent choices are skipped, and SetEnabled is called only on a real change, although
        // this runs on every frame.
        if (choice && choice->IsEnabled() != enabled) choice->SetEnabled(enabled);
    }
}

void KZ_UIPurchasable::OnFrame() {
    canPurchase = KZ_API::GetCoins() >= price;
    // The choice component is enabled as soon as the coins suffice, but the button itself responds
    // only after the purchase.
    EnableChoice(canPurchase || unlocked);
    if (button) button->interactable = unlocked;
    // The lock should be visible exactly when the choice is locked, so equal flags mean that it is
    // out of step.
    if (lockImage && lockImage->IsActiveSelf() == unlocked) lockImage->SetActive(!unlocked);
    Show(priceText, unlocked, price, shownPrice_, shownUnlocked_);
}

void KZ_UIPurchasable::OnPointerClick(const PointerEvent&) {
    if (!button) button = object.Get<Button>();
    if (!button) {
        Log::Error("Button is not found on {}. Disabling it.", object.name);
        SetEnabled(false);
        return;
    }
    // A button of the same name may have bought it since this one was enabled: it is not sold twice.
    const std::string key = UnlockedKey(object.name);
    if (!unlocked && Prefs::Has(key)) unlocked = true;
    if (unlocked) return;
    const int coins = KZ_API::GetCoins();
    // A balance equal to the price is enough. With 850 coins and a price of 1000 the message asks
    // for 150 more.
    if (coins < price) {
        Inform(std::to_string(price - coins) + " More Money To Purchase This Item!");
        return;
    }
    unlocked = true;
    KZ_API::ConsumeCoins(price);
    // OnEnable and the check above test only whether the key exists; the stored 1 is not read
    // here.
    Prefs::SetInt(key, 1);
    PlayPurchaseSound(object, unlockAudioclip);
}

void KZ_UIPurchasable_ForUpgrades::SetDefaults() { priceText = ChildText(object, "Price Label"); }

void KZ_UIPurchasable_ForUpgrades::OnCreate() {
    upgraderButton = object.Get<Button>();
    upgrade = object.Get<QVX_UI_Upgrade>();
}

int KZ_UIPurchasable_ForUpgrades::ShownLevel() const {
    if (!levelText) return 0;
    try {
        std::size_t used = 0;
        const int level = std::stoi(levelText->text, &used);
        // The whole text must be a number: "3" gives 3, but "3/5" stops after one character and
        // gives 0. Empty or non-numeric text makes stoi throw, which also gives 0.
        return used == levelText->text.size() ? level : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int KZ_UIPurchasable_ForUpgrades::CurrentLevel() {
    // A negative level means that the upgrade button cannot tell, and the label is used instead.
    const int level = upgrade ? upgrade->Level() : -1;
    return level >= 0 ? level : ShownLevel();
}

void KZ_UIPurchasable_ForUpgrades::OnEnable() { canUpgrade = CurrentLevel() < maxLevel; }

void KZ_UIPurchasable_ForUpgrades::OnFrame() {
    canPurchase = KZ_API::GetCoins() >= price;
    // Both ways: a reset or another car brings a topped-out path back below the top.
    canUpgrade = CurrentLevel() < maxLevel;
    if (upgraderButton) upgraderButton->interactable = canPurchase && canUpgrade;
    Show(priceText, !canUpgrade, price, shownPrice_, shownOwned_);
}

void KZ_UIPurchasable_ForUpgrades::OnPointerClick(const PointerEvent&) {
    if (!upgraderButton || !levelText) return;
    // Asked again at the tap: an earlier tap of the same frame may have taken the coins or the last level.
    const int before = CurrentLevel();
    // Without an upgrade component, the level limit alone decides.
    canUpgrade = before < maxLevel && (!upgrade || upgrade->CanUpgrade());
    if (!canUpgrade) return;
    const int coins = KZ_API::GetCoins();
    if (coins < price) {
        Inform(Fixed(static_cast<float>(price - coins), 0) + " More Money Needed To Purchase This Item!");
        return;
    }
    KZ_API::ConsumeCoins(price);
    PlayPurchaseSound(object, unlockAudioclip);
    if (!upgrade) return;
    // The click is expected to raise the level at once, as it is compared straight after. From
    // level 2, reaching 3 keeps the payment; staying at 2 returns the price.
    upgrade->OnClick();
    // A level that didn't rise is not paid for.
    if (upgrade->Level() <= before) KZ_API::AddCoins(price);
}

void KZ_UI_StoreItemButton::OnClick() {
    if (KZ_MainMenuManager* const menu = KZ_MainMenuManager::Instance()) menu->AttemptPurchaseStoreItem(*this);
}

}  // namespace slipline
