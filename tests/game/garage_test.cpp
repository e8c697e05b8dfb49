/*
 * Opens the game's menu scene, brings up the garage and checks what taps, sliders and locks do to
 * the shown car, its loadout and the coin balance. The fixture's Start writes the profile into
 * Prefs, loads the menu and presses the garage button; the static helpers then find widgets by
 * name and reach the car through the menu manager at the moment of the call, so they follow a
 * change of car. Coins change within a tap, while button states and texts are read after a frame
 * has run, which is why many steps are separated by RunFrames. The colour table test needs no
 * scene and stands outside the fixture.
 */
#include "content/content.h"
#include "game/garage/customization_buttons.h"
#include "game/garage/customization_controls.h"
#include "game/garage/customization_demo.h"
#include "game/garage/mod_handler.h"
#include "game/garage/purchasable.h"
#include "game/menu/main_menu_manager.h"
#include "game/profile/api.h"
#include "game/race/player_manager.h"
#include "game/widgets/informer.h"
#include "platform/physics/collider.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/test_app.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/decals.h"
#include "vehicle/customization/paint.h"
#include "vehicle/customization/setup_manager.h"
#include "vehicle/customization/spoilers_sirens.h"
#include "vehicle/customization/upgrades.h"
#include "vehicle/customization/wheel_manager.h"
#include "vehicle/drivetrain/engine.h"

namespace slipline {
namespace {

/// The game's menu with a returning player, the garage open over the showroom car.
class Garage : public testing::Test {
protected:
    // The app member is already constructed when this body runs, so the registration happens
    // inside a living test application.
    Garage() { content::RegisterAll(); }

    // The prefs must be written before the scene loads, so that the menu starts with this name and
    // balance. The frames after Load come before the widget lookup, which throws if the garage
    // button is not visible yet. A test may call this again to restart the menu, as the upgrade
    // table does for each row.
    void Start(int coins) {
        Prefs::SetString(KZ_API::kPlayerName, "Ada Drift");
        Prefs::SetInt(KZ_API::kCurrency, coins);
        Scenes().Load("menu");
        app.RunFrames(3);
        Widget("Garage").Get<Button>()->Press();
        app.RunFrames(2);
    }

    /// The visible widget of that name.
    static Object& Widget(std::string_view name) {
        Object* const found = FindObject(name);
        // Throwing ends the test with the missing name in its message; going on would dereference
        // null.
        if (!found) throw std::runtime_error("no visible " + std::string(name));
        return *found;
    }

    /// What a finger's tap does: every click handler of the object hears it, the button only while it is
    /// interactable.
    static void Tap(Object& widget) {
        // A lock sits beside the button on the same object, so it still hears a tap while the
        // button is not interactable. That is how a locked item can be bought or can report the
        // missing coins.
        widget.ForEach<PointerClickHandler>([](PointerClickHandler& handler) { handler.OnPointerClick({}); });
    }

    static void Open(std::string_view tab) { Widget(tab).Get<Button>()->Press(); }

    static KZ_MainMenuManager& Menu() { return *KZ_MainMenuManager::Instance(); }
    // Needs a shown car: currentPlayerCar is dereferenced unchecked, so this, Customizer and
    // Loadout must not be called once a test has set it to null.
    static QVX_CarController& Car() { return *Menu().currentPlayerCar->CarController(); }
    static QVX_Customizer& Customizer() { return *Car().Customizer(); }
    static QVX_CustomizationLoadout& Loadout() { return Customizer().GetLoadout(); }

    // Gives an empty string when there is no informer or it has no text, so a comparison with an
    // expected message fails without a crash.
    static std::string Message() {
        const KZ_UIInformer* const informer = KZ_UIInformer::Instance();
        return informer && informer->infoText ? informer->infoText->text : "";
    }

