/*
 * Loads the real menu scene and drives it through its manager, calling the handlers that its
 * buttons stand for. The tests set up preferences, either before the scene loads, for values the
 * menu picks up as it opens, or afterwards, for values a handler reads when called. They then
 * compare three places that have to agree: the stored profile, the active state of menus and
 * buttons, and the texts. Some results are there as soon as the handler returns, while others are
 * checked only after a frame has run, so the calls to RunFrames are part of what is tested.
 */
#include "content/content.h"
#include "game/menu/main_menu_manager.h"
#include "game/profile/api.h"
#include "game/profile/settings.h"
#include "game/race/player_manager.h"
#include "game/widgets/informer.h"
#include "online/sync/vehicle_sync.h"
#include "platform/net/network_view.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/test_app.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/upgrades.h"
#include "vehicle/drivetrain/engine.h"

namespace slipline {
namespace {

/// The game's own menu scene, with its showroom of the six catalogue cars.
class Menu : public testing::Test {
protected:
    // Members are built before the constructor's body runs, so the content registers while app
    // already exists.
    Menu() { content::RegisterAll(); }

    // Preferences that the menu should open with have to be stored before this call. The returned
    // reference belongs to the loaded scene and is good only as long as that scene is.
    KZ_MainMenuManager& Start() {
        Scenes().Load("menu");
        app.RunFrames(2);
        KZ_MainMenuManager* const manager = KZ_MainMenuManager::Instance();
        if (!manager) ADD_FAILURE() << "the menu has no manager";
        return *manager;
    }

    // A missing informer or a missing text reads as "", the same as a line that shows nothing.
    static std::string Message() {
        const KZ_UIInformer* const informer = KZ_UIInformer::Instance();
        return informer && informer->infoText ? informer->infoText->text : "";
    }

    // Prices and the number of cars come from the catalogue, so the expectations follow it when it
    // changes.
    static int Price(int car) { return KZ_PlayerCars::Instance()->playerCars[car].price; }
    static int CarCount() { return static_cast<int>(KZ_PlayerCars::Instance()->playerCars.size()); }

