/*
 * Agrees on a distinct small number for each room member without a central referee: every client
 * numbers only its own player, and only after all earlier members have numbers. Network events
 * lead to RefreshData, which picks a number if one is due, sorts the members and raises the change
 * event. A number set by one client arrives at the others as a property update, which refreshes
 * them and lets the next in line choose. The sorted list and the event are static, shared by
 * whichever instance is live.
 */
#include "game/lobby/player_numbering.h"

#include <algorithm>
#include <set>

#include "platform/core/log.h"
#include "platform/scene/find.h"

namespace slipline {
namespace {

/// "#3 'Ada'", as the log names a room member.
std::string DescribePlayer(const NetPlayer& player) {
    return fmt::format("#{} '{}'{}{}", player.actor, player.nickname, player.isLocal ? " local" : "",
                       player.isMaster ? " master" : "");
}

// Kept outside the component, so that replacing the instance in OnCreate doesn't take the list and
// its listeners along.
struct NumberingState {
    std::vector<NetPlayer> sorted;
    Event<> changed;
};

/// The room's players, ordered by number, those without one first; players of equal number by joining.
std::vector<NetPlayer> ByNumber(const NetRoom& room) {
    std::vector<NetPlayer> players;
    players.reserve(room.players.size());
    for (const auto& [actor, player] : room.players) players.push_back(player);
    // Numbers 2, none and 0 come out as none, 0, 2. Offline, where everyone counts as 0, the
    // stable sort leaves the joining order as it is.
    std::ranges::stable_sort(
        players, {}, [](const NetPlayer& player) { return PlayerNumberingExtensions::GetPlayerNumber(&player); });
    return players;
}

}  // namespace

int PlayerNumberingExtensions::GetPlayerNumber(const NetPlayer* player) {
    if (!player) return -1;
    // Tested before the connection state, so offline play gets 0 whatever that state is.
    if (Net().OfflineMode()) return 0;
    if (!Net().IsConnectedAndReady()) return -1;
    const auto found = player->properties.find(KZ_PlayerNumbering::RoomPlayerIndexedProp);
    if (found == player->properties.end()) return -1;
    const std::uint8_t* const number = std::get_if<std::uint8_t>(&found->second);
    if (!number) {
        // Another client's property is outside input: it counts as no number, and is no reason to stop.
        Log::Warning("The player number of {} is {}, not a byte; it counts as none", DescribePlayer(*player),
                     protocol::Describe(found->second));
        return -1;
    }
    return *number;
}

void PlayerNumberingExtensions::SetPlayerNumber(const NetPlayer* player, int playerNumber) {
    if (!player || Net().OfflineMode()) return;
    if (playerNumber < 0) {
        Log::Warning("Setting invalid playerNumber: {} for: {}", playerNumber, DescribePlayer(*player));
    }
    if (!Net().IsConnectedAndReady()) {
        Log::Warning("SetPlayerNumber was called in state: {}. Not IsConnectedAndReady.", StateName(Net().State()));
        return;
    }
    // Sending an unchanged number would cause a needless property update, and each such update
    // brings another RefreshData.
    if (GetPlayerNumber(player) == playerNumber) return;
    Log::Info("PlayerNumbering: Set number {}", playerNumber);
    // Stored as a byte because GetPlayerNumber accepts no other type.
    Net().SetPlayerProperties(
        player->actor, {{KZ_PlayerNumbering::RoomPlayerIndexedProp, Value(static_cast<std::uint8_t>(playerNumber))}});
}

KZ_PlayerNumbering* KZ_PlayerNumbering::Instance() { return InstanceSlot<KZ_PlayerNumbering>(); }

std::vector<NetPlayer>& KZ_PlayerNumbering::SortedPlayers() { return Shared<NumberingState>().sorted; }

Event<>& KZ_PlayerNumbering::OnPlayerNumberingChanged() { return Shared<NumberingState>().changed; }

void KZ_PlayerNumbering::OnCreate() {
    // The newest one wins: the menu makes one each time it starts, and the one from before goes at once.
    Ref<KZ_PlayerNumbering>& slot = InstanceSlot<KZ_PlayerNumbering>();
    // The old instance goes while it is still in the slot; its OnDestroy empties the slot, and the
    // next line fills it with this one.
    if (slot && slot.Get() != this) slot->object.DestroyNow();
    slot = *this;
    object.MakePersistent();
    // The component may be made when the room is already joined, and then no joinedRoom event
    // follows to start the numbering.
    RefreshData();
}

void KZ_PlayerNumbering::OnEnable() {
    Network& net = Net();
    Listen(net.joinedRoom, &KZ_PlayerNumbering::RefreshData);
    Listen(net.playerEntered, [this](const NetPlayer&) { RefreshData(); });
    Listen(net.playerLeft, [this](const NetPlayer&) { RefreshData(); });
    Listen(net.playerPropertiesUpdate, &KZ_PlayerNumbering::OnPlayerPropertiesUpdate);
    Listen(net.leftRoom, &KZ_PlayerNumbering::OnLeftRoom);
}

void KZ_PlayerNumbering::OnDestroy() {
    Ref<KZ_PlayerNumbering>& slot = InstanceSlot<KZ_PlayerNumbering>();
    // Clears the slot only if it still holds this instance, so a late destruction can't wipe out a
    // newer one.
    if (slot.Get() == this) slot = {};
}

void KZ_PlayerNumbering::OnPlayerPropertiesUpdate(const NetPlayer&, const Properties& changes) {
    // Other changes, such as the ready flag, don't affect the order.
    if (changes.contains(RoomPlayerIndexedProp)) RefreshData();
}

// The number belongs to the room just left. If it were kept, RefreshData would see a number in the
// next room and not choose a free one, and two members could end up with the same.
void KZ_PlayerNumbering::OnLeftRoom() { Net().ForgetLocalProperty(RoomPlayerIndexedProp); }

void KZ_PlayerNumbering::RefreshData() {
    const Network& net = Net();
    const NetRoom* const room = net.CurrentRoom();
    if (!room) return;
    const NetPlayer* const local = net.LocalPlayer();
    // Once the local player has a number it is kept, even if a lower one becomes free when
    // somebody leaves.
    if (local && PlayerNumberingExtensions::GetPlayerNumber(local) < 0) {
        // By joining order: the local player waits for everyone who came before it.
        std::set<int> used;
        for (const auto& [actor, player] : room->players) {
            if (player.isLocal) {
                Log::Info("AurexNetwork.CurrentRoom.PlayerCount = {}", room->PlayerCount());
                // Takes the lowest free number: if earlier members hold 0 and 2, this player gets
                // 1. One is always found, since the earlier members are fewer than the player
                // count and can't fill all of the range.
                for (int j = 0; j < room->PlayerCount(); ++j) {
                    if (used.contains(j)) continue;
                    PlayerNumberingExtensions::SetPlayerNumber(&player, j);
                    break;
                }
                break;
            }
            const int number = PlayerNumberingExtensions::GetPlayerNumber(&player);
            // An earlier member is still without a number, so choosing now could clash with its
            // choice. Its property update will call RefreshData again.
            if (number < 0) break;
            used.insert(number);
        }
    }
    // The number just set is already in the local copy of the room.
    SortedPlayers() = ByNumber(*net.CurrentRoom());
    // Raised after the list is replaced, so listeners read the new order. It also comes when the
    // order is the same as before.
    OnPlayerNumberingChanged().Raise();
}

}  // namespace slipline
