/*
 * Runs the leaderboard service on a loopback port and talks to it with HTTP requests written by
 * hand, so that status codes, JSON bodies and sender addresses are tested as a client meets them.
 * Upload and Today build on Send, and Rows reduces an answer to tuples that compare easily. Tests
 * on the fixture share its folder, its port and a clock that moves only when the test changes it.
 * The kill and start-up tests make their own services, because they need control over the process
 * or the port.
 */
#include <atomic>
#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/leaderboard/rate_limit.h"
#include "server/leaderboard/service.h"
#include "support/test_app.h"

namespace slipline {
namespace {

using nlohmann::json;
using testing::HasSubstr;

// Returns a reference into the list of default boards, so that list has to outlive the call.
const std::string& Board() { return DefaultLeaderboardBoards()[0].key; }
std::string BoardPath(const std::string& board = Board()) { return "/v1/boards/" + board; }

/// A device's token: 64 hexadecimal digits, different for each number.
std::string Device(int number) { return fmt::format("{:064x}", number + 1); }

// 19,876 days after the epoch is 2024-06-02, here at 12:00 UTC. Noon is far from both ends of the
// day, so a test can add a few seconds without reaching another day's board.
constexpr std::int64_t kNoon = 19'876 * 86'400 + 12 * 3'600;

// A status of 0 means that no usable reply came, for instance because the connection failed. The
// body stays null when the reply has no end of headers.
struct Answer {
    int status = 0;
    json body;
};

/// One HTTP request over a socket of its own, from `source` (another loopback address is another sender).
Answer Send(int port, const std::string& method, const std::string& path, const std::string& token,
            const std::string& body = "", const char* source = "127.0.0.1") {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one for the sending side.
    sockaddr_in from{.sin_family = AF_INET};
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // Binding before connecting fixes the address the service sees as the sender, which the rate
    // limit test relies on.
    if (bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(socket);
        return {};
    }
    // "Connection: close" asks the service to hang up after its reply. The receive loop below
    // depends on it, since it reads until the end of the stream and never looks at a length.
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n";
    if (!token.empty()) request += "Device-Token: " + token + "\r\n";
    if (method == "POST")
        request += fmt::format("Content-Type: application/json\r\nContent-Length: {}\r\n", body.size());
    request += "\r\n" + body;
    // With MSG_NOSIGNAL, a connection that the service has already closed gives an error here and
    // not a SIGPIPE that would end the whole test program.
    send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, got);
    close(socket);

    Answer answer;
    // "HTTP/1.1 200" is 12 characters: the version and a space fill the first 9, and the status is
    // the 3 digits from offset 9.
    if (reply.size() < 12) return answer;
    answer.status = std::stoi(reply.substr(9, 3));
    const auto start = reply.find("\r\n\r\n");
    // The false turns exceptions off: a body that isn't JSON becomes a discarded value, which is
    // not an object, so Rows finds no entries in it.
    if (start != std::string::npos) answer.body = json::parse(reply.substr(start + 4), nullptr, false);
    return answer;
}

Answer Upload(int port, int device, const json& entry, const std::string& board = Board()) {
    return Send(port, "POST", BoardPath(board) + "/entries", Device(device), entry.dump());
}

Answer Today(int port, int device, const std::string& board = Board()) {
    return Send(port, "GET", BoardPath(board) + "/today", Device(device));
}

/// (name, score, mine) of each entry, in the order they came.
std::vector<std::tuple<std::string, std::int64_t, bool>> Rows(const Answer& answer) {
    std::vector<std::tuple<std::string, std::int64_t, bool>> rows;
    // An answer without entries, such as a refusal, gives the same empty list as a board that
    // nobody has played on.
    if (!answer.body.is_object() || !answer.body.contains("entries")) return rows;
    for (const json& entry : answer.body["entries"])
        rows.emplace_back(entry["name"].get<std::string>(), entry["score"].get<std::int64_t>(),
                          entry["mine"].get<bool>());
    return rows;
}

/// A service on a free loopback port, on a clock that the test sets.
class LeaderboardServiceTest : public testing::Test {
protected:
    LeaderboardService::Settings Settings() {
        LeaderboardService::Settings settings;
        // The service calls this while the test may be changing the time, hence the atomic. The
        // lambda holds a pointer to the fixture, so the service must not outlive it.
        settings.clock = [this] { return now.load(); };
        return settings;
    }

