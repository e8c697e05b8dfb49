/*
 * Drives the online menu from login to match start: button handlers send requests to Net(), and
 * the listeners set up in OnEnable carry the flow on when the answers arrive. A login leads to the
 * lobby, entering the lobby starts a quick match, a failed match creates a room, and joining a
 * room makes the master load the gameplay scene. OpenMenu shows the panel for each stage. Rows are
 * copies of network state, so handlers refresh them before CheckButtonsInRoom reads them. The
 * ready flag lives in the local player's network properties, not in a field here.
 */
#include "game/lobby/lobby_manager.h"

#include <algorithm>

#include "game/lobby/list_lines.h"
#include "game/menu/main_menu_manager.h"
#include "game/profile/api.h"
#include "game/widgets/informer.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/net/network_view.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace slipline {
namespace {

constexpr int kShortestRoomName = 4;  ///< Characters.
// With the end exclusive, the names run from "Room100" to "Room998". Their seven characters pass
// the minimum length that CreateRoomButton checks.
constexpr int kLowestRoomNumber = 100;
constexpr int kRoomNumberEnd = 999;  ///< Past the highest.
constexpr int kRateHz = 50;          ///< Streams a second.
constexpr int kCreateAttempts = 5;   ///< Random names tried when the chosen one is taken.
constexpr int kTimedGameType = 1;
constexpr Color kNotReadyColor{0.5f, 0.5f, 0.5f, 1};

// Accepts null, so widgets left unset need no check at the call, and skips SetActive when the
// object's own flag already has the wanted value.
void SetShown(Object* object, bool shown) {
    if (object && object->IsActiveSelf() != shown) object->SetActive(shown);
}

std::string RandomRoomName() { return "Room" + std::to_string(Random().Int(kLowestRoomNumber, kRoomNumberEnd)); }

/// A listed room property as the room list shows it: an int32, or "-" for none or another type.
std::string ListedProperty(const RoomInfo& room, const char* key) {
    const auto found = room.properties.find(key);
    if (found == room.properties.end()) return "-";
    // The properties come from whichever client made the room, so the type is tested with get_if,
    // which gives null for another type where std::get would throw.
    if (const std::int32_t* const number = std::get_if<std::int32_t>(&found->second)) return std::to_string(*number);
    Log::Warning("The room '{}' lists \"{}\" as {}, not an int32", room.name, key, protocol::Describe(found->second));
    return "-";
}

/// Why the connection went, for the message line; empty when the player asked for it.
std::string Farewell(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None: return "";
        case DisconnectCause::NoServer:
        case DisconnectCause::ConnectFailed: return "The online service can't be reached";
        case DisconnectCause::Timeout: return "The online service stopped answering";
        case DisconnectCause::ServerShutdown: return "The online service closed";
        case DisconnectCause::VersionMismatch: return "This game is too old or too new for the online service";
        case DisconnectCause::ServerFull:
        case DisconnectCause::TooManyFromAddress: return "The online service is full";
        case DisconnectCause::Flooding:
        case DisconnectCause::InvalidMessage: return "The connection to the online service broke";
    }
    // A cause without a case above ends here and, being empty, shows no message.
    return "";
}

// Ignoring empty text lets OnDisconnected pass on whatever Farewell returns. Without an informer
// the message is dropped.
void Inform(const std::string& text) {
    if (text.empty()) return;
    if (KZ_UIInformer* const informer = KZ_UIInformer::Instance()) informer->Info(text);
}

}  // namespace

KZ_AurexLobbyManager* KZ_AurexLobbyManager::Instance() { return FindInstance<KZ_AurexLobbyManager>(); }

