/*
 * Races several complete clients against one real server inside a single process. Each client has
 * its own app, and statics such as Scenes, KZ_API and the Instance calls answer for whichever app
 * is current, so a test has to make the right one current before it reads them. State that crosses
 * the network is awaited with RunUntil, as it arrives some frames after its cause. The usual path
 * is Player, then Racing, then SeeEachOther, and only then the actual checks. One test replaces a
 * client with a hand-driven connection in order to send malformed data.
 */
#include "content/content.h"
#include "game/hud/canvas_manager.h"
#include "game/hud/nickname_text.h"
#include "game/profile/api.h"
#include "game/race/gameplay_manager.h"
#include "game/race/player_manager.h"
#include "online/sync/vehicle_sync.h"
#include "platform/core/time.h"
#include "platform/net/net_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "server/rooms_fixture.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline {
namespace {

constexpr const char* kRoom = "City";

/// Players that each join one room on the test's server and race in the city, as the lobby leaves them.
class OnlineRace : public NetTest {
protected:
    /// A client of the room with the game's content, its name and number saved or set, and online play chosen. The
    /// first one is the master, whose load of the city the others follow.
    TestApp& Player(const std::string& name, std::optional<Value> number) {
        TestApp& app = NewClient(name);
        content::RegisterAll();
        // Loading the city stalls a client's frames for a while; the game's own silence time-out rides that out.
        Net().settings.timeoutSeconds = NetworkSettings{}.timeoutSeconds;
        KZ_API::SetPlayerName(name);
        KZ_API::SetMultiplayer(true);
        Network& net = Net();
        // The number is set before the room is joined, and an empty optional leaves the property
        // unset, which is how a player without a number is made.
        if (number) net.SetLocalProperties({{KZ_GameplayManager::kPlayerNumberProperty, *number}});
        EXPECT_TRUE(Connected(app));
        On(app).JoinOrCreateRoom(kRoom);
        EXPECT_TRUE(InRoom(app));
        On(app).SetAutomaticallySyncScene(true);
        const NetRoom* const room = On(app).CurrentRoom();
        // The master loads the city for everyone. A later player loads it only if the room has no
        // scene yet; otherwise the automatic sync brings them there. The room is null if joining
        // failed, and then nothing loads.
        if (room && (On(app).IsMasterClient() || room->scene.empty())) Net().LoadLevel("city");
        return app;
    }
    TestApp& Player(const std::string& name, int number) {
        // The number goes out as a byte because PlayerNumber accepts no other type. Values above
        // 255 would wrap round, 256 becoming 0.
        return Player(name, Value(static_cast<std::uint8_t>(number)));
    }

    // Besides looking up the race, this makes the app current, and several tests rely on that for
    // the static calls that follow. It returns null while another scene is active, for instance
    // during loading or after a return to the menu.
    static KZ_GameplayManager* Race(TestApp& app) {
        app.MakeCurrent();
        return Scenes().ActiveName() == "city" ? KZ_GameplayManager::Instance() : nullptr;
    }
    // Call this only once Racing has succeeded, since it follows the race and its car without a
    // check.
    static KZ_PlayerManager& Own(TestApp& app) { return *Race(app)->currentPlayerCar; }
    static std::vector<KZ_PlayerManager*> Cars(TestApp& app) {
        app.MakeCurrent();
        return FindAll<KZ_PlayerManager>();
    }
    /// The car of the player with that name, on that client.
    static KZ_PlayerManager* CarOf(TestApp& app, const std::string& name) {
        // This compares the nickname of the network owner, not the nickName streamed with the
        // score, so it finds a car before its first update. Of two players with the same name it
        // returns whichever comes first, and null if there is none.
        for (KZ_PlayerManager* const car : Cars(app)) {
            if (OwnerNickname(*car) == name) return car;
        }
        return nullptr;
    }
    static Vec3 SpawnPoint(TestApp& app, int index) {
        return Race(app)->spawnPoints[static_cast<std::size_t>(index)]->Position();
    }

