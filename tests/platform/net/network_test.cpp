/*
 * Drives networked clients through rooms, calls, streams and scene loads, mostly against a rooms
 * service inside the test process. The clients are separate apps stepped in turn on one thread, so
 * anything one sends reaches another only while frames run, and a test waits for it with RunUntil.
 * Looking at a client through On or Journal makes it the current app. Reading a journal also
 * empties it, so each expectation covers just what came since the last reading. Where a process
 * has to die, a child process plays the client or the server.
 */
#include <signal.h>

#include "platform/net/net_fixture.h"
#include "server/rooms_fixture.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The service picks a free port and gives it up when it is destroyed on return, so that a child
// process can then listen there.
std::uint16_t FreePort() {
    server::RoomsService probe({.port = 0, .log = [](const std::string&) {}});
    EXPECT_EQ(probe.Start(), "");
    return probe.Port();
}

TEST_F(NetTest, EachChangeRaisesItsCallbacksInOrderBetweenFrames) {
    TestApp& app = NewClient("Ada");
    ASSERT_TRUE(Connected(app));
    On(app).CreateRoom("Order");
    EXPECT_THAT(Journal(app), ElementsAre("connected"));  // The request itself raises nothing.
    ASSERT_TRUE(InRoom(app));
    EXPECT_THAT(Journal(app), ElementsAre("created", "joined"));

    On(app).LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return !On(app).InRoom(); }));
    // Leaving a room leads back to the master, which counts as connecting again.
    EXPECT_THAT(Journal(app), ElementsAre("left room", "connected"));

    // The room went when its only player left, so this creates it anew and "created" is raised
    // before "joined".
    On(app).JoinOrCreateRoom("Order");
    ASSERT_TRUE(InRoom(app));
    On(app).Disconnect();
    // Disconnect raises nothing by itself either: only the callbacks of the join are here, and the
    // rest come with the next frames.
    EXPECT_THAT(Journal(app), ElementsAre("created", "joined"));
    RunFor(0.05f);
    EXPECT_THAT(Journal(app), ElementsAre("left room", "disconnected None"));
}

TEST_F(NetTest, ConnectingWithNoServerFailsCleanly) {
    struct Case {
        const char* server;
        const char* expected;
    };
    // The first address is well formed but nobody answers there. The other two give no address to
    // try, which is a different cause.
    const Case cases[] = {{"127.0.0.1:1", "disconnected ConnectFailed"},
                          {"", "disconnected NoServer"},
                          {"not an address:x", "disconnected NoServer"}};
    for (const Case& test : cases) {
        TestApp& app = NewClientOf(test.server, "Ada");
        On(app).settings.timeoutSeconds = 0.3f;
        const auto start = std::chrono::steady_clock::now();
        // Connect returns true even for an unusable address, and the failure comes later as a
        // callback.
        ASSERT_TRUE(On(app).Connect());
        app.RunFrames();  // A frame never waits for the network.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << test.server;
        ASSERT_TRUE(RunUntil([&] { return !On(app).IsConnected(); })) << test.server;
        EXPECT_THAT(Journal(app), ElementsAre(test.expected)) << test.server;
    }
}

TEST_F(NetTest, ARegionPicksItsAddressAndTheRestGoToTheOneServer) {
    // Nobody answers at the host's own address, so getting connected proves that the region's
    // address was used.
    TestApp& app = NewClientOf("127.0.0.1:1", "Ada");
    On(app).settings.regions["eu"] = Address();
    On(app).settings.fixedRegion = "eu";
    ASSERT_TRUE(Connected(app));
    EXPECT_EQ(On(app).Region(), "eu");

    TestApp& other = NewClient("Bo");
    On(other).settings.fixedRegion = "asia";  // Not configured: the host's server.
    EXPECT_TRUE(Connected(other));
}

