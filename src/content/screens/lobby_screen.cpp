/*
 * Builds the online lobby's page out of widgets and hands their references to the lobby manager,
 * which the buttons then call. Each builder makes one panel, wires its buttons to lobby methods
 * and returns the panel's object; BuildLobbyScreens stores those objects in the manager's fields,
 * so moving between panels goes through its OpenMenu. Rows for rooms and players are given as
 * templates, with a list object to hold them. The page is built hidden, and the function returned
 * with it shows it and starts the connection. Handlers hold plain references to the menu and the
 * lobby, so both must outlive the widgets that call them.
 */
#include "content/screens/lobby_screen.h"

#include "content/screens/widgets.h"
#include "game/lobby/list_lines.h"
#include "game/lobby/lobby_manager.h"
#include "game/menu/main_menu_manager.h"
#include "game/profile/api.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"

namespace slipline::content {
namespace {

constexpr float kEdge = 56;  ///< Canvas units between the screen's edge and what sits at it.
// The login, create-room and player-list panels keep this width and give their own heights of 640,
// 520 and 740, so a change to the height here leaves those three as they are.
constexpr Vec2 kPanel{1060, 680};
// Also the size of the port town panel and the kick question, so a change made for the waiting
// panels resizes those as well.
constexpr Vec2 kWaitPanel{900, 420};
// Two rows fit whole: 2 * 112, one gap of 10 and 24 of padding make 258. Three need 380, so
// scrolling starts with the third row.
constexpr float kListHeight = 330;
constexpr float kRowHeight = 112;
constexpr float kSizeChoice = 104;  ///< Width of each room size.
constexpr float kDot = 30;

/// A centred lobby panel with a column for its rows.
Object& AddLobbyPanel(Object& page, std::string name, Vec2 size = kPanel) {
    Object& panel = AddPanel(page, std::move(name), {0.5f, 0.5f}, {0, 40}, size);
    // With the pivot in the middle, panels of different heights stay centred on the same point, 40
    // units from the page's centre, instead of shifting as their size changes.
    panel.Get<RectTransform>()->pivot = {0.5f, 0.5f};
    VerticalLayout& column = AddColumn(panel, kTheme.gap);
    // Takes 96 units off the width, so a panel 1060 wide leaves 964 for its rows.
    column.padding = {48, 48, 40, 40};
    return panel;
}

/// Two buttons side by side at the bottom of a panel's column.
Object& AddActions(Object& panel, std::string name = "Actions") {
    Object& row = AddUi(panel, std::move(name));
    // Only the height is asked for; the -1 leaves the width to the panel's column.
    row.Add<LayoutElement>().preferredSize = {-1, kTheme.touch};
    HorizontalLayout& line = row.Add<HorizontalLayout>();
    line.spacing = kTheme.gap;
    // Shares the row's width among its buttons, so the same helper serves two buttons or the three
    // of the player list.
    line.expandWidth = true;
    return row;
}

/// A panel that waits for the service, with a way back that gives up and logs out.
Object& AddWaitPanel(Object& page, std::string name, std::string title, std::string line, KZ_AurexLobbyManager& lobby) {
    Object& panel = AddLobbyPanel(page, std::move(name), kWaitPanel);
    AddTitle(panel, std::move(title), Icon::kRefresh);
    Text& about = AddLabel(panel, "About", std::move(line), kTheme.bodySize, Weight::Regular, kTheme.dim);
    about.wrap = true;
    about.overflow = Text::Overflow::Shrink;
    // Fixes the height at 100 units, within which the text wraps and then shrinks, so a longer
    // line can't push Cancel down. The LayoutElement is used unchecked: AddLabel has to have put
    // one on the label's object.
    about.object.Get<LayoutElement>()->preferredSize.y = 100;
    Button& cancel = AddButton(panel, "Cancel", "Cancel", Icon::kClose);
    // Each waiting panel shares this one handler, so CancelButton can't tell from the call which
    // panel it was pressed on.
    cancel.onClick.Subscribe(lobby, &KZ_AurexLobbyManager::CancelButton);
    return panel;
}

/// A scrolling list inside a panel, with its rows' parent.
Object& AddList(Object& panel, std::string name) {
    Object& list = AddUi(panel, std::move(name));
    list.Add<LayoutElement>().preferredSize = {-1, kListHeight};
    Image& backdrop = AddRounded(list, kTheme.raised.WithAlpha(0.35f));
    // The rows' own backgrounds ignore touches, so this backdrop is what a drag over a row or
    // between rows lands on. Without it the list would have nothing of its own to catch the drag.
    backdrop.raycastTarget = true;
    // Clips the rows to the list's height; otherwise scrolled rows would be drawn over the title
    // and the buttons.
    list.Add<RectMask>();
    ScrollRect& scroll = list.Add<ScrollRect>();
    Object& content = AddUi(list, "Content");
    // Pinned to the list's top edge with the pivot on top, so the content grows downwards as rows
    // are added and the first row stays where it is.
    content.Get<RectTransform>()->Place({0, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    // Set after Place, which takes a single anchor point. Moving only the right anchor to 1
    // stretches the content across the list, so its width follows the list's.
    content.Get<RectTransform>()->anchorMax = {1, 1};
    VerticalLayout& rows = content.Add<VerticalLayout>();
    // The content's height follows its rows, which is what gives the scroll rect something to
    // scroll; Place left that height at 0.
    rows.fitHeight = true;
    rows.padding = {12, 12, 12, 12};
    rows.spacing = 10;
    scroll.content = *content.Get<RectTransform>();
    // Returns the scrolled content and not the list, because rows have to be added under the
    // layout that stacks them. The list itself is the content's parent.
    return content;
}

/// A text in a row, placed by its insets.
Text& AddRowText(Object& row, std::string name, Vec4 insets, float size, Weight weight, Color color) {
    Object& holder = AddUi(row, std::move(name));
    holder.Get<RectTransform>()->Fill(insets.x, insets.y, insets.z, insets.w);
    return AddText(holder, "", size, weight, color);
}

// The recipe for one line of the room list, handed to the lobby as a template. The lambda captures
// nothing, so it can run long after this function has returned. Each text and the button go into
// the row's line component, through which the row is filled in later; the texts start empty.
Template RoomRow() {
    return Template("Room Row", [](Object& row) {
        row.Add<RectTransform>().sizeDelta = {800, kRowHeight};
        row.Add<LayoutElement>().preferredSize = {-1, kRowHeight};
        AddRounded(row, kTheme.raised.WithAlpha(0.8f)).raycastTarget = false;
        KZ_UI_RoomListLine& line = row.Add<KZ_UI_RoomListLine>();
        // Keeps the texts clear of the row's right side. Join covers 8 to 248 units from the right
        // edge and the player count 260 to 440, so a text with this inset of 440 stops where the
        // count begins.
        const float right = 240 + 200;
        line.RoomNameText =
            AddRowText(row, "Name", {28, kRowHeight / 2, right, 10}, kTheme.bodySize, Weight::SemiBold, kTheme.text);
        line.RoomNameText->vertical = Text::Align::End;
        // Name and map share the height of 112 by swapping their vertical insets: 56 and 10 for
        // the name, 10 and 56 here. Each gets a band of 46 units and the bands don't meet.
        line.MapNameText = AddRowText(row, "Map", {28, 10, right + 160, kRowHeight / 2}, kTheme.smallSize,
                                      Weight::Regular, kTheme.dim);
        line.MapNameText->vertical = Text::Align::Start;
        line.GameTypeText = AddRowText(row, "GameType", {28 + 160, 10, right, kRowHeight / 2}, kTheme.smallSize,
                                       Weight::Regular, kTheme.dim);
        line.GameTypeText->vertical = Text::Align::Start;
        Object& players = AddUi(row, "Players");
        players.Get<RectTransform>()->Place({1, 0.5f}, {-240 - 20, 0}, {180, kRowHeight}, {1, 0.5f});
        line.RoomPlayersText = AddText(players, "", kTheme.bodySize, Weight::SemiBold, kTheme.text);
        line.RoomPlayersText->horizontal = Text::Align::End;
        Button& join = AddButton(row, "Join", "Join", Icon::kPlay, ButtonStyle::Primary);
        join.object.Get<RectTransform>()->Place({1, 0.5f}, {-8, 0}, {240, kTheme.touch}, {1, 0.5f});
        // No handler is attached to Join here: the button is handed over through the line
        // component, unlike Kick in the player row, which is wired in its template.
        line.JoinRoomButton = join;
    });
}

// The recipe for one line of the player list. It starts with the waiting name and the not-ready
// words, so a row shows something sensible before a player's details are put in.
Template PlayerRow() {
    return Template("Player Row", [](Object& row) {
        row.Add<RectTransform>().sizeDelta = {800, kRowHeight};
        row.Add<LayoutElement>().preferredSize = {-1, kRowHeight};
        AddRounded(row, kTheme.raised.WithAlpha(0.8f)).raycastTarget = false;
        KZ_UI_PlayerListLine& line = row.Add<KZ_UI_PlayerListLine>();
        Object& glyph = AddUi(row, "Icon");
        glyph.Get<RectTransform>()->Place({0, 0.5f}, {24, 0}, Vec2(kTheme.iconSize + 8), {0, 0.5f});
        AddIcon(glyph, Icon::kPerson, kTheme.iconSize, kTheme.accent);
        line.PlayerNameText = AddRowText(row, "Name", {24 + kTheme.iconSize + 28, 0, 420, 0}, kTheme.bodySize,
                                         Weight::SemiBold, kTheme.text);
        line.PlayerNameText->text = KZ_AurexLobbyManager::kWaitingPlayer;
        Object& ready = AddUi(row, "ReadyState");
        // Kick reaches from 8 to touch + 8 units off the right edge and this text starts at touch
        // + 36, which leaves 28 units between them whatever the theme's touch size is.
        ready.Get<RectTransform>()->Place({1, 0.5f}, {-kTheme.touch - 36, 0}, {280, kRowHeight}, {1, 0.5f});
        line.PlayerReadyText =
            AddText(ready, KZ_UI_PlayerListLine::kNotReady, kTheme.bodySize - 4, Weight::Medium, kTheme.dim);
        line.PlayerReadyText->horizontal = Text::Align::End;
        Button& kick = AddIconButton(row, "Kick", Icon::kClose);
        kick.object.Get<RectTransform>()->Place({1, 0.5f}, {-8, 0}, Vec2(kTheme.touch), {1, 0.5f});
        // Bound to this row's own line component, not to the lobby, so the press is tied to the
        // row it happened in.
        kick.onClick.Subscribe(line, &KZ_UI_PlayerListLine::KickPlayer);
        line.kickButton = kick.object;
    });
}

/// The room sizes as a row of lit choices, one of which is always on.
void AddRoomSizes(Object& panel, KZ_AurexLobbyManager& lobby) {
    AddLabel(panel, "RoomSizeLabel", "Players in a room you make", kTheme.smallSize + 2, Weight::Medium, kTheme.dim);
    Object& row = AddUi(panel, "RoomSize");
    row.Add<LayoutElement>().preferredSize = {-1, kTheme.touch};
    HorizontalLayout& line = row.Add<HorizontalLayout>();
    line.spacing = 14;
    // Keeps each choice at its own width of 104 instead of letting the layout resize them.
    line.controlWidth = false;
    ToggleGroup& group = row.Add<ToggleGroup>();
    for (int size = KZ_AurexLobbyManager::kSmallestRoom; size <= KZ_AurexLobbyManager::kLargestRoom; ++size) {
        Object& choice = AddUi(row, std::to_string(size));
        choice.Get<RectTransform>()->sizeDelta = {kSizeChoice, kTheme.touch};
        choice.Add<LayoutElement>().preferredSize = {kSizeChoice, kTheme.touch};
        Image& face = AddRounded(choice, kTheme.raised);
        Toggle& toggle = choice.Add<Toggle>();
        toggle.targetGraphic = face;
        toggle.group = group;
        // Made before the number, so that the number is drawn on top of the lit face. It starts
        // off and becomes the toggle's checkmark, which leaves showing it to the toggle.
        Object& lit = AddUi(choice, "On");
        lit.Get<RectTransform>()->Fill();
        AddRounded(lit, kTheme.accent).raycastTarget = false;
        lit.SetActive(false);
        toggle.checkmark = lit;
        Object& words = AddUi(choice, "Label");
        words.Get<RectTransform>()->Fill();
        Text& number = AddText(words, std::to_string(size), kTheme.bodySize, Weight::Bold, kTheme.text);
        number.horizontal = Text::Align::Center;
        // A change of choice in the group turns one toggle off and another on, and both report it.
        // Passing on only the one that went on gives the lobby one call per change, with the newly
        // chosen toggle.
        toggle.onValueChanged.Subscribe(lobby.Life(), [&lobby, &toggle](bool on) {
            if (on) lobby.SetMaxPlayersByToggle(toggle);
        });
        // The slot is the size less the smallest size, so the smallest room sits in slot 0 and one
        // two players larger in slot 2. The array needs a slot for every size up to kLargestRoom.
        lobby.maxPlayersToggles[static_cast<std::size_t>(size - KZ_AurexLobbyManager::kSmallestRoom)] = toggle;
    }
}

// Gives back two things: the panel as its result, and the driver's label through `driver`. The
// label is left empty here because its text is written at each opening of the page.
Object& BuildLogin(Object& page, KZ_MainMenuManager& menu, KZ_AurexLobbyManager& lobby, Ref<Text>& driver) {
    Object& panel = AddLobbyPanel(page, "Login Panel", {kPanel.x, 640});
    AddTitle(panel, "Drive online", Icon::kOnline);
    driver = AddLabel(panel, "Driver", "", kTheme.bodySize, Weight::Regular, kTheme.dim);
    std::vector<std::string> regions(KZ_AurexLobbyManager::kRegions.begin(), KZ_AurexLobbyManager::kRegions.end());
    Dropdown& region = AddDropdown(panel, "Region", "Region", std::move(regions), 3);
    // The handler ignores the index it is given and passes the whole dropdown, from which
    // SelectRegion has to read the choice.
    region.onValueChanged.Subscribe(lobby.Life(), [&lobby, &region](int) { lobby.SelectRegion(region); });
    lobby.regionDropdown = region;
    AddRoomSizes(panel, lobby);
    Object& actions = AddActions(panel);
    Button& back = AddButton(actions, "Back", "Back", Icon::kBack);
    // The online page is hidden on its own before the main menu opens, mirroring the opening,
    // which shows it apart from OpenMenu. The page is looked up at the press, since
    // menu.onlineMenu is set only after this panel is built.
    back.onClick.Subscribe(back.Life(), [&menu] {
        if (menu.onlineMenu) menu.onlineMenu->SetActive(false);
        menu.OpenMenu(menu.mainMenu);
    });
    Button& login = AddButton(actions, "Login", "Log in", Icon::kCheck, ButtonStyle::Primary);
    login.onClick.Subscribe(lobby, &KZ_AurexLobbyManager::LoginButton);
    return panel;
}

Object& BuildSelection(Object& page, KZ_AurexLobbyManager& lobby) {
    Object& panel = AddLobbyPanel(page, "Selection Panel");
    AddTitle(panel, "Online", Icon::kGroup);
    AddButton(panel, "QuickMatch", "Quick match", Icon::kPlay, ButtonStyle::Primary)
        .onClick.Subscribe(lobby, &KZ_AurexLobbyManager::QuickMatchingButton);
    AddButton(panel, "CreateRoom", "Make a room", Icon::kBuild)
        .onClick.Subscribe(lobby, &KZ_AurexLobbyManager::CreateRoomMenuButton);
    AddButton(panel, "RoomList", "Browse rooms", Icon::kLeaderboard)
        .onClick.Subscribe(lobby, &KZ_AurexLobbyManager::ShowRoomsButton);
    AddButton(panel, "Logout", "Log out", Icon::kExit)
        .onClick.Subscribe(lobby, &KZ_AurexLobbyManager::DisconnectButton);
    return panel;
}

Object& BuildSceneSelection(Object& page, KZ_AurexLobbyManager& lobby) {
    Object& panel = AddLobbyPanel(page, "Scene Selection Panel", kWaitPanel);
    AddTitle(panel, "Port town", Icon::kMap);
    AddLabel(panel, "About", "Online, everyone drives free in the port town.", kTheme.bodySize, Weight::Regular,
             kTheme.dim);
    Object& actions = AddActions(panel);
    // Reads selectionPanel when pressed, not when built, so the handler follows the field's
    // current value. The other Back buttons that lead to the selection panel work the same way.
    AddButton(actions, "Back", "Back", Icon::kBack).onClick.Subscribe(lobby.Life(), [&lobby] {
        lobby.OpenMenu(lobby.selectionPanel);
    });
    AddButton(actions, "QuickMatch", "Quick match", Icon::kPlay, ButtonStyle::Primary)
        .onClick.Subscribe(lobby, &KZ_AurexLobbyManager::QuickMatchingButton);
    return panel;
}

// The name field is handed to the lobby, because CreateRoomButton is called without arguments and
// gets no text from the button.
Object& BuildCreateRoom(Object& page, KZ_AurexLobbyManager& lobby) {
    Object& panel = AddLobbyPanel(page, "Create Room Panel", {kPanel.x, 520});
    AddTitle(panel, "Make a room", Icon::kBuild);
    lobby.roomNameInput = AddInputField(panel, "RoomName", "Room name, 4 letters or more", 24);
    AddLabel(panel, "Hint", "Others find it under this name in the room list", kTheme.smallSize, Weight::Regular,
             kTheme.dim);
    Object& actions = AddActions(panel);
    AddButton(actions, "Back", "Back", Icon::kBack).onClick.Subscribe(lobby.Life(), [&lobby] {
        lobby.OpenMenu(lobby.selectionPanel);
    });
    AddButton(actions, "ConfirmCreate", "Make it", Icon::kCheck, ButtonStyle::Primary)
        .onClick.Subscribe(lobby, &KZ_AurexLobbyManager::CreateRoomButton);
    return panel;
}

Object& BuildRoomList(Object& page, KZ_AurexLobbyManager& lobby) {
    Object& panel = AddLobbyPanel(page, "Room List Panel");
    AddTitle(panel, "Open rooms", Icon::kLeaderboard);
    Object& content = AddList(panel, "Rooms");
    lobby.roomListContent = content;
    lobby.roomListEntryPrefab = RoomRow();
    // Added to the list and not to its content, so the message isn't stacked as a row or scrolled
    // away. AddList makes the content a child of the list, so the parent is there to dereference.
    Object& none = AddUi(*content.Parent(), "NoActiveRooms");
    none.Get<RectTransform>()->Fill();
    Text& empty = AddText(none, "No open rooms right now", kTheme.bodySize, Weight::Regular, kTheme.dim);
    empty.horizontal = Text::Align::Center;
    lobby.noActiveRooms = none;
    Object& actions = AddActions(panel);
    AddButton(actions, "Back", "Back", Icon::kBack).onClick.Subscribe(lobby.Life(), [&lobby] {
        lobby.OpenMenu(lobby.selectionPanel);
    });
    AddButton(actions, "QuickMatch", "Quick match", Icon::kPlay, ButtonStyle::Primary)
        .onClick.Subscribe(lobby, &KZ_AurexLobbyManager::QuickMatchingButton);
    return panel;
}

Object& BuildPlayerList(Object& page, KZ_AurexLobbyManager& lobby) {
    Object& panel = AddLobbyPanel(page, "Player List Panel", {kPanel.x, 740});
    AddTitle(panel, "In the room", Icon::kGroup);
    lobby.playerListContent = AddList(panel, "Players");
    lobby.playerListEntryPrefab = PlayerRow();
    Text& hint = AddLabel(panel, "ReadyInfo", "A timed race starts once everyone is ready", kTheme.smallSize,
                          Weight::Regular, kTheme.dim);
    lobby.readyInfo = hint.object;
    Object& actions = AddActions(panel, "Buttons");
    AddButton(actions, "LeaveRoom", "Leave", Icon::kExit).onClick.Subscribe(lobby, &KZ_AurexLobbyManager::LeaveRoom);
    Button& ready = AddButton(actions, "Ready", "Ready", Icon::kCheck);
    ready.onClick.Subscribe(lobby, &KZ_AurexLobbyManager::ReadyButton);
    lobby.readyButton = ready.object;
    // A child of the Ready button, so it is laid out and hidden along with it.
    Object& dot = AddUi(ready.object, "ReadyOn");
    dot.Add<LayoutElement>().preferredSize = Vec2(kDot);
    Image& lamp = dot.Add<Image>();
    lamp.texture = DiscTexture();
    // Lets a press on the lamp go through to the Ready button beneath it.
    lamp.raycastTarget = false;
    lobby.readyOnImage = lamp;
    Button& start = AddButton(actions, "StartGame", "Start", Icon::kPlay, ButtonStyle::Primary);
    start.onClick.Subscribe(lobby, &KZ_AurexLobbyManager::StartGameButton);
    lobby.startGameButton = start.object;
    lobby.buttons = actions;
    return panel;
}

// The confirmation card is a child of the full-page shade, and the shade is what is returned.
// Switching that one object on or off therefore shows or hides both.
Object& BuildKickPanel(Object& page, KZ_AurexLobbyManager& lobby) {
    Object& shade = AddUi(page, "Kick Player Panel");
    shade.Get<RectTransform>()->Fill();
    shade.Add<Image>().color = kTheme.blocker;
    Object& panel = AddLobbyPanel(shade, "Kick Confirmation", kWaitPanel);
    Text& question = AddLabel(panel, "Question", "Kick Player?", kTheme.headingSize, Weight::Bold, kTheme.text);
    question.horizontal = Text::Align::Center;
    AddLabel(panel, "About", "They leave the room at once.", kTheme.bodySize, Weight::Regular, kTheme.dim).horizontal =
        Text::Align::Center;
    Object& actions = AddActions(panel);
    // Keep only hides the question and doesn't call the lobby. The subscription is tied to the
    // shade's life, so it can't run with a shade that is gone.
    AddButton(actions, "CancelKick", "Keep", Icon::kBack).onClick.Subscribe(shade.Life(), [&shade] {
        shade.SetActive(false);
    });
    AddButton(actions, "ConfirmKick", "Kick", Icon::kClose, ButtonStyle::Primary)
        .onClick.Subscribe(lobby, &KZ_AurexLobbyManager::KickPlayer);
    shade.SetActive(false);
    return shade;
}

/// The connection, the players online and the latency, across the top of the page.
void AddStatusStrip(Object& page, KZ_AurexLobbyManager& lobby) {
    // Its width of 1060 is written out on its own and matches kPanel.x; change both to keep the
    // strip in line with the panels.
    Object& strip = AddUi(page, "Status");
    // At the foot of the page: the coins sit at its top right.
    strip.Get<RectTransform>()->Place({0.5f, 0}, {0, kEdge - 24}, {1060, kTheme.touch});
    AddRounded(strip, kTheme.panel).raycastTarget = false;
    HorizontalLayout& line = strip.Add<HorizontalLayout>();
    line.padding = {28, 28, 0, 0};
    line.spacing = 28;
    line.expandWidth = true;
    // Makes one text in a holder of the given width, so a status that changes length doesn't ask
    // for more room. It returns the text by reference for the lobby's fields.
    const auto add = [&strip](std::string name, float width) -> Text& {
        Object& holder = AddUi(strip, std::move(name));
        holder.Add<LayoutElement>().preferredSize = {width, kTheme.touch};
        return AddText(holder, "", kTheme.smallSize, Weight::Medium, kTheme.dim);
    };
    lobby.connectionStatusText = add("ConnectionStatus", 520);
    lobby.totalOnlinePlayersText = add("OnlinePlayers", 320);
    Text& latency = add("Latency", 120);
    latency.horizontal = Text::Align::End;
    // The latency component sits on the same object as the text it is given, so the two live and
    // die together.
    latency.object.Add<KZ_LatencyText>().text = latency;
}

}  // namespace

// Builds the page from back to front, because later children are drawn over earlier ones: the
// shade comes first and the kick question last, over the player list. Every panel field of the
// lobby is filled before OpenMenu is called.
LobbyScreens BuildLobbyScreens(Object& root, KZ_MainMenuManager& menu, KZ_AurexLobbyManager& lobby) {
    Object& page = AddUi(root, "Online Menu");
    page.Get<RectTransform>()->Fill();
    Object& shade = AddUi(page, "Shade");
    shade.Get<RectTransform>()->Fill();
    shade.Add<Image>().color = kTheme.blocker;
    AddStatusStrip(page, lobby);

    Ref<Text> driver;
    lobby.loginPanel = BuildLogin(page, menu, lobby, driver);
    lobby.connectingPanel = AddWaitPanel(page, "Connecting Panel", "Connecting",
                                         "Reaching the online service in the region you chose.", lobby);
    lobby.selectionPanel = BuildSelection(page, lobby);
    lobby.sceneSelectionPanel = BuildSceneSelection(page, lobby);
    lobby.createRoomPanel = BuildCreateRoom(page, lobby);
    lobby.creatingRoomPanel = AddWaitPanel(page, "Creating Room Panel", "Making a room",
                                           "The port town opens for you and your friends.", lobby);
    lobby.joinRandomRoomPanel = AddWaitPanel(page, "Join Random Room Panel", "Finding a room",
                                             "Looking for an open room, or making one if there is none.", lobby);
    lobby.joiningPanel =
        AddWaitPanel(page, "Joining Panel", "Joining", "Heading to the port town with the room.", lobby);
    lobby.roomListPanel = BuildRoomList(page, lobby);
    lobby.playerListPanel = BuildPlayerList(page, lobby);
    lobby.joiningRoomPanel = AddWaitPanel(page, "Joining Room Panel", "Joining the room", "Almost there.", lobby);
    lobby.leavingRoomPanel = AddWaitPanel(page, "Leaving Room Panel", "Leaving the room", "Back in a moment.", lobby);
    lobby.kickPlayerPanel = BuildKickPanel(page, lobby);
    // Comes after all the panels are stored, so the page starts on the login panel with nothing
    // left unset.
    lobby.OpenMenu(lobby.loginPanel);

    menu.onlineMenu = page;
    page.SetActive(false);
    // Refers to the label itself and not to the local `driver`, which is gone once this function
    // returns. BuildLogin must have set it before this dereference.
    Text& name = *driver;
    // The opener runs at each visit, not now. It calls OpenMenu with no menu and then shows the
    // page itself, reads the player's name afresh so that a rename shows at the next opening, and
    // connects last, once the page is visible.
    return {page, [&menu, &lobby, &name] {
                // The way into the lobby stores the online mode first.
                menu.SelectMode(true);
                menu.OpenMenu(nullptr);
                name.text = "You drive as " + KZ_API::GetPlayerName();
                if (menu.onlineMenu) menu.onlineMenu->SetActive(true);
                lobby.ConnectMasterServer();
            }};
}

}  // namespace slipline::content
