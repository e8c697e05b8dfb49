/*
 * Runs a rooms server and talks to it over client connections, checking what each client receives,
 * what the server logs and what it counts. Settings that a test changes are written before
 * Start(); clients connect after it, send requests and wait for typed answers. Separate
 * connections have no order between them, so where one client's request depends on another's, the
 * test first waits for a message that proves the earlier one took effect. Waiting for a message
 * also takes it, so a later wait for the same type finds the next one.
 */
#include "server/rooms_fixture.h"
#include "support/lossy_relay.h"

namespace slipline::server {
namespace {

TEST_F(RoomsTest, AClientOfAnotherVersionIsToldSo) {
    Start();
    RawClient stranger(Port(), "Old", kVersion + 1);
    EXPECT_EQ(stranger.AwaitClose(), Goodbye::VersionMismatch);
    EXPECT_EQ(LogLines(fmt::format("protocol version {}, and this server speaks {}", kVersion + 1, kVersion)), 1);
}

TEST_F(RoomsTest, JoiningByNameFailsForEachReasonAndFillsUp) {
    Start();
    auto host = Client("Host");
    // Two places: the host takes one as actor 1 and second the other, so third finds the room
    // full.
    ASSERT_EQ(host->Create("Dock", {.maxPlayers = 2}), 1);
    EXPECT_EQ(LogLines("room \"Dock\" created"), 1);

    auto second = Client(), third = Client();
    second->Send(CreateRoom{"Dock", {}, false});
    EXPECT_EQ(second->Await<JoinFailed>()->error, JoinError::RoomExists);
    second->Send(JoinRoom{"Nowhere"});
    EXPECT_EQ(second->Await<JoinFailed>()->error, JoinError::NotFound);
    // Neither failed request used up an actor number or left second in a room: it enters as 2.
    EXPECT_EQ(second->Join("Dock"), 2);
    third->Send(JoinRoom{"Dock"});
    EXPECT_EQ(third->Await<JoinFailed>()->error, JoinError::Full);

    // The host closes the room; once someone leaves there is space, but it stays closed.
    host->Send(SetRoomFlags{false, true});
    ASSERT_TRUE(second->Gets<RoomChanged>(1));
    second->Send(LeaveRoom{});
    // third must ask only once the place is free; any sooner the answer could be Full, which would
    // say nothing about the closed room.
    ASSERT_TRUE(second->Gets<RoomLeft>(1));
    third->Send(JoinRoom{"Dock"});
    EXPECT_EQ(third->Await<JoinFailed>()->error, JoinError::Closed);
}

TEST_F(RoomsTest, ActorNumbersAreNeverReusedAndTheLowestTakesOverAsMaster) {
    Start();
    auto a = Client("A"), b = Client("B"), c = Client("C");
    ASSERT_EQ(a->Create("Yard"), 1);
    ASSERT_EQ(b->Join("Yard"), 2);
    ASSERT_EQ(c->Join("Yard"), 3);

    b->Send(LeaveRoom{});
    ASSERT_TRUE(b->Gets<RoomLeft>(1));
    // Takes the notice of b's departure from c, so that the PlayerLeft awaited below is the
    // master's. b then comes back as 4, though nobody holds 2 any more.
    ASSERT_TRUE(c->Gets<PlayerLeft>(1));
    EXPECT_EQ(b->Join("Yard"), 4);

    a.reset();  // The master goes: the lowest of 3 and 4 takes over.
    const auto left = c->Await<PlayerLeft>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, 1);
    EXPECT_EQ(left->master, 3);
}

TEST_F(RoomsTest, AClientThatFallsSilentOnASlowLinkIsGoneAfterTheTimeOutAndNoLater) {
    settings.timeoutMs = 2000;
    Start();
    // A link of 100 ms round trip, where ENet's resends, and with them its own looks for a vanished peer, come so far
    // apart that one of them finds it gone only twice the time-out after it fell silent.
    LossyRelay slow(Port(), {.delayMs = 50, .jitterMs = 0, .loss = 0});
    RawClient far(slow.Port(), "Far");
    ASSERT_TRUE(far.Greet());
    ASSERT_EQ(far.Create("Outpost"), 1);
    const auto silent = std::chrono::steady_clock::now();  // It is never serviced again, so it answers nothing.

    auto near = Client("Near");
    ASSERT_EQ(near->Join("Outpost"), 2);
    const auto left = near->Await<PlayerLeft>(10);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, 1);
    const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - silent).count();
    // With a time-out of 2000 ms the bound is 1.25 * 2000 / 1000 = 2.5 s; finding the peer gone
    // only after twice the time-out, 4 s, fails.
    EXPECT_LT(seconds, 1.25f * static_cast<float>(settings.timeoutMs) / 1000) << "gone only after " << seconds << " s";
}

