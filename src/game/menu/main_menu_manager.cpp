/*
 * Runs the menu scene. On creation it reads the profile through KZ_API, fills the showroom, shows
 * the saved car and opens the welcome or the main panel. Browsing changes just
 * selectedPlayerCarIndex; SpawnPlayer then redraws the buttons, the price and the visible car from
 * it, so whatever changes the index, the ownership or the chosen car has to call it afterwards.
 * OnFrame refreshes labels and performance bars from the cached coins and name and from
 * currentPlayerCar, and polls `async`, the load in progress, for the loading bar. Scene references
 * may be unset, so widgets are checked before use.
 */
#include "game/menu/main_menu_manager.h"

#include "game/garage/mod_handler.h"
#include "game/garage/purchasable.h"
#include "game/options/options_manager.h"
#include "game/profile/api.h"
#include "game/profile/settings.h"
#include "game/race/player_manager.h"
#include "game/widgets/horizontal_selector.h"
#include "game/widgets/informer.h"
#include "online/sync/vehicle_sync.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/host/application.h"
#include "platform/net/network_view.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/upgrades.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/effects/lights.h"
#include "vehicle/handling/stability.h"

namespace slipline {
namespace {

// Compared with a length in UTF-16 units, so "é" as a single code point counts once although it
// takes two bytes in UTF-8.
constexpr int kShortestName = 4;  ///< Characters, as players count them.
constexpr int kNameNumbers = 9999;
constexpr int kGrantedCoins = 1000;
constexpr float kBarRate = 3;  ///< Per second, of the way to the target.

// What fills each performance bar.
constexpr float kFullTorque = 800;       ///< N·m.
constexpr float kFullTraction = 0.3f;    ///< Traction helper strength.
constexpr float kFullBrake = 6000;       ///< N·m.
// SpeedShare runs from this ratio down to the next one. Both of its differences are then negative,
// so 4.5 gives (4.5 - 6) / (3 - 6) = 0.5. A ratio above 6 gives a negative share and one below 3 a
// share over 1; Ease clamps both.
constexpr float kSlowestFinalDrive = 6;  ///< Ratio that shows an empty speed bar.
constexpr float kFastestFinalDrive = 3;  ///< Ratio that shows a full one.

constexpr float kShortestDrive = 0.6f;  ///< Of the stock final drive, at the speed upgrade's best.

/// Shares of the bars for a final drive ratio: the lower the ratio, the higher the top speed.
float SpeedShare(float ratio) { return (ratio - kSlowestFinalDrive) / (kFastestFinalDrive - kSlowestFinalDrive); }

/// A price as players read it: as few decimals as it needs, "4.99", "10".
std::string PlainDecimal(float value) {
    // Two decimals first, then the loop trims from the end: "4.50" becomes "4.5", and "10.00" goes
    // through "10." to "10". The loop stops once the point is gone, which keeps the zero of "10".
    std::string text = Fixed(value, 2);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) text.pop_back();
    return text;
}

void SetShown(Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

/// Moves a bar toward a share, or empties it at once when there is nothing to show.
void Ease(Slider* bar, std::optional<float> target) {
    if (!bar) return;
    // No target means that the car lacks the part. Easing down would show figures left over from
    // the previous car, so the bar drops straight to 0.
    if (!target) {
        bar->SetValueWithoutNotify(0);
        return;
    }
    const float now = bar->Value();
    // Covers a part of the remaining gap per frame: with a delta of 0.02 s the step is 0.06, so a
    // bar at 0.2 with target 0.7 moves to 0.23. Clamping the step keeps a frame longer than a
    // third of a second from overshooting the target.
    bar->SetValueWithoutNotify(now + Clamp01(kBarRate * Time::Delta()) * (Clamp01(*target) - now));
}

/// The message line of the screen.
void Inform(const std::string& text) {
    if (KZ_UIInformer* const informer = KZ_UIInformer::Instance()) informer->Info(text);
}

// Falls back to a static empty list, so callers can hold the reference and loop over it without a
// null check; their index checks then fail against size 0.
const std::vector<KZ_PlayerCars::SelectablePlayerCars>& Catalogue() {
    static const std::vector<KZ_PlayerCars::SelectablePlayerCars> none;
    const KZ_PlayerCars* const cars = KZ_PlayerCars::Instance();
    return cars ? cars->playerCars : none;
}

}  // namespace

KZ_MainMenuManager* KZ_MainMenuManager::Instance() { return FindInstance<KZ_MainMenuManager>(); }

void KZ_MainMenuManager::OnCreate() { StartMenu(); }

void KZ_MainMenuManager::StartMenu() {
    // Time scale, audio pause and volume are set through statics rather than on objects of this
    // scene, so the menu sets them itself instead of relying on what the previous scene left.
    if (const KZ_Settings* const settings = KZ_Settings::Instance()) Time::SetScale(settings->timeScale);
    AudioListener::SetPaused(false);
    AudioListener::SetVolume(KZ_OptionsManager::MasterVolume());

    playerCoins = KZ_API::GetCoins();
    playerName = KZ_API::GetPlayerName();
    selectedPlayerCarIndex = KZ_API::GetVehicle();
    // A saved choice beyond the catalogue, after it shrank, falls back to the free first car.
    const int count = static_cast<int>(Catalogue().size());
    // With an empty catalogue the saved choice stays untouched, so a missing car list doesn't
    // overwrite the profile; SpawnPlayer then returns early.
    if (count > 0 && (selectedPlayerCarIndex < 0 || selectedPlayerCarIndex >= count)) {
        selectedPlayerCarIndex = 0;
        KZ_API::SetVehicle(0);
    }

    for (KZ_UI_HorizontalSelector* const selector : gameTypeHorizontalSelectors) {
        if (selector) selector->value = KZ_API::GetGameType();
    }
    // The cars must exist before SpawnPlayer, which picks the one to show by its index in
    // instantiatedPlayerCars.
    CreateCars();
    SpawnPlayer();

    // An empty stored name marks the first start. The suggestion below goes into the input field
    // alone; SetPlayerName stores it when the player confirms. With "Player " and at least one
    // digit it has 8 characters or more, enough for the minimum length.
    const bool firstStart = KZ_API::GetPlayerName().empty();
    if (firstStart && playerNameInputField) {
        playerNameInputField->SetTextWithoutNotify("Player " + std::to_string(Random().Int(0, kNameNumbers)));
    }
    OpenMenu(firstStart ? welcomeMenu : mainMenu);
}

void KZ_MainMenuManager::OnEnable() {
    // The handlers take no value from the event and read the profile again. They update just the
    // caches; ShowLabels carries the change to the screen on a later frame.
    Listen(KZ_API::OnPlayerCoinsChanged(), [this] { playerCoins = KZ_API::GetCoins(); });
    Listen(KZ_API::OnPlayerNameChanged(), [this] { playerName = KZ_API::GetPlayerName(); });
}

void KZ_MainMenuManager::CreateCars() {
    // Without a spawn point the list stays empty. SpawnPlayer copes with that: prices and buttons
    // still work, but no car is shown.
    if (!spawnPoint) return;
    for (const KZ_PlayerCars::SelectablePlayerCars& row : Catalogue()) {
        QVX_CarController* const car =
            QVX::SpawnQVX(row.car, spawnPoint->Position(), spawnPoint->Rotation(), true, false, false);
        if (!car) {
            // An empty entry holds the place of a car that couldn't be spawned. Without it, each
            // later car would move down by one and appear under the wrong price and ownership.
            instantiatedPlayerCars.emplace_back();
            continue;
        }
        // Showroom cars are never anybody's copy in a room.
        if (QVX_AurexSync* const sync = car->object.Get<QVX_AurexSync>()) sync->Destroy();
        if (NetworkView* const view = car->object.Get<NetworkView>()) view->Destroy();
        instantiatedPlayerCars.emplace_back(car->object);
        // Every car starts hidden; SpawnPlayer switches on the selected one.
        car->object.SetActive(false);
        if (QVX_Lights* const lights = car->Lights()) lights->lowBeamHeadlights = headlightsEnabled;
    }
}

void KZ_MainMenuManager::SpawnPlayer() {
    const auto& catalogue = Catalogue();
    // Also catches the -1 that SelectPrevious produces for an empty catalogue. The screen then
    // stays as it was.
    if (selectedPlayerCarIndex < 0 || selectedPlayerCarIndex >= static_cast<int>(catalogue.size())) return;
    const int price = catalogue[selectedPlayerCarIndex].price;
    // A free car is unlocked just by being shown. This must come before the IsOwned check below,
    // or the car would appear with a buy button.
    if (price < 1) KZ_API::UnlockCar(selectedPlayerCarIndex);

    if (KZ_API::IsOwned(selectedPlayerCarIndex)) {
        if (priceText) priceText->text.clear();
        // The select button and the "selected" mark exclude each other: an owned car shows the
        // button until it is the stored choice, then the mark.
        const bool chosen = selectedPlayerCarIndex == KZ_API::GetVehicle();
        SetShown(buyCarButton, false);
        SetShown(modCarPanel, true);
        SetShown(selectCarButton, !chosen);
        SetShown(selectedButton, chosen);
    } else {
        SetShown(buyCarButton, true);
        SetShown(selectCarButton, false);
        SetShown(modCarPanel, false);
        SetShown(selectedButton, false);
        if (priceText) priceText->text = Fixed(static_cast<float>(price), 0);
    }
    // Follows the buy button's active flag, so it has to run after both branches above have set
    // it.
    SetShown(lockedImage, buyCarButton && buyCarButton->IsActiveSelf());

    // Everything is hidden first, so at most one car is visible, whichever was shown before.
    for (Object* const car : instantiatedPlayerCars) SetShown(car, false);
    // Cleared before the lookup, so a row whose car is missing leaves null here. ShowPerformance
    // then empties the bars, and the scene manager below gets no active vehicle.
    currentPlayerCar = nullptr;
    if (selectedPlayerCarIndex < static_cast<int>(instantiatedPlayerCars.size())) {
        if (Object* const shown = instantiatedPlayerCars[selectedPlayerCarIndex]) {
            shown->SetActive(true);
            if (carNameText) carNameText->text = shown->name;
            currentPlayerCar = shown->Get<KZ_PlayerManager>();
        }
    }
    QVX_SceneManager::Instance().activePlayerVehicle = currentPlayerCar ? currentPlayerCar->CarController() : nullptr;
    if (KZ_ModHandler* const garage = KZ_ModHandler::Instance()) garage->ChooseClass(nullptr);
}

void KZ_MainMenuManager::OpenMenu(Object* activeMenu) {
    // The panels are hidden before the requested one is shown, because that one is usually in this
    // list too. Passing null closes them all.
    for (Object* const panel :
         {welcomeMenu.Get(), mainMenu.Get(), carSelectMenu.Get(), sceneSelectMenu.Get(), selectionMenu.Get(),
          creditsMenu.Get(), optionsMenu.Get(), leaderboardMenu.Get(), storeMenu.Get(), loadingMenu.Get()}) {
        SetShown(panel, false);
    }
    SetShown(activeMenu, true);
}

void KZ_MainMenuManager::SelectPrevious() {
    const int count = static_cast<int>(Catalogue().size());
    // Wraps around: with 5 cars, index 0 goes to 4.
    selectedPlayerCarIndex = selectedPlayerCarIndex <= 0 ? count - 1 : selectedPlayerCarIndex - 1;
    SpawnPlayer();
}

void KZ_MainMenuManager::SelectNext() {
    const int count = static_cast<int>(Catalogue().size());
    // Wraps the other way: with 5 cars, index 4 goes to 0.
    selectedPlayerCarIndex = selectedPlayerCarIndex >= count - 1 ? 0 : selectedPlayerCarIndex + 1;
    SpawnPlayer();
}

void KZ_MainMenuManager::SelectCar() {
    // Ownership isn't checked here; SpawnPlayer offers the select button for owned cars alone. The
    // redraw afterwards swaps that button for the mark, as the stored vehicle now equals the
    // index.
    KZ_API::SetVehicle(selectedPlayerCarIndex);
    SpawnPlayer();
}

void KZ_MainMenuManager::BuyCar() {
    const auto& catalogue = Catalogue();
    if (selectedPlayerCarIndex < 0 || selectedPlayerCarIndex >= static_cast<int>(catalogue.size())) return;
    const int price = catalogue[selectedPlayerCarIndex].price;
    // Read from the profile at the moment of buying, not from the cached playerCoins.
    const int coins = KZ_API::GetCoins();
    // Having exactly the price is enough. Unlocking comes before SpawnPlayer so that the redraw
    // finds the car owned.
    if (coins >= price) {
        KZ_API::UnlockCar(selectedPlayerCarIndex);
        KZ_API::ConsumeCoins(price);
        SpawnPlayer();
        return;
    }
    // The player is told the shortfall: with a price of 5000 and 3200 coins the message asks for
    // 1800 more.
    Inform("Not Enough Coins! You have to earn " + std::to_string(price - coins) + " more coins to buy this vehicle");
}

void KZ_MainMenuManager::SelectMode(const KZ_UI_HorizontalSelector& selector) {
    KZ_API::SetMultiplayer(selector.value == 1);
}

void KZ_MainMenuManager::SelectMode(bool state) { KZ_API::SetMultiplayer(state); }

void KZ_MainMenuManager::SelectGameType(const Dropdown& dropdown) { KZ_API::SetGameType(dropdown.Value()); }

void KZ_MainMenuManager::SelectGameType(const KZ_UI_HorizontalSelector& selector) {
    KZ_API::SetGameType(selector.value);
}

void KZ_MainMenuManager::SelectScene(int sceneIndex) {
    // Must come before OpenScene, which takes the map to load from KZ_API rather than as an
    // argument.
    KZ_API::SetScene(sceneIndex);
    if (!KZ_API::IsMultiplayer()) OpenScene();
    Prefs::SetInt("SelectedLevelIndex", sceneIndex);
}

void KZ_MainMenuManager::OpenScene() {
    // The handle is kept so that OnFrame can show the progress and CancelLoading can tell whether
    // the load still runs.
    async = Scenes().LoadAsync(KZ_API::GetScene());
    OpenMenu(loadingMenu);
}

void KZ_MainMenuManager::OpenScene(int sceneIndex) {
    KZ_API::SetScene(sceneIndex);
    async = Scenes().LoadAsync(sceneIndex);
    OpenMenu(loadingMenu);
}

void KZ_MainMenuManager::CancelLoading() {
    // A load that is already done is not cancelled, just forgotten. Clearing the handle also stops
    // OnFrame from moving the loading bar.
    if (async && !async->done) Scenes().CancelLoad();
    async = nullptr;
    OpenMenu(sceneSelectMenu);
}

void KZ_MainMenuManager::SetPlayerName(const InputField& inputField) {
    if (Utf16Length(inputField.Value()) < kShortestName) {
        Inform("4 CHARACTERS NEEDED AT LEAST");
        return;
    }
    KZ_API::SetPlayerName(inputField.Value());
    OpenMenu(mainMenu);
}

void KZ_MainMenuManager::AddMoney() { KZ_API::AddCoins(kGrantedCoins); }

void KZ_MainMenuManager::DeletePlayerPrefs() {
    // Clears everything in Prefs, including the volumes and quality that KZ_OptionsManager keeps
    // there. Reloading the active scene then runs StartMenu on a new manager, so no cached coins,
    // name or index survive.
    Prefs::DeleteAll();
    Scenes().Load(Scenes().ActiveIndex());
}

void KZ_MainMenuManager::Quit() { Application::Quit(); }

void KZ_MainMenuManager::MoreGames() {
    if (!storePageUrl.empty()) Application::OpenUrl(storePageUrl);
}

void KZ_MainMenuManager::OnFrame() {
    ShowLabels();
    ShowPerformance();
    if (async && !async->done && loadingBar) loadingBar->SetValueWithoutNotify(async->progress);
}

void KZ_MainMenuManager::ShowLabels() {
    // The text is rebuilt just when the amount changes, not on every frame. shownCoins_ starts at
    // -1, so a balance of 0 is still written the first time.
    if (currencyText && playerCoins != shownCoins_) {
        currencyText->text = "$ " + std::to_string(playerCoins);
        shownCoins_ = playerCoins;
    }
    if (playerNameText && playerNameText->text != playerName) playerNameText->text = playerName;
}

void KZ_MainMenuManager::ShowPerformance() {
    QVX_CarController* const car = currentPlayerCar ? currentPlayerCar->CarController() : nullptr;
    // Each figure stays empty unless the car has the part that it comes from, so one missing part
    // empties one bar and leaves the others alone.
    std::optional<float> torque, traction, braking, topSpeed;
    if (car) {
        // A share of the full-bar figure: 400 N·m of 800 fills half the bar.
        if (const QVX_Engine* const part = car->Engine()) torque = part->maximumTorqueAsNM / kFullTorque;
        if (const QVX_Stability* const part = car->Stability()) traction = part->tractionHelperStrength / kFullTraction;
        // The first axle stands for the whole car's brakes. The list is checked for emptiness
        // before front(), which is undefined on an empty one, and the entry itself may be null.
        if (QVX_Axles* const axles = car->AxleManager(); axles && !axles->Axles().empty() && axles->Axles().front()) {
            braking = axles->Axles().front()->maxBrakeTorque / kFullBrake;
        }
        if (const QVX_Differential* const part = car->Differential()) topSpeed = SpeedShare(part->finalDriveRatio);
    }
    Ease(engine, torque);
    Ease(handling, traction);
    Ease(brake, braking);
    Ease(speed, topSpeed);
    // Upgrades come with the car's customizer; a car without one shows no headroom.
    std::optional<float> torqueMax, tractionMax, brakingMax, topSpeedMax;
    QVX_Customizer* const customizer = car ? car->Customizer() : nullptr;
    if (QVX_VehicleUpgrade_UpgradeManager* const upgrades = customizer ? customizer->UpgradeManager() : nullptr) {
        // A path's figures count only once it has taken its stock value from the car.
        const auto top = [](const QVX_VehicleUpgrade_Level& part) -> std::optional<float> {
            // Efficiency multiplies the stock value: a stock torque of 400 with efficiency 1.2
            // gives 480 N·m, a bar of 0.6.
            return part.Stock() > 0 ? std::optional(part.Stock() * part.efficiency) : std::nullopt;
        };
        if (const auto value = top(upgrades->Engine())) torqueMax = *value / kFullTorque;
        if (const auto value = top(upgrades->Handling())) tractionMax = *value / kFullTraction;
        if (const auto value = top(upgrades->Brake())) brakingMax = *value / kFullBrake;
        const QVX_VehicleUpgrade_Speed& ratio = upgrades->Speed();
        if (ratio.defRatio > 0) {
            // Efficiency 1 keeps the stock ratio, and 2 or more reaches 0.6 of it. A stock ratio
            // of 4 with efficiency 1.5 gives Lerp(4, 2.4, 0.5) = 3.2, a share of about 0.93.
            topSpeedMax =
                SpeedShare(Lerp(ratio.defRatio, kShortestDrive * ratio.defRatio, Clamp01(ratio.efficiency - 1)));
        }
    }
    Ease(engineMax, torqueMax);
    Ease(handlingMax, tractionMax);
    Ease(brakeMax, brakingMax);
    Ease(speedMax, topSpeedMax);
}

void KZ_MainMenuManager::AttemptPurchaseStoreItem(KZ_UI_StoreItemButton& storeItemButton) {
    SetShown(purchaseConfirmationMenu, true);
    // Remembered until ConfirmPurchaseStoreItem or CancelPurchaseStoreItem clears it; a later call
    // for another pack replaces it.
    lastSelectedStoreItem = storeItemButton;
    if (storeItemPriceText) storeItemPriceText->text = "$ " + PlainDecimal(storeItemButton.price);
    SetShown(storeConfirmationButtons, true);
}

void KZ_MainMenuManager::ConfirmPurchaseStoreItem() {
    SetShown(purchaseConfirmationMenu, false);
    if (storeItemPriceText) storeItemPriceText->text.clear();
    SetShown(storeConfirmationButtons, false);
    // The confirmation closes even when no pack is waiting. The pack is forgotten after its coins
    // are granted, so a second confirmation grants nothing.
    if (!lastSelectedStoreItem) return;
    KZ_API::AddCoins(lastSelectedStoreItem->amount);
    lastSelectedStoreItem = nullptr;
}

void KZ_MainMenuManager::CancelPurchaseStoreItem() {
    SetShown(purchaseConfirmationMenu, false);
    if (storeItemPriceText) storeItemPriceText->text.clear();
    SetShown(storeConfirmationButtons, false);
    lastSelectedStoreItem = nullptr;
}

}  // namespace slipline
