/*
 * Drives the challenge screen, its leaderboards and its props through small test scenes, then
 * reads back panels, coins, saved bests and log lines. The challenge tests write speed, combo
 * points and flight straight into the screen's fields and run frames, so the counters advance by
 * known amounts. The board tests talk to a real service over loopback instead, and wait in real
 * time for its replies. The race test near the end builds the actual race screen and checks that
 * it writes those same fields from a live car.
 */
#include "content/cars/car_template.h"
#include <chrono>
#include <thread>

#include "content/content.h"
#include "game/challenges/prop.h"
#include "game/challenges/reset_collider.h"
#include "game/challenges/tolvar_manager.h"
#include "game/leaderboard/leaderboard_manager.h"
#include "game/profile/api.h"
#include "online/sync/vehicle_sync.h"
#include "platform/net/leaderboard_client.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/test_app.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/qvx.h"
#include "vehicle/core/scene_manager.h"

namespace slipline {
namespace {

constexpr Vec3 kDriftPose{40, 0, 0};
constexpr Vec3 kOtherDriftPose{-40, 0, 0};

/// A challenge screen with its four panels, a board manager with three rows a board, two drift teleports and a
/// crate, on flat ground. Frames are 25 ms long, so that a challenge earns 50 counter units in each.
class Challenges : public testing::Test {
protected:
    Challenges() {
        app.framesPerSecond = 40;
        content::RegisterAll();
        Scenes().Register("challenges-test", [this](Scene& scene) {
            scene.Add("Scene Manager").Add<QVX_SceneManager>();
            scene.Add("Ground", {{0, -0.5f, 0}, kIdentity}).Add<BoxCollider>().size = {400, 1, 400};
            Object& root = scene.Add("Screen");
            root.Add<RectTransform>();
            TolvarManager& challenges = root.Add<TolvarManager>();
            for (int i = 0; i < 4; ++i) {
                Object& holder = root.AddChild(fmt::format("Holder {}", i));
                holder.Add<RectTransform>();
                challenges.panels[static_cast<std::size_t>(i)].panel = &holder.AddChild("Panel").Add<RectTransform>();
                holder.SetActive(false);
            }
            challenges.bestSpeedSlider = &root.AddChild("Best").Add<Slider>();
            challenges.bestSpeedSlider->maxValue = 400;
            LeaderboardManager& boards = root.AddChild("Boards").Add<LeaderboardManager>();
            boards.boardKeys = {std::string(64, 'a'), std::string(64, 'b'), std::string(64, 'c'), std::string(64, 'd')};
            for (auto* rows : {&boards._TOPSPEEDentryTextObjects, &boards._DRIFTPOINTentryTextObjects,
                               &boards._JUMPTIMEentryTextObjects, &boards._DESTROYPOINTentryTextObjects}) {
                // Three rows a board: a reply of three entries fills it, and one of two leaves a
                // row to be blanked.
                for (int i = 0; i < 3; ++i) rows->push_back(&root.AddChild("Row").Add<Text>());
            }
            boards.topspeedSlider = &root.AddChild("Leader").Add<Slider>();
            boards.topspeedSlider->maxValue = 400;
            boards.topspeedSliderTxt = &root.AddChild("Leader Text").Add<Text>();
            challenges.leaderboardManager = &boards;
            challenges.driftTargets = {&scene.Add("Drift 0", {kDriftPose, kIdentity}),
                                       &scene.Add("Drift 1", {kOtherDriftPose, Yaw(90)})};

            Object& crate = scene.Add("Crate", {{0, 0.5f, 30}, kIdentity});
            crate.Add<Rigidbody>().SetMass(15);
            crate.Add<BoxCollider>().size = Vec3(1);
            KZ_Prop& prop = crate.Add<KZ_Prop>();
            prop.konumKaydet();
            prop.SM = &challenges;
        });
        Scenes().Load("challenges-test");
        app.RunFrames(2);
        screen = Find<TolvarManager>();
    }

    /// Frames with the race screen's feed held.
    void Feed(int frames, int speed, int driftPoints = 0, bool flying = false) {
        // The fields are written before every frame and nothing here clears them afterwards, so
        // the last values given still hold during a later app.Run.
        for (int i = 0; i < frames; ++i) {
            screen->currentSpeed = speed;
            screen->currentDriftPoint = driftPoints;
            screen->arabaUcuyorMu = flying;
            app.RunFrames();
        }
    }