TEST_F(RoomsTest, AClientWhoseServerFallsSilentOnASlowLinkIsClosedAfterItsTimeOut) {
    Start();
    LossyRelay slow(Port(), {.delayMs = 50, .jitterMs = 0, .loss = 0});
    RawClient far(slow.Port(), "Far");  // Waits 2 s for a silent server.
    ASSERT_TRUE(far.Greet());
    ASSERT_EQ(far.Create("Outpost"), 1);

    slow.Cut();
    const auto cut = std::chrono::steady_clock::now();
    // No goodbye can cross the cut link, so the close carries no reason: it has to come from the
    // client's own time-out.
    EXPECT_EQ(far.AwaitClose(10), Goodbye::None);
    const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - cut).count();
    // The client's 2 s and half a second more, part of which covers datagrams the relay already
    // held at the cut: they still go out, up to about 50 ms after it.
    EXPECT_LT(seconds, 2.5f) << "closed only after " << seconds << " s";
}

TEST_F(RoomsTest, AClientThatStoodStillLongerThanItsTimeOutStillHasItsServer) {
    Start();
    RawClient loading(Port(), "Loading");  // Waits 2 s for a silent server.
    ASSERT_TRUE(loading.Greet());
    std::this_thread::sleep_for(std::chrono::seconds(3));  // A long scene load, say: nothing is serviced.
    // The first request after 3 s of standing still, beyond the client's 2 s, has to be answered
    // as if nothing had happened.
    EXPECT_EQ(loading.Create("Still here"), 1);
    EXPECT_FALSE(loading.AwaitClose(0.5f));
}

TEST_F(RoomsTest, JoinRandomPicksOnlyAnOpenRoomWithTheExpectedProperties) {
    Start();
    auto owner = Client();
    auto other = Client();
    ASSERT_EQ(owner->Create("Free ride", {.properties = {{"gametype", std::int32_t{0}}}}), 1);
    // Its creator alone fills it, so asking for gametype 1 matches a room that has no place left.
    ASSERT_EQ(other->Create("Timed", {.maxPlayers = 1, .properties = {{"gametype", std::int32_t{1}}}}), 1);

    auto seeker = Client();
    seeker->Send(JoinRandom{{{"gametype", std::int32_t{1}}}, 0});  // Timed is full.
    EXPECT_EQ(seeker->Await<JoinFailed>()->error, JoinError::NoMatch);
    // Free ride is open and has space, so only the type of the 0 can make this fail.
    seeker->Send(JoinRandom{{{"gametype", std::uint8_t{0}}}, 0});  // Same number, other type.
    EXPECT_EQ(seeker->Await<JoinFailed>()->error, JoinError::NoMatch);
    seeker->Send(JoinRandom{{{"gametype", std::int32_t{0}}}, 0});
    const auto joined = seeker->Await<RoomJoined>();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->name, "Free ride");
}

TEST_F(RoomsTest, TheLobbyListsRoomsAsChanges) {
    Start();
    auto early = Client();
    // Both are properties of the room, but only "scene" is named for the lobby, so the list must
    // leave "secret" out.
    ASSERT_EQ(early->Create("Early", {.properties = {{"scene", std::int32_t{1}}, {"secret", true}},
                                      .lobbyProperties = {"scene"}}),
              1);
    auto browser = Client();
    browser->Send(JoinLobby{});
    ASSERT_TRUE(browser->Gets<LobbyJoined>(1));
    const auto first = browser->Await<RoomList>();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->rooms.size(), 1u);
    EXPECT_EQ(first->rooms[0].properties, (Properties{{"scene", std::int32_t{1}}}));  // Only the listed one.
    EXPECT_EQ(first->rooms[0].players, 1);

    auto late = Client();
    ASSERT_EQ(late->Create("Late"), 1);
    const auto added = browser->Await<RoomList>();
    ASSERT_TRUE(added);
    // One entry, not two: Early hasn't changed since the first list and isn't sent again.
    ASSERT_EQ(added->rooms.size(), 1u);
    EXPECT_EQ(added->rooms[0].name, "Late");

    late->Send(LeaveRoom{});
    const auto removed = browser->Await<RoomList>();
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->rooms[0].name, "Late");
    EXPECT_TRUE(removed->rooms[0].removed);
}

