#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/object.h"

namespace slipline {

class Dropdown;
class InputField;
class KZ_PlayerManager;
class KZ_UI_StoreItemButton;
class KZ_UI_HorizontalSelector;
class Slider;
class Text;
struct SceneLoad;

/// Marks the menu's canvas.
class KZ_MainMenuCanvas : public Component {};

/// The start screen of the game, one in the menu scene. It shows the player's coins and name, runs the showroom in
/// which every catalogue car stands ready on the turntable (only the chosen one visible), lets the player browse, buy
/// and choose a car and see its performance, stores the mode, game type and map, loads the race behind a loading bar,
/// takes the player's name on the first start, and switches between the menu's panels.
///
/// It keeps nothing that outlives the scene: everything that lasts goes through KZ_API.
class KZ_MainMenuManager : public Component {
public:
    // Showroom
    std::vector<Ref<Object>> instantiatedPlayerCars;  ///< One per catalogue row, in its order.
    Ref<KZ_PlayerManager> currentPlayerCar;           ///< Of the visible car.
    int playerCoins = 0;                              ///< As last read.
    std::string playerName;                           ///< As last read.
    int selectedPlayerCarIndex = 0;                   ///< The car shown, which isn't necessarily the chosen one.
    Ref<Object> spawnPoint;                           ///< Where every showroom car stands.

    // Panels
    Ref<Object> welcomeMenu, mainMenu, carSelectMenu, sceneSelectMenu, selectionMenu, onlineMenu, creditsMenu,
        optionsMenu, leaderboardMenu, storeMenu, loadingMenu;

    // Labels, buttons and marks
    Ref<Text> currencyText, playerNameText, priceText, storeItemPriceText;
    Ref<Text> carNameText;  ///< The shown car's name, optional.
    Ref<Object> buyCarButton, selectCarButton, selectedButton, modCarPanel, lockedImage;
    Ref<Object> purchaseConfirmationMenu, storeConfirmationButtons;

    // Performance bars, 0..1: now, and fully upgraded.
    Ref<Slider> engine, handling, brake, speed;
    Ref<Slider> engineMax, handlingMax, brakeMax, speedMax;

    std::vector<Ref<KZ_UI_HorizontalSelector>> gameTypeHorizontalSelectors;
    std::shared_ptr<const SceneLoad> async;  ///< The race that is loading.
    Ref<Slider> loadingBar;
    Ref<InputField> playerNameInputField;
    bool headlightsEnabled = true;  ///< Low beams of the showroom cars.
    Ref<Object> leaderboard;
    std::string storePageUrl;                          ///< What MoreGames opens.
    Ref<KZ_UI_StoreItemButton> lastSelectedStoreItem;  ///< The coin pack waiting for its confirmation.

    /// The menu scene's manager, or null.
    static KZ_MainMenuManager* Instance();

    /// Fills the showroom; once, as the scene starts.
    void CreateCars();
    /// Shows the selected car with its price or its marks.
    void SpawnPlayer();
    /// Hides every panel but the online one, then shows this one, if any.
    void OpenMenu(Object* activeMenu);
    void SelectPrevious();
    void SelectNext();
    /// Chooses the shown car for the races.
    void SelectCar();
    /// Buys the shown car, when the coins are there; buying doesn't choose it.
    void BuyCar();
    /// Value 1 is online.
    void SelectMode(const KZ_UI_HorizontalSelector& selector);
    void SelectMode(bool state);
    void SelectGameType(const Dropdown& dropdown);
    void SelectGameType(const KZ_UI_HorizontalSelector& selector);
    /// Stores the map and, offline, loads it.
    void SelectScene(int sceneIndex);
    /// Loads the saved map behind the loading bar.
    void OpenScene();
    void OpenScene(int sceneIndex);
    /// Gives up the race that is loading and goes back to the map choice.
    void CancelLoading();
    /// A name of at least 4 characters is kept, and the main menu opens.
    void SetPlayerName(const InputField& inputField);
    void AddMoney();
    /// Forgets everything saved, and starts the menu again.
    void DeletePlayerPrefs();
    void Quit();
    void MoreGames();

    // The coin store: a pack is confirmed before it grants its coins. No payment is taken.
    /// Opens the confirmation for this pack, with its price.
    void AttemptPurchaseStoreItem(KZ_UI_StoreItemButton& storeItemButton);
    /// Grants the waiting pack's coins, if any, and closes the confirmation.
    void ConfirmPurchaseStoreItem();
    /// Closes the confirmation; no coins change.
    void CancelPurchaseStoreItem();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    /// Eases the bars toward the visible car's figures.
    void ShowPerformance();
    void ShowLabels();
    void StartMenu();

    int shownCoins_ = -1;
};

}  // namespace slipline