TEST_F(NetTest, ANicknameAndPropertiesSetBeforeConnectingAreCarriedIntoTheRoom) {
    TestApp& host = NewClient("Ada");
    // The number is a std::uint8_t on purpose: the comparison in the guest's copy is by type as
    // well as value, so a widened integer would fail it.
    On(host).SetLocalProperties({{"Ready", false}, {"pNr", std::uint8_t{0}}});
    ASSERT_TRUE(Connected(host));
    On(host).CreateRoom("Carry");
    ASSERT_TRUE(InRoom(host));

    TestApp& guest = NewClient("Bo");
    ASSERT_TRUE(Connected(guest));
    On(guest).JoinRoom("Carry");
    ASSERT_TRUE(InRoom(guest));
    // Actors are numbered from 1 in the order they join, so the room's creator is 1 and the guest
    // 2.
    const NetPlayer* const ada = On(guest).CurrentRoom()->Player(1);
    ASSERT_TRUE(ada);
    EXPECT_EQ(ada->nickname, "Ada");
    EXPECT_EQ(ada->properties, (Properties{{"Ready", false}, {"pNr", std::uint8_t{0}}}));
    EXPECT_TRUE(ada->isMaster);
    // The guest can be in the room some frames before the host hears of it.
    EXPECT_TRUE(RunUntil([&] { return On(host).CurrentRoom()->PlayerCount() == 2; }));
    EXPECT_THAT(Journal(host), testing::Contains("entered Bo"));

    // A change is seen everywhere, the sender too, as a callback.
    On(guest).SetLocalProperties({{"Ready", true}});
    ASSERT_TRUE(RunUntil([&] {
        // Looked up afresh on every pass, and contains comes first because at throws for a missing
        // key.
        const Properties& seen = On(host).CurrentRoom()->Player(2)->properties;
        return seen.contains("Ready") && seen.at("Ready") == Value(true);
    }));
}

TEST_F(NetTest, RoomsAreListedCreatedJoinedAtRandomFilledAndLeft) {
    TestApp& browser = NewClient("Browser");
    std::map<std::string, RoomInfo> listed;
    // An update carries changes, not the whole list, so the map is built up from them. A room that
    // is closed or hidden is dropped just like one that is removed.
    On(browser).roomListUpdate.Subscribe([&](const std::vector<RoomInfo>& changes) {
        for (const RoomInfo& room : changes) {
            if (room.removed || !room.open || !room.visible) {
                listed.erase(room.name);
            } else {
                listed[room.name] = room;
            }
        }
    });
    ASSERT_TRUE(Connected(browser));
    On(browser).JoinLobby();

    TestApp& first = NewClient("First");
    ASSERT_TRUE(Connected(first));
    // The lobby sees a room property because lobbyProperties names it; the check on the listed
    // room below relies on that.
    On(first).CreateRoom("Pair",
                         {.maxPlayers = 2, .properties = {{"scene", std::int32_t{1}}}, .lobbyProperties = {"scene"}});
    ASSERT_TRUE(RunUntil([&] { return listed.contains("Pair"); }));
    EXPECT_EQ(listed["Pair"].properties.at("scene"), Value(std::int32_t{1}));

    TestApp& second = NewClient("Second");
    ASSERT_TRUE(Connected(second));
    On(second).JoinRandomRoom({{"scene", std::int32_t{1}}});
    ASSERT_TRUE(InRoom(second));
    EXPECT_EQ(On(second).CurrentRoom()->name, "Pair");
    EXPECT_EQ(On(second).LocalActor(), 2);
    ASSERT_TRUE(RunUntil([&] { return listed["Pair"].players == 2; }));

    TestApp& third = NewClient("Third");
    ASSERT_TRUE(Connected(third));
    // Throws away the "connected" line, so that the next reading holds the failure alone.
    Journal(third);
    On(third).JoinRoom("Pair");
    // A refused join leaves the client connected to the master and able to try again.
    ASSERT_TRUE(RunUntil([&] { return On(third).State() == ClientState::ConnectedToMaster; }));
    EXPECT_THAT(Journal(third), ElementsAre(fmt::format("join failed {}", static_cast<int>(JoinError::Full))));
    // The only room is full, so a random join finds no match, where a join by name reported Full.
    On(third).JoinRandomRoom();
    ASSERT_TRUE(RunUntil([&] { return On(third).State() == ClientState::ConnectedToMaster; }));
    EXPECT_THAT(Journal(third), ElementsAre(fmt::format("random failed {}", static_cast<int>(JoinError::NoMatch))));

    On(first).LeaveRoom();
    On(second).LeaveRoom();
    // The room is taken off the list once both players have left it.
    EXPECT_TRUE(RunUntil([&] { return !listed.contains("Pair"); }));
}

