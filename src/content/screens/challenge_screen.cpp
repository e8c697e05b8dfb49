/*
 * Builds the challenge part of the race screen: four sliding challenge panels, a grid of tool
 * buttons, a side panel of leaderboards, pop-up texts and interface sounds. AddChallenges creates
 * the TolvarManager first, because the later pieces either store their widgets in its fields or
 * subscribe its methods to their buttons. The four challenges share one index order across the
 * looks, the panels, the board cards and the zone buttons, and that order has to agree with the
 * manager's panel constants. At the end the manager is handed to the props and the sea in the
 * world, so that they can reach this screen.
 */
#include "content/screens/challenge_screen.h"

#include "content/screens/theme.h"
#include "content/screens/widgets.h"
#include "content/settings/leaderboard_keys.h"
#include "content/sounds/music.h"
#include "game/challenges/reset_collider.h"
#include "game/challenges/tolvar_manager.h"
#include "game/hud/canvas_manager.h"
#include "game/leaderboard/leaderboard_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/popup.h"

namespace slipline::content {
namespace {

using Board = LeaderboardManager::Board;

constexpr float kEdge = 40;          ///< From the screen's edge, as the race screen's other panels.
constexpr float kUnderTopBar = 180;  ///< From the top: below the clock, the speed and the pause button.

// Challenge panels: a stack on the left, under the combo and clear of the steering wheel.
constexpr Vec2 kPanelSize{420, 72};
constexpr float kPanelsTop = 266;
constexpr float kPanelGap = 8;
constexpr float kBarHeight = 10;

// The buttons under the speed: two by two.
constexpr float kButton = 96;
constexpr float kButtonGap = 16;
// 2 * 96 + 16 = 208, the width of the whole two-column grid; the side panel's position is derived
// from it.
constexpr float kButtonsWidth = 2 * kButton + kButtonGap;

// The side panel, left of the buttons; hidden, it lies wholly beyond the screen's right edge.
constexpr Vec2 kBoardsSize{670, 504};
// Just under the speed, so that on the widest screens its foot stays above the on-screen throttle.
constexpr float kBoardsTop = 172;
// 40 + 208 + 32 = 280 from the screen's right edge to the side panel's right edge when it is open.
constexpr float kBoardsRight = kEdge + kButtonsWidth + 32;  ///< Also clear of the on-screen nitrous button.
// The open panel's left edge lies 280 + 670 = 950 from the screen's right edge, so a shift to the
// right must exceed 950 to take all of it off the screen. Widening the panel or the button grid
// can break this, and the build then stops here.
static_assert(TolvarManager::kBoardsHiddenX > kBoardsRight + kBoardsSize.x);
constexpr float kBoardsInset = 20;
constexpr float kCardGap = 16;
// The space left after two insets and one gap is halved each way: (670 - 40 - 16) / 2 = 307 wide
// and (504 - 40 - 16) / 2 = 224 high.
constexpr Vec2 kCardSize{(kBoardsSize.x - 2 * kBoardsInset - kCardGap) / 2,
                         (kBoardsSize.y - 2 * kBoardsInset - kCardGap) / 2};
constexpr float kRowHeight = 25;

constexpr float kSlideVolume = 0.6f;

namespace Glyph {
// These code points lie in Unicode's private use area, so they have a shape only in a font that
// defines them. They have to be drawn as icons, through Glyphs, AddIcon or AddIconButton, and not
// as ordinary text through Words.
inline constexpr char32_t kDrift = 0xe028;     // a loop
inline constexpr char32_t kJump = 0xe905;      // taking off
inline constexpr char32_t kSmash = 0xe80e;     // fire
inline constexpr char32_t kTeleport = 0xe569;  // an arrow to a place
inline constexpr char32_t kMusic = 0xe405;
inline constexpr char32_t kHide = 0xe5cc;  // a chevron to the right
}  // namespace Glyph

/// How one challenge looks: its panel, its board's card and its zone's button.
struct ChallengeLook {
    const char* panelName;
    const char* title;
    const char* boardTitle;
    const char* boardName;  ///< Of its card's object.
    const char* zoneButton;
    char32_t icon;
    float barTop;  ///< The value at which the bars are full.
};

// In the order of the challenge panels.
constexpr std::array<ChallengeLook, 4> kLooks{{
    {"Speed Challenge", "TOP SPEED", "Top speed", "TopSpeedBoard", "ZoneSpeed", Icon::kSpeed, 320},
    {"Drift Challenge", "DRIFT", "Drift points", "DriftPointBoard", "ZoneDrift", Glyph::kDrift, 60000},
    {"Jump Challenge", "AIR TIME", "Jump time", "JumpTimeBoard", "ZoneJump", Glyph::kJump, 6},
    {"Destruction Challenge", "DESTRUCTION", "Destroyed", "DestroyPointBoard", "ZoneDestruction", Glyph::kSmash, 40},
}};
// Entry i names the board whose card is built from kLooks[i], so the two tables must be reordered
// together. AddBoards searches this one to get from a board to its card.
constexpr std::array<Board, 4> kBoardOfPanel{Board::TopSpeed, Board::DriftPoint, Board::JumpTime, Board::DestroyPoint};

/// The displays that one challenge's panel hands to the screen.
struct PanelWidgets {
    Ref<RectTransform> panel;
    Ref<Slider> current, best;
    Ref<Text> currentText, bestText;
};

/// The displays that one board's card hands to the board manager.
struct CardWidgets {
    std::vector<Ref<Text>> rows;
    Ref<Slider> leader;
    Ref<Text> leaderText;
    Ref<Button> zone;
};

// Places one line of text in a fixed box. The text shrinks when it doesn't fit, so a long score or
// name stays inside its box instead of running over its neighbours.
Text& Words(Object& parent, std::string name, std::string text, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
            Weight weight, Color color, Text::Align horizontal = Text::Align::Start) {
    Object& object = AddUi(parent, std::move(name));
    object.Get<RectTransform>()->Place(anchor, position, size);
    Text& label = AddText(object, std::move(text), fontSize, weight, color);
    label.horizontal = horizontal;
    label.overflow = Text::Overflow::Shrink;
    return label;
}

Text& Glyphs(Object& parent, char32_t icon, Vec2 anchor, Vec2 position, float size, Color color) {
    Object& object = AddUi(parent, "Icon");
    object.Get<RectTransform>()->Place(anchor, position, Vec2(size));
    return AddIcon(object, icon, size, color);
}

/// A bar that only shows a value: a track, when it has a colour, and a fill from its left end.
Slider& AddBar(Object& parent, std::string name, float top, Color fill, std::optional<Color> track) {
    Object& bar = AddUi(parent, std::move(name));
    // Without a colour the bar gets no image of its own, which lets a bar lying behind it show
    // through. That is also why the image is looked up and checked before its ends are rounded
    // below.
    if (track) AddRounded(bar, *track).raycastTarget = false;
    Slider& slider = bar.Add<Slider>();
    slider.minValue = 0;
    slider.maxValue = top;
    slider.interactable = false;
    Object& filled = AddUi(bar, "Fill");
    filled.Get<RectTransform>()->Fill();
    Image& ink = AddRounded(filled, fill);
    ink.borderScale = 100;  // fully rounded ends
    ink.raycastTarget = false;
    if (Image* const back = bar.Get<Image>()) back->borderScale = 100;
    slider.fillRect = *filled.Get<RectTransform>();
    // Set once the range and the fill are in place, so the bar starts empty, and silently, since
    // this is no change by the player.
    slider.SetValueWithoutNotify(0);
    return slider;
}

/// One challenge's panel, in a holder that is shown while the panel is: icon and name, the value now and the best,
/// and the two bars over each other, the best behind.
PanelWidgets AddChallengePanel(Object& driving, const ChallengeLook& look, int index, float hiddenX) {
    Object& holder = AddUi(driving, look.panelName);
    // The panels stack downwards 80 apart: their tops are at 266, 346, 426 and 506, and the last
    // one ends at 578.
    const float top = kPanelsTop + index * (kPanelSize.y + kPanelGap);
    holder.Get<RectTransform>()->Place({0, 1}, {kEdge, -top}, kPanelSize);
    // The holder keeps the panel's place in the stack, and the panel starts at hiddenX relative to
    // it. Sliding therefore changes only the panel's own x and is independent of which row it is
    // in.
    Object& panel = AddPanel(holder, "Panel", {0, 1}, {hiddenX, 0}, kPanelSize);
    // Touches pass through the panel to whatever lies behind it.
    panel.Get<Image>()->raycastTarget = false;

    PanelWidgets widgets;
    widgets.panel = panel.Get<RectTransform>();
    Glyphs(panel, look.icon, {0, 0.5f}, {14, 0}, 44, kTheme.accent).object.Get<RectTransform>()->pivot = {0, 0.5f};
    Words(panel, "Title", look.title, {0, 1}, {70, -6}, {170, 24}, 20, Weight::SemiBold, kTheme.dim);
    widgets.currentText = &Words(panel, "Value", "0", {0, 0}, {70, 4}, {150, 40}, 34, Weight::Bold, kTheme.text);
    Words(panel, "Best Label", "BEST", {1, 1}, {-120, -10}, {70, 26}, 20, Weight::SemiBold, kTheme.dim,
          Text::Align::End);
    widgets.bestText =
        &Words(panel, "Best", "0", {1, 1}, {-16, -10}, {100, 26}, 22, Weight::Bold, kTheme.accent, Text::Align::End);

    Object& bars = AddUi(panel, "Bars");
    bars.Get<RectTransform>()->Place({1, 0}, {-16, 18}, {170, kBarHeight});
    // The best bar is added first, so the current one is drawn over it. Both fill the same
    // rectangle and share the same top value, so their lengths compare directly: a speed of 160
    // against a top of 320 fills half, whichever bar shows it.
    Slider& best = AddBar(bars, "Best Bar", look.barTop, Color::Hex(0xffffff, 0.32f), kTheme.track);
    best.object.Get<RectTransform>()->Fill();
    Slider& current = AddBar(bars, "Current Bar", look.barTop, kTheme.accent, std::nullopt);
    current.object.Get<RectTransform>()->Fill();
    widgets.best = &best;
    widgets.current = &current;

    // Only the holder is switched off, so the panel and its widgets need no change of their own to
    // appear with it.
    holder.SetActive(false);
    return widgets;
}

/// One board's card: its name and today's leading score over a bar, the top three, and the way to its zone.
CardWidgets AddBoardCard(Object& panel, const ChallengeLook& look, Vec2 position) {
    Object& card = AddUi(panel, look.boardName);
    card.Get<RectTransform>()->Place({0, 1}, position, kCardSize);
    AddRounded(card, kTheme.raised).raycastTarget = false;

    CardWidgets widgets;
    constexpr float kTextLeft = 66;
    // 307 - 66 - 104 = 137, which keeps the two headings clear of the zone button in the card's
    // top right corner.
    constexpr float kBesideButton = kCardSize.x - kTextLeft - 104;
    Glyphs(card, look.icon, {0, 1}, {16, -18}, 40, kTheme.accent);
    Words(card, "Title", look.boardTitle, {0, 1}, {kTextLeft, -14}, {kBesideButton, 34}, 26, Weight::SemiBold,
          kTheme.text);
    Words(card, "Today", "TODAY'S BEST", {0, 1}, {kTextLeft, -54}, {kBesideButton, 26}, 18, Weight::Medium, kTheme.dim);

    Button& zone = AddIconButton(card, look.zoneButton, Glyph::kTeleport, ButtonStyle::Primary);
    zone.object.Get<RectTransform>()->Place({1, 1}, {-8, -8}, Vec2(kSmallestTouchTarget));
    widgets.zone = &zone;

    // The day's leading score, and its bar.
    constexpr float kLeaderWidth = 120;
    widgets.leaderText =
        &Words(card, "Leader", "0", {0, 1}, {16, -102}, {kLeaderWidth, 38}, 30, Weight::Bold, kTheme.accent);
    Slider& leader = AddBar(card, "Leader Bar", look.barTop, kTheme.accent, kTheme.track);
    // The bar takes what the number leaves: it starts at 16 + 120 + 8 = 144 and is 307 - 32 - 128
    // = 147 wide, so it ends at 291, the same 16 from the card's edge as on the left.
    leader.object.Get<RectTransform>()->Place({0, 1}, {16 + kLeaderWidth + 8, -116},
                                              {kCardSize.x - 32 - kLeaderWidth - 8, kBarHeight});
    widgets.leader = &leader;

    // The cards have no room to spare for more rows: they start at 146 and are 25 apart, so the
    // third ends at 146 + 50 + 24 = 220 in a card 224 high.
    for (int i = 0; i < LeaderboardManager::kShownEntries; ++i) {
        widgets.rows.push_back(&Words(card, fmt::format("Row {}", i + 1), "", {0, 1}, {16, -146 - i * kRowHeight},
                                      {kCardSize.x - 32, kRowHeight - 1}, 22, Weight::Medium, kTheme.text));
    }
    return widgets;
}

/// A square button under the speed; `lamp`, when asked for, is a strip along its foot that shows a state.
Button& AddToolButton(Object& driving, std::string name, char32_t icon, Vec2 cell, Image** lamp = nullptr) {
    Button& button = AddIconButton(driving, std::move(name), icon);
    // Cells count from the grid's top left, while positions are measured from the screen's top
    // right. Cell {0, 0} thus lies 40 + 112 = 152 from the right edge and 180 down, and cell {1,
    // 1} lies 40 from the right and 292 down.
    const Vec2 at{-(kEdge + (1 - cell.x) * (kButton + kButtonGap)), -(kUnderTopBar + cell.y * (kButton + kButtonGap))};
    button.object.Get<RectTransform>()->Place({1, 1}, at, Vec2(kButton));
    // The pointer is written only when the caller asked for a strip; the strip starts white and is
    // left to the caller to colour.
    if (lamp) {
        Object& strip = AddUi(button.object, "Lamp");
        strip.Get<RectTransform>()->Place({0.5f, 0}, {0, 10}, {44, 8}, {0.5f, 0});
        *lamp = &AddRounded(strip, kWhite);
        (*lamp)->borderScale = 100;
        (*lamp)->raycastTarget = false;
    }
    return button;
}

AudioSource& AddInterfaceSound(Object& owner, AudioClipRef clip) {
    AudioSource& source = owner.Add<AudioSource>();
    source.clip = std::move(clip);
    source.playOnAwake = false;
    // Zero makes the sound flat, equally loud wherever the listener is in the world.
    source.spatialBlend = 0;
    source.volume = kSlideVolume;
    return source;
}

FloatingTextSpawner& AddPopup(Object& area, std::string name, Color color, float size) {
    Object& object = AddUi(area, std::move(name));
    object.Get<RectTransform>()->Fill();
    FloatingTextSpawner& popup = object.Add<FloatingTextSpawner>();
    popup.font = ThemeFont(Weight::Bold);
    popup.fontSize = size;
    popup.color = color;
    // The box is 1.6 times the font size high, about 102 for the coins and 83 for the zone name,
    // so either fits in the 140 high area that AddChallenges makes for them.
    popup.textSize = {800, size * 1.6f};
    popup.scatter = false;
    return popup;
}

/// The side panel with the four boards, and the button that shows and hides it.
LeaderboardManager& AddBoards(Object& driving, TolvarManager& screen, std::array<Ref<Button>, 4>& zones) {
    // Puts the manager of the boards on the sliding panel itself and fills `zones` with each
    // card's button, leaving their clicks to the caller. The holder stays at the open position,
    // and the panel starts out shifted by kBoardsHiddenX.
    Object& holder = AddUi(driving, "Boards Holder");
    holder.Get<RectTransform>()->Place({1, 1}, {-kBoardsRight, -kBoardsTop}, kBoardsSize);
    Object& panel = AddPanel(holder, "Boards", {1, 1}, {TolvarManager::kBoardsHiddenX, 0}, kBoardsSize);
    screen.globalPanel = panel.Get<RectTransform>();

    LeaderboardManager& boards = panel.Add<LeaderboardManager>();
    boards.boardKeys = LeaderboardKeys();
    std::array<CardWidgets, 4> cards;
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        // The remainder picks the column and the whole-number division the row. Card 3 lands at
        // column 1, row 1: x = 20 + 323 = 343 and y = -(20 + 240) = -260, which leaves the same
        // inset of 20 at the right and at the foot.
        const Vec2 at{kBoardsInset + static_cast<float>(i % 2) * (kCardSize.x + kCardGap),
                      -(kBoardsInset + static_cast<float>(i / 2) * (kCardSize.y + kCardGap))};
        cards[i] = AddBoardCard(panel, kLooks[i], at);
        zones[i] = cards[i].zone;
    }
    // Copies one card's widgets into the manager's separate fields for that board. The board must
    // be listed in kBoardOfPanel, since a failed search would give index 4, past the last card.
    const auto wire = [&](Board board, std::vector<Ref<Text>>& rows, Ref<Slider>& slider, Ref<Text>& text) {
        const auto i = static_cast<std::size_t>(std::ranges::find(kBoardOfPanel, board) - kBoardOfPanel.begin());
        rows = cards[i].rows;
        slider = cards[i].leader;
        text = cards[i].leaderText;
    };
    wire(Board::TopSpeed, boards._TOPSPEEDentryTextObjects, boards.topspeedSlider, boards.topspeedSliderTxt);
    wire(Board::DriftPoint, boards._DRIFTPOINTentryTextObjects, boards.driftpointSlider, boards.driftpointSliderTxt);
    wire(Board::JumpTime, boards._JUMPTIMEentryTextObjects, boards.jumptimeSlider, boards.jumptimeSliderTxt);
    wire(Board::DestroyPoint, boards._DESTROYPOINTentryTextObjects, boards.destroypointSlider,
         boards.destroypointSliderTxt);

