/*
 * Turns an upload or a fetch into a JSON request over HTTP and brings its outcome back as a
 * callback. Send files each request in waiting_, checks it on the calling thread and queues a
 * self-contained copy; a worker takes it, performs it and puts the checked reply in finished.
 * Deliver gathers those replies and the requests that failed at once, matches them to waiting_ by
 * id and runs their callbacks. The mutex in Workers guards all that the threads share, while
 * waiting_, failedAtOnce_ and the device token have no lock and belong to the calling thread
 * alone.
 */
#include "platform/net/leaderboard_client.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/random.h>

#include "platform/core/context.h"
#include "platform/core/setup.h"
#include "platform/core/text.h"
#include "platform/storage/prefs.h"

namespace slipline {
namespace {

constexpr int kThreads = 4;
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kBoardKeyDigits = 64;
constexpr const char* kDeviceTokenHeader = "Device-Token";

struct ServerAddress {
    std::string host;
    int port = LeaderboardClient::kDefaultPort;
};

/// HOST, HOST:PORT, [IPV6] or [IPV6]:PORT. A bare IPv6 address has no port.
std::optional<ServerAddress> ParseServer(std::string_view text) {
    // Until a port is read, address.port keeps the default, so "host" and "host:" both get it.
    ServerAddress address;
    std::string_view port;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        address.host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
        if (!rest.empty()) port = rest.substr(1);
    } else if (const auto colon = text.find(':'); colon != std::string_view::npos && text.rfind(':') == colon) {
        address.host = text.substr(0, colon);
        port = text.substr(colon + 1);
    } else {
        address.host = text;
    }
    if (address.host.empty()) return std::nullopt;
    if (!port.empty()) {
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
        // The end is compared too, since from_chars stops quietly at the first character that
        // isn't a digit: "80x" would otherwise pass as 80.
        if (error != std::errc() || end != port.data() + port.size() || address.port < 1 || address.port > 65535)
            return std::nullopt;
    }
    return address;
}

bool IsHexText(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::string MakeDeviceToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // It may fill only part of the buffer or be interrupted by a signal, so the loop asks
        // again for what is still lacking.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (errno != EINTR) {
            // A kernel without getrandom: the library's own reader of the system's source.
            std::random_device system;
            for (; filled < bytes.size(); ++filled) bytes[filled] = static_cast<unsigned char>(system());
        }
    }
    std::string token;
    // Two digits for each byte, with a leading zero kept (10 gives "0a"), so that 32 bytes make
    // the 64 digits that DeviceToken checks for.
    for (const unsigned char byte : bytes) token += fmt::format("{:02x}", byte);
    return token;
}

/// The service's answer, checked: whatever it sends, the game only ever sees a well-formed reply.
LeaderboardReply ReadAnswer(const httplib::Result& result, bool isFetch, int count) {
    if (!result) return {.error = "No answer from the leaderboards: " + httplib::to_string(result.error())};
    // Without exceptions, text that isn't JSON gives a discarded value, which fails the is_object
    // tests below like any other wrong shape.
    const nlohmann::json body = nlohmann::json::parse(result->body, nullptr, /*allow_exceptions=*/false);
    if (result->status != 200) {
        // The service's own explanation goes before the bare status, when it has the expected
        // form.
        if (body.is_object() && body.contains("error") && body["error"].is_string())
            return {.error = body["error"].get<std::string>()};
        return {.error = "The leaderboards answered with status " + std::to_string(result->status)};
    }
    const LeaderboardReply malformed{.error = "The leaderboards' answer is malformed"};
    if (!body.is_object()) return malformed;
    LeaderboardReply reply{.ok = true};
    // An upload needs no more than status 200 and a JSON object; its contents aren't read.
    if (!isFetch) return reply;
    if (!body.contains("entries") || !body["entries"].is_array()) return malformed;
    for (const nlohmann::json& entry : body["entries"]) {
        // Entries beyond the number asked for are dropped unread, so a longer answer can't hand
        // the caller more than count. One bad entry before that spoils the whole reply: no partial
        // list gets out.
        if (static_cast<int>(reply.entries.size()) == count) break;
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("score") ||
            !entry["score"].is_number_integer() || !entry.contains("mine") || !entry["mine"].is_boolean())
            return malformed;
        reply.entries.push_back({.userName = entry["name"].get<std::string>(),
                                 .score = entry["score"].get<std::int64_t>(),
                                 .isMine = entry["mine"].get<bool>()});
    }
    return reply;
}

}  // namespace