void KZ_AurexLobbyManager::OnEnable() {
    Network& net = Net();
    Listen(net.connectedToMaster, &KZ_AurexLobbyManager::OnConnectedToMaster);
    // Entering the lobby by any route starts a quick match, so a JoinLobby call from another
    // button leads here as well.
    Listen(net.joinedLobby, &KZ_AurexLobbyManager::QuickMatchingButton);
    // The error is not looked at: whatever stopped the random join, the answer is to create a room
    // under the name in the input field.
    Listen(net.joinRandomFailed, [this](JoinError, const std::string&) { CreateRoomButton(); });
    Listen(net.createRoomFailed, [this](JoinError error, const std::string&) {
        // A taken name is no reason to give up: the quick match tries a few others before it does.
        if (error == JoinError::RoomExists && ++createAttempts_ < kCreateAttempts) {
            // CreateRoomButton reads the name from the input field, so the new one has to be
            // written there before the call.
            if (roomNameInput) roomNameInput->SetTextWithoutNotify(RandomRoomName());
            CreateRoomButton();
            return;
        }
        Log::Warning("Oda kurma basarisiz");  // "Creating the room failed"
        Inform("The room could not be made");
        // Giving up closes the whole connection; OnDisconnected then brings back the login panel,
        // and the next login resets the attempts.
        CancelButton();
    });
    Listen(net.joinedRoom, &KZ_AurexLobbyManager::OnJoinedRoom);
    Listen(net.leftRoom, &KZ_AurexLobbyManager::OnLeftRoom);
    // The rows come first, because CheckButtonsInRoom judges readiness by them.
    const auto players = [this](const NetPlayer&) {
        RebuildPlayerList();
        CheckButtonsInRoom();
    };
    Listen(net.playerEntered, players);
    Listen(net.playerLeft, players);
    Listen(net.playerPropertiesUpdate, &KZ_AurexLobbyManager::OnPlayerPropertiesUpdate);
    Listen(net.roomPropertiesUpdate, [this](const Properties&) { CheckButtonsInRoom(); });
    Listen(net.roomListUpdate, &KZ_AurexLobbyManager::OnRoomListUpdate);
    Listen(net.disconnected, &KZ_AurexLobbyManager::OnDisconnected);
    net.settings.sendRate = kRateHz;
    // Scene following stays off until OnJoinedRoom turns it on, once there is a master to follow.
    net.SetAutomaticallySyncScene(false);
    if (NetworkView* const view = object.Get<NetworkView>()) {
        view->Answer<std::string>(
            EnabledLife(), kKickCall,
            [this](const std::string& nickname, const MessageInfo& info) { OnKickPlayer(nickname, info); });
    }
}

void KZ_AurexLobbyManager::OnStart() {
    cachedRoomList.clear();
    roomListEntries.clear();
    playerListEntries.clear();
    if (randomizeRoomName && roomNameInput) roomNameInput->SetTextWithoutNotify(RandomRoomName());
    currentMaxPlayers = kDefaultRoomSize;
    // Toggle i stands for a room of i + 2 players, so the default of 6 switches on index 4.
    for (std::size_t i = 0; i < maxPlayersToggles.size(); ++i) {
        if (maxPlayersToggles[i])
            maxPlayersToggles[i]->SetIsOnWithoutNotify(static_cast<int>(i) + kSmallestRoom == kDefaultRoomSize);
    }
    if (regionDropdown) {
        const std::string& region = Net().settings.fixedRegion;
        const std::string_view shown = region.empty() ? kRegions.back() : region;
        const auto found = std::ranges::find(kRegions, shown);
        if (found != kRegions.end()) {
            regionDropdown->SetValueWithoutNotify(static_cast<int>(found - kRegions.begin()));
        }
    }
}

void KZ_AurexLobbyManager::OnFrame() { ShowStatus(); }