    // May be called again to replace the running service. The new one uses the same folder and
    // gets a port of its own, so requests have to go to the updated `port`. Start answers with
    // nothing on success and with the reason otherwise.
    void Start(LeaderboardService::Settings settings) {
        service = std::make_unique<LeaderboardService>(std::move(settings));
        ASSERT_EQ(service->Start("127.0.0.1", 0, folder.Path()), std::nullopt);
        port = service->Port();
    }
    void SetUp() override { Start(Settings()); }

    TempDir folder;
    std::atomic<std::int64_t> now = kNoon;
    // Declared after the folder and the clock, so it is destroyed before them and never runs
    // without them.
    std::unique_ptr<LeaderboardService> service;
    int port = 0;
};

TEST_F(LeaderboardServiceTest, KeepsOneBestEntryPerDeviceBestFirstAndMarksTheAskersOwn) {
    EXPECT_EQ(Upload(port, 1, {{"name", "Ada"}, {"score", 120}}).body, json({{"kept", true}}));
    EXPECT_EQ(Upload(port, 2, {{"name", "Bora"}, {"score", 150}}).body["kept"], true);
    EXPECT_EQ(Upload(port, 1, {{"name", "Ada"}, {"score", 90}}).body["kept"], false);  // Worse: the best stays.
    // Moves the clock by one second so that Cem reaches 150 after Bora did. Equal scores rank by
    // who got there first, which puts Bora above Cem.
    ++now;
    EXPECT_EQ(Upload(port, 3, {{"name", "Cem"}, {"score", 150}}).body["kept"], true);  // A tie, reached later.
    // A better score replaces the whole entry, the name included: "Ada" is gone from the rows
    // below.
    EXPECT_EQ(Upload(port, 1, {{"name", "Ada B."}, {"score", 200}}).body["kept"], true);

    using Row = std::tuple<std::string, std::int64_t, bool>;
    EXPECT_THAT(Rows(Today(port, 3)),
                testing::ElementsAre(Row{"Ada B.", 200, false}, Row{"Bora", 150, false}, Row{"Cem", 150, true}));
    // Device 9 has uploaded nothing, so no row may be marked as its own.
    EXPECT_THAT(Rows(Today(port, 9)), testing::Each(testing::FieldsAre(testing::_, testing::_, false)));
    EXPECT_EQ(Rows(Send(port, "GET", BoardPath() + "/today?count=1", Device(1))),
              (std::vector{Row{"Ada B.", 200, true}}));
    // Another board is another table.
    EXPECT_TRUE(Rows(Today(port, 1, DefaultLeaderboardBoards()[1].key)).empty());
}

TEST_F(LeaderboardServiceTest, ANewUtcDayStartsEmpty) {
    now = kNoon + 12 * 3'600 - 1;  // 23:59:59
    Upload(port, 1, {{"name", "Ada"}, {"score", 500}});
    EXPECT_EQ(Today(port, 1).body["day"], "2024-06-02");
    EXPECT_EQ(Rows(Today(port, 1)).size(), 1u);
    // This second crosses midnight UTC. The same running service has to switch to the new day by
    // its clock alone.
    ++now;
    const Answer tomorrow = Today(port, 1);
    EXPECT_EQ(tomorrow.body["day"], "2024-06-03");
    EXPECT_TRUE(Rows(tomorrow).empty());
    // Yesterday's best doesn't stand in the way of today's first, lower score.
    EXPECT_EQ(Upload(port, 1, {{"name", "Ada"}, {"score", 10}}).body["kept"], true);
    EXPECT_EQ(std::get<1>(Rows(Today(port, 1)).at(0)), 10);
}

TEST_F(LeaderboardServiceTest, NamesComeBackByteForByte) {
    const std::vector<std::string> names{
        R"(Ali "Hız" O'Neil)", "İğdırlı Şükrü ÇÖĞÜŞ ı", R"(back\slash {"json"})", "", "🏎️ drift",
        "<b>not markup</b>",   std::string(24, 'x'),    "🏁🏁🏁🏁🏁🏁🏁🏁🏁🏁🏁🏁",  // 24 UTF-16 units, the longest allowed
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A device keeps just one entry, so each name needs its own. The scores fall from 1000 by
        // one each time, which makes the best-first order the same as the order of the list.
        ASSERT_EQ(Upload(port, int(i), {{"name", names[i]}, {"score", 1000 - int(i)}}).status, 200) << names[i];
    }
    std::vector<std::string> read;
    for (const auto& [name, score, mine] : Rows(Today(port, 0))) read.push_back(name);
    EXPECT_EQ(read, names);
}

TEST_F(LeaderboardServiceTest, RefusesWhatItCantServeWithAClearMessageAndStoresNothing) {
    // Has the right form for a key but belongs to no board, so it gets past the check that "1234"
    // fails and is refused by the lookup.
    const std::string unknown(64, 'a');
    // The name is too long as well, so the 413 expected for this body shows that its size is
    // judged before its content.
    const std::string bigBody = json{{"name", std::string(2000, 'x')}, {"score", 1}}.dump();
    struct Case {
        std::string method, path, token, body;
        int status;
        std::string message;
    };
    const std::string entries = BoardPath() + "/entries";
    const std::vector<Case> cases{
        {"POST", BoardPath(unknown) + "/entries", Device(1), R"({"name":"a","score":1})", 404, "no board"},
        {"GET", BoardPath(unknown) + "/today", Device(1), "", 404, "no board"},
        {"POST", BoardPath("1234") + "/entries", Device(1), R"({"name":"a","score":1})", 404, "64 hexadecimal"},
        {"POST", entries, "", R"({"name":"a","score":1})", 400, "Device-Token header is missing"},
        {"POST", entries, "not-hex", R"({"name":"a","score":1})", 400, "64 hexadecimal"},
        {"GET", BoardPath() + "/today", "", "", 400, "Device-Token"},
        {"POST", entries, Device(1), R"({"name":"a","score":1.5})", 400, "whole number"},
        {"POST", entries, Device(1), R"({"name":"a","score":"12"})", 400, "whole number"},
        {"POST", entries, Device(1), R"({"name":"a","score":-1})", 400, "whole number"},
        {"POST", entries, Device(1), R"({"name":"a","score":1e300})", 400, "whole number"},
        {"POST", entries, Device(1), R"({"name":"a","score":99999999999})", 400, "whole number"},
        {"POST", entries, Device(1), R"({"name":"a"})", 400, "score is missing"},
        {"POST", entries, Device(1), R"({"score":3})", 400, "name is missing"},
        {"POST", entries, Device(1), R"({"name":7,"score":3})", 400, "must be a text"},
        {"POST", entries, Device(1), R"({"name":"a\nb","score":3})", 400, "control characters"},
        {"POST", entries, Device(1), json{{"name", std::string(25, 'x')}, {"score", 3}}.dump(), 400, "at most 24"},
        {"POST", entries, Device(1), "🏁🏁🏁🏁🏁🏁🏁🏁🏁🏁🏁🏁🏁", 400, "JSON object"},
        {"POST", entries, Device(1), R"({"name":"a","score":3)", 400, "JSON object"},
        {"POST", entries, Device(1), "[1,2]", 400, "JSON object"},
        {"POST", entries, Device(1), "{\"name\":\"\xff\",\"score\":3}", 400, "JSON object"},
        {"POST", entries, Device(1), bigBody, 413, "too large"},
        {"GET", BoardPath() + "/today?count=0", Device(1), "", 400, "count"},
        {"GET", BoardPath() + "/today?count=x", Device(1), "", 400, "count"},
        {"GET", "/v1/boards", Device(1), "", 404, "GET /v1/boards/KEY/today"},
        {"GET", entries, Device(1), "", 404, "POST /v1/boards/KEY/entries"},
    };
    // All these requests come from one address, so the default rate limit has to leave room for
    // them; otherwise a row would get 429 in place of its own status.
    for (const Case& row : cases) {
        const Answer answer = Send(port, row.method, row.path, row.token, row.body);
        EXPECT_EQ(answer.status, row.status) << row.method << " " << row.path << " " << row.body;
        // value() throws unless the body is a JSON object, so every refusal has to come as one.
        EXPECT_THAT(answer.body.value("error", ""), HasSubstr(row.message)) << row.path << " " << row.body;
    }
    EXPECT_TRUE(Rows(Today(port, 1)).empty());
    // A float that is whole is a whole number.
    EXPECT_EQ(Upload(port, 1, {{"name", "a"}, {"score", 7.0}}).body["kept"], true);
}

TEST_F(LeaderboardServiceTest, AnAddressThatFloodsIsRefusedWhileOthersAreServed) {
    LeaderboardService::Settings settings = Settings();
    settings.burst = 3;
    // At this rate one request takes 100 s to come back, so nothing is refilled while the test
    // runs and the fourth request is sure to be refused.
    settings.requestsPerSecond = 0.01;
    Start(std::move(settings));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Today(port, 1).status, 200);
    const Answer refused = Today(port, 1);
    EXPECT_EQ(refused.status, 429);
    EXPECT_THAT(refused.body.value("error", ""), HasSubstr("Too many requests"));
    // The device is the same and only the sender's address differs, so the limit is shown to count
    // by address and not by token.
    EXPECT_EQ(Send(port, "GET", BoardPath() + "/today", Device(1), "", "127.0.0.2").status, 200);
}