TEST_F(NetTest, ALateJoinerGetsTheLiveObjectsAndBufferedCallsAndTheStreams) {
    TestApp& host = NewClient("Ada");
    ASSERT_TRUE(Connected(host));
    On(host).CreateRoom("Late");
    ASSERT_TRUE(InRoom(host));
    Object* const car = On(host).Instantiate("Test Car", {1, 2, 3}, Yaw(90));
    ASSERT_TRUE(car);
    NetworkView& view = *car->Get<NetworkView>();
    // Kept as a number, because the view itself is gone once the host has left.
    const int carId = view.ViewId();
    // View ids come in blocks, one for each actor: actor 1 has the block that starts at
    // kViewsPerActor, and its first object takes the next number.
    EXPECT_EQ(carId, 1 * protocol::kViewsPerActor + 1);
    EXPECT_TRUE(view.IsMine());
    // The buffered call is kept for players who join later, the plain one reaches only those
    // present. The late joiner below tells them apart by paint 7 and honks 0.
    view.Call("Paint", CallTarget::AllBuffered, std::int32_t{7});
    view.Call("Honk", CallTarget::All);
    EXPECT_EQ(car->Get<Probe>()->paint, 7);  // A call to all runs here at once.
    EXPECT_EQ(car->Get<Probe>()->honks, 1);
    // These two are sent by no call. They reach the other clients only through the view's stream.
    car->Get<Probe>()->speed = 12.5f;
    car->Get<Probe>()->label = "Finch";

    TestApp& late = NewClient("Bo");
    ASSERT_TRUE(Connected(late));
    On(late).JoinRoom("Late");
    // Waits for the streamed speed and not just for the object, since the copy can exist before
    // the first stream arrives.
    ASSERT_TRUE(RunUntil([&] { return Find(late, view.ViewId()) && Find(late, view.ViewId())->speed == 12.5f; }));
    Probe& copy = *Find(late, view.ViewId());
    EXPECT_EQ(copy.paint, 7);
    EXPECT_EQ(copy.paintedBy, 1);
    EXPECT_EQ(copy.honks, 0);  // Not buffered.
    EXPECT_EQ(copy.label, "Finch");
    EXPECT_FALSE(copy.object.Get<NetworkView>()->IsMine());
    EXPECT_EQ(copy.object.Get<NetworkView>()->OwnerActor(), 1);
    EXPECT_THAT(copy.object.Position(), IsNear(Vec3(1, 2, 3), 1e-5f));

    // Arguments of the wrong type run nothing and change nothing.
    copy.object.Get<NetworkView>()->Call("Paint", CallTarget::All, std::string("red"));
    RunFor(0.1f);
    EXPECT_EQ(car->Get<Probe>()->paint, 7);
    EXPECT_TRUE(host.Logged("came with other arguments"));

    // The owner's leaving takes its object and its buffered calls.
    On(host).LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return !On(late).FindView(carId); }));
    TestApp& later = NewClient("Cy");
    ASSERT_TRUE(Connected(later));
    On(later).JoinRoom("Late");
    ASSERT_TRUE(InRoom(later));
    // Gives a leftover object time to turn up. The room itself still exists, because the second
    // player never left.
    RunFor(0.2f);
    EXPECT_FALSE(On(later).FindView(carId));
}

TEST_F(NetTest, TheLowestActorTakesOverAsMasterAndWithItTheSceneViews) {
    TestApp& a = NewClient("A");
    TestApp& b = NewClient("B");
    TestApp& c = NewClient("C");
    // Each client is in the room before the next one connects, which fixes the actors: A is 1, B
    // is 2 and C is 3.
    for (TestApp* app : {&a, &b, &c}) {
        ASSERT_TRUE(Connected(*app));
        On(*app).SetAutomaticallySyncScene(true);
        On(*app).JoinOrCreateRoom("Crown");
        ASSERT_TRUE(InRoom(*app));
    }
    On(a).LoadLevel("track");
    // Each client builds the scene's object itself, with the fixed view id 5, so finding that view
    // shows that the client has loaded "track".
    ASSERT_TRUE(RunUntil([&] { return On(c).FindView(5) && On(b).FindView(5); }));
    // A scene view has no player as its creator. It counts as the master's, whoever that is at the
    // time.
    EXPECT_TRUE(On(a).FindView(5)->IsMine());
    EXPECT_FALSE(On(b).FindView(5)->IsMine());

    Journal(b);
    On(a).LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return On(b).IsMasterClient(); }));
    // The leaving is told before the new master, so a listener to the second already knows that
    // the first is gone.
    EXPECT_THAT(Journal(b), ElementsAre("left A", "master B"));
    EXPECT_TRUE(On(b).FindView(5)->IsMine());
    EXPECT_FALSE(On(c).FindView(5)->IsMine());
    // With actor 1 gone, B's 2 is lower than C's 3.
    EXPECT_EQ(On(c).CurrentRoom()->master, 2);
}

