#include "content/screens/race_screen.h"

#include "content/screens/mobile_controls.h"
#include "content/screens/theme.h"
#include "content/screens/widgets.h"
#include "game/hud/canvas_manager.h"
#include "game/hud/nickname_text.h"
#include "game/race/out_of_bounds.h"
#include "game/widgets/informer.h"
#include "game/widgets/play_sound.h"
#include "game/widgets/soundtrack.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/render/world_text.h"
#include "platform/scene/scenes.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "vehicle/core/scene_manager.h"

namespace slipline::content {
namespace {

constexpr float kEdge = 40;  ///< Canvas units between the screen's edge and the race screen's panels.
constexpr float kTopBar = 120;
constexpr float kOutOfBoundsDepth = 200;  ///< m of the catching volume below the sea's surface.
constexpr float kSinkBeforeReturn = 3;    ///< m below the sea's surface.
constexpr float kMusicVolume = 0.55f;     ///< Under the car's own sound.
constexpr float kComboHeight = 210;
constexpr Vec2 kStandingsRow{520, kTheme.touch};  ///< As tall as its teleport button must be.
constexpr Vec2 kEndStandingsRow{420, 72};  ///< Beside the game-over panel, within the screen.
constexpr float kStandingsGap = 8;
constexpr Vec2 kGameOverPanel{860, 700};

/// A line of text placed freely on its parent.
Text& AddText(Object& parent, std::string name, std::string text, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
              Weight weight = Weight::Regular, Color color = kTheme.text, Text::Align horizontal = Text::Align::Start) {
    Object& object = AddUi(parent, std::move(name));
    object.Get<RectTransform>()->Place(anchor, position, size);
    Text& label = object.Add<Text>();
    label.text = std::move(text);
    label.font = ThemeFont(weight);
    label.fontSize = fontSize;
    label.color = color;
    label.wrap = false;
    label.horizontal = horizontal;
    label.overflow = Text::Overflow::Shrink;
    return label;
}

Text& AddGlyph(Object& parent, char32_t icon, Vec2 anchor, Vec2 position, float size, Color color) {
    Object& object = AddUi(parent, "Icon");
    object.Get<RectTransform>()->Place(anchor, position, Vec2(size));
    Text& glyph = object.Add<Text>();
    glyph.text = IconText(icon);
    glyph.font = IconFont();
    glyph.fontSize = size;
    glyph.color = color;
    glyph.wrap = false;
    glyph.horizontal = glyph.vertical = Text::Align::Center;
    return glyph;
}

/// A full-screen dimmer that also keeps taps from reaching the driving panel under a dialog.
Object& AddDialog(Object& screen, std::string name, Vec2 size) {
    Object& dialog = AddUi(screen, std::move(name));
    dialog.Get<RectTransform>()->Fill();
    dialog.Add<Image>().color = kTheme.blocker;
    Object& panel = AddPanel(dialog, "Panel", {0.5f, 0.5f}, {0, 0}, size);
    VerticalLayout& column = AddColumn(panel, kTheme.gap);
    column.controlWidth = true;
    return panel;
}

/// A row of a dialog: a label on the left, a value on the right.
Text& AddTotal(Object& panel, std::string name, std::string label, char32_t icon) {
    Object& row = AddUi(panel, std::move(name));
    row.Add<LayoutElement>().preferredSize.y = 76;
    AddGlyph(row, icon, {0, 0.5f}, {0, 0}, kTheme.iconSize, kTheme.accent).object.Get<RectTransform>()->pivot = {0,
                                                                                                                 0.5f};
    AddText(row, "Label", std::move(label), {0, 0.5f}, {72, 0}, {420, 76}, kTheme.bodySize, Weight::Regular, kTheme.dim)
        .object.Get<RectTransform>()
        ->pivot = {0, 0.5f};
    Text& value = AddText(row, "Value", "0", {1, 0.5f}, {0, 0}, {360, 76}, kTheme.headingSize, Weight::Bold,
                          kTheme.text, Text::Align::End);
    value.object.Get<RectTransform>()->pivot = {1, 0.5f};
    return value;
}

/// The open combo, top left: where neither thumb goes.
void AddComboPanel(Object& driving, KZ_UICanvasManager& hud) {
    Object& panel = AddPanel(driving, "Combo", {0, 1}, {kEdge, -kEdge}, {520, kComboHeight});
    hud.currentPointsPanel = &panel;
    AddText(panel, "Heading", "DRIFT", {0, 1}, {36, -22}, {240, 44}, kTheme.smallSize, Weight::SemiBold, kTheme.dim);
    hud.currentMP = &AddText(panel, "Multiplier", "", {1, 1}, {-36, -16}, {160, 56}, kTheme.headingSize, Weight::Bold,
                             kTheme.accent, Text::Align::End);
    hud.currentPoints = &AddText(panel, "Points", "0", {0, 1}, {36, -62}, {448, 92}, 80, Weight::Bold, kTheme.text);
    hud.currentCoins =
        &AddText(panel, "Coins", "", {0, 0}, {36, 18}, {448, 44}, kTheme.smallSize, Weight::Medium, kTheme.dim);
}

/// The clock, top middle.
void AddClock(Object& driving, KZ_UICanvasManager& hud) {
    Object& panel = AddPanel(driving, "Clock", {0.5f, 1}, {0, -kEdge}, {340, 110});
    panel.Get<RectTransform>()->pivot = {0.5f, 1};
    AddGlyph(panel, Icon::kTimer, {0, 0.5f}, {32, 0}, kTheme.iconSize, kTheme.accent);
    hud.countDown = &AddText(panel, "Timer", "", {0, 0.5f}, {96, 0}, {220, 80}, kTheme.headingSize, Weight::Bold);
    hud.countDown->object.Get<RectTransform>()->pivot = {0, 0.5f};
}

/// The speed and the pause button, top right.
void AddSpeedAndPause(Object& driving, KZ_UICanvasManager& hud, KZ_GameplayManager& race) {
    Button& pause = AddIconButton(driving, "Pause", Icon::kPause);
    pause.object.Get<RectTransform>()->Place({1, 1}, {-kEdge, -kEdge}, {kTopBar, kTopBar});
    pause.onClick.Subscribe(race, &KZ_GameplayManager::Pause);

    Object& panel = AddPanel(driving, "Speed", {1, 1}, {-(kEdge + kTopBar + kTheme.gap), -kEdge}, {300, kTopBar});
    hud.speedText =
        &AddText(panel, "Value", "0", {0, 0.5f}, {28, 0}, {160, 96}, 64, Weight::Bold, kTheme.text, Text::Align::End);
    hud.speedText->object.Get<RectTransform>()->pivot = {0, 0.5f};
    hud.speedUnitText =
        &AddText(panel, "Unit", "km/h", {0, 0.5f}, {200, -8}, {90, 50}, kTheme.smallSize, Weight::Medium, kTheme.dim);
    hud.speedUnitText->object.Get<RectTransform>()->pivot = {0, 0.5f};
}

/// What the keys do, along the bottom, for a player without on-screen controls.
void AddKeyHints(Object& driving, KZ_UICanvasManager& hud) {
    Object& panel = AddPanel(driving, "Keys", {0.5f, 0}, {0, kEdge}, {1560, 84});
    panel.Get<RectTransform>()->pivot = {0.5f, 0};
    AddText(panel, "Text", "W A S D  drive     Space  handbrake     F  nitrous     C  camera     Esc  pause",
            {0.5f, 0.5f}, {0, 0}, {1500, 60}, kTheme.smallSize, Weight::Medium, kTheme.dim, Text::Align::Center);
    hud.keyHints = &panel;
}

/// A column of standings rows, best first, that grows downwards from its top left; empty it shows nothing.
Object& AddStandingsColumn(Object& parent, std::string name, Vec2 anchor, Vec2 position, float width) {
    Object& column = AddUi(parent, std::move(name));
    column.Get<RectTransform>()->Place(anchor, position, {width, 0}, {0, 1});
    VerticalLayout& layout = column.Add<VerticalLayout>();
    layout.spacing = kStandingsGap;
    layout.fitHeight = true;
    return column;
}

/// What every standings row shows: its background, the place and the player's name.
struct RowTexts {
    Image* background;
    Text* place;
    Text* name;
};

RowTexts AddRowTexts(Object& row, Vec2 size, float nameWidth) {
    row.Add<RectTransform>().sizeDelta = size;
    row.Add<LayoutElement>().preferredSize = size;
    Image& background = AddRounded(row, kTheme.panel);
    Text& place = AddText(row, "Place", "0", {0, 0.5f}, {20, 0}, {56, 56}, kTheme.bodySize, Weight::Bold, kTheme.accent,
                          Text::Align::Center);
    place.object.Get<RectTransform>()->pivot = {0, 0.5f};
    Text& name = AddText(row, "Name", "", {0, 0.5f}, {88, 0}, {nameWidth, 56}, kTheme.smallSize, Weight::SemiBold);
    name.object.Get<RectTransform>()->pivot = {0, 0.5f};
    return {&background, &place, &name};
}

/// A live row: the player's banked points, and a button that drives the player's car beside that player's.
Template StandingsRow() {
    return Template("Standings Row", [](Object& row) {
        KZ_UI_NetworkPlayerScore& score = row.Add<KZ_UI_NetworkPlayerScore>();
        const RowTexts texts = AddRowTexts(row, kStandingsRow, 170);
        score.background = texts.background;
        score.playerPlace = texts.place;
        score.playerName = texts.name;
        score.playerScore = &AddText(row, "Score", "0", {1, 0.5f}, {-(kStandingsRow.y + 12), 0}, {150, 56},
                                     kTheme.smallSize, Weight::Bold, kTheme.text, Text::Align::End);
        score.playerScore->object.Get<RectTransform>()->pivot = {1, 0.5f};
        Button& teleport = AddIconButton(row, "Teleport", Icon::kMap);
        teleport.object.Get<RectTransform>()->Place({1, 0.5f}, {-4, 0}, Vec2(kSmallestTouchTarget), {1, 0.5f});
        teleport.onClick.Subscribe(score, &KZ_UI_NetworkPlayerScore::nickeGit);
        score.isinlanmaBtn = &teleport.object;
    });
}

/// A row of the race's end: the player's points, banked and open.
Template EndStandingsRow() {
    return Template("End Standings Row", [](Object& row) {
        KZ_UI_NetworkPlayerEndScore& score = row.Add<KZ_UI_NetworkPlayerEndScore>();
        const RowTexts texts = AddRowTexts(row, kEndStandingsRow, 160);
        score.playerPlace = texts.place;
        score.playerName = texts.name;
        score.playerScore = &AddText(row, "Score", "0", {1, 0.5f}, {-24, 0}, {140, 56}, kTheme.smallSize, Weight::Bold,
                                     kTheme.text, Text::Align::End);
        score.playerScore->object.Get<RectTransform>()->pivot = {1, 0.5f};
    });
}

/// The standings of the players in the room, below the combo: one row each, which only online play fills.
void AddStandings(Object& driving, KZ_UICanvasManager& hud) {
    Object& column = AddStandingsColumn(driving, "Standings", {0, 1}, {kEdge, -(kEdge + kComboHeight + kTheme.gap)},
                                        kStandingsRow.x);
    hud.multiplayerPanel = &column;
    hud.networkPlayerScoreContent = &column;
    hud.networkPlayerScorePrefab = StandingsRow();
}

void AddPausePanel(Object& screen, KZ_UICanvasManager& hud, KZ_GameplayManager& race) {
    Object& panel = AddDialog(screen, "Pause Panel", {720, 560});
    AddTitle(panel, "Paused", Icon::kPause);
    AddButton(panel, "Resume", "Resume", Icon::kPlay, ButtonStyle::Primary)
        .onClick.Subscribe(race, &KZ_GameplayManager::Pause);
    AddButton(panel, "Restart", "Restart", Icon::kRefresh).onClick.Subscribe(hud, &KZ_UICanvasManager::Restart);
    AddButton(panel, "Quit", "Main menu", Icon::kExit).onClick.Subscribe(hud, &KZ_UICanvasManager::Quit);
    hud.optionsPanel = panel.Parent();
    panel.Parent()->SetActive(false);
}

void AddGameOverPanel(Object& screen, KZ_UICanvasManager& hud) {
    Object& panel = AddDialog(screen, "Game Over Panel", kGameOverPanel);
    AddTitle(panel, "Time's up", Icon::kFlag);
    hud.totalPointsText.push_back(&AddTotal(panel, "Points", "Drift points", Icon::kStar));
    hud.totalAwardText.push_back(&AddTotal(panel, "Coins", "Coins earned", Icon::kCart));
    hud.totalDriftDistanceText.push_back(&AddTotal(panel, "Distance", "Drifted", Icon::kSpeed));
    AddButton(panel, "Restart", "Race again", Icon::kRefresh, ButtonStyle::Primary)
        .onClick.Subscribe(hud, &KZ_UICanvasManager::Restart);
    AddButton(panel, "Quit", "Main menu", Icon::kExit).onClick.Subscribe(hud, &KZ_UICanvasManager::Quit);
    // Beside the totals: where every player of the room finished.
    Object& standings =
        AddStandingsColumn(*panel.Parent(), "End Standings", {0.5f, 0.5f},
                           {kGameOverPanel.x / 2 + kTheme.gap, kGameOverPanel.y / 2}, kEndStandingsRow.x);
    hud.networkPlayerEndScoreContent = &standings;
    hud.networkPlayerEndScorePrefab = EndStandingsRow();
    hud.gameOverPanel = panel.Parent();
    panel.Parent()->SetActive(false);
}

RaceScreen AddRaceScreen(Scene& scene, KZ_GameplayManager& race) {
    Object& screen = AddScreen(scene.Add("Race Canvas"), 1);
    KZ_UICanvasManager& hud = screen.Add<KZ_UICanvasManager>();

    Object& driving = AddUi(screen, "Gameplay Panel");
    driving.Get<RectTransform>()->Fill();
    hud.gamePlayPanel = &driving;
    // The pedals are drawn with the driving: they come with the start and go with the finish. Their inputs stay awake
    // beside the screen, where the input hub finds them once.
    const MobileControlsStyle style{.font = ThemeFont(Weight::Bold), .accent = kTheme.accent};
    BuildMobileControls(screen, style).SetParent(&driving, Keep::LocalPose);
    BuildInformer(screen, style);
    AddComboPanel(driving, hud);
    AddClock(driving, hud);
    AddSpeedAndPause(driving, hud, race);
    AddKeyHints(driving, hud);
    AddStandings(driving, hud);

    AddPausePanel(screen, hud, race);
    AddGameOverPanel(screen, hud);
    return {race, hud, driving};
}

void AddOutOfBounds(Scene& scene, const RaceSetup& setup) {
    Object& volume =
        scene.Add("Out Of Bounds", {{0, setup.seaLevel - kSinkBeforeReturn - kOutOfBoundsDepth / 2, 0}, kIdentity});
    BoxCollider& box = volume.Add<BoxCollider>();
    box.size = {2 * setup.mapHalfSize, kOutOfBoundsDepth, 2 * setup.mapHalfSize};
    box.isTrigger = true;
    volume.Add<KZ_CheckOutOfBounds>();
}

}  // namespace

void AddMessageLineAndMusic(Scene& scene) {
    Object& line = AddScreen(scene.Add("Message Line"), 10);
    // A plate of its own, so that a message reads wherever it falls; unseen until the first message.
    Object& message = AddUi(line, "Info");
    message.Get<RectTransform>()->Place({0.5f, 1}, {0, -180}, {1240, 88}, {0.5f, 1});
    CanvasGroup& fade = message.Add<CanvasGroup>();
    fade.alpha = 0;
    fade.interactable = false;
    fade.blocksPointers = false;
    AddRounded(message, kTheme.panel.WithAlpha(0.94f)).raycastTarget = false;
    Object& words = AddUi(message, "Text");
    words.Get<RectTransform>()->Fill(kTheme.inset, 0, kTheme.inset, 0);
    Text& text = words.Add<Text>();
    text.font = ThemeFont(Weight::SemiBold);
    text.fontSize = kTheme.bodySize;
    text.color = kTheme.text;
    text.horizontal = Text::Align::Center;
    text.wrap = false;
    text.overflow = Text::Overflow::Shrink;
    KZ_UIInformer& informer = message.Add<KZ_UIInformer>();
    informer.infoText = &text;
    Animator& animator = message.Add<Animator>();
    UiClip pop{.name = "Info", .seconds = KZ_UIInformer::kShowSeconds};
    pop.alpha = Curve{{0, 0}, {0.15f, 1}, {1.7f, 1}, {2, 0}};
    pop.scale = Curve{{0, 0.9f}, {0.15f, 1}};
    animator.clips.push_back(std::move(pop));
    informer.animator = &animator;

    Object& music = scene.Add("Soundtrack");
    AudioSource& source = music.Add<AudioSource>();
    source.loop = true;
    source.playOnAwake = false;
    source.volume = kMusicVolume;
    source.spatialBlend = 0;
    source.priority = AudioSource::kHighestPriority;
    source.mixerGroup = Mixer::Group("Music");
    music.Add<KZ_SoundtrackManager>().audioSource = &source;
}

void AddNicknameText(Object& car) {
    constexpr float kNameHeight = 1.75f;  ///< m over the car's origin: its bottom just over the roof.
    constexpr float kNameSize = 0.55f;    ///< m from line to line: it reads from a few car lengths away.
    Object& holder = car.AddChild("KZ_NicknameText3D", {0, kNameHeight, 0});
    WorldText& name = holder.Add<WorldText>();
    name.text = "Nickname";
    name.font = ThemeFont(Weight::Bold);
    name.size = kNameSize;
    name.color = kTheme.text;
    name.pivot = {0.5f, 0};
    car.Add<KZ_NicknameText3D>().text = name;
}

RaceScreen AddRace(Scene& scene, const RaceSetup& setup) {
    // The race says which car is the player's: another player's car that arrives later must not take the camera.
    if (QVX_SceneManager* const vehicles = scene.Get<QVX_SceneManager>()) vehicles->registerLastVehicleAsPlayer = false;
    Object& manager = scene.Add("Gameplay Manager");
    // The scene's own view, the same on every client of a room: the race's calls about players' cars go through it.
    manager.Add<NetworkView>();
    KZ_GameplayManager& race = manager.Add<KZ_GameplayManager>();
    race.gameType = setup.gameType;
    race.isNight = setup.isNight;
    for (std::size_t i = 0; i < setup.spawnPoints.size(); ++i) {
        race.spawnPoints.push_back(&manager.AddChild(fmt::format("Spawn {}", i), setup.spawnPoints[i].position,
                                                     setup.spawnPoints[i].rotation));
    }
    AddOutOfBounds(scene, setup);
    const RaceScreen screen = AddRaceScreen(scene, race);
    AddMessageLineAndMusic(scene);
    return screen;
}

}  // namespace slipline::content
