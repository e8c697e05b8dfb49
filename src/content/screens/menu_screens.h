#pragma once

#include <string>
#include <vector>

namespace slipline {

class KZ_AurexLobbyManager;
class KZ_MainMenuManager;
class Object;

namespace content {

/// A map that the menu offers: the card's widget name, the scene it loads and what the card says.
struct MapChoice {
    std::string widget;  ///< "MapCity", "MapCircuit".
    std::string scene;   ///< The scene's name; a map whose scene isn't built yet shows as coming soon.
    std::string title;
    std::string description;
    char32_t icon;
};

/// The menu's canvas over the showroom: the welcome panel with the name entry, the main menu, the car browser with
/// its prices, locks and performance bars, the map choice, the options, the online lobby and the loading screen,
/// wired to `manager` and `lobby`. Widgets are named as playtest clicks them: NameField, ConfirmName, Play, Online,
/// Cars, Options, NextCar, PreviousCar, BuyCar, SelectCar, Garage (on the main menu, and beside an owned car), Store,
/// MapCity, MapCircuit and Back on every panel.
Object& BuildMenuScreens(Object& root, KZ_MainMenuManager& manager, KZ_AurexLobbyManager& lobby,
                         const std::vector<MapChoice>& maps);

}  // namespace content
}  // namespace slipline