    TestApp app;
};

TEST(CustomizationColor, PaintsTheListedColoursAndNothingOutsideTheList) {
    using Picked = QVX_UI_Color::PickedColor;
    // Values 0 to 8 are the listed colours. 9 lies just past the end and -1 just before the start,
    // and both must give the all-zero colour. The comparison covers alpha too, so entry 0 expects
    // its 1.5 unclamped.
    const std::pair<int, Color> cases[] = {
        {0, {1, 0.5f, 0, 1.5f}}, {1, {1, 0, 0, 1}}, {2, {0, 1, 0, 1}},  {3, {0, 0, 1, 1}},
        {4, {0, 0, 0, 1}},       {5, {1, 1, 1, 1}}, {6, {0, 1, 1, 1}},  {7, {1, 0, 1, 1}},
        {8, {1, 0, 0.5f, 1}},    {9, {0, 0, 0, 0}}, {-1, {0, 0, 0, 0}},
    };
    for (const auto& [value, color] : cases) {
        EXPECT_EQ(QVX_UI_Color::ColorOf(static_cast<Picked>(value)), color) << value;
    }
}

TEST_F(Garage, EveryKindOfButtonChangesTheShownCarsLoadout) {
    Start(0);
    Object& holder = Object::Create("Buttons");
    QVX_UI_Color& paint = holder.Add<QVX_UI_Color>();
    paint.pickedColor = QVX_UI_Color::PickedColor::Cyan;
    QVX_UI_Wheel& wheel = holder.Add<QVX_UI_Wheel>();
    wheel.wheelIndex = 3;
    QVX_UI_Spoiler& spoiler = holder.Add<QVX_UI_Spoiler>();
    spoiler.index = 1;
    QVX_UI_Siren& siren = holder.Add<QVX_UI_Siren>();
    siren.index = 1;
    QVX_UI_Neon& neon = holder.Add<QVX_UI_Neon>();
    // Neon and decal buttons carry a material, not an index; the loadout must end up with that
    // material's position in the manager's list, here 2 for the neon and 4 for the decal.
    neon.material = Customizer().NeonManager()->neons[2];
    QVX_UI_Decal& decal = holder.Add<QVX_UI_Decal>();
    decal.material = Customizer().DecalManager()->decals[4];
    QVX_UI_DecalSetLocation& right = holder.Add<QVX_UI_DecalSetLocation>();
    right.location = 3;
    app.RunFrames();

    paint.OnClick();
    wheel.OnClick();
    spoiler.OnClick();
    siren.Upgrade();
    neon.Upgrade();
    // Must come before decal.Upgrade, because the decal goes to the location its button holds at
    // that moment. With location 3 set first, decal 4 lands in decalIndexRight and decalIndexFront
    // stays at -1.
    right.Upgrade();  // Steers every decal button of the scene, the garage's hidden ones too.
    EXPECT_EQ(decal.location, 3);
    decal.Upgrade();

    const QVX_CustomizationLoadout& loadout = Loadout();
    EXPECT_EQ(loadout.paint, Color(0, 1, 1, 1));
    EXPECT_EQ(loadout.wheel, 3);
    EXPECT_EQ(loadout.spoiler, 1);
    EXPECT_EQ(loadout.siren, 1);
    EXPECT_EQ(loadout.neonIndex, 2);
    EXPECT_EQ(loadout.decalIndexRight, 4);
    EXPECT_EQ(loadout.decalIndexFront, -1);
    EXPECT_EQ(FindAll<QVX_UI_Decal>(Inactive::Include).front()->location, 3);

    // The reset is checked against the empty values of a loadout: -1 for a part that is not fitted
    // and kNoPaint for the paint.
    QVX_UI_DeleteCustomization& reset = holder.Add<QVX_UI_DeleteCustomization>();
    reset.OnClick();
    EXPECT_EQ(Loadout().wheel, -1);
    EXPECT_EQ(Loadout().neonIndex, -1);
    EXPECT_EQ(Loadout().paint, kNoPaint);
}

TEST_F(Garage, ACategoryTakesTapsOnlyWhenTheCarHasItsManager) {
    Start(0);
    KZ_ModHandler& garage = *KZ_ModHandler::Instance();
    // A car with paint, wheel and upgrade managers only.
    Object& switcher = Object::Create("Switcher");
    // A second set of category buttons with just two of them assigned, to check that it follows
    // the same rule as the garage's own.
    QVX_UI_Customizer& panels = switcher.Add<QVX_UI_Customizer>();
    panels.paintsButton = switcher.AddChild("Paints").Add<Button>();
    panels.decalsButton = switcher.AddChild("Decals").Add<Button>();
    QVX_UI_Decal& decal = switcher.Add<QVX_UI_Decal>();
    // The material has to be taken while the decal manager still exists, as the manager is
    // destroyed a few lines below.
    decal.material = Customizer().DecalManager()->decals[0];
    Customizer().CustomizationManager()->DestroyNow();
    Customizer().DecalManager()->DestroyNow();
    Customizer().NeonManager()->DestroyNow();
    Customizer().SpoilerManager()->DestroyNow();
    Customizer().SirenManager()->DestroyNow();
    // The button states are worked out again on a frame, so the removed managers show only after
    // this.
    app.RunFrames();

    const std::pair<Button*, bool> expected[] = {
        {garage.bodyPaintButton, true},      {garage.rimButton, true},     {garage.upgradeButton, true},
        {garage.customizationButton, false}, {garage.decalsButton, false}, {garage.neonsButton, false},
        {garage.spoilersButton, false},      {garage.sirensButton, false},
    };
    for (const auto& [button, interactable] : expected) {
        EXPECT_EQ(button->interactable, interactable) << button->object.name;
    }
    EXPECT_TRUE(panels.paintsButton->interactable);
    EXPECT_FALSE(panels.decalsButton->interactable);
    // Comparing the whole loadout as JSON shows that a decal button without a decal manager
    // changes no part of it, not just the decal fields.
    const std::string before = Loadout().ToJson();
    decal.Upgrade();
    EXPECT_EQ(Loadout().ToJson(), before);

    // No showroom car at all: every category is closed, with a warning.
    Menu().currentPlayerCar = nullptr;
    app.RunFrames();
    EXPECT_TRUE(app.Logged("Player vehicle not found."));
    EXPECT_FALSE(garage.bodyPaintButton->interactable);
}

TEST_F(Garage, ShowsOnePanelAtATimeAndMarksItsButton) {
    Start(0);
    KZ_ModHandler& garage = *KZ_ModHandler::Instance();
    // Read before a button is marked, as this is the colour the unmarked ones must have
    // afterwards.
    const Color own = garage.orgButtonColor;
    Open("TabUpgrades");
    EXPECT_TRUE(garage.upgradesClass->IsActiveSelf());
    EXPECT_FALSE(garage.colorClass->IsActiveSelf());

    garage.activeButtonColor = {0, 1, 1, 1};
    garage.CheckButtonColors(garage.upgradeButton);
    EXPECT_EQ(garage.upgradeButton->targetGraphic->color, Color(0, 1, 1, 1));
    for (Button* const other : {garage.bodyPaintButton.Get(), garage.rimButton.Get(), garage.sirensButton.Get()}) {
        EXPECT_EQ(other->targetGraphic->color, own) << other->object.name;
    }

    // Passing null selects no panel, so the upgrades panel opened above has to close as well.
    garage.ChooseClass(nullptr);
    for (Object* const panel :
         {garage.colorClass.Get(), garage.wheelClass.Get(), garage.modificationClass.Get(), garage.upgradesClass.Get(),
          garage.decalsClass.Get(), garage.neonsClass.Get(), garage.spoilerClass.Get(), garage.sirenClass.Get()}) {
        EXPECT_FALSE(panel->IsActiveSelf()) << panel->name;
    }
}

TEST_F(Garage, ALockSellsItsChoiceOnceForEveryCar) {
    Start(10000);
    Open("TabPaint");
    Object& red = Widget("PaintRed");
    KZ_UIPurchasable& lock = *red.Get<KZ_UIPurchasable>();
    // With 10000 coins this price is 2000 too high, which gives the figure in the message below.
    // The frame that follows lets the lock take the new price into account and close its button.
    lock.price = 12000;
    app.RunFrames();
    EXPECT_FALSE(red.Get<Button>()->interactable);
    EXPECT_TRUE(lock.lockImage->IsActiveSelf());

    Tap(red);
    EXPECT_EQ(Message(), "2000 More Money To Purchase This Item!");
    EXPECT_EQ(KZ_API::GetCoins(), 10000);
    EXPECT_FALSE(lock.unlocked);
    EXPECT_EQ(Loadout().paint, kNoPaint);

    // A twin of the same name, already on screen before the purchase.
    Object& twin = Object::Create("PaintRed");
    twin.Add<Button>();
    KZ_UIPurchasable& twinLock = twin.Add<KZ_UIPurchasable>();
    twinLock.price = 12000;
    app.RunFrames();

    // 10000 + 2000 = 12000, exactly the price, so the first tap leaves 0. The button opens on the
    // next frame, which is why neither tap paints the car.
    KZ_API::AddCoins(2000);
    Tap(red);
    Tap(red);  // A second tap in the same frame neither pays again nor paints yet.
    EXPECT_EQ(KZ_API::GetCoins(), 0);
    EXPECT_EQ(Prefs::GetInt("Unlocked_PaintRed"), 1);
    EXPECT_EQ(Loadout().paint, kNoPaint);
    // The balance is filled up again so that a wrong second charge would show; at 0 coins it could
    // pass unnoticed. The coins are taken away afterwards to bring the balance back to 0 for the
    // last check.
    KZ_API::AddCoins(12000);
    Tap(twin);  // The twin is bought already and takes nothing.
    EXPECT_TRUE(twinLock.unlocked);
    EXPECT_EQ(KZ_API::GetCoins(), 12000);
    KZ_API::ConsumeCoins(12000);
    app.RunFrames();
    EXPECT_EQ(lock.priceText->text, "Owned");
    EXPECT_FALSE(lock.lockImage->IsActiveSelf());
    Tap(red);
    EXPECT_EQ(Loadout().paint, Color(1, 0, 0, 1));
    EXPECT_EQ(KZ_API::GetCoins(), 0);

    // Another button of the same name, on another car's screen, is bought already.
    Object& copy = Object::Create("PaintRed");
    copy.Add<Button>();
    KZ_UIPurchasable& other = copy.Add<KZ_UIPurchasable>();
    app.RunFrames();
    EXPECT_TRUE(other.unlocked);
    EXPECT_TRUE(copy.Get<Button>()->interactable);
}

TEST_F(Garage, ALockWithoutAButtonSwitchesItselfOff) {
    Start(0);
    Object& bare = Object::Create("Bare");
    KZ_UIPurchasable& lock = bare.Add<KZ_UIPurchasable>();
    app.RunFrames();
    // Both a frame and a click have happened before the checks, so they hold whichever of the two
    // notices the missing button.
    lock.OnPointerClick({});
    EXPECT_TRUE(app.Logged("Button is not found on Bare. Disabling it."));
    EXPECT_FALSE(lock.IsEnabled());
}

/// Each row: the coins, the level before, how many taps in one frame; what is left, and the level after.
struct UpgradeCase {
    const char* what;
    int coins;
    int level;
    int taps;
    int coinsAfter;
    int levelAfter;
};

TEST_F(Garage, EveryUpgradeTapPaysForExactlyTheLevelItGives) {
    // A level costs 2500 and 5 is the highest. Two taps at level 4 therefore pay once, 10000 -
    // 2500 = 7500, and the second takes nothing. With 3000 coins the first tap leaves 500, too
    // little for the second.
    const UpgradeCase cases[] = {
        {"one tap", 10000, 0, 1, 7500, 1},
        {"two taps in one frame", 10000, 0, 2, 5000, 2},
        {"two taps at level 4", 10000, 4, 2, 7500, 5},
        {"at level 5", 10000, 5, 3, 10000, 5},
        {"coins for one of two taps", 3000, 0, 2, 500, 1},
        {"too few coins", 1000, 0, 1, 1000, 0},
    };
    for (const UpgradeCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Clears the coins and upgrades saved by the row before, so that each row starts from its
        // own figures.
        Prefs::DeleteAll();
        Start(row.coins);
        Open("TabUpgrades");
        // Puts the car at the starting level without paying, so the balance still equals row.coins
        // when the taps begin.
        Customizer().UpgradeManager()->UpgradeEngineWithoutSave(row.level);
        app.RunFrames();
        Object& engine = Widget("UpgradeEngine");
        // No frame runs between the taps, so each must check the current level and balance itself
        // and cannot lean on a button state refreshed per frame.
        for (int i = 0; i < row.taps; ++i) Tap(engine);
        EXPECT_EQ(KZ_API::GetCoins(), row.coinsAfter);
        EXPECT_EQ(Customizer().UpgradeManager()->EngineLevel(), row.levelAfter);
        app.RunFrames();
        EXPECT_EQ(engine.Get<QVX_UI_Upgrade>()->levelText->text, std::to_string(row.levelAfter));
    }
}

TEST_F(Garage, ATopLevelShowsOwnedAndATapWithTooFewCoinsSaysWhatIsMissing) {
    Start(1000);
    Open("TabUpgrades");
    Object& brake = Widget("UpgradeBrake");
    KZ_UIPurchasable_ForUpgrades& price = *brake.Get<KZ_UIPurchasable_ForUpgrades>();
    // 1000 coins against a price of 2500 leave 1500 missing, the figure the message must name.
    app.RunFrames();
    EXPECT_FALSE(brake.Get<Button>()->interactable);
    EXPECT_EQ(price.priceText->text, "$ 2500");
    Tap(brake);
    EXPECT_EQ(Message(), "1500 More Money Needed To Purchase This Item!");
    EXPECT_EQ(KZ_API::GetCoins(), 1000);

    Customizer().UpgradeManager()->UpgradeBrakeWithoutSave(5);
    // With plenty of coins, the closed button can only be due to the top level, not to a lack of
    // money.
    KZ_API::AddCoins(100000);
    app.RunFrames();
    EXPECT_EQ(price.levelText->text, "5");
    EXPECT_EQ(price.priceText->text, "Owned");
    EXPECT_FALSE(brake.Get<Button>()->interactable);
}

TEST_F(Garage, AResetGivesBackTheStockCarAndTheUpgradesCanBeBoughtAgain) {
    Start(100000);
    Open("TabUpgrades");
    Object& speed = Widget("UpgradeSpeed");
    for (int i = 0; i < 5; ++i) {
        Tap(speed);
        app.RunFrames();
    }
    // The rest of the test needs the top level, as only then does the reset have a closed button
    // to open again.
    ASSERT_EQ(Customizer().UpgradeManager()->SpeedLevel(), 5);
    EXPECT_EQ(KZ_API::GetCoins(), 100000 - 5 * 2500);
    // Painted directly through the manager, at no cost, to give the reset something besides
    // upgrades to clear.
    Customizer().PaintManager()->Paint({0, 1, 0, 1});

    Widget("ResetCar").Get<Button>()->Press();
    app.RunFrames();
    EXPECT_EQ(speed.Get<QVX_UI_Upgrade>()->levelText->text, "0");
    EXPECT_EQ(Loadout().paint, kNoPaint);
    EXPECT_EQ(KZ_API::GetCoins(), 100000 - 5 * 2500);  // A reset gives no coins back.
    EXPECT_TRUE(speed.Get<Button>()->interactable);
    // The sixth purchase: 87500 coins were left after five levels and 85000 remain now, so a level
    // bought again costs the full price.
    Tap(speed);
    EXPECT_EQ(Customizer().UpgradeManager()->SpeedLevel(), 1);
    EXPECT_EQ(KZ_API::GetCoins(), 100000 - 6 * 2500);
}

TEST_F(Garage, EachCarKeepsItsOwnUpgradesAndATapPaysForTheShownOne) {
    Start(100000);
    KZ_API::UnlockAllCars();
    Open("TabUpgrades");
    Object& engine = Widget("UpgradeEngine");
    Tap(engine);
    Tap(engine);
    // Kept across the change of car, as Customizer() returns the next car's from then on. The
    // first car has to stay alive for the last check on it.
    QVX_Customizer& first = Customizer();
    ASSERT_EQ(first.UpgradeManager()->EngineLevel(), 2);

    Menu().SelectNext();
    app.RunFrames(3);
    ASSERT_NE(&Customizer(), &first);
    Open("TabUpgrades");
    app.RunFrames();
    // The same widget now shows the second car's level, 0, though the first car is at 2.
    EXPECT_EQ(engine.Get<QVX_UI_Upgrade>()->levelText->text, "0");
    Tap(engine);
    EXPECT_EQ(Customizer().UpgradeManager()->EngineLevel(), 1);
    EXPECT_EQ(first.UpgradeManager()->EngineLevel(), 2);
    EXPECT_EQ(KZ_API::GetCoins(), 100000 - 3 * 2500);
}

TEST_F(Garage, AnUpgradeRaisesTheCarsFiguresAndItsBar) {
    Start(100000);
    Open("TabUpgrades");
    app.Run(2);
    // The stock figures are taken before the tap to serve as the baseline. The checks ask only for
    // a rise, not for an amount, so tuning the engine's upgrade steps does not break them.
    const float stockTorque = Car().Engine()->maximumTorqueAsNM;
    const float stockBar = Menu().engine->Value();
    EXPECT_GT(Menu().engineMax->Value(), stockBar);
    Tap(Widget("UpgradeEngine"));
    app.Run(3);
    EXPECT_GT(Car().Engine()->maximumTorqueAsNM, stockTorque);
    EXPECT_GT(Menu().engine->Value(), stockBar);
}

TEST_F(Garage, TheSettingSlidersLoadTheSavedSetupAndSetIt) {
    Start(0);
    Open("TabSetup");
    app.RunFrames();
    Object& camber = Widget("FrontCamber");
    Slider& slider = *camber.Get<Slider>();
    // The slider must already show the saved value before it is moved; otherwise opening the tab
    // could overwrite the setup.
    EXPECT_EQ(slider.Value(), Loadout().customizationData->cambersFront);
    slider.SetValue(-3);
    EXPECT_EQ(Loadout().customizationData->cambersFront, -3);
    // The value has to reach both the loadout and the data of the customization manager on the
    // car, so both are read.
    EXPECT_EQ(Customizer().CustomizationManager()->customizationData->cambersFront, -3);
}

TEST_F(Garage, TheColourPickerAppliesEachChangeOnce) {
    Start(0);
    Object& holder = Object::Create("Picker");
    Slider& red = holder.AddChild("R").Add<Slider>();
    Slider& green = holder.AddChild("G").Add<Slider>();
    Slider& blue = holder.AddChild("B").Add<Slider>();
    // The object stays inactive while the picker is put together, so that the picker starts with
    // its colour type and three sliders in place. On activation it loads the current headlight
    // colour into them, which the first check reads without running a frame.
    holder.SetActive(false);
    QVX_ColorPickerBySliders& picker = holder.Add<QVX_ColorPickerBySliders>();
    picker.colorType = QVX_ColorPickerBySliders::ColorType::Headlights;
    picker.redSlider = red;
    picker.greenSlider = green;
    picker.blueSlider = blue;
    holder.SetActive(true);
    QVX_VehicleUpgrade_CustomizationManager& setup = *Customizer().CustomizationManager();
    EXPECT_EQ(red.Value(), setup.customizationData->headlightColor.r);

    red.SetValue(0.25f);
    green.SetValue(0.5f);
    blue.SetValue(0.75f);
    app.RunFrames();
    EXPECT_EQ(setup.customizationData->headlightColor, Color(0.25f, 0.5f, 0.75f, 1));
    // Sliders that stay still apply nothing more: a colour set elsewhere stays.
    setup.customizationData->headlightColor = kWhite;
    app.RunFrames(3);
    EXPECT_EQ(setup.customizationData->headlightColor, kWhite);
}

TEST_F(Garage, ATriggerZoneTakesACarInAndShowsAgainOnly30MetresAway) {
    Start(0);
    QVX_CustomizationDemo& demo = Object::Create("Demo").Add<QVX_CustomizationDemo>();
    Object& zone = Object::Create("Zone");
    Object& marker = zone.AddChild("Marker");
    QVX_CustomizationTrigger& trigger = zone.Add<QVX_CustomizationTrigger>();
    trigger.trigger = marker;
    QVX_CarController& car = Car();
    Collider* const body = car.object.GetInChildren<Collider>();
    ASSERT_NE(body, nullptr);
    // Set first, so that the false seen after the trigger is the trigger's doing.
    car.canControl = true;
    trigger.OnTriggerEnter(*body);
    EXPECT_EQ(demo.vehicle.Get(), &car);
    EXPECT_FALSE(car.canControl);
    EXPECT_FALSE(marker.IsActiveSelf());

    const Vec3 zoneAt = zone.Position();
    // 29 metres is still within the limit of 30 and keeps the marker hidden; 31 is past it, which
    // brings the marker back and makes the trigger let go of the car.
    QVX::Transport(car, zoneAt + Vec3(0, 0, 29), kIdentity);
    app.RunFrames(2);
    EXPECT_FALSE(marker.IsActiveSelf());
    QVX::Transport(car, zoneAt + Vec3(0, 0, 31), kIdentity);
    app.RunFrames(2);
    EXPECT_TRUE(marker.IsActiveSelf());
    EXPECT_FALSE(trigger.vehicle);

    // Ending the customization is what returns control to the driver and clears the demo's car.
    demo.DisableCustomization();
    EXPECT_TRUE(car.canControl);
    EXPECT_FALSE(demo.vehicle);
}

TEST_F(Garage, ACoinPackIsGrantedOnlyWhenConfirmed) {
    Start(10000);
    KZ_MainMenuManager& menu = Menu();
    Object& pack = Object::Create("Pack");
    KZ_UI_StoreItemButton& item = pack.Add<KZ_UI_StoreItemButton>();
    // A click only opens the confirmation and shows the price. Cancelling closes it and leaves the
    // balance at 10000.
    item.OnClick();
    EXPECT_TRUE(menu.purchaseConfirmationMenu->IsActiveSelf());
    EXPECT_EQ(menu.storeItemPriceText->text, "$ 4.99");
    menu.CancelPurchaseStoreItem();
    EXPECT_FALSE(menu.purchaseConfirmationMenu->IsActiveSelf());
    EXPECT_EQ(KZ_API::GetCoins(), 10000);

    item.OnClick();
    menu.ConfirmPurchaseStoreItem();
    menu.ConfirmPurchaseStoreItem();  // A second confirmation has no pack left to grant.
    // The pack holds 25000 coins, so one grant gives 10000 + 25000 = 35000; a second one would
    // make it 60000.
    EXPECT_EQ(KZ_API::GetCoins(), 35000);
    EXPECT_TRUE(menu.storeItemPriceText->text.empty());
    EXPECT_FALSE(menu.storeConfirmationButtons->IsActiveSelf());
}

}  // namespace
}  // namespace slipline