    QVX_CarController& SpawnCar() {
        QVX_CarController* const car =
            QVX::SpawnQVX(content::PlayerCarTemplate(0), {0, 0.5f, 0}, kIdentity, true, true, true);
        EXPECT_NE(car, nullptr);
        // The scene leaves this pointer unset, so a test that needs the scene manager without a
        // car has to set it itself, as the drift mode test does.
        screen->qvx_SceneManager = &QVX_SceneManager::Instance();
        app.RunFrames(5);
        return *car;
    }

    TestApp app;
    Ref<TolvarManager> screen;
};

TEST_F(Challenges, ASpeedAbove90OpensTheSpeedPanelAndExactly90DoesNot) {
    Feed(3, 90);
    EXPECT_FALSE(screen->hizAcik);
    EXPECT_FALSE(screen->panels[0].isShown);
    // One frame is enough: at 91 the panel opens, and the saved best, the best of the run and the
    // leader's text all follow within that same frame.
    Feed(1, 91);
    EXPECT_TRUE(screen->hizAcik);
    EXPECT_TRUE(screen->panels[0].isShown);
    EXPECT_TRUE(screen->panels[0].panel->object.Parent()->IsActive());
    EXPECT_EQ(Prefs::GetInt(TolvarManager::kBestSpeed), 91);
    EXPECT_EQ(screen->anlikEniyibestSpeed, 91);
    // Today's leader was beaten on this device: its bar and number follow at once.
    EXPECT_EQ(Find<LeaderboardManager>()->topspeedSliderTxt->text, "91");
}

TEST_F(Challenges, APersonalBestPastSixteenMillionFallsToOneMorePoint) {
    constexpr int kLongCombo = 1 << 24;  // the first whole number past which a float skips some
    Prefs::SetInt(TolvarManager::kBestDriftPoint, kLongCombo);
    // As floats, 16777216 and 16777217 are the same number, so the new best registers only if both
    // the comparison and the saved value stay whole numbers.
    Feed(1, 0, kLongCombo + 1);
    EXPECT_EQ(Prefs::GetInt(TolvarManager::kBestDriftPoint), kLongCombo + 1);
}

TEST_F(Challenges, AChallengeOpenForFortyFiveHundredthsPaysItsCounterOverItsDivisor) {
    struct Case {
        const char* name;
        int speed, driftPoints;
        int coins;  // 900 units: one coin at 900 a coin, none at 1000.
    };
    for (const Case& c : {Case{"speed", 200, 0, 1}, Case{"drift", 0, 9000, 0}}) {
        SCOPED_TRACE(c.name);
        const int before = KZ_API::GetCoins();
        Feed(18, c.speed, c.driftPoints);
        // 18 frames at 50 units each make 900. Only one of the two counters runs in a case, so the
        // sum is the counter of the challenge being tried.
        EXPECT_EQ(screen->hizMil + screen->driftMil, 900);
        Feed(1, 0, 0);
        EXPECT_EQ(KZ_API::GetCoins() - before, c.coins);
        EXPECT_EQ(screen->hizMil + screen->driftMil, 0);
        EXPECT_FALSE(screen->hizAcik || screen->driftAcik);
    }
}

TEST_F(Challenges, AirTimeCountsOnlyAboveWalkingPaceAndOpensPastSevenTenths) {
    // A whole second in the air at speed 1 counts for nothing, so a car that hangs almost still
    // earns no air time.
    Feed(40, 1, 0, true);
    EXPECT_EQ(screen->currentJumpTime, 0);
    // 24 frames of 25 ms are 0.6 s, still short of the 0.7 s that opens the challenge; the eight
    // after them bring it to 0.8 s. The tolerance absorbs the rounding from adding 0.025 over and
    // over.
    Feed(24, 50, 0, true);
    EXPECT_NEAR(screen->currentJumpTime, 0.6f, 1e-4f);
    EXPECT_FALSE(screen->ziplaAcik);
    Feed(8, 50, 0, true);
    EXPECT_TRUE(screen->ziplaAcik);
    EXPECT_NEAR(Prefs::GetFloat(TolvarManager::kBestJumpTime), 0.8f, 1e-4f);
    Feed(1, 50, 0, false);
    EXPECT_EQ(screen->currentJumpTime, 0);
    EXPECT_FALSE(screen->ziplaAcik);
    EXPECT_NEAR(screen->anlikEniyibestJumpInt, 0.8f, 1e-4f);
}

TEST_F(Challenges, PropsWithinTwoSecondsMakeOneStreakAndOnePayout) {
    const int before = KZ_API::GetCoins();
    // Props fall at 0, 1 and 2 s, each inside the two seconds the one before it allows, so the
    // loop ends at 3 s with the streak still open.
    for (int i = 0; i < 3; ++i) {
        screen->yikimOldu();
        app.Run(1);
    }
    EXPECT_EQ(screen->currentDestroyPoint, 3);
    app.Run(1.1f);
    // The streak ended two seconds after its third prop, and paid once for the 4 s it was open.
    EXPECT_EQ(screen->currentDestroyPoint, 0);
    EXPECT_FALSE(screen->yikimAcik);
    // 4 s at 2000 units a second make 8000, and 8000 / 1200 in whole numbers is 6 coins.
    EXPECT_EQ(KZ_API::GetCoins() - before, 8000 / 1200);
    screen->yikimOldu();
    EXPECT_EQ(screen->currentDestroyPoint, 1);
    EXPECT_EQ(Prefs::GetInt(TolvarManager::kBestDestroyPoint), 3);
}

TEST_F(Challenges, APanelSlidesOutTwoSecondsAfterItsChallengeUnlessItOpensAgain) {
    Feed(10, 150);
    Feed(1, 0);
    Object& holder = *screen->panels[0].panel->object.Parent();
    app.Run(1);
    Feed(1, 150);  // again within the two seconds: the panel stays
    // The speed stays at 150 through this run, so the challenge remains open. The run lasts past
    // the moment when the first close would have hidden the panel, which shows that reopening
    // cancelled it.
    app.Run(2.5f);
    EXPECT_TRUE(holder.IsActive());
    EXPECT_FALSE(app.Logged("ScoreGonderiyorum"));
    Feed(1, 0);
    // Long enough for the two-second wait plus the slide to hideX. The score log line, absent
    // while the panel stayed, has appeared by then.
    app.Run(2.7f);
    EXPECT_FALSE(holder.IsActive());
    EXPECT_FLOAT_EQ(screen->panels[0].panel->anchoredPosition.x, screen->hideX);
    EXPECT_TRUE(app.Logged("ScoreGonderiyorum"));
}

TEST_F(Challenges, ARunBestIsOfferedOnlyWhenItBeatsTheBoardsLowestAndWhatWasSent) {
    LeaderboardManager& boards = *screen->leaderboardManager;
    const LeaderboardReply full{.ok = true, .entries = {{"A", 300}, {"B", 200}, {"C", 150}}};
    // Three entries fill the three rows, so the lowest, 150, becomes the mark to beat.
    boards.ShowEntries(LeaderboardManager::Board::TopSpeed, full);
    EXPECT_EQ(boards.WorstSpeed, 150);
    EXPECT_EQ(boards._TOPSPEEDentryTextObjects[2]->text, "C - 150");

    // A tie is not offered: 150 leaves the last sent value at 0, while 151 passes both the board's
    // lowest and that value.
    screen->anlikEniyibestSpeed = 150;
    screen->TumScoreleriGlobaleGonder();
    EXPECT_EQ(screen->sonGonderilenbestSpeed, 0);
    screen->anlikEniyibestSpeed = 151;
    screen->TumScoreleriGlobaleGonder();
    EXPECT_EQ(screen->sonGonderilenbestSpeed, 151);
    EXPECT_TRUE(app.Logged("TopSpeed gönderiyorum: 151 > 150"));

    // A board of two shows two rows and lets any score above 1 in.
    const LeaderboardReply two{.ok = true, .entries = {{"A", 300}, {"Me", 20, true}}};
    boards.ShowEntries(LeaderboardManager::Board::DriftPoint, two);
    EXPECT_EQ(boards.WorstDriftPoint, 1);
    EXPECT_EQ(boards._DRIFTPOINTentryTextObjects[1]->text, "Me - 20");
    EXPECT_EQ(boards._DRIFTPOINTentryTextObjects[1]->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(boards._DRIFTPOINTentryTextObjects[0]->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(boards._DRIFTPOINTentryTextObjects[2]->text, "");
    // A score of 1 is not above this board's mark of 1, so nothing is sent.
    screen->anlikEniyibestDrift = 1;
    screen->TumScoreleriGlobaleGonder();
    EXPECT_EQ(screen->sonGonderilenbestDrift, 0);
}

TEST_F(Challenges, ASecondTeleportWithinASecondIsIgnored) {
    QVX_CarController& car = SpawnCar();
    screen->TeleportRandomDrift();
    app.RunFrames(3);  // past the drawn pose's blend between two steps
    const Vec3 first = car.object.Position();
    EXPECT_TRUE(Distance(first, kDriftPose) < 1 || Distance(first, kOtherDriftPose) < 1)
        << first.x << " " << first.y << " " << first.z;
    // The first teleport still blocks here, only a few frames later. A call that got through to
    // the other pose would move the car 80 m, far past the half metre allowed for settling.
    for (int tries = 0; tries < 8; ++tries) screen->TeleportRandomDrift();
    app.RunFrames(3);
    EXPECT_LT(Distance(car.object.Position(), first), 0.5f);
    app.Run(1.1f);
    EXPECT_FALSE(screen->teleportBlock);
}

TEST_F(Challenges, TheSeaSendsOnlyThePlayersCarToAZone) {
    QVX_CarController& car = SpawnCar();
    Object& sea = Find<TolvarManager>()->object.AddChild("Sea");
    resetCollider& reset = sea.Add<resetCollider>();
    reset.sceneManager = &QVX_SceneManager::Instance();
    reset.tolvarManager = screen;
    Collider* const body = car.object.GetInChildren<Collider>();
    ASSERT_NE(body, nullptr);
    // Only the drift zone has poses here, so a quarter of the throws take the car there.
    for (int i = 0; i < 40 && !screen->teleportBlock; ++i) reset.OnTriggerEnter(*body);
    // With a chance of one in four a throw, all 40 missing has odds of about 0.75^40, one in
    // 100,000. The block flag is what shows that a teleport went through, and the loop stops at
    // it.
    EXPECT_TRUE(screen->teleportBlock);

    Object& stranger = sea.AddChild("Stranger");
    stranger.SetActive(false);
    stranger.Add<BoxCollider>();
    // A controller alone does not make this the player's car: it never went through SpawnCar, so
    // the reset logs it as another car.
    stranger.Add<QVX_CarController>();
    reset.OnTriggerEnter(*stranger.Get<BoxCollider>());
    EXPECT_TRUE(app.Logged("baska arac denize dustu"));
}

TEST_F(Challenges, APropCountsOnceForThePlayersOwnCarAndStandsAgainTenSecondsLater) {
    KZ_Prop& prop = *Find<KZ_Prop>();
    Object& crate = prop.object;
    const Vec3 start = crate.Position();

    // An untagged car is not the player's; outside a room a player car is the player's own, sync or not.
    Object& cars = screen->object.AddChild("Cars");
    cars.SetActive(false);
    Object& untagged = cars.AddChild("AI car");
    Object& own = cars.AddChild("Own car");
    own.tag = "Player";
    own.Add<QVX_AurexSync>();
    for (Object* car : {&untagged, &own}) car->Add<BoxCollider>();
    const auto hit = [&](Object& by) { prop.OnContactBegin(Contact{.other = by.Get<BoxCollider>()}); };

    hit(untagged);
    EXPECT_EQ(screen->currentDestroyPoint, 0);
    hit(own);
    hit(own);
    EXPECT_EQ(screen->currentDestroyPoint, 1);
    EXPECT_TRUE(prop.banaCarpildi);

    crate.Get<Rigidbody>()->WakeUp();
    // The hits above were plain calls that moved nothing, so the crate has to be pushed here: 300
    // N·s on 15 kg gives 20 m/s, enough to carry it well over the 2 m checked next.
    crate.Get<Rigidbody>()->AddForce({0, 0, 300}, ForceMode::Impulse);
    app.Run(2);
    EXPECT_GT(Distance(crate.Position(), start), 2);
    // 2 s and 8.1 s make 10.1 s since the hit, just past the ten after which the crate is stood up
    // again and its mark cleared.
    app.Run(8.1f);
    EXPECT_FALSE(prop.banaCarpildi);
    EXPECT_THAT(crate.Position(), IsNear(start, 0.05f));
}

}  // namespace
}  // namespace slipline

#include "content/settings/leaderboard_keys.h"
#include "server/leaderboard/service.h"

namespace slipline {
namespace {

/// Today's boards on a real service of the test's own, on a loopback port.
class Boards : public testing::Test {
protected:
    Boards() {
        // The service must be up before the app is made, since port 0 lets the system pick a free
        // port and the app needs the number it chose. Start's result converts to false on success,
        // hence the negation.
        const bool started = !service.Start("127.0.0.1", 0, folder.Path());
        app = std::make_unique<TestApp>(HostSetup{.server = "127.0.0.1:" + std::to_string(service.Port())});
        EXPECT_TRUE(started);
        app->framesPerSecond = 40;
        Prefs::SetString(KZ_API::kPlayerName, "Ada");
        Scenes().Register("boards-test", [](Scene& scene) {
            Object& root = scene.Add("Boards");
            LeaderboardManager& boards = root.Add<LeaderboardManager>();
            boards.boardKeys = content::LeaderboardKeys();
            for (int i = 0; i < 3; ++i) boards._JUMPTIMEentryTextObjects.push_back(&root.AddChild("Row").Add<Text>());
        });
        Scenes().Load("boards-test");
        app->RunFrames(2);  // started: the first batch is on its way
        boards = Find<LeaderboardManager>();
    }

