/*
 * Builds the menu's pages as full-screen objects under one root and hands the manager the widgets
 * that it updates. BuildMenuScreens is the way in: it calls the page builders in turn, stores the
 * six pages that OpenMenu switches between, and hides them at the end. A tap runs a manager
 * method, or opens a page with OpenMenu, OpenGarage or OpenStore. The build order matters twice:
 * later siblings draw over earlier ones, and the garage and lobby must exist before the buttons
 * that open them. The click handlers hold references to the manager and to pages, which must
 * outlive the buttons.
 */
#include "content/screens/menu_screens.h"

#include "content/builders/texture_builders.h"
#include "content/screens/garage_screen.h"
#include "content/screens/lobby_screen.h"
#include "content/screens/options_screen.h"
#include "content/screens/store_screen.h"
#include "content/screens/widgets.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/showroom_camera.h"
#include "game/options/options_manager.h"
#include "game/profile/api.h"
#include "game/widgets/horizontal_selector.h"
#include "platform/scene/scenes.h"
#include "platform/ui/canvas.h"

namespace slipline::content {
namespace {

// The left-hand twin of Icon::kChevron; the two make the arrow pairs of the car browser and the
// game type selector.
constexpr char32_t kChevronLeft = 0xe5cb;
constexpr char32_t kCoins = 0xe263;  ///< A coin stack: "monetization_on".
constexpr float kEdge = 56;          ///< Canvas units between the screen's edge and what sits at it.
constexpr float kChipHeight = kTheme.touch;
constexpr float kMenuWidth = 540;
constexpr float kGarageButton = 240;
constexpr Vec2 kCarPanel{1320, 360};
constexpr Vec2 kMapCard{720, 520};
constexpr float kMapArt = 300;
constexpr float kBarHeight = 14;
// Four rows with three gaps of 12 take 4 * 52 + 3 * 12 = 244 of the car panel's 360 units, which
// leaves room for insets of up to 58 above and below. A fifth bar or a taller row needs a taller
// panel.
constexpr float kBarRow = 52;

/// A page of the menu: the whole screen, with nothing of its own that takes a tap.
Object& AddPage(Object& root, std::string name) {
    Object& page = AddUi(root, std::move(name));
    page.Get<RectTransform>()->Fill();
    return page;
}

/// A small rounded plate at a corner with an icon and a text, such as the coins.
Text& AddChip(Object& parent, std::string name, char32_t icon, Vec2 anchor, Vec2 position, float width) {
    Object& chip = AddUi(parent, std::move(name));
    chip.Get<RectTransform>()->Place(anchor, position, {width, kChipHeight});
    // The plate lets pointers through, so that it doesn't itself stop a drag that turns the
    // showroom.
    AddRounded(chip, kTheme.panel).raycastTarget = false;
    Object& glyph = AddUi(chip, "Icon");
    glyph.Get<RectTransform>()->Place({0, 0.5f}, {20, 0}, Vec2(kTheme.iconSize + 8), {0, 0.5f});
    AddIcon(glyph, icon, kTheme.iconSize, kTheme.accent);
    Object& words = AddUi(chip, "Text");
    // The text starts past the icon: the glyph's box begins at 20 and is iconSize + 8 wide, so a
    // left inset of 20 + iconSize + 24 leaves 16 units between them.
    words.Get<RectTransform>()->Fill(20 + kTheme.iconSize + 24, 0, 28, 0);
    return AddText(words, "", kTheme.bodySize, Weight::SemiBold, kTheme.text);
}

// Puts the way back in the page's top left corner, kEdge in from both sides. The page passes in
// what the tap does, as the car browser has to restore the showroom before it leaves while the map
// choice just opens the main menu.
Button& AddBack(Object& page, std::function<void()> back) {
    Button& button = AddIconButton(page, "Back", Icon::kBack);
    button.object.Get<RectTransform>()->Place({0, 1}, {kEdge, -kEdge}, Vec2(kTheme.touch));
    button.onClick.Subscribe(button.Life(), std::move(back));
    return button;
}

/// A column of widgets without a panel behind it, anchored at a point of the page.
Object& AddFreeColumn(Object& page, std::string name, Vec2 anchor, Vec2 position, Vec2 size, float spacing) {
    Object& column = AddUi(page, std::move(name));
    column.Get<RectTransform>()->Place(anchor, position, size);
    VerticalLayout& lines = column.Add<VerticalLayout>();
    lines.spacing = spacing;
    // Children start out aligned to one side; the loading page changes this to the centre after
    // the call.
    lines.childAlignment = {0, 0};
    return column;
}

/// Lets a finger anywhere on the showroom turn the camera. It lies under every other widget.
void AddDragArea(Object& root) {
    Object& area = AddUi(root, "Showroom Drag");
    area.Get<RectTransform>()->Fill();
    // The image is invisible but still needed, as it gives the pointer something to hit across the
    // whole screen. Its raycastTarget keeps the default, unlike the decorations that switch it
    // off.
    area.Add<Image>().color = kClear;
    area.Add<KZ_UIMobileDrag>();
}

// Builds the page that asks for the driver's name. The button and the field's own submit both end
// in SetPlayerName with the field itself, so the two ways of confirming can't drift apart, and
// neither handler checks the text before passing it on.
Object& BuildWelcome(Object& root, KZ_MainMenuManager& manager) {
    Object& page = AddPage(root, "Welcome");
    Object& shade = AddUi(page, "Shade");
    shade.Get<RectTransform>()->Fill();
    // The shade fills the page and keeps its raycastTarget, so it stands between the pointer and
    // the drag area: the camera doesn't turn while the name is being entered.
    shade.Add<Image>().color = kTheme.blocker;

    Object& panel = AddPanel(page, "Welcome Panel", {0.5f, 0.5f}, {0, 0}, {1000, 640});
    VerticalLayout& column = AddColumn(panel, 22);
    column.padding = {56, 56, 48, 48};
    AddTitle(panel, "Welcome, driver", Icon::kPerson);
    Text& intro = AddLabel(panel, "Intro", "Pick the name that other drivers and the daily leaderboards will see.",
                           kTheme.bodySize, Weight::Regular, kTheme.dim);
    intro.wrap = true;
    intro.overflow = Text::Overflow::Shrink;
    // The height is fixed at 112 units; with wrapping and shrinking on, a longer text gets smaller
    // instead of pushing the field and the button down.
    intro.object.Get<LayoutElement>()->preferredSize.y = 112;
    // The 16 is repeated in the hint under the field, so change both together.
    InputField& name = AddInputField(panel, "NameField", "Your driver name", 16);
    AddLabel(panel, "Hint", "At least 4 letters, at most 16", kTheme.smallSize, Weight::Regular, kTheme.dim);
    Button& confirm = AddButton(panel, "ConfirmName", "Start driving", Icon::kCheck, ButtonStyle::Primary);
    manager.playerNameInputField = name;
    confirm.onClick.Subscribe(confirm.Life(), [&manager, &name] { manager.SetPlayerName(name); });
    name.onSubmit.Subscribe(name.Life(), [&manager, &name](const std::string&) { manager.SetPlayerName(name); });

    // The first screen's way back is the way out.
    Button& leave = AddIconButton(panel, "ExitGame", Icon::kExit);
    // Taken out of the column's layout, which would otherwise place it as one more row under the
    // confirm button; the corner position on the next line holds because of this.
    leave.object.Get<LayoutElement>()->ignoreLayout = true;
    leave.object.Get<RectTransform>()->Place({1, 1}, {-40, -40}, Vec2(kTheme.touch));
    leave.onClick.Subscribe(manager, &KZ_MainMenuManager::Quit);
    return page;
}

// Builds the main menu: the brand at the top left, the driver's name at the top right and the six
// buttons at the bottom left. The garage comes in as an object because its button passes it to
// OpenGarage, and the lobby as a callback because opening it also stores the online mode.
Object& BuildMainMenu(Object& root, KZ_MainMenuManager& manager, Object& garage,
                      const std::function<void()>& openLobby) {
    Object& page = AddPage(root, "Main Menu");

    Object& brand = AddUi(page, "Brand");
    brand.Get<RectTransform>()->Place({0, 1}, {kEdge + 8, -kEdge + 8}, {900, 200});
    Object& logo = AddUi(brand, "Logo");
    logo.Get<RectTransform>()->Place({0, 1}, {0, 0}, {900, 130});
    Text& logoText = AddText(logo, "SLIPLINE", 124, Weight::Bold, kTheme.text);
    logoText.vertical = Text::Align::Start;
    Object& tagline = AddUi(brand, "Tagline");
    // The tagline hangs below the logo: the logo takes the top 130 units of the brand's 200, and
    // the tagline runs from 132 to 188.
    tagline.Get<RectTransform>()->Place({0, 1}, {6, -132}, {900, 56});
    AddText(tagline, "DRIFT THE PORT TOWN", kTheme.smallSize + 4, Weight::SemiBold, kTheme.accent);

    // Sits to the left of the coins, which BuildMenuScreens puts in the same corner at a width of
    // 360; the 360 in this offset has to follow that width.
    manager.playerNameText = AddChip(page, "Driver", Icon::kPerson, {1, 1}, {-kEdge - 360 - kTheme.gap, -kEdge}, 420);

    Object& column =
        AddFreeColumn(page, "Menu Buttons", {0, 0}, {kEdge, kEdge}, {kMenuWidth, 6 * kTheme.touch + 5 * 20}, 20);
    // The column's height above counts six buttons and the five gaps of 20 between them, so adding
    // or removing a button means changing both factors there.
    Button& play = AddButton(column, "Play", "Play", Icon::kPlay, ButtonStyle::Primary);
    play.onClick.Subscribe(play.Life(), [&manager] {
        // The way to an offline race stores the offline mode.
        manager.SelectMode(false);
        manager.OpenMenu(manager.sceneSelectMenu);
    });
    Button& online = AddButton(column, "Online", "Online", Icon::kOnline);
    online.onClick.Subscribe(online.Life(), openLobby);
    // The garage customizes the chosen car, which is the one the showroom shows here.
    Button& customize = AddButton(column, "Garage", "Garage", Icon::kGarage);
    // The page goes along with the garage because the car browser opens the same garage with a
    // page of its own.
    customize.onClick.Subscribe(customize.Life(), [&manager, &page, &garage] { OpenGarage(manager, garage, page); });
    Button& cars = AddButton(column, "Cars", "Cars", Icon::kCar);
    cars.onClick.Subscribe(cars.Life(), [&manager] { manager.OpenMenu(manager.carSelectMenu); });
    Button& store = AddButton(column, "Store", "Coin store", kCoins);
    store.onClick.Subscribe(store.Life(), [&manager, &page] { OpenStore(manager, page); });
    Button& options = AddButton(column, "Options", "Options", Icon::kSettings);
    options.onClick.Subscribe(options.Life(), [&manager] { manager.OpenMenu(manager.optionsMenu); });
    return page;
}

/// A labelled performance bar: the fully upgraded value faint behind the car's own.
void AddBar(Object& parent, std::string name, std::string label, Ref<Slider>& now, Ref<Slider>& upgraded) {
    Object& row = AddUi(parent, name + "Bar");
    row.Add<LayoutElement>().preferredSize = {-1, kBarRow};
    Object& words = AddUi(row, "Label");
    // The label takes the first 200 units of the row and the track starts at 210, so the four
    // tracks line up whatever their labels say.
    words.Get<RectTransform>()->Place({0, 0.5f}, {0, 0}, {200, kBarRow}, {0, 0.5f});
    AddText(words, std::move(label), kTheme.smallSize, Weight::Medium, kTheme.dim);

    Object& track = AddUi(row, "Track");
    // Equal insets above and below centre the track in its row: (52 - 14) / 2 = 19 units on either
    // side leave a bar 14 high.
    track.Get<RectTransform>()->Fill(210, (kBarRow - kBarHeight) / 2, 0, (kBarRow - kBarHeight) / 2);
    Image& trackFace = AddRounded(track, kTheme.track.WithAlpha(0.7f));
    trackFace.borderScale = 100;
    trackFace.raycastTarget = false;
    // The faint bar is made first so that the car's own value, made second, draws over it. With
    // the engine at 0.4 and its maximum at 0.7, the strong colour covers the first 40% and the
    // faint one shows from there to 70%.
    for (const bool faint : {true, false}) {
        Object& holder = AddUi(track, faint ? name + "Max" : name);
        holder.Get<RectTransform>()->Fill();
        Slider& bar = holder.Add<Slider>();
        // The bars are sliders for display, so a finger can't move them; the fill's raycastTarget
        // goes off below for the same reason.
        bar.interactable = false;
        Object& fill = AddUi(holder, "Fill");
        fill.Get<RectTransform>()->Fill();
        Image& face = AddRounded(fill, faint ? kTheme.accent.WithAlpha(0.3f) : kTheme.accent);
        face.borderScale = 100;
        face.raycastTarget = false;
        bar.fillRect = *fill.Get<RectTransform>();
        bar.SetValueWithoutNotify(0);
        (faint ? upgraded : now) = bar;
    }
}

// Builds the car browser: arrows that step through the cars, and a panel with the name, the price
// and the actions on the left and the performance bars on the right. The texts start empty and the
// bars at zero, and the manager gets a reference to each of them to fill in.
Object& BuildCarSelect(Object& root, KZ_MainMenuManager& manager, Object& garage) {
    Object& page = AddPage(root, "Car Select");
    AddBack(page, [&manager] {
        // Browsing never changes the chosen car: the showroom shows it again.
        manager.selectedPlayerCarIndex = KZ_API::GetVehicle();
        // The index has to be set back before this call, or the showroom would get the car that
        // was last browsed instead of the stored one.
        manager.SpawnPlayer();
        manager.OpenMenu(manager.mainMenu);
    });

    Button& previous = AddIconButton(page, "PreviousCar", kChevronLeft);
    // Raised 80 units above the middle, as the car panel covers the lowest 400 units of the page:
    // it starts at 56 - 16 = 40 and is 360 high.
    previous.object.Get<RectTransform>()->Place({0, 0.5f}, {kEdge, 80}, Vec2(kTheme.touch * 1.25f));
    previous.onClick.Subscribe(manager, &KZ_MainMenuManager::SelectPrevious);
    Button& next = AddIconButton(page, "NextCar", Icon::kChevron);
    next.object.Get<RectTransform>()->Place({1, 0.5f}, {-kEdge, 80}, Vec2(kTheme.touch * 1.25f));
    next.onClick.Subscribe(manager, &KZ_MainMenuManager::SelectNext);

    Object& panel = AddPanel(page, "Car Panel", {0.5f, 0}, {0, kEdge - 16}, kCarPanel);
    const float inner = kCarPanel.y - 2 * kTheme.inset;
    const float leftWidth = 560;

    Object& identity = AddUi(panel, "Identity");
    // The name's 88 units at the top and the price line's 56 at the bottom share these 150, with 6
    // left between them.
    identity.Get<RectTransform>()->Place({0, 1}, {kTheme.inset, -kTheme.inset}, {leftWidth, 150});
    Object& name = AddUi(identity, "CarName");
    name.Get<RectTransform>()->Place({0, 1}, {0, 0}, {leftWidth, 88});
    manager.carNameText = AddText(name, "", 72, Weight::Bold, kTheme.text);

    Object& price = AddUi(identity, "Price Line");
    price.Get<RectTransform>()->Place({0, 0}, {0, 0}, {leftWidth, 56});
    Object& lock = AddUi(price, "Locked");
    lock.Get<RectTransform>()->Place({0, 0.5f}, {0, 0}, {56, 56}, {0, 0.5f});
    AddIcon(lock, Icon::kLock, 40, kTheme.dim);
    // The lock is handed over as an object of its own, apart from the price, so that it can be
    // hidden while the text stays.
    manager.lockedImage = lock;
    Object& amount = AddUi(price, "Price");
    // Starts after the lock's 56 units and a gap of 8, and keeps that place when the lock is
    // hidden.
    amount.Get<RectTransform>()->Place({0, 0.5f}, {64, 0}, {leftWidth - 64, 56}, {0, 0.5f});
    Text& priceText = AddText(amount, "", kTheme.headingSize, Weight::SemiBold, kTheme.accent);
    manager.priceText = priceText;

    Object& actions = AddUi(panel, "Actions");
    actions.Get<RectTransform>()->Place({0, 0}, {kTheme.inset, kTheme.inset}, {leftWidth, kTheme.touch});
    // Stretches a button over its parent and returns its object, which is what the manager keeps
    // to show or hide it.
    const auto place = [](Button& button) {
        button.object.Get<RectTransform>()->Fill();
        return &button.object;
    };
    // Buying fills the whole strip and so lies across both the choice and the garage button; the
    // layout works when it is shown instead of them, not along with them.
    Button& buy = AddButton(actions, "BuyCar", "Buy this car", Icon::kCart, ButtonStyle::Primary);
    buy.onClick.Subscribe(manager, &KZ_MainMenuManager::BuyCar);
    manager.buyCarButton = place(buy);
    // An owned car shows the way into the garage beside the choice.
    Object& choice = AddUi(actions, "Choice");
    choice.Get<RectTransform>()->Fill(0, 0, kGarageButton + kTheme.gap, 0);
    Button& choose = AddButton(choice, "SelectCar", "Drive this car", Icon::kCheck, ButtonStyle::Primary);
    choose.onClick.Subscribe(manager, &KZ_MainMenuManager::SelectCar);
    manager.selectCarButton = place(choose);
    // Shares its place with the button above, so one of the two is meant to show at a time. It
    // tells the player that the car is already chosen, hence it takes no tap.
    Button& chosen = AddButton(choice, "Selected", "Your car", Icon::kStar);
    chosen.interactable = false;
    manager.selectedButton = place(chosen);
    Button& customize = AddButton(actions, "Garage", "Garage", Icon::kGarage);
    customize.object.Get<RectTransform>()->Place({1, 0.5f}, {0, 0}, {kGarageButton, kTheme.touch});
    // The narrow button gets a smaller font. Without a child named "Label" the size is left as it
    // was.
    if (Object* const words = customize.object.FindChild("Label")) words->Get<Text>()->fontSize = kTheme.smallSize + 4;
    customize.onClick.Subscribe(customize.Life(), [&manager, &page, &garage] { OpenGarage(manager, garage, page); });
    manager.modCarPanel = customize.object;

    Object& bars = AddUi(panel, "Performance");
    // The bars get what the left block and three insets leave of the panel's width: with an inset
    // of 40, 1320 - 560 - 3 * 40 = 640 units.
    bars.Get<RectTransform>()->Place({1, 0.5f}, {-kTheme.inset, 0}, {kCarPanel.x - leftWidth - 3 * kTheme.inset, inner},
                                     {1, 0.5f});
    VerticalLayout& rows = bars.Add<VerticalLayout>();
    rows.spacing = 12;
    rows.childAlignment = {0.5f, 0.5f};
    AddBar(bars, "Engine", "Engine", manager.engine, manager.engineMax);
    AddBar(bars, "Handling", "Handling", manager.handling, manager.handlingMax);
    AddBar(bars, "Brake", "Brakes", manager.brake, manager.brakeMax);
    AddBar(bars, "Speed", "Top speed", manager.speed, manager.speedMax);
    return page;
}

/// A big tappable card for a map: art, name and a line about it; a map that isn't built yet is shown as coming soon.
void AddMapCard(Object& row, KZ_MainMenuManager& manager, const MapChoice& map, Color artTop, Color artBottom) {
    // Looked up once while the menu is built, so a scene that is registered later doesn't enable
    // its card. A negative index means that there is no such scene.
    const int sceneIndex = Scenes().IndexOf(map.scene);
    const bool available = sceneIndex >= 0;
    Object& card = AddUi(row, map.widget);
    card.Get<RectTransform>()->sizeDelta = kMapCard;
    card.Add<LayoutElement>().preferredSize = kMapCard;
    Image& face = AddRounded(card, kTheme.panel);
    Button& button = card.Add<Button>();
    button.targetGraphic = face;
    // The click handler passes its index on without checking it, so a card whose index is negative
    // must stay switched off here.
    button.interactable = available;
    // The index is captured by value, as the local is gone by the time of the tap. The mode is
    // stored before the scene is selected, so that the race starts with it in place.
    button.onClick.Subscribe(button.Life(), [&manager, sceneIndex] {
        manager.SelectMode(false);
        manager.SelectScene(sceneIndex);
    });

    Object& art = AddUi(card, "Art");
    art.Get<RectTransform>()->Place({0.5f, 1}, {0, -16}, {kMapCard.x - 32, kMapArt});
    Image& backdrop = art.Add<Image>();
    backdrop.texture = std::make_shared<Texture>(BuildGradient({8, 64}, artTop, artBottom));
    backdrop.raycastTarget = false;
    Object& glyph = AddUi(art, "Icon");
    glyph.Get<RectTransform>()->Fill();
    AddIcon(glyph, map.icon, 150, kWhite.WithAlpha(0.92f));

    Object& words = AddUi(card, "Words");
    // The top inset clears the art, which ends at 16 + 300 = 316 units; the words start at 340 and
    // have 520 - 340 - 30 = 150 units of height.
    words.Get<RectTransform>()->Fill(36, 30, 36, kMapArt + 40);
    VerticalLayout& lines = words.Add<VerticalLayout>();
    lines.spacing = 8;
    AddLabel(words, "Title", map.title, kTheme.headingSize + 4, Weight::Bold, kTheme.text);
    Text& about = AddLabel(words, "About", available ? map.description : "Coming soon", kTheme.bodySize - 4,
                           Weight::Regular, available ? kTheme.dim : kTheme.accent);
    about.wrap = true;
    about.overflow = Text::Overflow::Shrink;
    about.object.Get<LayoutElement>()->preferredSize.y = 100;
}

// Builds the page that starts an offline race: the game type at the top and a card for each entry
// of `maps`. An empty list leaves the row without cards but keeps the rest of the page.
Object& BuildMapChoice(Object& root, KZ_MainMenuManager& manager, const std::vector<MapChoice>& maps) {
    Object& page = AddPage(root, "Map Select");
    AddBack(page, [&manager] { manager.OpenMenu(manager.mainMenu); });
    Object& heading = AddUi(page, "Heading");
    heading.Get<RectTransform>()->Place({0.5f, 1}, {0, -kEdge}, {900, kTheme.touch});
    Text& title = AddText(heading, "Where to?", kTheme.titleSize, Weight::Bold, kTheme.text);
    title.horizontal = Text::Align::Center;

    // The game type: free ride, or a race against the clock.
    Object& selector = AddUi(page, "GameType");
    // Hangs 24 units below the heading, which starts at kEdge and is one touch height tall.
    selector.Get<RectTransform>()->Place({0.5f, 1}, {0, -kEdge - kTheme.touch - 24}, {680, kTheme.touch});
    AddRounded(selector, kTheme.panel).raycastTarget = false;
    KZ_UI_HorizontalSelector& gameType = selector.Add<KZ_UI_HorizontalSelector>();
    gameType.texts = {"Free ride", "Time attack"};
    Object& shown = AddUi(selector, "Value");
    shown.Get<RectTransform>()->Fill(kTheme.touch, 0, kTheme.touch, 0);
    // Shows the first of the texts from the start, before any arrow has been tapped, so it has to
    // match the first entry above.
    gameType.selectorText = AddText(shown, "Free ride", kTheme.bodySize + 4, Weight::SemiBold, kTheme.text);
    gameType.selectorText->horizontal = Text::Align::Center;
    Button& earlier = AddIconButton(selector, "GameTypePrevious", kChevronLeft);
    earlier.object.Get<RectTransform>()->Place({0, 0.5f}, {0, 0}, Vec2(kTheme.touch));
    earlier.onClick.Subscribe(gameType, &KZ_UI_HorizontalSelector::Prev);
    Button& later = AddIconButton(selector, "GameTypeNext", Icon::kChevron);
    later.object.Get<RectTransform>()->Place({1, 0.5f}, {0, 0}, Vec2(kTheme.touch));
    later.onClick.Subscribe(gameType, &KZ_UI_HorizontalSelector::Next);
    // The arrows change the selector, and the selector then tells the manager, so the manager
    // hears of a change after it has been made.
    gameType.onUpdate.Subscribe(manager.Life(),
                                [&manager](KZ_UI_HorizontalSelector& chosen) { manager.SelectGameType(chosen); });
    // This list grows with every build, while the manager's other widget fields are replaced;
    // building the menu twice for one manager would leave the old selector in it.
    manager.gameTypeHorizontalSelectors.push_back(gameType);

    Object& row = AddUi(page, "Maps");
    // Wide enough for two cards, 2 * 720 + 48 = 1488 units; a third would need 3 * 720 + 2 * 48 =
    // 2256. It sits 90 below the middle to make room for the heading and the selector.
    row.Get<RectTransform>()->Place({0.5f, 0.5f}, {0, -90}, {2 * kMapCard.x + 48, kMapCard.y});
    HorizontalLayout& cards = row.Add<HorizontalLayout>();
    cards.spacing = 48;
    // The layout places the cards without resizing them, so they keep the size that AddMapCard
    // sets.
    cards.controlWidth = cards.controlHeight = false;
    cards.expandHeight = false;
    const Color arts[][2] = {{Color::Hex(0xf2a65a), Color::Hex(0x2f6f9f)},
                             {Color::Hex(0x3b2a6b), Color::Hex(0x0d1424)}};
    // The two gradients take turns, so the third map would look like the first.
    for (std::size_t i = 0; i < maps.size(); ++i) AddMapCard(row, manager, maps[i], arts[i % 2][0], arts[i % 2][1]);
    return page;
}

Object& BuildOptions(Object& root, KZ_MainMenuManager& manager) {
    Object& page = AddPage(root, "Options Menu");
    BuildOptionsPanel(page, [&manager] { manager.OpenMenu(manager.mainMenu); });
    return page;
}

// Builds the page shown while a scene loads. The slider starts without a value of its own here and
// is handed to the manager, whose CancelLoading is also the one way out that the page offers.
Object& BuildLoading(Object& root, KZ_MainMenuManager& manager) {
    Object& page = AddPage(root, "Loading");
    Object& shade = AddUi(page, "Shade");
    shade.Get<RectTransform>()->Fill();
    // Nearly opaque, and it takes pointers like the welcome page's shade, so the widgets built
    // before it are covered.
    shade.Add<Image>().color = Color::Hex(0x07090e, 0.94f);

    Object& column = AddFreeColumn(page, "Progress", {0.5f, 0.5f}, {0, 0}, {1100, 420}, 28);
    column.Get<RectTransform>()->pivot = {0.5f, 0.5f};
    column.Get<VerticalLayout>()->childAlignment = {0.5f, 0.5f};
    Text& title =
        AddLabel(column, "Title", "Getting your car to the start", kTheme.titleSize, Weight::Bold, kTheme.text);
    title.horizontal = Text::Align::Center;
    Text& tip =
        AddLabel(column, "Tip", "Tip: pull the handbrake into a corner, then feather the throttle to hold the slide.",
                 kTheme.bodySize - 4, Weight::Regular, kTheme.dim);
    tip.horizontal = Text::Align::Center;
    tip.wrap = true;
    tip.overflow = Text::Overflow::Shrink;
    tip.object.Get<LayoutElement>()->preferredSize.y = 110;

    Object& bar = AddUi(column, "LoadingBar");
    bar.Add<LayoutElement>().preferredSize = {-1, 24};
    Image& track = AddRounded(bar, kTheme.track);
    track.borderScale = 100;
    Slider& progress = bar.Add<Slider>();
    progress.interactable = false;
    Object& fill = AddUi(bar, "Fill");
    fill.Get<RectTransform>()->Fill();
    Image& face = AddRounded(fill, kTheme.accent);
    face.borderScale = 100;
    face.raycastTarget = false;
    progress.fillRect = *fill.Get<RectTransform>();
    manager.loadingBar = progress;

    Object& actions = AddUi(column, "Actions");
    // The row is 40 units taller than the button, which stands at its bottom, so the extra height
    // becomes a gap under the loading bar.
    actions.Add<LayoutElement>().preferredSize = {-1, kTheme.touch + 40};
    Button& cancel = AddButton(actions, "Cancel", "Cancel", Icon::kClose);
    cancel.object.Get<RectTransform>()->Place({0.5f, 0}, {0, 0}, {360, kTheme.touch});
    cancel.onClick.Subscribe(manager, &KZ_MainMenuManager::CancelLoading);
    return page;
}

}  // namespace

Object& BuildMenuScreens(Object& root, KZ_MainMenuManager& manager, KZ_AurexLobbyManager& lobby,
                         const std::vector<MapChoice>& maps) {
    AddScreen(root);
    root.Add<KZ_MainMenuCanvas>();
    // Comes before the pages so that they lie over it and get their taps first.
    AddDragArea(root);
    Object& garage = BuildGarage(root, manager);
    manager.welcomeMenu = BuildWelcome(root, manager);
    // Has to come before the main menu, whose Online button takes the `open` callback from here.
    // The lobby's page arrives hidden, so the loop at the end leaves it out.
    const LobbyScreens online = BuildLobbyScreens(root, manager, lobby);
    manager.mainMenu = BuildMainMenu(root, manager, garage, online.open);
    manager.carSelectMenu = BuildCarSelect(root, manager, garage);
    manager.sceneSelectMenu = BuildMapChoice(root, manager, maps);
    manager.optionsMenu = BuildOptions(root, manager);
    BuildStore(root, manager);
    // Hangs from the root instead of a page, so the coins stay in view while pages change. It is
    // made after those pages to lie over them, and before the loading screen, whose shade covers
    // it.
    manager.currencyText = AddChip(root, "Coins", kCoins, {1, 1}, {-kEdge, -kEdge}, 360);
    manager.loadingMenu = BuildLoading(root, manager);
    // The pages are built active and hidden together here; which one appears first is decided
    // after this function returns.
    for (Object* const page : {manager.welcomeMenu.Get(), manager.mainMenu.Get(), manager.carSelectMenu.Get(),
                               manager.sceneSelectMenu.Get(), manager.optionsMenu.Get(), manager.loadingMenu.Get()}) {
        page->SetActive(false);
    }
    return root;
}

}  // namespace slipline::content
