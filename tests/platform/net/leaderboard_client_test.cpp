/*
 * Runs the leaderboard client against a real service on a loopback port, and against bare sockets
 * that refuse or stay silent. Several test apps can exist at once, and the global accessors act
 * for the current one, so the helpers make their app current before they send. A request returns
 * at once. Its reply arrives through a callback while frames are being stepped, so each test
 * sends, steps frames until the Outcome is filled, and then looks at what came.
 */
#include "platform/net/leaderboard_client.h"

#include <chrono>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/storage/prefs.h"
#include "server/leaderboard/service.h"
#include "support/test_app.h"

namespace slipline {
namespace {

using Wall = std::chrono::steady_clock;
using testing::HasSubstr;

const std::string& Board() { return DefaultLeaderboardBoards()[1].key; }

double SecondsSince(Wall::time_point start) { return std::chrono::duration<double>(Wall::now() - start).count(); }

/// Runs frames in real time until the condition holds; false after `seconds`. Keeps the longest frame.
bool RunUntil(TestApp& app, const std::function<bool()>& condition, double seconds = 5,
              double* longestFrame = nullptr) {
    // The condition is tested before the first frame, so one that already holds runs no frame at
    // all. The deadline is looked at only between frames.
    const auto start = Wall::now();
    while (!condition()) {
        if (SecondsSince(start) > seconds) return false;
        const auto frame = Wall::now();
        app.RunFrames();
        // Measured before the sleep, so the 2 ms pause never counts as part of a frame.
        if (longestFrame) *longestFrame = std::max(*longestFrame, SecondsSince(frame));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// A listening TCP port on loopback that accepts connections and never answers; or, closed, one that refuses them.
class LoopbackPort {
public:
    // Port 0 lets the system choose a free port, and getsockname reads back which one it was. A
    // socket that is bound but not listening keeps the port reserved while connections to it are
    // refused.
    explicit LoopbackPort(bool listening) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        // The system completes connections from the backlog without an accept, so a client
        // connects, sends and then waits for an answer.
        if (listening) listen(socket_, 8);
    }
    ~LoopbackPort() { close(socket_); }

    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
};

/// What a callback was given, and on which thread.
struct Outcome {
    std::optional<LeaderboardReply> reply;
    std::thread::id thread;

    // The callback holds a pointer to this Outcome, so the Outcome must stay in place for as long
    // as a reply can still arrive.
    LeaderboardClient::Callback Catch() {
        return [this](const LeaderboardReply& got) {
            reply = got;
            thread = std::this_thread::get_id();
        };
    }
    bool Came() const { return reply.has_value(); }
};

class LeaderboardClientTest : public testing::Test {
protected:
    // Port 0 again: the real port is known only after the start, which is why Online() asks the
    // service for it.
    void SetUp() override { ASSERT_EQ(service.Start("127.0.0.1", 0, folder.Path()), std::nullopt); }

    HostSetup Online() const { return {.server = "127.0.0.1:" + std::to_string(service.Port())}; }

    /// Sends from the app and waits for the reply.
    LeaderboardReply Upload(TestApp& app, const std::string& name, std::int64_t score) {
        app.MakeCurrent();
        Outcome outcome;
        // A lifetime that never ends keeps the reply from being dropped.
        Leaderboards().Upload(Lifetime::Forever(), Board(), name, score, outcome.Catch());
        EXPECT_TRUE(RunUntil(app, [&] { return outcome.Came(); }));
        return outcome.reply.value_or(LeaderboardReply{});
    }

    std::vector<LeaderboardEntry> Today(TestApp& app) {
        app.MakeCurrent();
        Outcome outcome;
        Leaderboards().FetchToday(Lifetime::Forever(), Board(), outcome.Catch(), 3);
        EXPECT_TRUE(RunUntil(app, [&] { return outcome.Came(); }));
        // The reply has to be handed over on the thread that steps the frames, not on one that
        // waits for the network.
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
        EXPECT_TRUE(outcome.reply && outcome.reply->ok) << (outcome.reply ? outcome.reply->error : "no reply");
        return outcome.reply ? outcome.reply->entries : std::vector<LeaderboardEntry>{};
    }

    TempDir folder;
    LeaderboardService service;
};

MATCHER_P3(IsEntry, name, score, mine, "") { return arg.userName == name && arg.score == score && arg.isMine == mine; }

TEST_F(LeaderboardClientTest, UploadsAndReadsTodaysBoardWithTheDevicesOwnEntryMarked) {
    TestApp ayse(Online());
    TestApp bora(Online());
    // Non-ASCII letters, double quotes and an apostrophe must all survive the way to the service
    // and back.
    EXPECT_TRUE(Upload(ayse, R"(Ayşe "Hız" Ö'z)", 120).ok);
    EXPECT_TRUE(Upload(bora, "Bora", 300).ok);
    EXPECT_THAT(Today(ayse),
                testing::ElementsAre(IsEntry("Bora", 300, false), IsEntry(R"(Ayşe "Hız" Ö'z)", 120, true)));

    // The device is the token in the saved settings: the same token on another install is the same device.
    ayse.MakeCurrent();
    const std::string token = Prefs::GetString(LeaderboardClient::kDeviceTokenKey);
    EXPECT_THAT(token, testing::MatchesRegex("[0-9a-f]{64}"));
    TestApp again(Online());
    // The token is put in place before this app's first request, so the service takes it for the
    // first device.
    Prefs::SetString(LeaderboardClient::kDeviceTokenKey, token);
    // The lower score of 50 replaces neither the 120 nor the name stored with it, yet the entry is
    // marked as this install's own.
    EXPECT_TRUE(Upload(again, "Ayşe", 50).ok);
    EXPECT_THAT(Today(again),
                testing::ElementsAre(IsEntry("Bora", 300, false), IsEntry(R"(Ayşe "Hız" Ö'z)", 120, true)));
    bora.MakeCurrent();
    EXPECT_NE(Prefs::GetString(LeaderboardClient::kDeviceTokenKey), token);
}

TEST_F(LeaderboardClientTest, ARefusalReachesTheCallbackWithTheServicesMessage) {
    TestApp app(Online());
    const LeaderboardReply reply = Upload(app, "Ada", -5);
    EXPECT_FALSE(reply.ok);
    EXPECT_THAT(reply.error, HasSubstr("whole number"));
    // A name longer than the service keeps is cut, not refused.
    EXPECT_TRUE(Upload(app, "Şükrü the Unbeatable of İstanbul", 1).ok);
    // The cut is at 24 characters, not bytes: the kept text takes 27 bytes in UTF-8, and its last
    // character is the space before "İstanbul".
    EXPECT_THAT(Today(app), testing::ElementsAre(IsEntry("Şükrü the Unbeatable of ", 1, true)));
}

TEST_F(LeaderboardClientTest, ACallbackWhoseOwnerIsGoneIsDropped) {
    TestApp app(Online());
    const Lifetime owner = Shared<LifetimePool>().Begin();
    Outcome dropped, kept;
    Leaderboards().FetchToday(owner, Board(), dropped.Catch());
    Leaderboards().FetchToday(Lifetime::Forever(), Board(), kept.Catch());
    // Ended before any frame has run, so no reply can have been delivered yet.
    Shared<LifetimePool>().End(owner);
    ASSERT_TRUE(RunUntil(app, [&] { return kept.Came(); }));
    // The two replies may come in either order, so after the kept one another 0.2 s of frames
    // gives the other its chance.
    RunUntil(
        app, [] { return false; }, 0.2);
    EXPECT_FALSE(dropped.Came());
}

TEST(LeaderboardClient, WithoutAServerARequestFailsAtTheNextFrame) {
    const LoopbackPort closed(false);
    struct Case {
        std::string server, board, error;
    };
    // The 64-letter key is well formed, so those rows fail on the server alone. 99999 is above the
    // highest port, 65535, and "[::1" lacks its closing bracket. Only the last row gets as far as
    // a connection, which is refused.
    const std::vector<Case> cases{
        {"", std::string(64, 'a'), "No leaderboard server"},
        {"127.0.0.1:99999", std::string(64, 'a'), "not HOST[:PORT]"},
        {"[::1", std::string(64, 'a'), "not HOST[:PORT]"},
        {"127.0.0.1:7", "../../admin", "board key"},
        {closed.Address(), std::string(64, 'a'), "No answer"},
    };
    for (const Case& row : cases) {
        TestApp app({.server = row.server});
        Outcome outcome;
        Leaderboards().Upload(Lifetime::Forever(), row.board, "Ada", 1, outcome.Catch());
        // Even an error that is known at once isn't reported from inside the call.
        EXPECT_FALSE(outcome.Came());
        EXPECT_TRUE(RunUntil(
            app, [&] { return outcome.Came(); }, 2))
            << row.server;
        EXPECT_FALSE(outcome.reply.value_or(LeaderboardReply{.ok = true}).ok);
        EXPECT_THAT(outcome.reply.value_or(LeaderboardReply{}).error, HasSubstr(row.error)) << row.server;
    }
}

TEST(LeaderboardClient, ASilentServerTimesOutWithoutHoldingUpAFrame) {
    const LoopbackPort silent(true);
    // Held by pointer so that the test can end the app at a moment of its choosing.
    auto app = std::make_unique<TestApp>(HostSetup{.server = silent.Address()});
    Leaderboards().timeoutSeconds = 0.3f;
    Outcome outcome;
    const auto start = Wall::now();
    Leaderboards().FetchToday(Lifetime::Forever(), std::string(64, 'a'), outcome.Catch());
    double longestFrame = 0;
    ASSERT_TRUE(RunUntil(
        *app, [&] { return outcome.Came(); }, 5, &longestFrame));
    // A little under the 0.3 s time-out, to leave room for timer rounding.
    EXPECT_GE(SecondsSince(start), 0.25);
    EXPECT_FALSE(outcome.reply->ok);
    // A frame that waited on the network would last the whole time-out.
    EXPECT_LT(longestFrame, Leaderboards().timeoutSeconds / 2);

    // Quitting with a request under way neither waits out its time-out nor runs its callback.
    Leaderboards().timeoutSeconds = 30;
    Outcome abandoned;
    Leaderboards().Upload(Lifetime::Forever(), std::string(64, 'a'), "Ada", 1, abandoned.Catch());
    // Lets the request get under way before the app goes.
    app->Run(0.1f);
    const auto quit = Wall::now();
    app.reset();
    EXPECT_LT(SecondsSince(quit), 1.0);
    // The Outcome outlives the app, so a callback run during the teardown would show here.
    EXPECT_FALSE(abandoned.Came());
}

}  // namespace
}  // namespace slipline