TEST_F(RoomsTest, ALateJoinerGetsLiveObjectsAndBufferedCallsButNotALeaversOnes) {
    Start();
    auto stays = Client("Stays"), leaves = Client("Leaves");
    ASSERT_EQ(stays->Create("Harbour"), 1);
    ASSERT_EQ(leaves->Join("Harbour"), 2);

    stays->Send(Instantiate{10001, "Player Cars/Finch", {1, 0, 0}, {1, 0, 0, 0}, 0, {}});
    stays->Send(Call{10001, "Paint", CallTarget::AllBuffered, Pack({std::int32_t{3}})});
    stays->Send(Call{10001, "Honk", CallTarget::All, {}});  // Not buffered: a late joiner never hears it.
    leaves->Send(Instantiate{20001, "Player Cars/Finch", {2, 0, 0}, {1, 0, 0, 0}, 0, {}});
    // This call is on view 7, not on the leaver's object, so removing 20001 along with its calls
    // wouldn't be enough to drop it. It has to go because its sender left.
    leaves->Send(Call{7, "NetworkPlayerSpawned", CallTarget::AllBuffered, Pack({std::int32_t{20001}})});
    ASSERT_TRUE(stays->Gets<CallRelay>(1));

    leaves.reset();
    const auto gone = stays->Await<Destroyed>();
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->viewId, 20001);

    auto late = Client("Late");
    ASSERT_EQ(late->Join("Harbour"), 3);
    const auto object = late->Await<Instantiated>();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->owner, 1);
    EXPECT_EQ(object->object.viewId, 10001);
    const auto call = late->Await<CallRelay>();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->call.method, "Paint");
    EXPECT_EQ(call->sender, 1);
    // The object and Paint were all there was to replay: no 20001, no Honk and nothing the leaver
    // had buffered.
    EXPECT_FALSE(late->Gets<Instantiated>());
    EXPECT_FALSE(late->Gets<CallRelay>());
}

TEST_F(RoomsTest, AClientThatLoadsASceneLosesItsObjectsAndIsPlayedTheOthersAgain) {
    Start();
    auto master = Client(), reloader = Client();
    ASSERT_EQ(master->Create("Circuit"), 1);
    ASSERT_EQ(reloader->Join("Circuit"), 2);
    master->Send(Instantiate{10001, "Car", {}, {1, 0, 0, 0}, 0, {}});
    reloader->Send(Instantiate{20001, "Car", {}, {1, 0, 0, 0}, 0, {}});
    reloader->Send(Call{20001, "Spawned", CallTarget::OthersBuffered, {}});
    ASSERT_TRUE(master->Gets<CallRelay>(1));
    // Takes the first delivery of 10001, so that the Instantiated awaited after SceneReady can
    // only be the replayed one.
    ASSERT_TRUE(reloader->Gets<Instantiated>(1));

    // SceneLoading alone removes the reloader's objects for the others; the replay waits for
    // SceneReady and comes between ReplayBegin and ReplayEnd.
    reloader->Send(SceneLoading{});
    EXPECT_EQ(master->Await<Destroyed>()->viewId, 20001);
    reloader->Send(SceneReady{});
    ASSERT_TRUE(reloader->Gets<ReplayBegin>(1));
    EXPECT_EQ(reloader->Await<Instantiated>()->object.viewId, 10001);
    ASSERT_TRUE(reloader->Gets<ReplayEnd>(1));
    EXPECT_FALSE(reloader->Gets<CallRelay>());  // Its own buffered call went with its object.
}

TEST_F(RoomsTest, WhatIsntTheSendersToDoIsRefusedAndRelaysNothing) {
    Start();
    auto master = Client("Master"), guest = Client("Guest");
    ASSERT_EQ(master->Create("Strict"), 1);
    ASSERT_EQ(guest->Join("Strict"), 2);
    master->Send(Instantiate{10001, "Car", {}, {1, 0, 0, 0}, 0, {}});
    // The car must exist before the guest touches it; otherwise the first case could be refused
    // for an unknown view instead.
    ASSERT_TRUE(guest->Gets<Instantiated>(1));

    struct Case {
        const char* what;
        ToServer request;
        Refusal refusal;
    };
    // The guest is actor 2, while view 10001, player 1 and the id 10002 belong to the master's
    // side. Each request is refused for who sends it or for the view it names.
    const Case cases[] = {
        {"streaming another's object", Stream{10001, 1, Pack({1.f})}, Refusal::NotYourView},
        {"streaming a scene view as a client", Stream{5, 1, Pack({1.f})}, Refusal::NotYourView},
        {"destroying another's object", Destroy{10001}, Refusal::NotYourView},
        {"setting another's properties", SetPlayerProperties{1, {{"Ready", true}}}, Refusal::NotYourPlayer},
        {"changing the room's properties", SetRoomProperties{{{"scene", std::int32_t{2}}}}, Refusal::NotMaster},
        {"closing the room", SetRoomFlags{false, false}, Refusal::NotMaster},
        {"changing the room's scene", LoadScene{"city"}, Refusal::NotMaster},
        {"instantiating with another's id", Instantiate{10002, "Car", {}, {1, 0, 0, 0}, 0, {}}, Refusal::BadViewId},
        {"calling on a view that doesn't exist", Call{30001, "Go", CallTarget::All, {}}, Refusal::UnknownView},
    };
    for (const Case& test : cases) {
        const int before = Service().Stats().refusals;
        guest->Send(test.request);
        const auto refused = guest->Await<Refused>();
        ASSERT_TRUE(refused) << test.what;
        EXPECT_EQ(refused->refusal, test.refusal) << test.what << ": " << refused->text;
        EXPECT_EQ(Service().Stats().refusals, before + 1) << test.what;
    }
    EXPECT_EQ(LogLines("refused"), static_cast<int>(std::size(cases)));
    // Only this check takes the default wait; those after it pass 0 and look at what has come by
    // then.
    EXPECT_FALSE(master->Gets<StreamRelay>());
    EXPECT_FALSE(master->Gets<Destroyed>(0));
    EXPECT_FALSE(master->Gets<RoomChanged>(0));
    EXPECT_FALSE(master->Gets<SceneChanged>(0));
    EXPECT_FALSE(master->Gets<PlayerChanged>(0));
    EXPECT_FALSE(master->Gets<CallRelay>(0));

    // The master may do what the guest may not.
    master->Send(LoadScene{"city"});
    EXPECT_EQ(guest->Await<SceneChanged>()->scene, "city");
}

