// The rooms service as players meet it: a real slipline-server process, and players that are each a process of their
// own (room_client), over loopback.

#include <chrono>
#include <cstring>
#include <memory>

#include <signal.h>

#include "support/child_process.h"
#include "support/lossy_relay.h"
#include "support/test_app.h"

namespace slipline {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kGoneWithin = 10;  ///< s, for a player whose game was killed and for a server that was.

/// A slipline-server on a free port, and the players of a test, each a process of its own.
class RoomsAcrossProcesses : public testing::Test {
protected:
    void SetUp() override { StartServer(); }

    /// Another server on a fresh port; later players go to it.
    void StartServer() {
        // A port found free may be taken by someone else before the server opens it: then it tries another.
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = FreeLoopbackPort();
            server_ = std::make_unique<ChildProcess>(
                ChildProcess::Beside("slipline-server"),
                std::vector<std::string>{"--port", std::to_string(port_), "--data-dir", data_.Path()});
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (server_->Running() && Clock::now() < deadline) {
                if (server_->AwaitMention("rooms: listening", 0.1f)) return;
            }
        }
        FAIL() << "the server does not start:\n" << server_->Transcript();
    }
    ChildProcess& Server() { return *server_; }
    std::uint16_t Port() const { return port_; }

    /// A player who has connected, to the server or to the relay before it.
    ChildProcess& Player(const std::string& nickname, const LossyRelay* relay = nullptr) {
        const std::uint16_t port = relay ? relay->Port() : port_;
        players_.push_back(std::make_unique<ChildProcess>(
            ChildProcess::Beside("room_client"),
            std::vector<std::string>{"--server", "127.0.0.1:" + std::to_string(port), "--nickname", nickname}));
        ChildProcess& player = *players_.back();
        player.Tell("connect");
        Heard(player, "connected");
        return player;
    }

    /// The next line from `who` that starts so, or a failure that shows what it said.
    static std::string Heard(ChildProcess& who, std::string_view prefix, float seconds = 5) {
        if (std::optional<std::string> line = who.Await(prefix, seconds)) return *line;
        ADD_FAILURE() << "no \"" << prefix << "\" within " << seconds << " s from:\n" << who.Transcript();
        return {};
    }
    /// Whether `who` says a line that starts so within the time.
    static bool Says(ChildProcess& who, std::string_view prefix, float seconds = 1) {
        return who.Await(prefix, seconds).has_value();
    }
    /// The view id in "spawned VIEW".
    static std::string Spawn(ChildProcess& who, const std::string& label) {
        who.Tell("spawn " + label);
        const std::string line = Heard(who, "spawned ");
        return line.empty() ? "?" : line.substr(line.find(' ') + 1);
    }

private:
    TempDir data_;
    std::uint16_t port_ = 0;
    std::unique_ptr<ChildProcess> server_;
    std::vector<std::unique_ptr<ChildProcess>> players_;
};

TEST_F(RoomsAcrossProcesses, RoomsAreCreatedListedJoinedByNameAndAtRandomFilledAndLeft) {
    ChildProcess& lobby = Player("Lu");
    lobby.Tell("lobby");
    Heard(lobby, "joined lobby");

    ChildProcess& ada = Player("Ada");
    ada.Tell("create Alpha 3 mode=drift");
    EXPECT_EQ(Heard(ada, "created"), "created");
    EXPECT_EQ(Heard(ada, "joined"), "joined Alpha actor 1 master 1");
    EXPECT_EQ(Heard(lobby, "room Alpha"), "room Alpha 1/3 open");

    ChildProcess& bo = Player("Bo");
    bo.Tell("create Alpha 3");
    EXPECT_EQ(Heard(bo, "create failed"), "create failed RoomExists");
    bo.Tell("join Alpha");
    EXPECT_EQ(Heard(bo, "joined"), "joined Alpha actor 2 master 1");
    EXPECT_EQ(Heard(ada, "entered"), "entered Bo 2");

    ChildProcess& cy = Player("Cy");
    cy.Tell("random mode=grip");
    EXPECT_EQ(Heard(cy, "random failed"), "random failed NoMatch");
    cy.Tell("random mode=drift");
    EXPECT_EQ(Heard(cy, "joined"), "joined Alpha actor 3 master 1");
    EXPECT_EQ(Heard(lobby, "room Alpha 3/3"), "room Alpha 3/3 open");

    // Full: neither by name nor at random.
    ChildProcess& di = Player("Di");
    di.Tell("join Alpha");
    EXPECT_EQ(Heard(di, "join failed"), "join failed Full");
    di.Tell("random");
    EXPECT_EQ(Heard(di, "random failed"), "random failed NoMatch");

    bo.Tell("leave");
    Heard(bo, "left room");
    for (ChildProcess* other : {&ada, &cy}) EXPECT_EQ(Heard(*other, "left"), "left Bo 2");
    EXPECT_EQ(Heard(lobby, "room Alpha 2/3"), "room Alpha 2/3 open");

    // A seat again, and actor numbers are never used twice in a room.
    di.Tell("join Alpha");
    EXPECT_EQ(Heard(di, "joined"), "joined Alpha actor 4 master 1");
    di.Tell("players");
    EXPECT_EQ(Heard(di, "players"), "players 1:Ada* 3:Cy 4:Di");

    for (ChildProcess* player : {&ada, &cy, &di}) {
        player->Tell("leave");
        Heard(*player, "left room");
    }
    EXPECT_EQ(Heard(lobby, "room Alpha 0/"), "room Alpha 0/0 removed");
}

