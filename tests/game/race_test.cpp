/*
 * Plays whole races in a small scene made from the game's registered content, then checks the car,
 * the HUD and the saved profile. Start() chooses the game type, loads the scene and waits for the
 * race to begin; the tests then set the car's state by hand and let time run. Type 1 counts down
 * from the target time and ends by itself, while type 0 counts up.
 */
#include "content/content.h"
#include "content/screens/race_screen.h"
#include "game/hud/canvas_manager.h"
#include "game/profile/api.h"
#include "game/race/gameplay_manager.h"
#include "game/race/player_manager.h"
#include "online/sync/vehicle_sync.h"
#include "platform/core/time.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "support/test_app.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline {
namespace {

/// A flat square with the race on it, and the game's real content.
class Race : public testing::Test {
protected:
    Race() {
        content::RegisterAll();
        Scenes().Register("race-test", [](Scene& scene) {
            scene.Add("Scene Manager").Add<QVX_SceneManager>();
            // One metre thick and centred at -0.5, so its top lies at height 0, level with the
            // spawn point.
            scene.Add("Ground", {{0, -0.5f, 0}, kIdentity}).Add<BoxCollider>().size = {400, 1, 400};
            content::AddRace(scene, {.spawnPoints = {{{0, 0, 0}, kIdentity}}, .seaLevel = -5, .mapHalfSize = 300});
        });
    }

    // The game type is set before the scene loads. The target time can only be set once a frame
    // has produced the manager, and it is in place before the race starts.
    KZ_GameplayManager& Start(int gameType) {
        KZ_API::SetGameType(gameType);
        Scenes().Load("race-test");
        app_.RunFrames();
        KZ_GameplayManager* const race = KZ_GameplayManager::Instance();
        race->targetTime = 5;
        EXPECT_TRUE(app_.RunUntil([&] { return race->raceStarted; }, 3));
        return *race;
    }

    TestApp app_;
};

TEST_F(Race, ATimedRaceEndsOnTheGameOverPanelWithItsOpenComboBanked) {
    KZ_GameplayManager& race = Start(1);
    ASSERT_TRUE(race.currentPlayerCar);
    KZ_PlayerManager& car = *race.currentPlayerCar;
    KZ_UICanvasManager& hud = *KZ_UICanvasManager::Instance();
    EXPECT_TRUE(race.offlineMode);
    EXPECT_FALSE(car.object.Get<NetworkView>()) << "offline the car is nobody's copy";
    EXPECT_FALSE(car.object.Get<QVX_AurexSync>());
    EXPECT_TRUE(hud.gamePlayPanel->IsActive());
    EXPECT_FALSE(hud.gameOverPanel->IsActive());
    EXPECT_NEAR(race.currentTimer, 5, 0.1f);

    // Leaves about half a second of the five, so the combo set below is still open when time runs
    // out.
    app_.Run(4.5f);
    car.totalDriftPoints = 3000;
    car.currentDriftPoints = 1234.6f;
    car.currentDriftCoins = 7.9f;
    car.totalDriftDistance = 42.4f;
    ASSERT_TRUE(app_.RunUntil([&] { return !race.raceStarted; }, 1));
    EXPECT_FALSE(car.CarController()->canControl);
    // Banking cuts fractions: 7.9 coins add 7 and 1234.6 points add 1234. The 3000 was written
    // straight to the car's total, so it does not reach the profile.
    EXPECT_EQ(KZ_API::GetCoins(), 10000 + 7);
    EXPECT_EQ(KZ_API::GetDriftPoints(), 1234);
    EXPECT_TRUE(hud.gameOverPanel->IsActive());
    EXPECT_FALSE(hud.gamePlayPanel->IsActive());
    // The panel rounds where banking cuts: 3000 + 1234.6 = 4234.6 shows as 4235, and 7.9 coins
    // show as 8.
    EXPECT_EQ(hud.totalPointsText[0]->text, "4235");
    EXPECT_EQ(hud.totalAwardText[0]->text, "8 $");
    EXPECT_EQ(hud.totalDriftDistanceText[0]->text, "42 M");

    app_.Run(1);
    EXPECT_EQ(KZ_API::GetCoins(), 10000 + 7) << "banked once";
}

TEST_F(Race, AFreeRideCountsUpPausesOfflineAndPutsAFallenCarBack) {
    KZ_GameplayManager& race = Start(0);
    app_.Run(2);
    EXPECT_NEAR(race.currentTimer, 2, 0.1f);

    std::vector<bool> announced;
    KZ_GameplayManager::OnRacePaused().Subscribe([&](bool paused) { announced.push_back(paused); });
    // Pause() is a toggle: the first call stops time and announces true, the second restores it
    // and announces false.
    race.Pause();
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(KZ_UICanvasManager::Instance()->optionsPanel->IsActive());
    race.Pause();
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_THAT(announced, testing::ElementsAre(true, false));

    Object& car = race.currentPlayerCar->object;
    // Well below the sea level of -5, and away from the spawn point sideways too, so that the
    // return is visible in x and z.
    car.SetPosition({50, -20, 50});
    ASSERT_TRUE(app_.RunUntil([&] { return car.Position().y > -1; }, 2));
    // The expected height is the car's own, so only x and z are compared.
    EXPECT_THAT(car.Position(), IsNear(Vec3{0, car.Position().y, 0}, 0.5f));
}

// 65.43 seconds split into 1 minute, 5 seconds and 43 hundredths. A time of -1 gives an empty
// text, but a slight undershoot still reads as zero.
TEST(RaceClock, ShowsMinutesSecondsAndHundredths) {
    EXPECT_EQ(KZ_UICanvasManager::FormatTimer(65.43f), "01:05:43");
    EXPECT_EQ(KZ_UICanvasManager::FormatTimer(0), "00:00:00");
    EXPECT_EQ(KZ_UICanvasManager::FormatTimer(-1), "");
    EXPECT_EQ(KZ_UICanvasManager::FormatTimer(-0.016f), "00:00:00") << "a timed race's clock just past zero";
}

}  // namespace
}  // namespace slipline