    [[nodiscard]] bool Racing(std::initializer_list<TestApp*> apps, float seconds = 30) {
        return RunUntil(
            [&] {
                return std::ranges::all_of(apps, [](TestApp* app) {
                    // A null race means that this client is still loading, so it counts as not yet
                    // started.
                    const KZ_GameplayManager* const race = Race(*app);
                    return race && race->raceStarted;
                });
            },
            seconds);
    }
    /// Until every client of the list sees exactly these players' cars, each once, in its standings.
    [[nodiscard]] bool SeeEachOther(std::initializer_list<TestApp*> apps, std::size_t players) {
        return RunUntil([&] {
            return std::ranges::all_of(apps, [&](TestApp* app) {
                const KZ_GameplayManager* const race = Race(*app);
                // The cars in the scene and the entries in the standings are counted separately,
                // as a car can exist before the standings list it.
                return race && Cars(*app).size() == players && race->allNetworkPlayersInOrder.size() == players;
            });
        });
    }
    /// The names of a client's live standings rows, top to bottom.
    static std::vector<std::string> Rows(TestApp& app) {
        app.MakeCurrent();
        std::vector<std::string> names;
        const Object& column = *KZ_UICanvasManager::Instance()->networkPlayerScoreContent;
        // The order of the children is the order on the screen, so the result also tells who
        // leads. Rows that are hidden, such as that of a player who left, are passed over.
        for (const Object* const row : column.Children()) {
            const KZ_UI_NetworkPlayerScore* const score = row->Get<KZ_UI_NetworkPlayerScore>();
            if (row->IsActive() && score) names.push_back(score->playerName->text);
        }
        return names;
    }
};

TEST_F(OnlineRace, EachPlayerDrivesTheirOwnCarFromTheirSpawnPointAndSeesTheOthers) {
    TestApp& ada = Player("Ada", 0);
    TestApp& bo = Player("Bo", 1);
    ASSERT_TRUE(Racing({&ada, &bo}));
    ASSERT_TRUE(SeeEachOther({&ada, &bo}, 2));

    for (auto [app, number, name] : {std::tuple{&ada, 0, "Ada"}, std::tuple{&bo, 1, "Bo"}}) {
        SCOPED_TRACE(name);
        // Race makes this client current, which the scene manager's Instance call further down
        // depends on.
        const KZ_GameplayManager& race = *Race(*app);
        EXPECT_FALSE(race.offlineMode);
        KZ_PlayerManager& own = Own(*app);
        // The car has been simulated since it appeared, so it is only expected near its spawn
        // point.
        EXPECT_THAT(own.object.Position(), IsNear(SpawnPoint(*app, number), 1.5f));
        EXPECT_TRUE(own.object.Get<NetworkView>()->IsMine());
        EXPECT_EQ(own.nickName, name);
        EXPECT_EQ(QVX_SceneManager::Instance().activePlayerVehicle.Get(), own.CarController());
        EXPECT_EQ(race.allNetworkPlayers.size(), 2u);
        EXPECT_TRUE(std::ranges::any_of(race.allNetworkPlayersInOrder, [&](const auto& car) { return car == &own; }));
    }
    // Each sees the other's car where its owner drives it, named as its owner streams it.
    ASSERT_TRUE(RunUntil([&] { return CarOf(bo, "Ada") && CarOf(bo, "Ada")->nickName == "Ada"; }));
    EXPECT_THAT(CarOf(bo, "Ada")->object.Position(), IsNear(SpawnPoint(bo, 0), 1.5f));
    EXPECT_TRUE(CarOf(bo, "Ada")->IsRemoteCopy());
    EXPECT_THAT(CarOf(ada, "Bo")->object.Position(), IsNear(SpawnPoint(ada, 1), 1.5f));
    EXPECT_THAT(Rows(ada), testing::UnorderedElementsAre("Ada", "Bo"));
    // Over Ada's car on Bo's screen floats her name; over Bo's own car, none.
    ASSERT_TRUE(RunUntil([&] {
        const KZ_NicknameText3D* const nick = CarOf(bo, "Ada")->object.Get<KZ_NicknameText3D>();
        return nick && nick->text && nick->text->text == "Ada";
    }));
    ASSERT_TRUE(RunUntil([&] {
        bo.MakeCurrent();
        return !Own(bo).object.Get<KZ_NicknameText3D>()->text->object.IsActiveSelf();
    }));

    // Ada's row on Bo's screen takes Bo's car three metres to the right of hers, facing her way.
    ASSERT_TRUE(RunUntil([&] { return Rows(bo).size() == 2; }));
    bo.MakeCurrent();
    for (const auto& row : KZ_UICanvasManager::Instance()->allNetworkPlayerScores) {
        // In spite of its name, nickeGit is the row's teleport: it moves the local player's car to
        // the player of that row.
        if (row->playerName->text == "Ada") row->nickeGit();
    }
    const Object& adas = CarOf(bo, "Ada")->object;
    // If Ada's car stood at the origin with its right side along x, Bo's would land at (3, 0, 0).
    EXPECT_THAT(Own(bo).object.Position(), IsNear(adas.Position() + adas.Right() * 3.f, 0.3f));
    EXPECT_LT(Distance(Own(bo).object.Forward(), adas.Forward()), 0.01f);

    // Online, pausing leaves the clock running for everyone.
    ada.MakeCurrent();
    std::vector<bool> announced;
    KZ_GameplayManager::OnRacePaused().Subscribe([&](bool paused) { announced.push_back(paused); });
    // The pause is still announced, once and with true, so that the local screen can react even
    // though time runs on.
    Race(ada)->Pause();
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_THAT(announced, testing::ElementsAre(true));
}

TEST_F(OnlineRace, TheStandingsFollowTheStreamedScoresAndOnlyTheOwnerBanks) {
    TestApp& ada = Player("Ada", 0);
    TestApp& bo = Player("Bo", 1);
    ASSERT_TRUE(Racing({&ada, &bo}));
    ASSERT_TRUE(SeeEachOther({&ada, &bo}, 2));
    int banked = 0;
    bo.MakeCurrent();
    // Subscribed while Bo is current, so the counter hears only what is banked on Bo's client.
    KZ_PlayerManager::OnDriftScoreAchieved().Subscribe([&](KZ_PlayerManager&) { ++banked; });
    const int boCoins = KZ_API::GetCoins();

    // Ada's combo of 4000 points ends: banked on her client, streamed to Bo's.
    ada.MakeCurrent();
    KZ_PlayerManager& adaCar = Own(ada);
    // The combo is written straight into the car. totalDriftTime is what is left before it ends,
    // so after about half a second the 4000 points move to the total, the 12 coins go to the
    // profile and the open points fall to 0.
    adaCar.currentDriftPoints = 4000;
    adaCar.currentDriftCoins = 12;
    adaCar.totalDriftTime = 0.5f;
    ASSERT_TRUE(RunUntil([&] { return adaCar.currentDriftPoints == 0; }));
    EXPECT_EQ(adaCar.totalDriftPoints, 4000);
    ada.MakeCurrent();
    EXPECT_EQ(KZ_API::GetCoins(), 10000 + 12);
    ASSERT_TRUE(RunUntil([&] { return CarOf(bo, "Ada")->totalDriftPoints == 4000; }));
    // Bo has no points yet, so Ada's streamed 4000 put her first on his client too.
    EXPECT_EQ(Race(bo)->allNetworkPlayersInOrder.front().Get(), CarOf(bo, "Ada"));
    ASSERT_TRUE(RunUntil([&] { return Rows(bo) == std::vector<std::string>{"Ada", "Bo"}; }));
    EXPECT_EQ(banked, 0) << "a copy never banks";
    bo.MakeCurrent();
    EXPECT_EQ(KZ_API::GetCoins(), boCoins);

    // Bo's open combo already counts in the standings, though the row shows banked points only.
    bo.MakeCurrent();
    // 6000 open points beat Ada's 4000 banked ones. The longer time of 2 s keeps the combo open
    // while the checks below run: once it was banked, the row would show 6000 and no longer 0.
    Own(bo).currentDriftPoints = 6000;
    Own(bo).totalDriftTime = 2;
    ASSERT_TRUE(RunUntil([&] { return Race(ada)->allNetworkPlayersInOrder.front().Get() == CarOf(ada, "Bo"); }));
    ASSERT_TRUE(RunUntil([&] { return Rows(ada) == std::vector<std::string>{"Bo", "Ada"}; }));
    ada.MakeCurrent();
    const KZ_UI_NetworkPlayerScore& top =
        *KZ_UICanvasManager::Instance()->networkPlayerScoreContent->Children().front()->Get<KZ_UI_NetworkPlayerScore>();
    EXPECT_EQ(top.playerPlace->text, "1");
    EXPECT_EQ(top.playerScore->text, "0");
    EXPECT_TRUE(top.isinlanmaBtn->IsActive()) << "the teleport button shows on the others' rows";
}

TEST_F(OnlineRace, ALeaversCarGoesAndTheirRowTurnsRedThenHides) {
    TestApp& ada = Player("Ada", 0);
    TestApp& bo = Player("Bo", 1);
    ASSERT_TRUE(Racing({&ada, &bo}));
    ASSERT_TRUE(SeeEachOther({&ada, &bo}, 2));
    ASSERT_TRUE(RunUntil([&] { return Rows(ada).size() == 2; }));

    Race(bo)->Quit();
    // Quitting has two results that may not come in the same frame: the connection closes and the
    // menu, scene 0, becomes active.
    ASSERT_TRUE(RunUntil([&] { return On(bo).State() == ClientState::Disconnected && Scenes().ActiveIndex() == 0; }));
    ASSERT_TRUE(RunUntil([&] { return Cars(ada).size() == 1; }));
    // The car is already gone here; this short run lets the standings and the rows catch up with
    // that.
    RunFor(0.1f);
    const KZ_GameplayManager& race = *Race(ada);
    EXPECT_EQ(race.allNetworkPlayersInOrder.size(), 1u);
    EXPECT_EQ(race.allNetworkPlayers.size(), 2u) << "the map keeps whoever came";
    ada.MakeCurrent();
    const auto& rows = KZ_UICanvasManager::Instance()->allNetworkPlayerScores;
    ASSERT_EQ(rows.size(), 2u);
    // A row's reference to its player reads as empty once the car is destroyed, and that is how
    // the leaver's row is told from Ada's.
    const auto leaver = std::ranges::find_if(rows, [](const auto& row) { return !row->player; });
    ASSERT_NE(leaver, rows.end());
    EXPECT_EQ((*leaver)->background->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE((*leaver)->object.IsActive());
    // The row has to be seen red and still active first, and then hide by itself within 8 seconds.
    ASSERT_TRUE(RunUntil([&] { return !(*leaver)->object.IsActive(); }, 8));
    EXPECT_EQ(Rows(ada), std::vector<std::string>{"Ada"});
}

TEST_F(OnlineRace, ARestartKeepsOneCarForEachPlayerOnEveryClient) {
    TestApp& ada = Player("Ada", 0);
    TestApp& bo = Player("Bo", 1);
    ASSERT_TRUE(Racing({&ada, &bo}));
    ASSERT_TRUE(SeeEachOther({&ada, &bo}, 2));
    // Kept only to compare addresses. The restart replaces the car, so this pointer must not be
    // followed afterwards.
    const KZ_PlayerManager* const before = &Own(bo);

    Race(bo)->RestartRace();
    ASSERT_TRUE(RunUntil(
        [&] {
            const KZ_GameplayManager* const race = Race(bo);
            return race && race->raceStarted && race->currentPlayerCar.Get() != before;
        },
        15));
    ASSERT_TRUE(SeeEachOther({&ada, &bo}, 2));
    // The extra half second gives a leftover or doubled car time to show up before the count.
    RunFor(0.5f);
    for (TestApp* app : {&ada, &bo}) {
        EXPECT_EQ(Cars(*app).size(), 2u);
        EXPECT_EQ(Race(*app)->allNetworkPlayersInOrder.size(), 2u);
    }
    EXPECT_TRUE(On(bo).InRoom());
    // Bo keeps number 1 through the restart, so his new car starts from the same spawn point, and
    // Ada's client sees it there as well.
    EXPECT_THAT(Own(bo).object.Position(), IsNear(SpawnPoint(bo, 1), 1.5f));
    EXPECT_THAT(CarOf(ada, "Bo")->object.Position(), IsNear(SpawnPoint(ada, 1), 1.5f));
    EXPECT_THAT(CarOf(bo, "Ada")->object.Position(), IsNear(SpawnPoint(bo, 0), 1.5f));
}

TEST_F(OnlineRace, AServerThatDiesLeadsBackToTheMenuWithTheBankedCoinsKept) {
    TestApp& ada = Player("Ada", 0);
    ASSERT_TRUE(Racing({&ada}));
    KZ_PlayerManager& car = Own(ada);
    car.currentDriftPoints = 2500;
    car.currentDriftCoins = 30;
    car.totalDriftTime = 0.5f;
    // The combo must be banked before the server stops, as the test is about coins already in the
    // profile: 10000 + 30.
    ASSERT_TRUE(RunUntil([&] { return car.currentDriftPoints == 0; }));
    ada.MakeCurrent();
    ASSERT_EQ(KZ_API::GetCoins(), 10000 + 30);

    // Nobody calls Quit here, so the client has to notice the loss by itself and find its own way
    // back to the menu.
    Service().Stop();
    ASSERT_TRUE(RunUntil([&] { return Scenes().ActiveIndex() == 0; }, 12));
    ada.MakeCurrent();
    EXPECT_EQ(On(ada).State(), ClientState::Disconnected);
    EXPECT_EQ(KZ_API::GetCoins(), 10000 + 30);
    EXPECT_EQ(KZ_API::GetDriftPoints(), 2500);
}

TEST_F(OnlineRace, EachSeesTheOthersNamesOverTheirCarsNamesakesToo) {
    TestApp& first = Player("Ada", 0);
    TestApp& second = Player("Ada", 1);
    ASSERT_TRUE(Racing({&first, &second}));
    ASSERT_TRUE(SeeEachOther({&first, &second}, 2));
    // CarOf can't tell two players called Ada apart, so this test picks the other car by its being
    // a remote copy.
    const auto nameOver = [](KZ_PlayerManager& car) { return car.object.Get<KZ_NicknameText3D>()->text.Get(); };
    for (auto [app, name] : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
        SCOPED_TRACE(name);
        KZ_PlayerManager* other = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            for (KZ_PlayerManager* const car : Cars(*app)) {
                // The name must have arrived too, since the copy exists for a while before its
                // text is filled in.
                if (car->IsRemoteCopy() && nameOver(*car)->text == "Ada") other = car;
            }
            return other != nullptr;
        }));
        // After one more frame the text has been placed and turned for the latest positions of the
        // car and the camera.
        app->RunFrames();
        const WorldText& over = *nameOver(*other);
        EXPECT_TRUE(over.object.IsActive());
        EXPECT_NEAR(over.object.Position().y - other->object.Position().y, 1.75f, 0.01f) << "upright over the car";
        EXPECT_LT(Distance(over.object.Forward(), Camera::Main()->object.Forward()), 0.01f) << "turned to the camera";
        EXPECT_FALSE(nameOver(Own(*app))->object.IsActive()) << "none over the player's own car";
    }
}