/// A copy of everything one request needs, for a worker thread.
struct LeaderboardClient::Request {
    std::uint64_t id = 0;
    bool isFetch = false;
    ServerAddress server;
    std::string path;
    std::string body;
    std::string token;
    int count = 0;
    float timeoutSeconds = 0;
};

/// The threads that send requests, and what passes between them and the main thread. The threads share it, so that
/// quitting never waits for a request that is still connecting: they let go of it when they end.
struct LeaderboardClient::Workers {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    std::vector<std::pair<std::uint64_t, LeaderboardReply>> finished;
    std::set<httplib::Client*> running;
    bool stopping = false;

    static std::shared_ptr<Workers> Start() {
        const auto workers = std::make_shared<Workers>();
        // Each detached thread holds a shared_ptr of its own, so the mutex and queue live until
        // the last thread returns, even after the client has let go.
        for (int i = 0; i < kThreads; ++i) std::thread([workers] { workers->Serve(); }).detach();
        return workers;
    }

    /// Drops what waits and cuts what runs; a request between its start and its connection ends with its time-out,
    /// unheard.
    void Stop() {
        {
            const std::scoped_lock lock(mutex);
            // From here on no reply is added to finished, and each worker returns when it next
            // looks.
            stopping = true;
            queue.clear();
            for (httplib::Client* client : running) client->stop();
        }
        wake.notify_all();
    }

    void Serve() {
        std::unique_lock lock(mutex);
        while (true) {
            // The wait gives up the mutex while it sleeps, and the condition covers a request that
            // was queued before the thread began to wait.
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            const Request request = std::move(queue.front());
            queue.pop_front();
            httplib::Client client(request.server.host, request.server.port);
            // Stop reaches this local client through its address. It is added and removed under
            // the mutex, so a pointer in running is never one to a client that has ended.
            running.insert(&client);
            // The mutex is free during the request, or one slow server would hold up the other
            // workers and the frame that calls Send or Deliver.
            lock.unlock();
            LeaderboardReply reply = Perform(client, request);
            lock.lock();
            running.erase(&client);
            if (!stopping) finished.emplace_back(request.id, std::move(reply));
        }
    }

    static LeaderboardReply Perform(httplib::Client& client, const Request& request) {
        const auto timeout = std::chrono::duration<float>(request.timeoutSeconds);
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        // Each request has a client of its own, so there is no later one to keep the connection
        // for.
        client.set_keep_alive(false);
        const httplib::Headers headers{{kDeviceTokenHeader, request.token}};
        const httplib::Result result = request.isFetch
                                           ? client.Get(request.path, headers)
                                           : client.Post(request.path, headers, request.body, "application/json");
        return ReadAnswer(result, request.isFetch, request.count);
    }
};

LeaderboardClient::LeaderboardClient() = default;

LeaderboardClient::~LeaderboardClient() {
    if (workers_) workers_->Stop();
}

void LeaderboardClient::Upload(Lifetime owner, const std::string& boardKey, const std::string& userName,
                               std::int64_t score, Callback done) {
    // Cut rather than refused, so that a long name still takes part; this also replaces bytes that aren't UTF-8.
    const nlohmann::json body{{"name", TruncateUtf16(userName, kMaxNameUnits)}, {"score", score}};
    Send(owner, boardKey, Request{.path = "/entries", .body = body.dump()}, std::move(done));
}

