#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/object.h"

namespace slipline {

class Button;
class Text;

/// A row of the lobby's player list: the player's name, whether they are ready, and for the master client a button
/// that asks to kick them.
class KZ_UI_PlayerListLine : public Component {
public:
    static constexpr const char* kReady = "Ready";
    static constexpr const char* kNotReady = "Not Ready";

    Ref<Text> PlayerNameText, PlayerReadyText;
    Ref<Object> kickButton;
    std::string playerName;
    bool isPlayerReady = false;
    int actor = 0;  ///< The room member it shows; nicknames need not be unique.

    /// Names the row, not ready yet; the master client sees a kick button on everyone else's row.
    void Register(const std::string& nickName);
    void SetPlayerReady(bool playerReady);
    /// Asks the lobby whether to kick the row's player.
    void KickPlayer();

protected:
    void OnEnable() override;
};

/// A row of the lobby's room list: the room's name, map, game type and players, and a button that joins it while
/// there is space.
class KZ_UI_RoomListLine : public Component {
public:
    Ref<Text> RoomNameText, MapNameText, GameTypeText, RoomPlayersText;
    Ref<Button> JoinRoomButton;
    std::string roomName;

    void Initialize(const std::string& name, const std::string& mapName, const std::string& gameType,
                    std::uint8_t currentPlayers, std::uint8_t maxPlayers);

protected:
    void OnStart() override;

private:
    void Join();
};

/// Shows the time for a message to the rooms service and back, once a second, while in a room.
class KZ_LatencyText : public Component {
public:
    static constexpr float kPeriod = 1;  ///< s between updates.

    Ref<Text> text;  ///< Found on the same object when started.

    void UpdateText();

protected:
    void OnStart() override;
};

}  // namespace slipline