    TestApp app;
};

TEST_F(Menu, AsksANewPlayerForANameOfAtLeastFourCharacters) {
    KZ_MainMenuManager& menu = Start();
    ASSERT_TRUE(menu.welcomeMenu->IsActive());
    EXPECT_FALSE(menu.mainMenu->IsActive());
    const std::string offered = menu.playerNameInputField->Value();
    ASSERT_EQ(offered.rfind("Player ", 0), 0u) << offered;
    // "Player " is seven characters long, so "Player 42" leaves "42" for stoi. The number may be 0
    // to 9998.
    const int number = std::stoi(offered.substr(7));
    EXPECT_GE(number, 0);
    EXPECT_LT(number, 9999);

    // Three characters are one too few: the handler reports it, stores nothing and leaves the
    // welcome menu open.
    menu.playerNameInputField->SetText("Ada");
    menu.SetPlayerName(*menu.playerNameInputField);
    EXPECT_EQ(Message(), "4 CHARACTERS NEEDED AT LEAST");
    EXPECT_FALSE(Prefs::Has(KZ_API::kPlayerName));
    EXPECT_TRUE(menu.welcomeMenu->IsActive());

    menu.playerNameInputField->SetText("Ada Drift");
    menu.SetPlayerName(*menu.playerNameInputField);
    EXPECT_EQ(KZ_API::GetPlayerName(), "Ada Drift");
    // The name can be read back as soon as the handler returns, but the change of menus is checked
    // after a frame.
    app.RunFrames();
    EXPECT_TRUE(menu.mainMenu->IsActive());
    EXPECT_FALSE(menu.welcomeMenu->IsActive());
    EXPECT_EQ(menu.playerNameText->text, "Ada Drift");
}

TEST_F(Menu, ShowsOnlyTheChosenCarAndOwnsTheFreeOneForNothing) {
    // With a name already stored, the menu opens on its main page rather than on the welcome page.
    Prefs::SetString(KZ_API::kPlayerName, "Ada Drift");
    Prefs::SetInt(KZ_API::kPlayerVehicle, 2);
    KZ_MainMenuManager& menu = Start();
    EXPECT_TRUE(menu.mainMenu->IsActive());
    ASSERT_EQ(static_cast<int>(menu.instantiatedPlayerCars.size()), CarCount());
    for (int car = 0; car < CarCount(); ++car) EXPECT_EQ(menu.instantiatedPlayerCars[car]->IsActive(), car == 2) << car;
    EXPECT_EQ(QVX_SceneManager::Instance().activePlayerVehicle, menu.currentPlayerCar->CarController());
    EXPECT_FALSE(menu.currentPlayerCar->CarController()->canControl);
    EXPECT_EQ(menu.currencyText->text, "$ 10000");

    // Setting the index alone isn't enough: SpawnPlayer applies it to the showroom and the
    // buttons.
    menu.selectedPlayerCarIndex = 0;
    menu.SpawnPlayer();
    // A price below 1 counts as free, so merely showing car 0 makes it owned and the 10000 coins
    // stay whole.
    EXPECT_LT(Price(0), 1);
    EXPECT_TRUE(KZ_API::IsOwned(0));
    EXPECT_EQ(KZ_API::GetCoins(), 10000);
    EXPECT_FALSE(menu.buyCarButton->IsActiveSelf());
    EXPECT_FALSE(menu.lockedImage->IsActiveSelf());
    EXPECT_TRUE(menu.selectCarButton->IsActiveSelf()) << "owned, but car 2 is the chosen one";
}

TEST_F(Menu, BrowsesRoundTheCatalogueWithoutStoringTheChoice) {
    KZ_MainMenuManager& menu = Start();
    const int last = CarCount() - 1;
    struct Step {
        int from;
        bool next;
        int to;
    };
    // With six cars, last is 5: going back from 0 gives 5, and going on from 5 gives 0. The other
    // two steps cover plain moves inside the range.
    for (const Step& step : {Step{0, false, last}, Step{last, true, 0}, Step{2, true, 3}, Step{2, false, 1}}) {
        menu.selectedPlayerCarIndex = step.from;
        step.next ? menu.SelectNext() : menu.SelectPrevious();
        EXPECT_EQ(menu.selectedPlayerCarIndex, step.to) << step.from;
        EXPECT_TRUE(menu.instantiatedPlayerCars[step.to]->IsActive());
    }
    // Browsing changes only the manager's index. The stored vehicle stays 0 until SelectCar is
    // called.
    EXPECT_EQ(KZ_API::GetVehicle(), 0);
}

TEST_F(Menu, TellsHowManyCoinsAreMissingAndSellsNothing) {
    KZ_MainMenuManager& menu = Start();
    // The balance is set from the price, so exactly 15000 coins are missing whatever car 3 costs:
    // at a price of 40000 the player would hold 25000.
    Prefs::SetInt(KZ_API::kCurrency, Price(3) - 15000);
    menu.selectedPlayerCarIndex = 3;
    menu.SpawnPlayer();
    EXPECT_TRUE(menu.buyCarButton->IsActiveSelf());
    EXPECT_TRUE(menu.lockedImage->IsActiveSelf());
    EXPECT_EQ(menu.priceText->text, std::to_string(Price(3)));

    menu.BuyCar();
    EXPECT_EQ(Message(), "Not Enough Coins! You have to earn 15000 more coins to buy this vehicle");
    EXPECT_FALSE(KZ_API::IsOwned(3));
    EXPECT_EQ(KZ_API::GetCoins(), Price(3) - 15000);
}

TEST_F(Menu, BuyingOwnsAndPaysForTheCarButChoosingIsApart) {
    KZ_MainMenuManager& menu = Start();
    // The purchase goes through only while car 1 costs no more than these 50000 coins.
    Prefs::SetInt(KZ_API::kCurrency, 50000);
    menu.selectedPlayerCarIndex = 1;
    menu.SpawnPlayer();
    menu.BuyCar();
    EXPECT_TRUE(KZ_API::IsOwned(1));
    EXPECT_EQ(KZ_API::GetCoins(), 50000 - Price(1));
    EXPECT_EQ(KZ_API::GetVehicle(), 0);
    EXPECT_TRUE(menu.selectCarButton->IsActiveSelf());
    EXPECT_FALSE(menu.buyCarButton->IsActiveSelf());
    EXPECT_EQ(menu.priceText->text, "");
    // The buttons and the price text are right when BuyCar returns, whereas the currency text is
    // checked after a frame.
    app.RunFrames();
    EXPECT_EQ(menu.currencyText->text, "$ " + std::to_string(50000 - Price(1)));

    menu.SelectCar();
    EXPECT_EQ(KZ_API::GetVehicle(), 1);
    EXPECT_TRUE(menu.selectedButton->IsActiveSelf());
    EXPECT_FALSE(menu.selectCarButton->IsActiveSelf());
}

TEST_F(Menu, OnlineStoresTheMapAndLoadsNothing) {
    KZ_MainMenuManager& menu = Start();
    KZ_API::SetMultiplayer(true);
    menu.SelectScene(2);
    EXPECT_EQ(KZ_API::GetScene(), 2);
    // The key is spelled out here, so renaming it in the profile code fails this test, as it would
    // lose the stored choice of existing players.
    EXPECT_EQ(Prefs::GetInt("SelectedLevelIndex"), 2);
    EXPECT_FALSE(Scenes().IsLoading());
    EXPECT_FALSE(menu.loadingMenu->IsActiveSelf());
}

TEST_F(Menu, LoadsAnOfflineRaceBehindTheLoadingBar) {
    KZ_MainMenuManager& menu = Start();
    // The index is looked up by name, so the order in which scenes are registered doesn't matter.
    const int race = Scenes().IndexOf("proving-ground");
    menu.SelectMode(false);
    menu.SelectScene(race);
    EXPECT_TRUE(menu.loadingMenu->IsActiveSelf());
    EXPECT_FALSE(menu.welcomeMenu->IsActiveSelf());
    ASSERT_TRUE(menu.async);
    EXPECT_EQ(menu.loadingBar->Value(), 0);
    // The manager goes away with the menu scene, so the menu reference mustn't be used after this
    // wait.
    ASSERT_TRUE(app.RunUntil([&] { return Scenes().ActiveIndex() == race; }));
    EXPECT_EQ(KZ_MainMenuManager::Instance(), nullptr) << "the menu went with its scene";
}

TEST_F(Menu, ForgettingEverythingStartsAgainAsANewPlayer) {
    Prefs::SetString(KZ_API::kPlayerName, "Ada Drift");
    Prefs::SetInt(KZ_API::kCurrency, 50000);
    Start().DeletePlayerPrefs();
    app.RunFrames(2);
    // The manager is fetched anew, because the one that Start returned may not outlive the reset.
    KZ_MainMenuManager* const again = KZ_MainMenuManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->welcomeMenu->IsActive());
    EXPECT_EQ(KZ_API::GetCoins(), KZ_Settings::Instance()->startCurrency);
    // Car 0 is left out, since it is free and becomes owned as soon as the menu shows it.
    for (int car = 1; car < CarCount(); ++car) EXPECT_FALSE(KZ_API::IsOwned(car)) << car;
}

TEST_F(Menu, EasesThePerformanceBarsTowardTheShownCar) {
    KZ_MainMenuManager& menu = Start();
    // The bar's full length stands for 800 Nm, so 400 Nm would fill half of it.
    const float torque = menu.currentPlayerCar->CarController()->Engine()->maximumTorqueAsNM / 800;
    app.Run(0.1f);
    EXPECT_GT(menu.engine->Value(), 0);
    // After a tenth of a second the bar has moved but is still below nine tenths of its goal; a
    // bar that jumped there would fail.
    EXPECT_LT(menu.engine->Value(), torque * 0.9f);
    app.Run(3);
    EXPECT_NEAR(menu.engine->Value(), Clamp01(torque), 0.01f);
    // The faint bar shows the fully upgraded engine: its stock torque times the upgrade's efficiency.
    const QVX_VehicleUpgrade_Engine& upgrade =
        menu.currentPlayerCar->CarController()->Customizer()->UpgradeManager()->Engine();
    EXPECT_NEAR(menu.engineMax->Value(), Clamp01(upgrade.defEngine * upgrade.efficiency / 800), 0.01f);
    // This needs a stock engine below 800 Nm: at or above it both bars would be full and neither
    // longer.
    EXPECT_GT(menu.engineMax->Value(), menu.engine->Value());
}

TEST_F(Menu, ShowroomCarsAreNobodysCopyInARoom) {
    KZ_MainMenuManager& menu = Start();
    app.RunFrames();
    // The showroom holds a built car for each catalogue entry, and none of them may carry the
    // parts that would stream it to other players.
    for (const Object* const car : menu.instantiatedPlayerCars) {
        ASSERT_NE(car, nullptr);
        EXPECT_FALSE(car->Get<NetworkView>()) << car->name;
        EXPECT_FALSE(car->Get<QVX_AurexSync>()) << car->name;
    }
}

}  // namespace
}  // namespace slipline