void LeaderboardClient::FetchToday(Lifetime owner, const std::string& boardKey, Callback done, int count) {
    // The same number goes into the query and into the request, where ReadAnswer uses it as its
    // limit. Zero or less becomes 1.
    count = std::max(1, count);
    Send(owner, boardKey, Request{.isFetch = true, .path = "/today?count=" + std::to_string(count), .count = count},
         std::move(done));
}

void LeaderboardClient::Send(Lifetime owner, const std::string& boardKey, Request request, Callback done) {
    request.id = ++lastId_;
    // Filed before the checks, so that a refused request also gets its callback through Deliver,
    // and never from inside Upload or FetchToday.
    waiting_.emplace(request.id, Waiting{.owner = owner, .done = std::move(done)});
    const std::optional<ServerAddress> server = ParseServer(Host().server);
    if (Host().server.empty()) return Fail(request.id, "No leaderboard server is set");
    if (!server) return Fail(request.id, "The server address \"" + Host().server + "\" is not HOST[:PORT]");
    // Only hexadecimal digits can enter the path, so the key needs no escaping there.
    if (boardKey.size() != kBoardKeyDigits || !IsHexText(boardKey))
        return Fail(request.id, "A board key is 64 hexadecimal digits");
    // This request is already counted: with a limit of 32, the 33rd fails. Failed ones count as
    // well until Deliver takes them out.
    if (static_cast<int>(waiting_.size()) > maxWaiting) return Fail(request.id, "Too many leaderboard requests wait");

    request.path = "/v1/boards/" + boardKey + request.path;
    request.server = *server;
    // Read here rather than by a worker, so that the saved settings are touched only on the
    // calling thread.
    request.token = DeviceToken();
    request.timeoutSeconds = timeoutSeconds;
    if (!workers_) workers_ = Workers::Start();
    {
        const std::scoped_lock lock(workers_->mutex);
        workers_->queue.push_back(std::move(request));
    }
    workers_->wake.notify_one();
}

void LeaderboardClient::Fail(std::uint64_t id, std::string error) {
    failedAtOnce_.emplace_back(id, LeaderboardReply{.error = std::move(error)});
}

void LeaderboardClient::Deliver() {
    // Taken out whole, so that a request which fails inside a callback below goes to a fresh list
    // instead of the one being walked.
    auto ended = std::exchange(failedAtOnce_, {});
    if (workers_) {
        const std::scoped_lock lock(workers_->mutex);
        // Replies are only moved under the mutex; the callbacks run after it is released, because
        // one that sends again locks it itself.
        std::ranges::move(workers_->finished, std::back_inserter(ended));
        workers_->finished.clear();
    }
    // A callback may send again: that request joins the lists for a later frame.
    for (auto& [id, reply] : ended) {
        const auto found = waiting_.find(id);
        if (found == waiting_.end()) continue;
        const Waiting waiting = std::move(found->second);
        // Erased before the callback runs, so that its place is free again if the callback sends
        // another request.
        waiting_.erase(found);
        // The owner is looked at now, not when the request ended, since it may have gone in
        // between. The entry is removed either way.
        if (waiting.owner && waiting.done) waiting.done(reply);
    }
}

const std::string& LeaderboardClient::DeviceToken() {
    if (deviceToken_.empty()) {
        deviceToken_ = Prefs::GetString(kDeviceTokenKey);
        // A saved value of another length or with other characters is replaced and saved anew,
        // which makes this device a new one to the service.
        if (deviceToken_.size() != 2 * kTokenBytes || !IsHexText(deviceToken_)) {
            deviceToken_ = MakeDeviceToken();
            Prefs::SetString(kDeviceTokenKey, deviceToken_);
        }
    }
    return deviceToken_;
}

LeaderboardClient& Leaderboards() { return Shared<LeaderboardClient>(); }

}  // namespace slipline