TEST_F(NetTest, TheMastersLoadMovesTheRoomAndAnyoneElsesMovesOnlyThemselves) {
    TestApp& master = NewClient("Master");
    TestApp& follower = NewClient("Follower");
    for (TestApp* app : {&master, &follower}) {
        ASSERT_TRUE(Connected(*app));
        On(*app).SetAutomaticallySyncScene(true);
        On(*app).JoinOrCreateRoom("Sync");
        ASSERT_TRUE(InRoom(*app));
    }
    On(master).LoadLevel("track");
    ASSERT_TRUE(RunUntil([&] { return Scenes().ActiveName() == "track"; }));
    ASSERT_TRUE(RunUntil([&] {
        follower.MakeCurrent();
        return Scenes().ActiveName() == "track";
    }));

    // Not the master: a load of its own, which the server never hears of.
    On(follower).LoadLevel("menu");
    // Time enough for the load to reach the master, had it been sent.
    RunFor(0.2f);
    follower.MakeCurrent();
    EXPECT_EQ(Scenes().ActiveName(), "menu");
    master.MakeCurrent();
    EXPECT_EQ(Scenes().ActiveName(), "track");

    // One that starts following inside the room loads the room's scene at once.
    TestApp& late = NewClient("Late");
    ASSERT_TRUE(Connected(late));
    On(late).JoinRoom("Sync");
    ASSERT_TRUE(InRoom(late));
    late.MakeCurrent();
    // Joining alone loads nothing while following is off, so no scene is active yet.
    EXPECT_EQ(Scenes().ActiveIndex(), -1);
    On(late).SetAutomaticallySyncScene(true);
    ASSERT_TRUE(RunUntil([&] {
        late.MakeCurrent();
        return Scenes().ActiveName() == "track";
    }));
}

TEST_F(NetTest, AfterASceneLoadOwnObjectsGoForEveryoneAndTheOthersArePlayedAgain) {
    TestApp& stays = NewClient("Stays");
    TestApp& reloads = NewClient("Reloads");
    for (TestApp* app : {&stays, &reloads}) {
        // Following the master's scene stays off here, so the load below concerns one client only.
        ASSERT_TRUE(Connected(*app));
        On(*app).JoinOrCreateRoom("Reload");
        ASSERT_TRUE(InRoom(*app));
    }
    Object* const kept = On(stays).Instantiate("Test Car", {}, {});
    kept->Get<NetworkView>()->Call("Paint", CallTarget::AllBuffered, std::int32_t{4});
    const int keptId = kept->Get<NetworkView>()->ViewId();
    // Belongs to the client that is going to load a scene, so it is the one that must vanish for
    // both.
    const int goneId = On(reloads).Instantiate("Test Car", {}, {})->Get<NetworkView>()->ViewId();
    ASSERT_TRUE(RunUntil([&] { return Find(reloads, keptId) && Find(stays, goneId); }));
    // A Ref and not a plain pointer: it turns false when its object is destroyed, which is tested
    // after the load.
    const Ref<Probe> before = Find(reloads, keptId);

    reloads.MakeCurrent();
    ASSERT_TRUE(Scenes().Load("track"));
    // While it loads, and until the replay, the objects that come wait.
    Object* const during = On(stays).Instantiate("Test Car", {}, {});
    const int duringId = during->Get<NetworkView>()->ViewId();
    // The old copy of the kept object answers to the same id until the load happens, so finding it
    // isn't enough. The other two parts show that the load and the replay are over.
    ASSERT_TRUE(RunUntil([&] { return !Find(stays, goneId) && Find(reloads, keptId) && Find(reloads, duringId); }));
    EXPECT_FALSE(Find(reloads, goneId));
    EXPECT_FALSE(before);  // The copy went with the old scene; this is a new one.
    // The new copy gets its colour from the buffered "Paint", which is replayed with the object.
    EXPECT_EQ(Find(reloads, keptId)->paint, 4);
}