TEST_F(RoomsTest, AnOversizedMessageIsRefusedAndOneFarTooLargeNeverArrives) {
    Start();
    auto client = Client();
    // A real message padded past the limit, so that its size and not its type is what gets it
    // refused: TooLarge, not InvalidMessage.
    std::vector<std::uint8_t> large = Encode(JoinLobby{});
    large.resize(kMaxMessageBytes + 100);
    client->SendBytes(large);
    EXPECT_EQ(client->Await<Refused>()->refusal, Refusal::TooLarge);

    // Past the transport's own limit nothing reaches the message check, so not even a refusal
    // comes back.
    large.resize(kMaxTransportBytes * 2);
    client->SendBytes(large);
    EXPECT_FALSE(client->Gets<Refused>(0.5f));
    // The connection is still good.
    EXPECT_EQ(client->Create("After"), 1);
}

TEST_F(RoomsTest, AFloodingClientIsCutOffAndTheOthersCarryOn) {
    settings.messagesPerSecond = 100;
    settings.floodLimit = 200;
    Start();
    auto flood = Client("Flood"), calm = Client("Calm");
    ASSERT_EQ(flood->Create("Busy"), 1);
    for (int i = 0; i < 1000; ++i) flood->Send(SetNickname{"Flood"});
    const auto refused = flood->Await<Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->refusal, Refusal::Flooding) << refused->text;
    EXPECT_EQ(flood->AwaitClose(), Goodbye::Flooding);
    EXPECT_EQ(LogLines("closed: flooding"), 1);
    EXPECT_EQ(calm->Create("Quiet"), 1);
}

TEST_F(RoomsTest, ConnectionsFromOneAddressAreBounded) {
    settings.maxConnectionsPerAddress = 2;
    Start();
    // Both stay connected to the end of the test and so hold the two places; dropping one would
    // make room for third.
    auto first = Client(), second = Client();
    RawClient third(Port());
    EXPECT_EQ(third.AwaitClose(), Goodbye::TooManyFromAddress);
    EXPECT_EQ(LogLines("already 2 connections from that address"), 1);
}

TEST_F(RoomsTest, NothingButAGreetingComesFirst) {
    Start();
    RawClient rude(Port());
    ASSERT_FALSE(rude.Await<Welcome>(0.3f));  // Connected, not greeted.
    // A well-formed message, refused here only because no greeting came before it.
    rude.Send(JoinLobby{});
    EXPECT_EQ(rude.Await<Refused>()->refusal, Refusal::InvalidMessage);
    rude.SendBytes(std::vector<std::uint8_t>{0, 1, 2});
    EXPECT_EQ(rude.Await<Refused>()->refusal, Refusal::InvalidMessage);
}

TEST_F(RoomsTest, StopSaysGoodbyeToEveryClient) {
    Start();
    // a will be in a room and b in none: the goodbye must not depend on it.
    auto a = Client(), b = Client();
    ASSERT_EQ(a->Create("Last"), 1);
    Service().Stop();
    EXPECT_EQ(a->AwaitClose(), Goodbye::ServerShutdown);
    EXPECT_EQ(b->AwaitClose(), Goodbye::ServerShutdown);
}

}  // namespace
}  // namespace slipline::server
