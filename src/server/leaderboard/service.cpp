/*
 * Serves the leaderboards over HTTP. A request first passes the rate limit, then its route decodes
 * it, checks that the board is known, asks the store and answers in JSON. Handlers run on several
 * pool threads and share one Server: its store and rate limit lock for themselves, the last day
 * seen is atomic, and the settings are only read. Start returns once the listening thread runs or
 * has given up, and Stop joins that thread before the Server is destroyed.
 */
#include "server/leaderboard/service.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "server/leaderboard/rate_limit.h"
#include "server/leaderboard/store.h"

namespace slipline {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
// An idle connection that is kept alive occupies a pool thread, so a long timeout would let a few
// quiet clients hold up the others.
constexpr int kKeepAliveSeconds = 1;
constexpr const char* kJson = "application/json";
constexpr const char* kUsage = "The leaderboards answer GET /v1/boards/KEY/today and POST /v1/boards/KEY/entries";

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Whole days since 1970, rounding down before it too.
std::int64_t DayOf(std::int64_t seconds) {
    // Plain division rounds towards zero and would put the second before 1970 into day 0. Here -1
    // gives -(86400 / 86400) = -1, and -86400 gives -(172799 / 86400) = -1 as well, while 86399
    // gives 0.
    return seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
}

std::string DateOf(std::int64_t day) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

// For the rate limit only. A system clock that is set back would make the time since the last
// refill negative and take tokens away.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Answer(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(body.dump(), kJson);
}

void Refuse(httplib::Response& response, const LeaderboardRefusal& refusal) {
    Answer(response, refusal.status, {{"error", refusal.message}});
}

/// A message for the refusals that the HTTP layer makes by itself.
std::string MessageFor(int status) {
    switch (status) {
        case 400: return "The request is not well-formed HTTP";
        case 404: return kUsage;
        case 413: return "The body is too large";
        case 414: return "The address is too long";
        default: return "The request can't be served";
    }
}

}  // namespace

// Everything that lives from one Start to the next Stop. The listening thread and the handlers
// hold its plain address, so it must stay in place on the heap until that thread has been joined.
struct LeaderboardService::Server {
    // Refers to the service's own settings_, which must outlive this.
    const Settings& settings;
    Clock clock;
    LeaderboardStore store;
    AddressRateLimit rateLimit;
    // Starting at 0 makes the first valid request for a known board after a start clear out old
    // days too, unless today is day 0.
    std::atomic<std::int64_t> lastDay{0};
    httplib::Server http;
    // Set when listening returns, so that Start doesn't wait forever for a server that failed to
    // run.
    std::atomic<bool> ended{false};
    std::thread thread;

    explicit Server(const Settings& settings) : settings(settings) {
        clock = settings.clock ? settings.clock : Clock(SystemSeconds);
        // Set before any serving thread exists, since these are plain fields that the handlers
        // read.
        rateLimit.burst = settings.burst;
        rateLimit.requestsPerSecond = settings.requestsPerSecond;
    }

    bool IsKnown(const std::string& board) const {
        // An exact comparison: decoded keys are lower-case, so a configured key with capitals
        // would never match.
        return std::ranges::any_of(settings.boards, [&](const LeaderboardBoard& known) { return known.key == board; });
    }

    /// Today, and once a day the days that have been kept long enough are forgotten.
    std::int64_t Today() {
        const std::int64_t today = DayOf(clock());
        // When several requests see a new day at once, the exchange hands the old value to one of
        // them, and that one deletes. With today 100 and keepDays 7, days below 93 go and 93 to
        // 100 stay.
        if (lastDay.exchange(today) != today) store.ForgetBefore(today - settings.keepDays);
        return today;
    }

    void Upload(const httplib::Request& request, httplib::Response& response) {
        // The first capture of the route is the board key. A missing header reads as an empty
        // text, which the decoder refuses.
        auto decoded = DecodeUpload(request.matches[1].str(), request.get_header_value(kDeviceTokenHeader),
                                    request.body, settings.limits);
        if (const auto* refusal = std::get_if<LeaderboardRefusal>(&decoded)) return Refuse(response, *refusal);
        const auto& upload = std::get<LeaderboardUpload>(decoded);
        if (!IsKnown(upload.board))
            return Refuse(response, {.status = 404, .message = "There is no board with this key"});
        const std::int64_t now = clock();
        const std::optional<bool> kept = store.Submit(upload, Today(), now);
        // No value means that the store failed. False is a normal outcome, a score that doesn't
        // beat the device's best of the day, and is answered with 200.
        if (!kept) {
            spdlog::error("A leaderboard entry could not be stored");
            return Refuse(response, {.status = 503, .message = "The entry could not be stored; try again later"});
        }
        Answer(response, 200, {{"kept", *kept}});
    }

