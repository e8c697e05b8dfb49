/*
 * Fills the lobby's player and room rows and passes their buttons' actions on, and shows the ping
 * while in a room. Register and Initialize give a row its name, which the later kick or join then
 * uses as its key. Both actions go through the lobby manager; only joining has a direct network
 * path when there is none.
 */
#include "game/lobby/list_lines.h"

#include "game/lobby/lobby_manager.h"
#include "platform/net/network.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace slipline {

void KZ_UI_PlayerListLine::OnEnable() {
    // A row that shows someone keeps its kick button when its list is shown again.
    if (kickButton && playerName.empty()) kickButton->SetActive(false);
}

void KZ_UI_PlayerListLine::Register(const std::string& nickName) {
    playerName = nickName;
    if (PlayerNameText) PlayerNameText->text = nickName;
    // Registering again starts the row as not ready, so a reused row doesn't keep the previous
    // player's state.
    SetPlayerReady(false);
    // Only the master client gets the button, and not on the row bearing their own nickname.
    const bool kickable = Net().IsMasterClient() && nickName != Net().Nickname();
    if (kickButton) kickButton->SetActive(kickable);
}

void KZ_UI_PlayerListLine::SetPlayerReady(bool playerReady) {
    isPlayerReady = playerReady;
    if (PlayerReadyText) PlayerReadyText->text = playerReady ? kReady : kNotReady;
}

void KZ_UI_PlayerListLine::KickPlayer() {
    // An empty name means that the row hasn't been registered to anyone.
    if (playerName.empty()) return;
    if (KZ_AurexLobbyManager* const lobby = KZ_AurexLobbyManager::Instance()) lobby->KickPlayerPanel(playerName);
}

void KZ_UI_RoomListLine::Initialize(const std::string& name, const std::string& mapName, const std::string& gameType,
                                    std::uint8_t currentPlayers, std::uint8_t maxPlayers) {
    roomName = name;
    if (RoomNameText) RoomNameText->text = name;
    if (MapNameText) MapNameText->text = mapName;
    if (GameTypeText) GameTypeText->text = gameType;
    if (RoomPlayersText) RoomPlayersText->text = std::to_string(currentPlayers) + " / " + std::to_string(maxPlayers);
    // A room at 4 / 4 stays listed but can't be clicked; 3 / 4 can.
    if (JoinRoomButton) JoinRoomButton->interactable = currentPlayers < maxPlayers;
}

void KZ_UI_RoomListLine::OnStart() {
    if (JoinRoomButton) JoinRoomButton->onClick.Subscribe(*this, &KZ_UI_RoomListLine::Join);
}

void KZ_UI_RoomListLine::Join() {
    // The lobby's own way in also shows its waiting panel.
    if (KZ_AurexLobbyManager* const lobby = KZ_AurexLobbyManager::Instance()) return lobby->JoinToRoom(roomName);
    Network& net = Net();
    // Without a lobby manager the row leaves the network lobby itself before it asks to join.
    if (net.InLobby()) net.LeaveLobby();
    net.JoinRoom(roomName);
}

void KZ_LatencyText::OnStart() {
    if (!text) text = object.Get<Text>();
    // The first update comes a full period later, so the authored text would show until then.
    if (text) text->text.clear();
    StartRepeatingTimer("UpdateText", kPeriod, kPeriod, &KZ_LatencyText::UpdateText);
}

void KZ_LatencyText::UpdateText() {
    if (!text) return;
    const Network& net = Net();
    // Checked at each tick, so the last ping disappears after leaving the room or losing the
    // connection.
    if (!net.IsConnected() || !net.InRoom()) {
        text->text.clear();
        return;
    }
    text->text = std::to_string(net.PingMs()) + " Ms";
}

}  // namespace slipline
