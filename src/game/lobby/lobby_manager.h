#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/net/network.h"
#include "platform/scene/object.h"
#include "platform/scene/template.h"

namespace slipline {

class Dropdown;
class Image;
class InputField;
class KZ_UI_PlayerListLine;
class Text;
class Toggle;

/// The online part of the menu. It logs the player in to the rooms service under the saved player name, joins the
/// lobby and quick-matches at once: a random open room, or a new one with the game's room options when there is
/// none. It shows the lobby's rooms and the current room's players, toggles the player's ready flag, lets the master
/// client kick players, takes the region and the size of the rooms it creates, and starts the match: the master
/// loads the city for the whole room, and every member who joins later follows it there.
///
/// The room's protocol is this class's: the room properties "scene" and "gametype" (int32, listed in the lobby), the
/// player property "Ready" (bool), and the remote call "KickPlayerRPC" (the nickname to remove) on its network view.
class KZ_AurexLobbyManager : public Component {
public:
    static constexpr const char* kReadyProperty = "Ready";
    static constexpr const char* kSceneProperty = "scene";
    static constexpr const char* kGameTypeProperty = "gametype";
    static constexpr const char* kKickCall = "KickPlayerRPC";
    static constexpr int kGameplayScene = 1;  ///< Build index of every online race.
    static constexpr int kSmallestRoom = 2;
    static constexpr int kLargestRoom = 7;
    static constexpr int kDefaultRoomSize = 6;
    /// The region drop-down's options, in order; the last one leaves the choice to the service.
    static constexpr std::array<const char*, 4> kRegions{"eu", "us", "asia", "Auto"};
    /// What an empty row of the player list says.
    static constexpr const char* kWaitingPlayer = "Waiting Player...";

    // Labels and widgets
    Ref<Text> connectionStatusText, totalOnlinePlayersText;
    Ref<InputField> roomNameInput;
    Ref<Object> readyButton;
    Ref<Object> startGameButton;  ///< Shown only while the local player may start.
    Ref<Image> readyOnImage;      ///< Coloured by the local ready flag.
    Ref<Object> readyInfo;        ///< The hint for the timed game type.
    Ref<Object> noActiveRooms;    ///< Shown while the room list is empty.
    Color readyOnColor = Color::Hex(0x3ddc84);
    /// Named "2" to "7", for SetMaxPlayersByToggle.
    std::array<Ref<Toggle>, kLargestRoom - kSmallestRoom + 1> maxPlayersToggles;
    int currentMaxPlayers = kDefaultRoomSize;  ///< Of the rooms created here.

    // Panels
    Ref<Object> connectingPanel, loginPanel, selectionPanel, sceneSelectionPanel, createRoomPanel, creatingRoomPanel,
        joinRandomRoomPanel, joiningPanel, roomListPanel, playerListPanel, kickPlayerPanel, joiningRoomPanel,
        leavingRoomPanel;

    // Lists
    Ref<Object> roomListContent;
    Template roomListEntryPrefab;  ///< With a KZ_UI_RoomListLine.
    Ref<Object> playerListContent;
    Template playerListEntryPrefab;  ///< With a KZ_UI_PlayerListLine.
    Ref<Dropdown> regionDropdown;    ///< Options as kRegions.

    // State
    std::map<std::string, RoomInfo> cachedRoomList;  ///< Open, visible rooms, by name, as the lobby reported them.
    std::map<std::string, Ref<Object>> roomListEntries;
    /// Player rows by nickname. Nicknames are saved player names and need not be unique: namesakes each have a row.
    std::multimap<std::string, Ref<KZ_UI_PlayerListLine>> playerListEntries;
    bool randomizeRoomName = true;         ///< Fills roomNameInput when started.
    std::vector<NetPlayer> playersInRoom;  ///< As the last rebuild of the player list found them.
    std::string kickPlayerName;            ///< Awaiting confirmation.

    // The start overlay, reset on a disconnect
    Ref<Object> startNowFade, buttons, starting;

    /// The menu's lobby, or null.
    static KZ_AurexLobbyManager* Instance();

    // Bound to buttons and widgets
    void ConnectMasterServer();
    void LoginButton();
    void QuickMatchingButton();
    void CreateRoomMenuButton();
    void ShowRoomsButton();
    void CreateRoomButton();
    void JoinToRoom(const std::string& roomName);
    void JoinLobby();
    void LeaveLobby();
    void LeaveRoom();
    void BackButton();
    void ReadyButton();
    void StartGameButton();
    /// From a player row: asks whether to kick that player.
    void KickPlayerPanel(const std::string& playerName);
    /// Confirms the kick that KickPlayerPanel asked about.
    void KickPlayer();
    void SelectRegion(const Dropdown& dropdown);
    void SetMaxPlayersByToggle(const Toggle& toggle);
    void CancelButton();
    void DisconnectButton();
    void startNowFadeKapat();  ///< "Close the start overlay".
    /// Hides every lobby panel but the kick confirmation, and shows this one.
    void OpenMenu(Object* activeMenu);

    /// The scene's name at that build index.
    static std::string GetSceneName(int buildIndex);
    /// "FreeRide" for 0, "Time" for 1.
    static std::string GetGameTypeName(int index);

    /// Whether the player's "Ready" is true; another type counts as not ready.
    static bool IsReady(const NetPlayer& player);
    /// Shows the start button to the master when it may start, and the local ready flag.
    void CheckButtonsInRoom();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

private:
    // Network callbacks
    void OnConnectedToMaster();
    void OnJoinedRoom();
    void OnLeftRoom();
    void OnDisconnected(DisconnectCause cause);
    void OnPlayerPropertiesUpdate(const NetPlayer& player, const Properties& changes);
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms);
    void OnKickPlayer(const std::string& nickname, const MessageInfo& info);

    void RebuildPlayerList();
    void ClearRoomList();
    void SetLocalReady(bool ready);
    void ShowStatus();

    std::string shownState_;
    int shownOnline_ = -1;
    int createAttempts_ = 0;  ///< Of the current quick match.
};

}  // namespace slipline
