#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"

namespace slipline {

/// The player's profile: name, coins, owned cars, chosen car, lifetime drift points, offline or online, game type and
/// gameplay scene. It keeps nothing itself: every call reads or writes the saved settings, so no two callers disagree
/// and nothing has to be loaded or saved. Coins may go negative; callers check the balance before they spend. Sums of
/// coins and of drift points stop at the ends of int rather than wrap round.
struct KZ_API {
    /// Saved-settings keys.
    static constexpr const char* kPlayerName = "PlayerName";
    static constexpr const char* kMultiplayer = "Multiplayer";
    static constexpr const char* kOwnedSuffix = "Owned";
    static constexpr const char* kPlayerVehicle = "PlayerVehicle";
    static constexpr const char* kDriftPoints = "DriftPoints";
    static constexpr const char* kCurrency = "Currency";
    static constexpr const char* kGameType = "GameType";
    static constexpr const char* kScene = "Scene";

    /// After AddCoins and ConsumeCoins have stored the new balance.
    static Event<>& OnPlayerCoinsChanged();
    /// After SetPlayerName has stored the name.
    static Event<>& OnPlayerNameChanged();

    /// Also the online nickname and the leaderboards' user name. Empty until the player gives one.
    static void SetPlayerName(const std::string& newPlayerName);
    static std::string GetPlayerName();

    /// Whether the player chose online play; offline until then.
    static bool IsMultiplayer();
    static void SetMultiplayer(bool state);

    // Ownership, by index in KZ_PlayerCars: a car is owned while the key of its template's name and "Owned" exists.
    static void UnlockCar(int carIndex);
    static void UnlockAllCars();
    static void LockCar(int carIndex);
    static bool IsOwned(int carIndex);
    /// The ownership keys (name and "Owned") of the owned cars, in catalogue order.
    static std::vector<std::string> GetUnlockedVehicles();

    /// The chosen car's index in KZ_PlayerCars.
    static int GetVehicle();
    static void SetVehicle(int vehicleIndex);

    static void AddDriftPoints(int addedPoints);
    static int GetDriftPoints();

    /// KZ_Settings::startCurrency until the balance is first changed.
    static int GetCoins();
    static void AddCoins(int add);
    static void ConsumeCoins(int consume);

    /// A KZ_GameplayManager::GameType.
    static void SetGameType(int gameTypeIndex);
    static int GetGameType();

    /// Build index of the gameplay scene that an offline race loads.
    static void SetScene(int sceneIndex);
    static int GetScene();
};

}  // namespace slipline
