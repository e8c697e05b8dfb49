#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/event.h"
#include "platform/net/network.h"
#include "platform/scene/object.h"

namespace slipline {

/// Reads and writes a room member's player number, the player property "pNr": a byte from 0 to the room's size less
/// one, which the race uses to pick the member's spawn point.
struct PlayerNumberingExtensions {
    /// -1 for no player, outside a connection, or without a number (a number of another type than a byte counts as
    /// none and is logged); 0 for everyone in offline mode.
    static int GetPlayerNumber(const NetPlayer* player);
    /// Sends the number to the room when it differs from the player's current one. Nothing in offline mode; refused,
    /// with a warning, outside a connection.
    static void SetPlayerNumber(const NetPlayer* player, int playerNumber);
};

/// Gives the local player of a room the lowest player number that no earlier-joined member holds, once every
/// earlier-joined member has one, so that numbers are handed out in the order of joining and no two clients ever
/// race for one. It runs on every client, is made by the menu and lives on through the race; the newest one wins.
class KZ_PlayerNumbering : public Component {
public:
    static constexpr const char* RoomPlayerIndexedProp = "pNr";

    /// The live one, or null.
    static KZ_PlayerNumbering* Instance();
    /// The room's players by number, those without one (-1) first, as the last refresh inside a room found them.
    static std::vector<NetPlayer>& SortedPlayers();
    /// After every refresh that ran inside a room.
    static Event<>& OnPlayerNumberingChanged();

    /// Numbers the local player when its turn has come, and sorts the room's players.
    void RefreshData();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnPlayerPropertiesUpdate(const NetPlayer& player, const Properties& changes);
    void OnLeftRoom();
};

}  // namespace slipline