TEST_F(RoomsAcrossProcesses, ALateJoinerGetsTheLiveObjectsAndBufferedCallsButNotThePlainOnes) {
    ChildProcess& ada = Player("Ada");
    ada.Tell("create Garage 4");
    Heard(ada, "joined");
    const std::string red = Spawn(ada, "Red");
    const std::string blue = Spawn(ada, "Blue");
    ada.Tell("paint " + red + " 7");
    ada.Tell("paint " + blue + " 3");
    ada.Tell("honk " + red);
    EXPECT_EQ(Heard(ada, "paint " + red), "paint " + red + " 7 from 1");  // A call to all runs here too.
    EXPECT_EQ(Heard(ada, "honk"), "honk " + red + " from 1");

    ChildProcess& bo = Player("Bo");
    bo.Tell("join Garage");
    Heard(bo, "joined");
    EXPECT_EQ(Heard(bo, "object " + red), "object " + red + " 1 Red");  // Its label streamed in.
    EXPECT_EQ(Heard(bo, "object " + blue), "object " + blue + " 1 Blue");
    EXPECT_EQ(Heard(bo, "paint " + red), "paint " + red + " 7 from 1");
    EXPECT_EQ(Heard(bo, "paint " + blue), "paint " + blue + " 3 from 1");
    EXPECT_FALSE(Says(bo, "honk")) << bo.Transcript();

    // What happens after the join reaches the late joiner as it does everyone.
    ada.Tell("honk " + blue);
    EXPECT_EQ(Heard(bo, "honk"), "honk " + blue + " from 1");
}

TEST_F(RoomsAcrossProcesses, AKilledPlayerIsGoneWithinTenSecondsWithItsObjectsAndTheLowestActorTakesOver) {
    ChildProcess& ada = Player("Ada");
    ada.Tell("create Pit 5");
    Heard(ada, "joined");
    const std::string red = Spawn(ada, "Red");
    ada.Tell("paint " + red + " 7");
    ChildProcess& bo = Player("Bo");
    ChildProcess& cy = Player("Cy");
    for (ChildProcess* player : {&bo, &cy}) {
        player->Tell("join Pit");
        Heard(*player, "object " + red);
    }
    const std::string green = Spawn(bo, "Green");
    bo.Tell("paint " + green + " 2");
    Heard(cy, "paint " + green);

    ada.Signal(SIGKILL);
    const auto killed = Clock::now();
    for (ChildProcess* player : {&bo, &cy}) {
        EXPECT_EQ(Heard(*player, "left", kGoneWithin), "left Ada 1");
        EXPECT_EQ(Heard(*player, "master", 1), "master Bo 2");
        EXPECT_EQ(Heard(*player, "gone", 1), "gone " + red);
    }
    const float seconds = std::chrono::duration<float>(Clock::now() - killed).count();
    EXPECT_LT(seconds, kGoneWithin);
    RecordProperty("killed_player_gone_after_ms", static_cast<int>(seconds * 1000));
    std::printf("A killed player was gone for the others after %.1f s\n", static_cast<double>(seconds));

    // A late joiner sees only what the living left.
    ChildProcess& di = Player("Di");
    di.Tell("join Pit");
    EXPECT_EQ(Heard(di, "joined"), "joined Pit actor 4 master 2");
    EXPECT_EQ(Heard(di, "object"), "object " + green + " 2 Green");
    EXPECT_EQ(Heard(di, "paint"), "paint " + green + " 2 from 2");
    EXPECT_FALSE(Says(di, "object " + red, 0.5f)) << di.Transcript();

    // The master leaves: the lowest actor left takes over, here and on everyone else's.
    bo.Tell("leave");
    for (ChildProcess* player : {&cy, &di}) EXPECT_EQ(Heard(*player, "master"), "master Cy 3");
    di.Tell("players");
    EXPECT_EQ(Heard(di, "players"), "players 3:Cy* 4:Di");
}

