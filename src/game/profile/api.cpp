/*
 * Reads and writes the player's profile in the saved preferences, with no copy in memory. The
 * ownership calls all go through OwnershipKey, which turns a catalogue index into a key, and an
 * empty key makes them do nothing. A coin change reads the balance, limits the sum, stores it and
 * raises the event last, so listeners that read the balance get the new one.
 */
#include "game/profile/api.h"

#include "game/profile/settings.h"
#include "platform/core/context.h"
#include "platform/core/math.h"
#include "platform/scene/template.h"
#include "platform/storage/prefs.h"
#include "vehicle/core/typed_prefs.h"

namespace slipline {
namespace {

struct ProfileEvents {
    Event<> coinsChanged;
    Event<> nameChanged;
};

// IsOwned tests only that the key exists, so the number stored under it carries no meaning.
constexpr int kOwned = 1;

/// Sums that stop at the ends of int instead of overflowing.
int SaturatingAdd(int a, int b) { return TruncateToInt(static_cast<double>(a) + b); }
// Double holds every int difference exactly: the lowest int minus 1 becomes -2147483649 and is
// brought back to -2147483648.
int SaturatingSubtract(int a, int b) { return TruncateToInt(static_cast<double>(a) - b); }
constexpr int kDefaultScene = 1;

/// The ownership key of a catalogue car; empty for an index that has no car.
std::string OwnershipKey(int carIndex) {
    const KZ_PlayerCars* const catalogue = KZ_PlayerCars::Instance();
    if (!catalogue || carIndex < 0 || carIndex >= static_cast<int>(catalogue->playerCars.size())) return {};
    const Template& car = catalogue->playerCars[carIndex].car;
    // The key comes from the name, so ownership survives a reordered catalogue, and two entries
    // with the same template name are owned together.
    return car ? car.Name() + KZ_API::kOwnedSuffix : std::string();
}

int CatalogueSize() {
    const KZ_PlayerCars* const catalogue = KZ_PlayerCars::Instance();
    return catalogue ? static_cast<int>(catalogue->playerCars.size()) : 0;
}

}  // namespace

Event<>& KZ_API::OnPlayerCoinsChanged() { return Shared<ProfileEvents>().coinsChanged; }
Event<>& KZ_API::OnPlayerNameChanged() { return Shared<ProfileEvents>().nameChanged; }

void KZ_API::SetPlayerName(const std::string& newPlayerName) {
    Prefs::SetString(kPlayerName, newPlayerName);
    OnPlayerNameChanged().Raise();
}

std::string KZ_API::GetPlayerName() { return Prefs::GetString(kPlayerName); }

bool KZ_API::IsMultiplayer() { return QVX_TypedPrefs::GetBool(kMultiplayer, false); }
void KZ_API::SetMultiplayer(bool state) { QVX_TypedPrefs::SetBool(kMultiplayer, state); }

void KZ_API::UnlockCar(int carIndex) {
    const std::string key = OwnershipKey(carIndex);
    if (!key.empty()) Prefs::SetInt(key, kOwned);
}

void KZ_API::UnlockAllCars() {
    for (int i = 0; i < CatalogueSize(); ++i) UnlockCar(i);
}

void KZ_API::LockCar(int carIndex) {
    const std::string key = OwnershipKey(carIndex);
    // The key is removed rather than set to 0, which IsOwned would still count as owned.
    if (!key.empty() && Prefs::Has(key)) Prefs::Delete(key);
}

bool KZ_API::IsOwned(int carIndex) {
    const std::string key = OwnershipKey(carIndex);
    return !key.empty() && Prefs::Has(key);
}

std::vector<std::string> KZ_API::GetUnlockedVehicles() {
    std::vector<std::string> owned;
    for (int i = 0; i < CatalogueSize(); ++i) {
        if (IsOwned(i)) owned.push_back(OwnershipKey(i));
    }
    return owned;
}

int KZ_API::GetVehicle() { return Prefs::GetInt(kPlayerVehicle, 0); }
void KZ_API::SetVehicle(int vehicleIndex) { Prefs::SetInt(kPlayerVehicle, vehicleIndex); }

// Unlike a change of coins, a new drift total raises no event.
void KZ_API::AddDriftPoints(int addedPoints) {
    Prefs::SetInt(kDriftPoints, SaturatingAdd(addedPoints, GetDriftPoints()));
}
int KZ_API::GetDriftPoints() { return Prefs::GetInt(kDriftPoints, 0); }

int KZ_API::GetCoins() {
    const KZ_Settings* const settings = KZ_Settings::Instance();
    // Reading the starting amount doesn't store it. With 10000 as the start, AddCoins(250) saves
    // 10250, and from then on the setting has no effect.
    return Prefs::GetInt(kCurrency, settings ? settings->startCurrency : 0);
}

// Sums stop at the ends of int: a rich player who earns more stays rich, and one who spends past the bottom stays in
// debt, where wrapping round would turn the one into the other.
void KZ_API::AddCoins(int add) {
    Prefs::SetInt(kCurrency, SaturatingAdd(add, GetCoins()));
    OnPlayerCoinsChanged().Raise();
}

// The balance isn't checked here: consuming 300 of 200 coins saves -100.
void KZ_API::ConsumeCoins(int consume) {
    Prefs::SetInt(kCurrency, SaturatingSubtract(GetCoins(), consume));
    OnPlayerCoinsChanged().Raise();
}

void KZ_API::SetGameType(int gameTypeIndex) { Prefs::SetInt(kGameType, gameTypeIndex); }
int KZ_API::GetGameType() { return Prefs::GetInt(kGameType, 0); }

void KZ_API::SetScene(int sceneIndex) { Prefs::SetInt(kScene, sceneIndex); }
int KZ_API::GetScene() { return Prefs::GetInt(kScene, kDefaultScene); }

}  // namespace slipline