TEST_F(NetTest, WhatIsntTheSendersIsRefusedAndChangesNothing) {
    TestApp& master = NewClient("Master");
    TestApp& guest = NewClient("Guest");
    for (TestApp* app : {&master, &guest}) {
        ASSERT_TRUE(Connected(*app));
        On(*app).JoinOrCreateRoom("Rules", {.properties = {{"scene", std::int32_t{1}}}});
        ASSERT_TRUE(InRoom(*app));
    }
    const int carId = On(master).Instantiate("Test Car", {}, {})->Get<NetworkView>()->ViewId();
    ASSERT_TRUE(RunUntil([&] { return Find(guest, carId); }));
    Journal(guest);

    // Three requests that break three different rules: another player's object, another player's
    // properties, and room properties set by someone who isn't the master.
    On(guest).Destroy(Find(guest, carId)->object);
    On(guest).SetPlayerProperties(1, {{"Ready", true}});
    On(guest).SetRoomProperties({{"scene", std::int32_t{2}}});
    ASSERT_TRUE(RunUntil([&] { return Service().Stats().refusals >= 3; }));
    // A little longer, so that a refusal too many or a late change would still show in the checks
    // below.
    RunFor(0.2f);
    EXPECT_THAT(Journal(guest), ElementsAre("refused not the sender's view", "refused not the sender's player",
                                            "refused not the master client"));
    // The guest's own copy must survive as well, so the destroy isn't carried out ahead of the
    // server's answer.
    EXPECT_TRUE(Find(guest, carId));
    EXPECT_TRUE(Find(master, carId));
    EXPECT_FALSE(On(master).CurrentRoom()->Player(1)->properties.contains("Ready"));
    EXPECT_EQ(On(master).CurrentRoom()->options.properties.at("scene"), Value(std::int32_t{1}));
    EXPECT_EQ(Service().Stats().refusals, 3);
}

TEST_F(NetTest, OfflineTheSameCallsWorkInALocalRoom) {
    // Nobody answers at this address, so whatever works below works without a server.
    TestApp& app = NewClientOf("127.0.0.1:1", "Solo");
    On(app).SetOfflineMode(true);
    EXPECT_TRUE(On(app).IsConnectedAndReady());
    On(app).JoinRandomRoom();
    // Offline keeps the rule that callbacks wait for the next frame, though the client is ready at
    // once.
    EXPECT_THAT(Journal(app), IsEmpty());
    app.RunFrames();
    // There is no room to match, so the random join makes one and its player is the creator.
    EXPECT_THAT(Journal(app), ElementsAre("connected", "created", "joined"));
    EXPECT_TRUE(On(app).IsMasterClient());
    EXPECT_EQ(On(app).LocalActor(), 1);

    Object* const car = On(app).Instantiate("Test Car", {}, {});
    ASSERT_TRUE(car);
    const int carId = car->Get<NetworkView>()->ViewId();
    EXPECT_TRUE(car->Get<NetworkView>()->IsMine());
    car->Get<NetworkView>()->Call("Paint", CallTarget::AllBuffered, std::int32_t{3});
    // Nobody else is in the room, and Others leaves out the caller, so honks stays 0.
    car->Get<NetworkView>()->Call("Honk", CallTarget::Others);
    EXPECT_EQ(car->Get<Probe>()->paint, 3);
    EXPECT_EQ(car->Get<Probe>()->honks, 0);

    On(app).LeaveRoom();
    app.RunFrames();
    EXPECT_THAT(Journal(app), ElementsAre("left room", "connected"));
    // Leaving takes the player's objects with it, offline too.
    EXPECT_FALSE(On(app).FindView(carId));
}

TEST_F(NetTest, AKilledClientIsGoneWithinTenSeconds) {
    TestApp& host = NewClient("Host");
    ASSERT_TRUE(Connected(host));
    // The child joins a room by this name, so it has to exist before the child starts.
    On(host).CreateRoom("Spare");
    ASSERT_TRUE(InRoom(host));
    const pid_t child = SpawnChild("client", Service().Port());
    ASSERT_TRUE(RunUntil([&] { return On(host).CurrentRoom()->PlayerCount() == 2; }, 10));

    // SIGKILL can't be caught, so the child gets no chance to say goodbye and the service has to
    // notice the loss itself.
    kill(child, SIGKILL);
    // Collects the dead child before the clock starts, so the time measured is that of the service
    // alone.
    AwaitExit(child);
    const auto killed = std::chrono::steady_clock::now();
    // Waits a little past the 10 s limit, so a slow removal fails on the measured time.
    ASSERT_TRUE(RunUntil([&] { return On(host).CurrentRoom()->PlayerCount() == 1; }, 12));
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(10));
    EXPECT_THAT(Journal(host), testing::Contains("left Child"));
}

