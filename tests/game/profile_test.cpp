/*
 * Checks the static profile calls of KZ_API against the preferences they are stored in: coins,
 * drift points, car ownership, player name and mode. The fixture supplies a settings asset with
 * 10000 starting coins and a catalogue of three cars, and counts coin events from construction on.
 * Many tests write or read a Prefs key directly, which pins the key names as well as the results.
 */
#include <limits>

#include "game/profile/api.h"
#include "game/profile/settings.h"
#include "platform/scene/resources.h"
#include "platform/storage/prefs.h"
#include "support/test_app.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A profile over a settings asset and a catalogue of three cars.
class Profile : public testing::Test {
protected:
    Profile() {
        Resources::Register("KZ_Settings", [] {
            KZ_Settings settings;
            settings.startCurrency = 10000;
            return settings;
        });
        Resources::Register("KZ_PlayerCars", [] {
            KZ_PlayerCars catalogue;
            // Position in this list is the index the API takes: Finch is 0, Scamp 1 and Heron 2.
            // The name plus "Owned" forms the ownership key.
            for (const char* name : {"Finch", "Scamp", "Heron"}) {
                catalogue.playerCars.push_back({.car = Template(name, [](Object&) {}), .price = 100});
            }
            return catalogue;
        });
        KZ_API::OnPlayerCoinsChanged().Subscribe(life_, [this] { ++coinEvents_; });
    }

    TestApp app_;
    Lifetime life_ = Lifetime::Forever();
    int coinEvents_ = 0;
};

TEST_F(Profile, StartsFreshWithTheSettingsCoinsAndOffline) {
    EXPECT_EQ(KZ_API::GetCoins(), 10000);
    EXPECT_EQ(KZ_API::GetPlayerName(), "");
    EXPECT_FALSE(KZ_API::IsMultiplayer());
    EXPECT_EQ(KZ_API::GetVehicle(), 0);
    EXPECT_EQ(KZ_API::GetGameType(), 0);
    EXPECT_EQ(KZ_API::GetScene(), 1);
    EXPECT_EQ(KZ_API::GetDriftPoints(), 0);
    EXPECT_THAT(KZ_API::GetUnlockedVehicles(), IsEmpty());
}

// The balance goes 10000, 10000, -500, 1000. Overdrawing is not refused or clamped at zero, and
// three calls raise three events, including the one that adds nothing.
TEST_F(Profile, CoinChangesAreStoredAndAnnouncedEvenWhenTheyOverdraw) {
    KZ_API::AddCoins(0);
    EXPECT_EQ(coinEvents_, 1) << "adding nothing still tells the menu";
    KZ_API::ConsumeCoins(10500);
    EXPECT_EQ(KZ_API::GetCoins(), -500);
    EXPECT_EQ(Prefs::GetInt("Currency"), -500);
    KZ_API::AddCoins(1500);
    EXPECT_EQ(KZ_API::GetCoins(), 1000);
    EXPECT_EQ(coinEvents_, 3);
}

TEST_F(Profile, CoinAndPointSumsStopAtTheEndsOfInt) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    struct Case {
        int balance;
        int add, consume;
        int expected;
    };
    // Most rows run past an end of int and must stop there. Two fit exactly and must not be
    // clamped: -1 minus the least int is the greatest int, though negating that operand first
    // would overflow, and the greatest plus the least is -1.
    const Case cases[] = {
        {kMost - 5, 10, 0, kMost}, {kMost, kMost, 0, kMost},    {kLeast + 5, 0, 10, kLeast},
        {-1, 0, kLeast, kMost},    {kLeast, kLeast, 0, kLeast}, {kMost, kLeast, 0, -1},
    };
    for (const Case& c : cases) {
        Prefs::SetInt("Currency", c.balance);
        // A zero means the call is not made, so each row exercises either adding or consuming.
        if (c.add != 0) KZ_API::AddCoins(c.add);
        if (c.consume != 0) KZ_API::ConsumeCoins(c.consume);
        EXPECT_EQ(KZ_API::GetCoins(), c.expected) << c.balance << " + " << c.add << " - " << c.consume;
    }
    Prefs::SetInt("DriftPoints", kMost - 100);
    KZ_API::AddDriftPoints(1000);
    EXPECT_EQ(KZ_API::GetDriftPoints(), kMost);
}

TEST_F(Profile, DriftPointsAddUp) {
    KZ_API::AddDriftPoints(1200);
    KZ_API::AddDriftPoints(34);
    EXPECT_EQ(Prefs::GetInt("DriftPoints"), 1234);
}

TEST_F(Profile, OwnershipIsThePresenceOfTheCarsKey) {
    // Stored as 0 to show that the key's presence decides, not its value.
    Prefs::SetInt("ScampOwned", 0);
    EXPECT_TRUE(KZ_API::IsOwned(1)) << "any value counts";
    KZ_API::UnlockCar(2);
    EXPECT_EQ(Prefs::GetInt("HeronOwned"), 1);
    // Returns the keys themselves, in catalogue order.
    EXPECT_THAT(KZ_API::GetUnlockedVehicles(), ElementsAre("ScampOwned", "HeronOwned"));

    // Finch was never unlocked, so this also covers locking a car that has no key.
    KZ_API::LockCar(0);
    EXPECT_FALSE(Prefs::Has("FinchOwned"));
    KZ_API::LockCar(1);
    EXPECT_FALSE(KZ_API::IsOwned(1));
    KZ_API::UnlockAllCars();
    EXPECT_THAT(KZ_API::GetUnlockedVehicles(), ElementsAre("FinchOwned", "ScampOwned", "HeronOwned"));
}

TEST_F(Profile, NameAndModeAreSaved) {
    int nameEvents = 0;
    KZ_API::OnPlayerNameChanged().Subscribe(life_, [&] { ++nameEvents; });
    KZ_API::SetPlayerName("Deniz");
    KZ_API::SetMultiplayer(true);
    EXPECT_EQ(KZ_API::GetPlayerName(), "Deniz");
    EXPECT_EQ(nameEvents, 1);
    EXPECT_EQ(Prefs::GetInt("Multiplayer"), 1);
    EXPECT_TRUE(KZ_API::IsMultiplayer());
}

// Stands outside the Profile fixture because it registers its own catalogue resource, one of the
// wrong type.
TEST(GameSettings, LoadOnceByClassName) {
    TestApp app;
    Resources::Register("KZ_Settings", [] { return KZ_Settings{}; });
    Resources::Register("KZ_PlayerCars", [] { return 7; });
    ASSERT_NE(KZ_Settings::Instance(), nullptr);
    // The factory returns a new value at each call, so equal pointers show that the first loaded
    // object is kept.
    EXPECT_EQ(KZ_Settings::Instance(), KZ_Settings::Instance());
    // The resource under this name yields an int, and the lookup answers null instead of handing
    // it out as a catalogue.
    EXPECT_EQ(KZ_PlayerCars::Instance(), nullptr) << "a resource of another class";
}

}  // namespace
}  // namespace slipline
