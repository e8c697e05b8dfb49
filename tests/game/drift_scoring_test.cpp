/*
 * Feeds a player car's scoring component fixed steps of slip and speed, and simulated crashes,
 * without a driving car or physics. Points, multiplier and coins are read from the component,
 * while banked combos arrive through the event the fixture subscribes to.
 */
#include "game/profile/settings.h"
#include "game/race/player_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/resources.h"
#include "support/test_app.h"

namespace slipline {
namespace {

constexpr float kStep = 0.02f;
constexpr float kDrifting = 0.5f;  ///< Sideways slip well past the drift threshold.

/// A player car's game component on its own, scored frame by frame with the settings of a fresh asset.
class DriftScoring : public testing::Test {
protected:
    DriftScoring() {
        // Registered before the component is created, so that these settings are in place for it;
        // the one crash clip gives it something to play.
        Resources::Register("KZ_Settings", [] {
            KZ_Settings settings;
            settings.crashedAudioClips = {MakeClip("Crash", 0.3, 8000, 1, [](double, int) { return 0.f; })};
            return settings;
        });
        player_ = &Object::Create("Car").Add<KZ_PlayerManager>();
        // The handler reads the points at the moment of banking; by the time Drive returns they
        // are back at 0.
        KZ_PlayerManager::OnDriftScoreAchieved().Subscribe(
            life_, [this](KZ_PlayerManager& car) { banked_.push_back(car.currentDriftPoints); });
    }

    void Drive(float seconds, float slip, float speedKmh = 60) {
        // Rounds instead of truncating: in floats a quotient such as 1.4 / 0.02 can land just
        // under 70, which would lose a step.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i)
            player_->ScoreFrame(slip, speedKmh, kStep);
    }

    void Crash(float impulse) {
        Contact contact;
        contact.impulse = {impulse, 0, 0};
        static_cast<ContactListener&>(*player_).OnContactBegin(contact);
    }

    TestApp app_;
    Lifetime life_ = Lifetime::Forever();
    KZ_PlayerManager* player_ = nullptr;
    std::vector<float> banked_;
};

TEST_F(DriftScoring, ScoresOnlyFromTheDriftSpeedAndAfterTheFirstSecond) {
    Drive(2, kDrifting, 24);
    EXPECT_EQ(player_->currentDriftPoints, 0) << "too slow";
    player_->ResetCombo();
    Drive(1, kDrifting, 25);
    EXPECT_LT(player_->currentDriftPoints, 100) << "the first second only arms the combo";
    Drive(1, kDrifting, 25);
    // One step is worth 40 points (2000 · 0.02), so a tolerance of 50 lets the scoring start one
    // step early or late.
    EXPECT_NEAR(player_->currentDriftPoints, 2000, 50) << "200 a second, ten times";
    EXPECT_NEAR(player_->currentDriftCoins, 1, 0.05f);
    Drive(1, 0.3f, 60);
    EXPECT_FALSE(player_->driftingNow) << "0.3 is a slide, not a drift";
}

TEST_F(DriftScoring, TheMultiplierDropsToTwoFromTenThousandPoints) {
    // 4.9 scoring seconds at 2000 a second give 9800; another 0.1 s reaches 10000, so the
    // threshold falls inside the next 0.2 s.
    Drive(1 + 4.9f, kDrifting);
    EXPECT_EQ(player_->currentMP, 10);
    EXPECT_NEAR(player_->currentDriftPoints, 9800, 50);
    Drive(0.2f, kDrifting);
    ASSERT_GE(player_->currentDriftPoints, 10000);
    EXPECT_EQ(player_->currentMP, 2);
    const float coins = player_->currentDriftCoins;
    Drive(2, kDrifting);
    EXPECT_NEAR(player_->currentDriftCoins - coins, 10, 0.1f) << "5 coins a second";
    EXPECT_TRUE(banked_.empty());
}

TEST_F(DriftScoring, AComboIsBankedOneAndAHalfSecondsAfterALongDriftEnds) {
    Drive(3, kDrifting);
    EXPECT_FLOAT_EQ(player_->totalDriftTime, 2.5f);
    const float points = player_->currentDriftPoints;
    Drive(1.4f, 0);
    EXPECT_TRUE(banked_.empty());
    Drive(1.0f, kDrifting);  // Back into the drift: the combo goes on.
    Drive(1.5f, 0);
    // The pause of 1.4 s ended nothing, so both drifts are banked as one combo, worth more than
    // the first alone.
    ASSERT_EQ(banked_.size(), 1u);
    EXPECT_GT(banked_[0], points);
    EXPECT_EQ(player_->totalDriftPoints, banked_[0]);
    EXPECT_EQ(player_->currentDriftPoints, 0);
    EXPECT_EQ(player_->currentMP, 10) << "a new combo starts at ten";
}

TEST_F(DriftScoring, AHardCrashThrowsThePointsAwayAndKeepsTheCoins) {
    struct Case {
        float points;
        bool sound;
    };
    // No frame runs between the cases, so the silent one has to come first: a sound object made
    // for the 11-point case would still be there for the other.
    for (const Case& c : {Case{8, false}, Case{11, true}}) {
        player_->currentDriftPoints = c.points;
        player_->currentDriftCoins = 3;
        player_->totalDriftTime = 2;
        Crash(4900);
        EXPECT_EQ(player_->currentDriftPoints, c.points) << "a knock below 5 kN·s";
        Crash(5000);
        EXPECT_EQ(player_->currentDriftPoints, 0);
        EXPECT_EQ(player_->totalDriftTime, 0);
        EXPECT_EQ(player_->currentDriftCoins, 3);
        const Object* const sounds = player_->object.FindChild("All Audio Sources");
        EXPECT_EQ(sounds && sounds->FindChild("Crashed SFX"), c.sound) << c.points;
    }
}

}  // namespace
}  // namespace slipline