    /// Frames, with a little real time between them for the service to answer, until the condition holds; at most a
    /// second and a half of the game's time.
    static constexpr int kFrames = 60;
    bool Await(const std::function<bool()>& condition) {
        for (int frame = 0; frame < kFrames && !condition(); ++frame) {
            app->RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Asks once more, so that an answer arriving in the last frame still counts.
        return condition();
    }

    // Members are destroyed in reverse order, so the app goes before the service it talks to, and
    // the service before the folder it was given. The app sits behind a pointer because it cannot
    // be built until the port is known.
    TempDir folder;
    LeaderboardService service;
    std::unique_ptr<TestApp> app;
    Ref<LeaderboardManager> boards;
};

TEST(BoardKeys, TheGameAsksForTheBoardsTheServerKeeps) {
    const auto keys = content::LeaderboardKeys();
    const auto& served = DefaultLeaderboardBoards();
    ASSERT_EQ(served.size(), keys.size());
    // The lists are matched by index, so the order of the keys counts as well as their values.
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], served[i].key) << served[i].name;
}

TEST_F(Boards, AJumpGoesUpInWholeSecondsAndShowsInGreenAtTheNextBatch) {
    boards->LoadEntries();
    EXPECT_TRUE(app->Logged("zaten suan scoreler loading"));
    ASSERT_TRUE(Await([&] { return boards->WorstJumpTime == 1; }));  // an empty board lets anything above 1 in

    // Accepted within five seconds of the last batch: kept, but the boards wait for the next batch.
    boards->UploadJumpTime(2.1f);
    ASSERT_TRUE(Await([&] { return Prefs::Has(LeaderboardManager::kLastUpdatedBestJumpTime); }));
    // The saved value keeps its fraction, 2.1, although the board later shows 3: the score goes up
    // rounded to the next whole second.
    EXPECT_FLOAT_EQ(Prefs::GetFloat(LeaderboardManager::kLastUpdatedBestJumpTime), 2.1f);
    const Text& first = *boards->_JUMPTIMEentryTextObjects[0];
    Await([] { return false; });  // time enough for a fetch to come back, had one gone out
    EXPECT_EQ(first.text, "");

    // Lets the loading period pass, so that the next LoadEntries goes out.
    app->Run(LeaderboardManager::kLoadingSeconds);
    boards->LoadEntries();
    ASSERT_TRUE(Await([&] { return !first.text.empty(); }));
    EXPECT_EQ(first.text, "Ada - 3");
    EXPECT_EQ(first.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(boards->_JUMPTIMEentryTextObjects[1]->text, "");
    EXPECT_EQ(boards->WorstJumpTime, 1);
}

TEST_F(Boards, AnAcceptedScoreIsSavedAsTheWholeNumberThatWentUp) {
    constexpr int kLongCombo = (1 << 24) + 1;  // a float would keep it as one less
    boards->UploadDriftPoint(kLongCombo);
    ASSERT_TRUE(Await([&] { return Prefs::Has(LeaderboardManager::kLastUpdatedBestDriftPoint); }));
    EXPECT_EQ(Prefs::GetInt(LeaderboardManager::kLastUpdatedBestDriftPoint), kLongCombo);
}

}  // namespace
}  // namespace slipline

#include "game/leaderboard/board_screen.h"
#include "vehicle/settings/runtime_settings.h"

namespace slipline {
namespace {

TEST_F(Challenges, DriftModeSwitchesBetweenTheDriftAndGripPresetsAndIsSaved) {
    screen->qvx_SceneManager = &QVX_SceneManager::Instance();
    const auto selected = [] { return QVX_RuntimeSettings::QVXSettingsInstance()->behaviorSelectedIndex; };
    EXPECT_EQ(Prefs::GetInt(TolvarManager::kDriftMode), 0);  // a new player starts on grip
    // Each call flips the saved mode and moves the selected preset with it: 0 to 1 picks drift, 1
    // back to 0 picks grip.
    screen->DriftModeDegistir();
    EXPECT_EQ(Prefs::GetInt(TolvarManager::kDriftMode), 1);
    EXPECT_EQ(selected(), TolvarManager::kDriftBehavior);
    screen->DriftModeDegistir();
    EXPECT_EQ(Prefs::GetInt(TolvarManager::kDriftMode), 0);
    EXPECT_EQ(selected(), TolvarManager::kGripBehavior);
}

// The whole number decides, not its last digit: 21 and 22 take "th" just as 11 does.
TEST(LeaderboardItem, OnlyOneTwoAndThreeTakeTheirOwnSuffixes) {
    for (const auto& [place, shown] : {std::pair{1, "1st"}, std::pair{2, "2nd"}, std::pair{3, "3rd"},
                                       std::pair{4, "4th"}, std::pair{11, "11th"}, std::pair{21, "21th"},
                                       std::pair{22, "22th"}}) {
        EXPECT_EQ(KZ_UI_LeaderboardItem::Place(place), shown);
    }
}

}  // namespace
}  // namespace slipline

#include "content/screens/challenge_screen.h"
#include "game/hud/canvas_manager.h"
#include "game/race/gameplay_manager.h"
#include "game/race/player_manager.h"
#include "vehicle/settings/settings.h"

namespace slipline {
namespace {

TEST(ChallengeFeed, TheRaceScreenFeedsSpeedInTheHudsUnitComboAndFlight) {
    TestApp app;
    content::RegisterAll();
    Scenes().Register("feed-test", [](Scene& scene) {
        QVX_SceneManager& manager = scene.Add("Scene Manager").Add<QVX_SceneManager>();
        scene.Add("Ground", {{0, -0.5f, 0}, kIdentity}).Add<BoxCollider>().size = {400, 1, 400};
        const content::RaceScreen race =
            content::AddRace(scene, {.spawnPoints = {{{0, 0, 0}, kIdentity}}, .seaLevel = -5, .mapHalfSize = 300});
        content::AddChallenges(race, {.sceneManager = &manager});
    });
    Scenes().Load("feed-test");
    KZ_GameplayManager* race = nullptr;
    // Instance may still be null in the first frames; the && stops there, and race is set by the
    // time the start is seen.
    ASSERT_TRUE(app.RunUntil([&] { return (race = KZ_GameplayManager::Instance()) && race->raceStarted; }, 3));
    // Gives the car a second to come to rest on the ground, as the next check needs it not to be
    // flying.
    app.Run(1);
    TolvarManager& screen = *Find<TolvarManager>();
    KZ_PlayerManager& player = *race->currentPlayerCar;
    QVX_CarController& car = *player.CarController();
    EXPECT_FALSE(screen.arabaUcuyorMu);

    // Set before the frame that is checked: 100.8 km/h is 28 m/s or about 62.6 mph, so the screen
    // must get 62, where km/h would give about 100.
    QVX_RuntimeSettings::QVXSettingsInstance()->useMPH = true;
    // Points reach the screen as a whole number with the fraction dropped, 8123.7 to 8123, not
    // rounded up.
    player.currentDriftPoints = 8123.7f;
    player.totalDriftTime = 2.5f;  // a combo in its grace, not yet banked
    constexpr float kJustOver100Kmh = 100.8f / 3.6f;  // m/s: 62.6 mph, which a step's drag can't take below 62
    car.Rigid()->SetVelocity(car.object.Forward() * kJustOver100Kmh);
    app.RunFrames();
    EXPECT_EQ(screen.currentSpeed, 62);
    EXPECT_EQ(screen.currentDriftPoint, 8123);

    car.object.SetPosition(car.object.Position() + Vec3(0, 6, 0));
    app.RunFrames(3);
    EXPECT_TRUE(screen.arabaUcuyorMu);
}

}  // namespace
}  // namespace slipline