// Runs every frame but writes a label only when its value has changed. The remembered value is
// updated together with the label, so while a label is unset its value still counts as not shown.
void KZ_AurexLobbyManager::ShowStatus() {
    const Network& net = Net();
    const std::string_view state = StateName(net.State());
    if (connectionStatusText && state != shownState_) {
        shownState_ = state;
        connectionStatusText->text = "Connection Status: " + shownState_;
    }
    // Outside the lobby the count is taken as 0, which is shown as "-". Since shownOnline_ starts
    // at -1, the first frame writes the label even for 0.
    const int online = net.IsConnectedAndReady() && net.InLobby() ? net.PlayersOnline() : 0;
    if (totalOnlinePlayersText && online != shownOnline_) {
        shownOnline_ = online;
        totalOnlinePlayersText->text = "Online Players: " + (online > 0 ? std::to_string(online) : std::string("-"));
    }
}

// Buttons

void KZ_AurexLobbyManager::ConnectMasterServer() {
    Log::Info("Connecting Master Server");
    Network& net = Net();
    // Without a ready connection there is no lobby to join, so the player is sent to log in first.
    if (!net.IsConnectedAndReady()) {
        OpenMenu(loginPanel);
        return;
    }
    OpenMenu(selectionPanel);
    if (!net.InLobby()) net.JoinLobby();
    if (net.InRoom()) net.LeaveRoom();
}

void KZ_AurexLobbyManager::LoginButton() {
    Network& net = Net();
    if (net.IsConnected()) return;
    const std::string name = KZ_API::GetPlayerName();
    if (name.empty()) {
        Log::Error("Player Name is invalid.");
        return;
    }
    // Each login starts with a full set of room name attempts, whatever the last one used up.
    createAttempts_ = 0;
    // Set before connecting, so that the player already carries a "Ready" of the right type when
    // entering a first room.
    net.SetLocalProperties({{kReadyProperty, Value(false)}});
    net.SetNickname(name);
    net.Connect();
    OpenMenu(connectingPanel);
}

void KZ_AurexLobbyManager::QuickMatchingButton() {
    Network& net = Net();
    if (!net.InLobby()) net.JoinLobby();
    OpenMenu(joinRandomRoomPanel);
    net.JoinRandomRoom();
}

void KZ_AurexLobbyManager::CreateRoomMenuButton() {
    JoinLobby();
    OpenMenu(createRoomPanel);
}

void KZ_AurexLobbyManager::ShowRoomsButton() {
    JoinLobby();
    OpenMenu(roomListPanel);
}

void KZ_AurexLobbyManager::CreateRoomButton() {
    const std::string name = roomNameInput ? roomNameInput->Value() : std::string();
    // The length is counted in UTF-16 units: "Oda1" passes with 4, while "Oda" returns before a
    // panel changes or a request is sent.
    if (Utf16Length(name) < kShortestRoomName) return;
    OpenMenu(creatingRoomPanel);
    RoomOptions options;
    // Clamped while still an int, so the narrowing to a byte can't wrap: 9 becomes 7 and 0 becomes
    // 2.
    options.maxPlayers = static_cast<std::uint8_t>(std::clamp(currentMaxPlayers, kSmallestRoom, kLargestRoom));
    options.open = true;
    options.visible = true;
    // Both values must be int32, since ListedProperty shows any other type as "-".
    options.properties = {{kSceneProperty, Value(std::int32_t{kGameplayScene})},
                          {kGameTypeProperty, Value(std::int32_t{0})}};
    // The room list reads these two keys from the lobby's room data; a key missing there is shown
    // as "-".
    options.lobbyProperties = {kSceneProperty, kGameTypeProperty};
    // The service always takes a leaver's objects and buffered calls with them.
    Net().CreateRoom(name, std::move(options));
}

void KZ_AurexLobbyManager::JoinToRoom(const std::string& roomName) {
    OpenMenu(joiningPanel);
    Network& net = Net();
    if (net.InLobby()) net.LeaveLobby();
    net.JoinRoom(roomName);
}

void KZ_AurexLobbyManager::JoinLobby() {
    if (!Net().InLobby()) Net().JoinLobby();
}

void KZ_AurexLobbyManager::LeaveLobby() {
    if (Net().InLobby()) Net().LeaveLobby();
}