    Button& toggle = AddToolButton(driving, "Boards", Icon::kLeaderboard, {1, 1});
    toggle.onClick.Subscribe(screen, &TolvarManager::GlobalPanelAcKapat);
    // Relies on AddIconButton naming its icon's object "Icon"; the result is dereferenced without
    // a check, so a different name there would break this.
    Object& showIcon = *toggle.object.FindChild("Icon");
    screen.gosterRsm = &showIcon;
    Object& hideIcon = AddUi(toggle.object, "Hide Icon");
    hideIcon.Get<RectTransform>()->Fill();
    AddIcon(hideIcon, Glyph::kHide, kTheme.iconSize, kTheme.text);
    // Both icons fill the same button, so one of them has to start switched off.
    hideIcon.SetActive(false);
    screen.gizleRsm = &hideIcon;
    return boards;
}

}  // namespace

// Expects the race screen to exist already, as everything here hangs under its driving object and
// its HUD is pointed at the new manager. The returned reference is to a component owned by the
// scene, so the caller must not delete it.
TolvarManager& AddChallenges(const RaceScreen& race, const ChallengeSetup& setup) {
    Object& driving = race.driving;
    Object& challenges = AddUi(driving, "Challenges");
    challenges.Get<RectTransform>()->Fill();
    TolvarManager& screen = challenges.Add<TolvarManager>();
    race.hud.tolvarManager = &screen;
    screen.qvx_SceneManager = setup.sceneManager;
    screen.speedTargets = setup.teleports[TolvarManager::kSpeedPanel];
    screen.driftTargets = setup.teleports[TolvarManager::kDriftPanel];
    screen.jumpTargets = setup.teleports[TolvarManager::kJumpPanel];
    screen.yikimTargets = setup.teleports[TolvarManager::kDestroyPanel];

    std::array<PanelWidgets, 4> panels;
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        // The hidden offset is read from the manager, so the panels start exactly where it takes
        // them to be when hidden.
        panels[i] = AddChallengePanel(driving, kLooks[i], static_cast<int>(i), screen.hideX);
        screen.panels[i].panel = panels[i].panel;
    }
    // The manager keeps a separate field for each display, so this picks a panel's widgets by the
    // manager's own constant. A constant that disagreed with the order of kLooks would send one
    // challenge's values to another's panel.
    const auto wire = [&](int index, Ref<Slider>& current, Ref<Text>& currentText, Ref<Slider>& best,
                          Ref<Text>& bestText) {
        const PanelWidgets& widgets = panels[static_cast<std::size_t>(index)];
        current = widgets.current;
        currentText = widgets.currentText;
        best = widgets.best;
        bestText = widgets.bestText;
    };
    wire(TolvarManager::kSpeedPanel, screen.currentSpeedSlider, screen.currentSpeedTxt, screen.bestSpeedSlider,
         screen.bestSpeedTxt);
    wire(TolvarManager::kDriftPanel, screen.currentDriftPointSlider, screen.currentDriftPointTxt,
         screen.bestDriftPointSlider, screen.bestDriftPointTxt);
    wire(TolvarManager::kJumpPanel, screen.currentJumpTimeSlider, screen.currentJumpTimeTxt, screen.bestJumpTimeSlider,
         screen.bestJumpTimeTxt);
    wire(TolvarManager::kDestroyPanel, screen.currentDestroyPointSlider, screen.currentDestroyPointTxt,
         screen.bestDestroyPointSlider, screen.bestDestroyPointTxt);

    // AddToolButton fills these in, so they can be handed to the manager only after the buttons
    // are made.
    Image* driftLamp = nullptr;
    Image* musicLamp = nullptr;
    AddToolButton(driving, "DriftMode", Icon::kCar, {0, 0}, &driftLamp)
        .onClick.Subscribe(screen, &TolvarManager::DriftModeDegistir);
    AddToolButton(driving, "Repair", Icon::kBuild, {1, 0}).onClick.Subscribe(screen, &TolvarManager::RepairNow);
    AddToolButton(driving, "Music", Glyph::kMusic, {0, 1}, &musicLamp)
        .onClick.Subscribe(screen, &TolvarManager::changeMusic);
    screen.driftImage = driftLamp;
    screen.sesIMG = musicLamp;

    std::array<Ref<Button>, 4> zones;
    // This call fills `zones`, so it must come before the subscriptions below, which go through
    // those references.
    screen.leaderboardManager = &AddBoards(driving, screen, zones);
    zones[TolvarManager::kSpeedPanel]->onClick.Subscribe(screen, &TolvarManager::TeleportRandomSpeed);
    zones[TolvarManager::kDriftPanel]->onClick.Subscribe(screen, &TolvarManager::TeleportRandomDrift);
    zones[TolvarManager::kJumpPanel]->onClick.Subscribe(screen, &TolvarManager::TeleportRandomJump);
    zones[TolvarManager::kDestroyPanel]->onClick.Subscribe(screen, &TolvarManager::TeleportRandomYikim);

    Object& popups = AddUi(driving, "Earnings");
    // Centred across the screen and 62% of the way up, a little above the middle.
    popups.Get<RectTransform>()->Place({0.5f, 0.62f}, {0, 0}, {900, 140}, {0.5f, 0.5f});
    screen.parakazanmaUI = popups.Get<RectTransform>();
    screen.numberPrefab = &AddPopup(popups, "Coins Earned", kTheme.accent, 64);
    screen.mapNamePrefab = &AddPopup(popups, "Zone Name", kTheme.text, 52);

    screen.sliderGirisSesi = &AddInterfaceSound(challenges, SlideSound());
    screen.sliderCikisSesi = &AddInterfaceSound(challenges, TickSound());

    for (const Ref<KZ_Prop>& prop : setup.props) {
        // Empty references in the list are skipped.
        if (prop) prop->SM = &screen;
    }
    // The sea is optional: a map without one simply gets no reset collider.
    if (setup.sea) {
        resetCollider& sea = setup.sea->Add<resetCollider>();
        sea.sceneManager = setup.sceneManager;
        sea.tolvarManager = &screen;
    }
    return screen;
}

}  // namespace slipline::content
