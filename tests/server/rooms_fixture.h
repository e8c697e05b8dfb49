#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/connection.h"
#include "server/rooms/rooms_service.h"
#include "support/test_app.h"

namespace slipline::server {

using namespace protocol;

/// A client that speaks the protocol by hand, to see exactly what the server answers.
class RawClient {
public:
    explicit RawClient(std::uint16_t port, std::string nickname = "Player", std::uint32_t version = kVersion)
        : nickname_(std::move(nickname)) {
        EXPECT_EQ(connection_.Open("127.0.0.1", port, 2, version), "");
    }

    /// Connects, greets and waits for the welcome.
    [[nodiscard]] bool Greet(Properties properties = {}) {
        if (!Until([&] { return connection_.IsConnected(); })) return false;
        Send(Hello{kVersion, nickname_, std::move(properties)});
        return Await<Welcome>().has_value();
    }

    void Send(const ToServer& message, bool reliable = true) {
        connection_.Send(message, reliable);
        connection_.Flush();
    }
    void SendBytes(std::span<const std::uint8_t> bytes) {
        connection_.SendBytes(bytes);
        connection_.Flush();
    }

    /// The first message of that kind, from what has come or what comes within the time; the others stay in the inbox.
    template <class T>
    std::optional<T> Await(float seconds = 2) {
        std::optional<T> found;
        Until(
            [&] {
                const auto match =
                    std::ranges::find_if(inbox, [](const ToClient& m) { return std::holds_alternative<T>(m); });
                if (match == inbox.end()) return false;
                found = std::get<T>(*match);
                inbox.erase(match);
                return true;
            },
            seconds);
        return found;
    }

    /// Whether a message of that kind arrives within the time.
    template <class T>
    bool Gets(float seconds = 0.3f) {
        return Await<T>(seconds).has_value();
    }

    /// How the server ended the connection, if it did within the time.
    std::optional<Goodbye> AwaitClose(float seconds = 3) {
        if (!Until([&] { return closed_.has_value(); }, seconds)) return std::nullopt;
        return closed_;
    }

    /// Creates a room and answers this client's actor number there, or 0.
    int Create(std::string room, RoomOptions options = {}) {
        Send(CreateRoom{std::move(room), std::move(options), false});
        const auto joined = Await<RoomJoined>();
        return joined ? joined->actor : 0;
    }
    int Join(std::string room) {
        Send(JoinRoom{std::move(room)});
        const auto joined = Await<RoomJoined>();
        return joined ? joined->actor : 0;
    }

    std::deque<ToClient> inbox;

private:
    bool Until(const std::function<bool()>& condition, float seconds = 2) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Pump() {
        Connection::Arrival arrival;
        while (connection_.Poll(arrival)) {
            if (arrival.kind == Connection::Arrival::Kind::Message) inbox.push_back(std::move(arrival.message));
            if (arrival.kind == Connection::Arrival::Kind::Closed) closed_ = arrival.goodbye;
        }
    }

    std::string nickname_;
    Connection connection_;
    std::optional<Goodbye> closed_;
};

/// A rooms service on a free loopback port, with its log kept for the test.
class RoomsTest : public testing::Test {
protected:
    RoomsTest() {
        settings.port = 0;
        settings.log = [this](const std::string& line) {
            const std::lock_guard lock(mutex_);
            log_.push_back(line);
            if (std::getenv("ROOMS_LOG")) fprintf(stderr, "%s\n", line.c_str());
        };
    }

    void Start() {
        service_ = std::make_unique<RoomsService>(settings);
        ASSERT_EQ(service_->Start(), "");
    }
    std::uint16_t Port() const { return service_->Port(); }
    RoomsService& Service() { return *service_; }

    /// A greeted client.
    std::unique_ptr<RawClient> Client(std::string nickname = "Player") {
        auto client = std::make_unique<RawClient>(Port(), std::move(nickname));
        EXPECT_TRUE(client->Greet());
        return client;
    }

    int LogLines(std::string_view containing) {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(std::ranges::count_if(
            log_, [&](const std::string& line) { return line.find(containing) != std::string::npos; }));
    }

    RoomsSettings settings;

private:
    std::mutex mutex_;
    std::vector<std::string> log_;
    std::unique_ptr<RoomsService> service_;
};

inline PackedValues Pack(std::vector<Value> values) {
    PackedValues packed;
    for (const Value& value : values) packed.Add(value);
    return packed;
}

}  // namespace slipline::server