TEST(AddressRateLimit, RefillsAtItsRateUpToTheBurst) {
    AddressRateLimit limit;
    limit.burst = 2;
    limit.requestsPerSecond = 1;
    // The caller passes the time in seconds, so no waiting is needed. Both requests of the burst
    // go at 0. At 0.5 only half a request is back, at 1.6 more than one; taking it leaves 0.6,
    // which has grown to just 0.7 at 1.7.
    EXPECT_TRUE(limit.Allow("a", 0));
    EXPECT_TRUE(limit.Allow("a", 0));
    EXPECT_FALSE(limit.Allow("a", 0.5));
    EXPECT_TRUE(limit.Allow("a", 1.6));  // One came back in the last second...
    EXPECT_FALSE(limit.Allow("a", 1.7));
    EXPECT_TRUE(limit.Allow("a", 100));  // ...and a long pause gives no more than the burst.
    EXPECT_TRUE(limit.Allow("a", 100));
    EXPECT_FALSE(limit.Allow("a", 100));
}

// The service runs in a child process that is killed right after it acknowledged an upload.
TEST(LeaderboardService, AnAcknowledgedScoreSurvivesAKill) {
    TempDir folder;
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The fork comes before any service exists, because threads don't carry over into a child. The
    // child starts its own service and sends the port back through the pipe, with 0 for a failed
    // start.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LeaderboardService service;
        const int port = service.Start("127.0.0.1", 0, folder.Path()) ? 0 : service.Port();
        // _exit runs no destructors, so the child's copy of `folder` can't touch the directory
        // that the parent still uses.
        if (write(pipe[1], &port, sizeof port) != sizeof port || port == 0) _exit(2);
        while (true) pause();
    }
    int port = 0;
    const bool told = read(pipe[0], &port, sizeof port) == sizeof port;
    close(pipe[0]);
    close(pipe[1]);
    const Answer acknowledged = told ? Upload(port, 1, {{"name", "Ada"}, {"score", 321}}) : Answer{};
    // SIGKILL can't be caught, so the service gets no chance to save anything on the way out. The
    // score has to be in the folder by the time the upload is answered.
    kill(child, SIGKILL);
    // Waits until the child is really gone before another service opens the same folder. The
    // assertions come after this, so a failed one leaves no child running.
    waitpid(child, nullptr, 0);
    ASSERT_NE(port, 0);
    ASSERT_EQ(acknowledged.status, 200);

    LeaderboardService again;
    ASSERT_EQ(again.Start("127.0.0.1", 0, folder.Path()), std::nullopt);
    EXPECT_EQ(Rows(Today(again.Port(), 1)),
              (std::vector<std::tuple<std::string, std::int64_t, bool>>{{"Ada", 321, true}}));
}

TEST(LeaderboardService, SaysWhyItCantStart) {
    TempDir folder;
    LeaderboardService first;
    ASSERT_EQ(first.Start("127.0.0.1", 0, folder.Path()), std::nullopt);
    LeaderboardService second;
    // The first service holds the port, so the second can't have it. If Start did succeed,
    // value_or would give an empty text and the match would fail without an exception.
    EXPECT_THAT(second.Start("127.0.0.1", first.Port(), folder.Path()).value_or(""), HasSubstr("can't listen"));
    EXPECT_FALSE(second.IsRunning());
    first.Stop();
    EXPECT_FALSE(first.IsRunning());
}

}  // namespace
}  // namespace slipline