TEST_F(NetTest, AServerThatStopsOrIsKilledDisconnectsEveryClient) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        // A new port for each round, so the second server doesn't depend on the first one's port
        // being free again.
        const std::uint16_t port = FreePort();
        const pid_t server = SpawnChild("server", port);
        TestApp& a = NewClientOf(fmt::format("127.0.0.1:{}", port), "A");
        TestApp& b = NewClientOf(fmt::format("127.0.0.1:{}", port), "B");
        for (TestApp* app : {&a, &b}) {
            ASSERT_TRUE(RunUntil(
                [&] {
                    // The child takes a moment to listen, and an attempt made before that ends in
                    // a disconnect, so connecting is repeated until it holds.
                    if (!On(*app).IsConnected()) On(*app).Connect();
                    return On(*app).IsConnectedAndReady();
                },
                10));
            On(*app).JoinOrCreateRoom("Doomed");
            ASSERT_TRUE(InRoom(*app));
        }
        ASSERT_TRUE(RunUntil([&] { return On(a).CurrentRoom()->PlayerCount() == 2; }));
        Journal(a);
        Journal(b);

        kill(server, signal);
        // On SIGTERM the server can still tell its clients that it is stopping. After SIGKILL they
        // have only its silence to go by, and give up after the 2 s time-out that the fixture
        // sets, well inside the 5 s allowed here.
        const std::string cause = signal == SIGTERM ? "disconnected ServerShutdown" : "disconnected Timeout";
        ASSERT_TRUE(RunUntil([&] { return !On(a).IsConnected() && !On(b).IsConnected(); }, 5)) << signal;
        EXPECT_THAT(Journal(a), ElementsAre("left room", cause));
        EXPECT_THAT(Journal(b), ElementsAre("left room", cause));
        if (signal == SIGTERM) {
            EXPECT_EQ(AwaitExit(server), 0);
        } else {
            // A killed child has no exit status of its own to check. It is only collected.
            AwaitExit(server);
        }
    }
}

}  // namespace
}  // namespace slipline

namespace slipline {
namespace {

using namespace protocol;

TEST_F(NetTest, AStaleOrIllTypedStreamChangesNothing) {
    // A raw client writes its messages by hand, because a real view wouldn't send old sequence
    // numbers or wrong types.
    server::RawClient owner(Service().Port(), "Owner");
    ASSERT_TRUE(owner.Greet());
    // The creator is actor 1, so the view id sent next has to come from actor 1's block.
    ASSERT_EQ(owner.Create("Streams"), 1);
    owner.Send(Instantiate{.viewId = kViewsPerActor + 1, .resource = "Test Car"});

    TestApp& app = NewClient("Reader");
    ASSERT_TRUE(Connected(app));
    On(app).JoinRoom("Streams");
    ASSERT_TRUE(RunUntil([&] { return Find(app, kViewsPerActor + 1); }));
    // Sends one stream and returns the copy's speed and label as text. The wait is a fixed time,
    // because a dropped stream gives no sign to wait for.
    const auto stream = [&](std::uint32_t sequence, std::vector<Value> values) {
        owner.Send(Stream{kViewsPerActor + 1, sequence, server::Pack(std::move(values))});
        RunFor(0.05f);
        const Probe& copy = *Find(app, kViewsPerActor + 1);
        return fmt::format("{} {}", copy.speed, copy.label);
    };
    EXPECT_EQ(stream(5, {5.f, std::string("five")}), "5 five");
    EXPECT_EQ(stream(3, {3.f, std::string("three")}), "5 five");  // Older than the last: dropped.
    // The sequence is newer, so only the types can stop it. The label isn't taken either, although
    // a value follows the bad one.
    EXPECT_EQ(stream(6, {std::string("six"), 6.f}), "5 five");    // Wrong types: nothing read.
    // The speed becomes 7, and the label, for which no value came, keeps "five".
    EXPECT_EQ(stream(7, {7.f}), "7 five");                        // Short: what is there is read.
}

}  // namespace
}  // namespace slipline