void KZ_AurexLobbyManager::LeaveRoom() {
    if (Net().InRoom()) Net().LeaveRoom();
    // Stays up until OnLeftRoom opens the selection panel.
    OpenMenu(leavingRoomPanel);
}

void KZ_AurexLobbyManager::BackButton() {
    if (Net().InRoom()) Net().LeaveRoom();
    JoinLobby();
}

void KZ_AurexLobbyManager::ReadyButton() {
    // The flag is toggled from the player's network property. With no local player it counts as
    // not ready, so true is sent.
    const NetPlayer* const local = Net().LocalPlayer();
    SetLocalReady(!(local && IsReady(*local)));
}

void KZ_AurexLobbyManager::StartGameButton() {
    OpenMenu(joiningPanel);
    Network& net = Net();
    // Only the master loads the scene. Other members just see the joining panel and are taken
    // along by the scene following that OnJoinedRoom switched on.
    if (!net.IsMasterClient()) return;
    // The room stays open and listed after the start, so that quick matches can still join the
    // running game.
    net.SetRoomOpenAndVisible(true, true);
    net.LoadLevel(kGameplayScene);
}

void KZ_AurexLobbyManager::KickPlayerPanel(const std::string& playerName) {
    // Kept for KickPlayer, which runs only when the question is confirmed and takes no name of its
    // own.
    kickPlayerName = playerName;
    if (!kickPlayerPanel) return;
    kickPlayerPanel->SetActive(true);
    if (Text* const question = kickPlayerPanel->GetInChildren<Text>()) {
        question->text = "Kick Player " + playerName + "?";
    }
}

void KZ_AurexLobbyManager::KickPlayer() {
    if (NetworkView* const view = object.Get<NetworkView>(); view && !kickPlayerName.empty()) {
        // Sent to all members with a nickname rather than an actor number; each receiver compares
        // it with its own name in OnKickPlayer and leaves by itself.
        view->Call(kKickCall, CallTarget::All, kickPlayerName);
    }
    SetShown(kickPlayerPanel, false);
}

void KZ_AurexLobbyManager::SelectRegion(const Dropdown& dropdown) {
    const int index = dropdown.Value();
    if (index < 0 || index >= static_cast<int>(dropdown.options.size())) return;
    const std::string& chosen = dropdown.options[static_cast<std::size_t>(index)];
    // The last option, "Auto", is stored as an empty region. This only changes the setting and
    // does not reconnect.
    Net().settings.fixedRegion = chosen == kRegions.back() ? std::string() : chosen;
}

void KZ_AurexLobbyManager::SetMaxPlayersByToggle(const Toggle& toggle) {
    const std::string& name = toggle.object.name;
    // The object's name is the value: exactly one character from '2' to '7', so "5" gives 5.
    // Anything else leaves the size as it was.
    if (name.size() != 1 || name[0] < '0' + kSmallestRoom || name[0] > '0' + kLargestRoom) return;
    currentMaxPlayers = name[0] - '0';
    // Every toggle is set again so that just the chosen one is on, without notifying, since a
    // notification could lead back into this method.
    for (std::size_t i = 0; i < maxPlayersToggles.size(); ++i) {
        if (maxPlayersToggles[i])
            maxPlayersToggles[i]->SetIsOnWithoutNotify(static_cast<int>(i) + kSmallestRoom == currentMaxPlayers);
    }
}

void KZ_AurexLobbyManager::CancelButton() { Net().Disconnect(); }

void KZ_AurexLobbyManager::DisconnectButton() { Net().Disconnect(); }

void KZ_AurexLobbyManager::startNowFadeKapat() {
    SetShown(startNowFade, false);
    SetShown(starting, false);
    SetShown(buttons, true);
}