TEST_F(OnlineRace, APlayerNumberOfAnotherTypeReadsAsNoneAndTheCarStillStarts) {
    TestApp& ada = Player("Ada", 3);
    // The value 0 is sent as a 32-bit int. Were it read as a number, Bo would start at spawn point
    // 0, so finding him at 1 shows that it was ignored.
    TestApp& bo = Player("Bo", Value(std::int32_t{0}));
    ASSERT_TRUE(Racing({&ada, &bo}));
    ASSERT_TRUE(SeeEachOther({&ada, &bo}, 2));
    bo.MakeCurrent();
    EXPECT_EQ(KZ_GameplayManager::PlayerNumber(), std::nullopt);
    EXPECT_THAT(bo.Errors(), testing::IsEmpty());
    // Without a number the second to join takes the second spawn point.
    EXPECT_THAT(Own(bo).object.Position(), IsNear(SpawnPoint(bo, 1), 1.5f));
    ada.MakeCurrent();
    EXPECT_EQ(KZ_GameplayManager::PlayerNumber(), 3);
    EXPECT_THAT(Own(ada).object.Position(), IsNear(SpawnPoint(ada, 3), 1.5f));
}

TEST_F(OnlineRace, ACopyShowsTheStreamedScoreAndDropsAMalformedOne) {
    // View ids come in blocks for each actor, and this is the first one in the block of actor 1.
    // With 1000 ids to a block it would be 1001.
    constexpr int kCarView = protocol::kViewsPerActor + 1;
    server::RawClient owner(Service().Port(), "Cy");
    ASSERT_TRUE(owner.Greet());
    // The id above is right only for actor 1, so the hand-made client has to be the one that
    // creates the room.
    ASSERT_EQ(owner.Create(kRoom), 1);
    owner.Send(protocol::Instantiate{.viewId = kCarView, .resource = "Player Cars/Finch"});
    // The hand-made owner answers the server too, or the server drops it and its car while the city loads.
    const auto serviced = [&](const std::function<bool()>& condition) {
        // The condition is copied into the returned function, because the argument is gone by the
        // time RunUntil calls it. The owner is captured by reference and has to outlive the wait.
        return [&owner, condition] {
            (void)owner.Gets<protocol::Welcome>(0.001f);
            return condition();
        };
    };
    TestApp& ada = NewClient("Ada");
    content::RegisterAll();
    KZ_API::SetMultiplayer(true);
    ASSERT_TRUE(Connected(ada));
    On(ada).JoinRoom(kRoom);
    ASSERT_TRUE(RunUntil(serviced([&] { return On(ada).InRoom(); })));
    Scenes().Load("city");
    ASSERT_TRUE(RunUntil(serviced([&] {
                             const KZ_GameplayManager* const race = Race(ada);
                             // The race may start before the other player's car has been created
                             // here, so both are awaited.
                             return race && race->raceStarted && Find<KZ_PlayerManager>(ada, kCarView);
                         }),
                         15));
    const Ref<KZ_PlayerManager> copy = Find<KZ_PlayerManager>(ada, kCarView);
    const Vec3 at = copy->object.Position();
    std::uint32_t sequence = 0;
    const QVX_AurexSync& sync = *copy->object.Get<QVX_AurexSync>();
    // The vehicle's state as its sync writes it, parked where the copy stands, and then the score. Streams may be
    // lost on the way, so the same update goes again until the copy's sync has taken its part of one.
    // Each update carries its own engine speed, so that a late copy of an earlier one isn't taken for it.
    float rpm = 900;
    const auto stream = [&](const std::vector<Value>& score) {
        // The first update carries 901, the next 902 and so on, which are whole numbers that a
        // float holds exactly, so the comparison below can be exact.
        ++rpm;
        std::vector<Value> values{0.f,
                                  0.f,
                                  0.f,
                                  0.f,
                                  0.f,
                                  0.f,
                                  rpm,
                                  std::int32_t{0},
                                  false,
                                  false,
                                  true,
                                  std::int32_t{1},
                                  std::int32_t{4},
                                  0.f,
                                  0.f,
                                  false,
                                  false,
                                  false,
                                  false,
                                  false,
                                  at,
                                  kIdentity,
                                  kZero,
                                  kZero};
        // The score follows the vehicle's values in the same message, in the order name, open
        // combo, banked points.
        values.insert(values.end(), score.begin(), score.end());
        ASSERT_TRUE(RunUntil(serviced([&] {
            // Each attempt raises the sequence number, even when it repeats the same values, so
            // that a repeat isn't mistaken for an old update.
            owner.Send(protocol::Stream{kCarView, ++sequence, server::Pack(values)}, false);
            return sync.engineRPM == rpm;
        })));
        ada.RunFrames(3);  // the copy takes the streamed points in its next physics step
    };

    stream({std::string("Cy"), 1500.f, 4000.f});
    EXPECT_EQ(copy->nickName, "Cy");
    EXPECT_EQ(copy->currentDriftPoints, 1500);
    EXPECT_EQ(copy->totalDriftPoints, 4000);
    // The subtotal adds the open combo to the banked points: 1500 + 4000 = 5500.
    EXPECT_EQ(copy->SubTotalPoints(), 5500);

    struct Case {
        const char* what;
        std::vector<Value> score;
    };
    // A score is taken whole or not at all. In the second and third rows the name "Cy2" is valid
    // by itself, yet the copy keeps "Cy" because a later value is missing or has the wrong type.
    // The vehicle part of the same message is still applied, which is what ends the wait in
    // stream.
    const Case cases[] = {
        {"a number for the name", {7.f, 10.f, 20.f}},
        {"an int for the open combo", {std::string("Cy2"), std::int32_t{10}, 20.f}},
        {"no banked points", {std::string("Cy2"), 10.f}},
        {"nothing", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        stream(row.score);
        EXPECT_EQ(copy->nickName, "Cy");
        EXPECT_EQ(copy->currentDriftPoints, 1500);
        EXPECT_EQ(copy->totalDriftPoints, 4000);
    }
    // A well-formed score after the bad ones is taken again, so a dropped update doesn't block the
    // following ones.
    stream({std::string(), 0.f, 4200.f});
    EXPECT_EQ(copy->nickName, "") << "an empty name clears it";
    EXPECT_EQ(copy->totalDriftPoints, 4200);
}

TEST(PlayerNumber, ReadsOnlyAByteAndStopsAtTheLastSpawnPoint) {
    TestApp app;
    Network& net = Net();
    // In offline mode a room can be created without a server, which is all that the local player's
    // properties need here.
    net.SetOfflineMode(true);
    ASSERT_TRUE(net.CreateRoom("Alone"));
    struct Case {
        const char* what;
        std::optional<Value> value;
        std::optional<int> number;
    };
    // The type decides, not the value: an int of 1 and the text "1" both read as none. The byte
    // 255 comes back as 255, so PlayerNumber itself sets no upper limit.
    const Case cases[] = {
        {"a byte", Value(std::uint8_t{2}), 2},
        {"the largest byte", Value(std::uint8_t{255}), 255},
        {"an int", Value(std::int32_t{1}), std::nullopt},
        {"a text", Value(std::string("1")), std::nullopt},
        {"none", std::nullopt, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Without this the last row would still see the text left by the row before it, and
        // wouldn't test a missing property.
        net.ForgetLocalProperty(KZ_GameplayManager::kPlayerNumberProperty);
        if (row.value) net.SetLocalProperties({{KZ_GameplayManager::kPlayerNumberProperty, *row.value}});
        EXPECT_EQ(KZ_GameplayManager::PlayerNumber(), row.number);
    }
}

TEST_F(OnlineRace, AnOnlineStartWithoutItsRoomGoesBackToTheMenu) {
    struct Case {
        const char* what;
        bool connect;
        const char* error;
    };
    const Case cases[] = {
        {"no connection", false, "Not connected to the server! Returning back to the lobby..."},
        {"no room", true, "Not in a room! Returning back to the lobby..."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Each case gets a fresh client, so the errors checked at the end are its own.
        TestApp& app = NewClient(row.what);
        content::RegisterAll();
        KZ_API::SetMultiplayer(true);
        if (row.connect) {
            ASSERT_TRUE(Connected(app));
        }
        app.MakeCurrent();
        // The city is loaded directly instead of through the room, which puts the race into an
        // online start that has no room behind it.
        Scenes().Load("city");
        // Waiting for the city first makes sure that the race really began, so that scene 0
        // afterwards means a return.
        ASSERT_TRUE(app.RunUntil([] { return Scenes().ActiveName() == "city"; }));
        ASSERT_TRUE(app.RunUntil([] { return Scenes().ActiveIndex() == 0; }, 3));
        // Exactly one error is expected, so the missing connection must not be reported a second
        // time as a missing room.
        EXPECT_THAT(app.Errors(), testing::ElementsAre(testing::HasSubstr(row.error)));
    }
}

}  // namespace
}  // namespace slipline
