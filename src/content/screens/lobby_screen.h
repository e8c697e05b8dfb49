#pragma once

#include <functional>

namespace slipline {

class KZ_AurexLobbyManager;
class KZ_MainMenuManager;
class Object;

namespace content {

/// The online page of the menu, wired to `lobby`: the login panel with the region and the size of the rooms the
/// player makes, the choice of quick match, a new room or the room list, the room's players with ready and kick,
/// and a waiting panel with a way back for every step that talks to the service. Its status strip shows the
/// connection, the players online and the latency. Widgets are named as playtest clicks them: Login, Region, the room
/// sizes 2 to 7, QuickMatch, CreateRoom, RoomList, RoomName, ConfirmCreate, Join, Ready, StartGame, Kick, ConfirmKick,
/// LeaveRoom, Logout, Cancel and Back.
struct LobbyScreens {
    Object& page;  ///< The menu's online page, hidden.
    /// Opens it from the main menu, storing the online mode first.
    std::function<void()> open;
};
LobbyScreens BuildLobbyScreens(Object& root, KZ_MainMenuManager& menu, KZ_AurexLobbyManager& lobby);

}  // namespace content
}  // namespace slipline