void KZ_AurexLobbyManager::OpenMenu(Object* activeMenu) {
    for (Object* const panel :
         {connectingPanel.Get(), loginPanel.Get(), selectionPanel.Get(), sceneSelectionPanel.Get(),
          createRoomPanel.Get(), creatingRoomPanel.Get(), joinRandomRoomPanel.Get(), joiningPanel.Get(),
          roomListPanel.Get(), playerListPanel.Get(), joiningRoomPanel.Get(), leavingRoomPanel.Get()}) {
        SetShown(panel, false);
    }
    // Must follow the loop, as the wanted panel is normally among those just hidden; one that was
    // already open goes off and on again. Null leaves them all hidden.
    SetShown(activeMenu, true);
}

std::string KZ_AurexLobbyManager::GetSceneName(int buildIndex) { return Scenes().NameOf(buildIndex); }

std::string KZ_AurexLobbyManager::GetGameTypeName(int index) {
    switch (index) {
        case 0: return "FreeRide";
        case 1: return "Time";
        default: return "";
    }
}

bool KZ_AurexLobbyManager::IsReady(const NetPlayer& player) {
    const auto found = player.properties.find(kReadyProperty);
    if (found == player.properties.end()) return false;
    if (const bool* const ready = std::get_if<bool>(&found->second)) return *ready;
    Log::Warning("The ready flag of '{}' is {}, not a bool; it counts as not ready", player.nickname,
                 protocol::Describe(found->second));
    return false;
}

void KZ_AurexLobbyManager::CheckButtonsInRoom() {
    const Network& net = Net();
    const bool timed = KZ_API::GetGameType() == kTimedGameType;
    if (!net.IsMasterClient()) {
        SetShown(startGameButton, false);
    } else {
        // A missing row or a waiting placeholder doesn't hold up the start. An empty list passes
        // too, which is why the player count is tested separately below.
        const bool allReady = std::ranges::all_of(playerListEntries, [](const auto& entry) {
            const KZ_UI_PlayerListLine* const row = entry.second;
            const bool placeholder = row && row->PlayerNameText && row->PlayerNameText->text == kWaitingPlayer;
            return !row || placeholder || row->isPlayerReady;
        });
        const NetRoom* const room = net.CurrentRoom();
        // An untimed game may start at once. A timed one needs everybody ready and at least two
        // players: two ready members show the button, one alone does not.
        SetShown(startGameButton, !timed || (allReady && room && room->PlayerCount() > 1));
    }
    const NetPlayer* const local = net.LocalPlayer();
    if (readyOnImage) readyOnImage->color = local && IsReady(*local) ? readyOnColor : kNotReadyColor;
    SetShown(readyInfo, timed);
}

// Callbacks

void KZ_AurexLobbyManager::OnConnectedToMaster() {
    // The lobby's answer starts the quick match, so the selection panel opened here is only a
    // short stop on the way.
    JoinLobby();
    OpenMenu(selectionPanel);
}

void KZ_AurexLobbyManager::OnJoinedRoom() {
    createAttempts_ = 0;
    // Drops a ready flag left from an earlier room.
    SetLocalReady(false);
    // Matches the game type 0 that CreateRoomButton writes into the room, and makes
    // CheckButtonsInRoom treat the room as untimed.
    KZ_API::SetGameType(0);
    if (KZ_MainMenuManager* const menu = KZ_MainMenuManager::Instance()) menu->SelectScene(kGameplayScene);
    OpenMenu(playerListPanel);
    RebuildPlayerList();
    CheckButtonsInRoom();
    Network& net = Net();
    // Switched on before the master starts, so that scene following is already active when the
    // level loads. A player who creates a room is its master and goes straight on into the match.
    net.SetAutomaticallySyncScene(true);
    if (net.IsMasterClient()) StartGameButton();
}

void KZ_AurexLobbyManager::OnLeftRoom() {
    SetLocalReady(false);
    OpenMenu(selectionPanel);
}

void KZ_AurexLobbyManager::OnDisconnected(DisconnectCause cause) {
    Log::Info("Disconnected");
    startNowFadeKapat();
    // Whatever was waiting for the service is over, and a logged-out player is asked to log in again.
    ClearRoomList();
    OpenMenu(loginPanel);
    Inform(Farewell(cause));
}