    void Fetch(const httplib::Request& request, httplib::Response& response) {
        auto decoded = DecodeFetch(request.matches[1].str(), request.get_header_value(kDeviceTokenHeader),
                                   request.get_param_value("count"), settings.limits);
        if (const auto* refusal = std::get_if<LeaderboardRefusal>(&decoded)) return Refuse(response, *refusal);
        const auto& fetch = std::get<LeaderboardFetch>(decoded);
        if (!IsKnown(fetch.board))
            return Refuse(response, {.status = 404, .message = "There is no board with this key"});
        // Read once, so that the date in the answer belongs to the entries even when midnight
        // passes meanwhile.
        const std::int64_t today = Today();
        const auto rows = store.Best(fetch, today);
        if (!rows) {
            spdlog::error("A leaderboard could not be read");
            return Refuse(response, {.status = 503, .message = "The board could not be read; try again later"});
        }
        nlohmann::json entries = nlohmann::json::array();
        for (const LeaderboardRow& row : *rows)
            entries.push_back({{"name", row.userName}, {"score", row.score}, {"mine", row.isMine}});
        Answer(response, 200, {{"day", DateOf(today)}, {"entries", std::move(entries)}});
    }

    void Route() {
        const int threads = std::max(1, settings.threads);
        // The library takes ownership of the pool.
        http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        // The library itself refuses larger bodies, and the error handler below gives that refusal
        // its message.
        http.set_payload_max_length(settings.limits.maxBodyBytes);
        // The library's default also shares the port with any other process that asks, which hides a second server.
        http.set_socket_options([](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        http.set_keep_alive_timeout(kKeepAliveSeconds);
        // Runs before routing, so requests for unknown paths use up the allowance too. Unhandled
        // lets routing go on; Handled sends the response as set here.
        http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            if (rateLimit.Allow(request.remote_addr, SteadySeconds()))
                return httplib::Server::HandlerResponse::Unhandled;
            response.set_header("Retry-After", "1");
            Answer(response, 429, {{"error", "Too many requests from this address; wait a moment"}});
            return httplib::Server::HandlerResponse::Handled;
        });
        // The pattern lets an empty key through, so that the decoder refuses it with the message
        // about board keys.
        http.Post(R"(/v1/boards/([^/]*)/entries)",
                  [this](const httplib::Request& request, httplib::Response& response) { Upload(request, response); });
        http.Get(R"(/v1/boards/([^/]*)/today)",
                 [this](const httplib::Request& request, httplib::Response& response) { Fetch(request, response); });
        // Also called for refusals made by the handlers above. Those already have a body, which
        // must stay; only an empty one is filled in.
        http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) Answer(response, response.status, {{"error", MessageFor(response.status)}});
        });
        http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            spdlog::error("A leaderboard request failed unexpectedly");
            Answer(response, 500, {{"error", "The request failed on the server"}});
        });
    }
};

LeaderboardService::LeaderboardService() : LeaderboardService(Settings{}) {}

LeaderboardService::LeaderboardService(Settings settings) : settings_(std::move(settings)) {}

// Needed because destroying a std::thread that hasn't been joined ends the program.
LeaderboardService::~LeaderboardService() { Stop(); }

std::optional<std::string> LeaderboardService::Start(const std::string& address, int port, const std::string& dataDir) {
    // Frees the old port and database before they may be opened again. A Start that fails
    // therefore leaves the service stopped.
    Stop();
    auto server = std::make_unique<Server>(settings_);
    if (auto error = server->store.Open(dataDir)) return error;
    server->Route();
    // A port picked by the system is written back to `port`, so that Port() and the log give the
    // real number.
    const bool bound =
        port == 0 ? (port = server->http.bind_to_any_port(address)) > 0 : server->http.bind_to_port(address, port);
    if (!bound) return "The leaderboards can't listen on " + address + ":" + std::to_string(port);
    // Captures the plain pointer, which stays valid when ownership moves to server_ below.
    server->thread = std::thread([server = server.get()] {
        server->http.listen_after_bind();
        server->ended = true;
    });
    // Until it runs, stopping it would be missed.
    while (!server->http.is_running() && !server->ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (server->ended) {
        server->thread.join();
        return "The leaderboards could not start serving on " + address + ":" + std::to_string(port);
    }
    // Reached only when serving has begun, so IsRunning() is never true after a failed start.
    server_ = std::move(server);
    port_ = port;
    spdlog::info("Leaderboards listening on {}:{}", address, port);
    return std::nullopt;
}

void LeaderboardService::Stop() {
    if (!server_) return;
    // The order matters: stop() makes listening return, join() waits until it has, and only then
    // may the store go, since handlers use it until the end.
    server_->http.stop();
    server_->thread.join();
    server_.reset();
}

bool LeaderboardService::IsRunning() const { return server_ != nullptr; }

// Keeps its last value after Stop, and is 0 before the first successful start.
int LeaderboardService::Port() const { return port_; }

}  // namespace slipline