TEST_F(RoomsAcrossProcesses, OverAPoorLinkAPlayerGetsAllThatIsReliableAndIsGoneInTimeWhenKilled) {
    LossyRelay relay(Port(), {});
    ChildProcess& ada = Player("Ada");
    ada.Tell("create Far 4");
    Heard(ada, "joined");
    const std::string red = Spawn(ada, "Red");
    for (int colour = 1; colour <= 20; ++colour) ada.Tell(fmt::format("paint {} {}", red, colour));

    ChildProcess& bo = Player("Bo", &relay);
    bo.Tell("join Far");
    EXPECT_EQ(Heard(bo, "joined"), "joined Far actor 2 master 1");
    Heard(bo, "object " + red);
    // Every buffered call, in order, however many datagrams were lost or overtaken.
    for (int colour = 1; colour <= 20; ++colour) {
        EXPECT_EQ(Heard(bo, "paint"), fmt::format("paint {} {} from 1", red, colour));
    }
    const std::string green = Spawn(bo, "Green");
    EXPECT_EQ(Heard(ada, "object " + green), "object " + green + " 2 Green");

    bo.Signal(SIGKILL);
    const auto killed = Clock::now();
    EXPECT_EQ(Heard(ada, "left", kGoneWithin), "left Bo 2");
    EXPECT_EQ(Heard(ada, "gone", 1), "gone " + green);
    const float seconds = std::chrono::duration<float>(Clock::now() - killed).count();
    EXPECT_LT(seconds, kGoneWithin);
    std::printf("A killed player behind a poor link was gone for the others after %.1f s\n",
                static_cast<double>(seconds));
    EXPECT_GT(relay.Dropped(), 0);
}

TEST_F(RoomsAcrossProcesses, AServerThatIsKilledOrStoppedIsADisconnectOnEveryClient) {
    struct Case {
        int signal;
        const char* heard;
        int exitStatus;
    };
    for (const Case& ending :
         {Case{SIGKILL, "disconnected Timeout", -1}, Case{SIGTERM, "disconnected ServerShutdown", 0}}) {
        SCOPED_TRACE(ending.heard);
        if (ending.signal != SIGKILL) {
            ASSERT_NO_FATAL_FAILURE(StartServer());
        }
        LossyRelay poorLink(Port(), {});
        ChildProcess& ada = Player("Ada");
        ChildProcess& bo = Player("Bo", &poorLink);
        ChildProcess& idle = Player("Idle");  // Connected, in no room.
        ada.Tell("create Doomed 4");
        Heard(ada, "joined");
        bo.Tell("join Doomed");
        Heard(bo, "joined");
        Heard(ada, "entered Bo");

        Server().Signal(ending.signal);
        const auto killed = Clock::now();
        for (ChildProcess* player : {&ada, &bo}) Heard(*player, "left room", kGoneWithin);
        for (ChildProcess* player : {&ada, &bo, &idle}) {
            EXPECT_EQ(Heard(*player, "disconnected", kGoneWithin), ending.heard);
        }
        const float seconds = std::chrono::duration<float>(Clock::now() - killed).count();
        EXPECT_LT(seconds, kGoneWithin);
        std::printf("After %s every client was disconnected within %.1f s\n", strsignal(ending.signal),
                    static_cast<double>(seconds));
        EXPECT_EQ(Server().AwaitExit(), ending.exitStatus) << Server().Transcript();
    }
}

}  // namespace
}  // namespace slipline