void KZ_AurexLobbyManager::OnPlayerPropertiesUpdate(const NetPlayer&, const Properties&) {
    if (const NetRoom* const room = Net().CurrentRoom()) {
        for (const auto& [actor, player] : room->players) {
            // Namesakes share a key, so the actor number picks the row: with two players called
            // "Ada", actors 2 and 5, each flag reaches its own row. Rows are updated in place, not
            // rebuilt.
            const auto [first, last] = playerListEntries.equal_range(player.nickname);
            for (auto entry = first; entry != last; ++entry) {
                if (entry->second && entry->second->actor == actor) entry->second->SetPlayerReady(IsReady(player));
            }
        }
    }
    CheckButtonsInRoom();
}

void KZ_AurexLobbyManager::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    ClearRoomList();
    for (const RoomInfo& room : rooms) {
        // An update is merged into the cache: a room it doesn't mention stays. With A and B
        // cached, an update that removes B and adds C leaves A and C.
        if (room.open && room.visible && !room.removed) {
            cachedRoomList.insert_or_assign(room.name, room);
        } else {
            cachedRoomList.erase(room.name);
        }
    }
    if (roomListEntryPrefab && roomListContent) {
        for (const auto& [name, room] : cachedRoomList) {
            Object& row = roomListEntryPrefab.Instantiate(*roomListContent);
            row.SetLocalScale(Vec3(1));
            if (KZ_UI_RoomListLine* const line = row.Get<KZ_UI_RoomListLine>()) {
                line->Initialize(name, ListedProperty(room, kSceneProperty), ListedProperty(room, kGameTypeProperty),
                                 room.players, room.maxPlayers);
            }
            roomListEntries.emplace(name, row);
        }
    }
    SetShown(noActiveRooms, roomListEntries.empty());
}

void KZ_AurexLobbyManager::OnKickPlayer(const std::string& nickname, const MessageInfo& info) {
    const Network& net = Net();
    const NetRoom* const room = net.CurrentRoom();
    // The call reaches members whoever sent it, so each receiver checks the sender against the
    // room's current master before it obeys.
    if (!room || info.senderActor != room->master) {
        Log::Warning("A kick from #{}, who is not the room's master, is ignored", info.senderActor);
        return;
    }
    if (nickname == net.Nickname()) Net().LeaveRoom();
}

// Lists

void KZ_AurexLobbyManager::ClearRoomList() {
    for (auto& [name, row] : roomListEntries) {
        // Clearing the map only drops the references, so the objects are destroyed first. A row
        // that is already gone tests as null.
        if (row) row->Destroy();
    }
    roomListEntries.clear();
}

void KZ_AurexLobbyManager::RebuildPlayerList() {
    for (auto& [name, row] : playerListEntries) {
        if (row) row->object.Destroy();
    }
    playerListEntries.clear();
    playersInRoom.clear();
    const NetRoom* const room = Net().CurrentRoom();
    if (!room) return;
    // Filled before the check for the row template, so the list of players is right even where no
    // rows can be made.
    for (const auto& [actor, player] : room->players) playersInRoom.push_back(player);
    if (!playerListEntryPrefab || !playerListContent) return;
    for (const NetPlayer& player : playersInRoom) {
        Object& row = playerListEntryPrefab.Instantiate(*playerListContent);
        row.SetLocalScale(Vec3(1));
        KZ_UI_PlayerListLine* const line = row.Get<KZ_UI_PlayerListLine>();
        if (!line) continue;
        line->actor = player.actor;
        line->Register(player.nickname);
        // Has to come after Register, which sets the row to not ready.
        line->SetPlayerReady(IsReady(player));
        playerListEntries.emplace(player.nickname, *line);
    }
}

// Changes only the network property; the row follows through OnPlayerPropertiesUpdate.
void KZ_AurexLobbyManager::SetLocalReady(bool ready) { Net().SetLocalProperties({{kReadyProperty, Value(ready)}}); }

}  // namespace slipline
