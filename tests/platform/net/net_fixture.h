#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "platform/net/network.h"
#include "platform/scene/resources.h"
#include "platform/scene/scenes.h"
#include "platform/scene/template.h"
#include "server/rooms/rooms_service.h"
#include "support/test_app.h"

namespace slipline {

/// What one client's callbacks said, in order.
struct NetJournal {
    std::vector<std::string> lines;
};

inline std::vector<std::string> TakeNetJournal() { return std::exchange(Shared<NetJournal>().lines, {}); }

/// A networked thing for the tests: it streams a speed and a label, and answers "Paint" and "Honk".
class Probe : public Component, public StreamObserved {
public:
    float speed = 0;
    std::string label;
    int paint = 0;
    int paintedBy = 0;
    int honks = 0;

    void OnCreate() override {
        NetworkView& view = *object.Get<NetworkView>();
        view.Observe(*this);
        view.Answer<std::int32_t>(Life(), "Paint", [this](std::int32_t colour, const MessageInfo& info) {
            paint = colour;
            paintedBy = info.senderActor;
        });
        view.Answer<>(Life(), "Honk", [this] { ++honks; });
    }
    void OnSerializeView(ViewStream& stream, const MessageInfo&) override {
        stream.Serialize(speed);
        stream.Serialize(label);
    }
};

/// A rooms service on a free loopback port, and clients that are each an application of their own, stepped together.
class NetTest : public testing::Test {
protected:
    NetTest() {
        service_ =
            std::make_unique<server::RoomsService>(server::RoomsSettings{.port = 0, .log = [](const std::string&) {}});
        EXPECT_EQ(service_->Start(), "");
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(service_->Port()); }
    server::RoomsService& Service() { return *service_; }

    /// A client of the test's server, with the test's car and scenes registered and its callbacks journaled.
    TestApp& NewClient(std::string nickname) { return NewClientOf(Address(), std::move(nickname)); }
    /// The same, of another server, or of none.
    TestApp& NewClientOf(std::string server, std::string nickname) {
        apps_.push_back(std::make_unique<TestApp>(HostSetup{.server = std::move(server)}));
        TestApp& app = *apps_.back();
        Network& net = Net();
        net.settings.timeoutSeconds = 2;
        net.SetNickname(std::move(nickname));
        Resources::Register("Test Car", [] {
            return Template("Test Car", [](Object& root) {
                root.Add<NetworkView>();
                root.Add<Probe>();
            });
        });
        for (const char* name : {"menu", "track"}) {
            Scenes().Register(name, [](Scene& scene) { scene.Add("Manager").Add<NetworkView>().sceneViewId = 5; });
        }
        const auto note = [](std::string line) { Shared<NetJournal>().lines.push_back(std::move(line)); };
        net.connectedToMaster.Subscribe([note] { note("connected"); });
        net.disconnected.Subscribe(
            [note](DisconnectCause cause) { note("disconnected " + std::string(CauseName(cause))); });
        net.createdRoom.Subscribe([note] { note("created"); });
        net.joinedRoom.Subscribe([note] { note("joined"); });
        net.leftRoom.Subscribe([note] { note("left room"); });
        net.joinedLobby.Subscribe([note] { note("joined lobby"); });
        net.playerEntered.Subscribe([note](const NetPlayer& player) { note("entered " + player.nickname); });
        net.playerLeft.Subscribe([note](const NetPlayer& player) { note("left " + player.nickname); });
        net.masterClientSwitched.Subscribe([note](const NetPlayer& player) { note("master " + player.nickname); });
        const auto failed = [note](const char* what) {
            return [note, what](JoinError error, const std::string&) {
                note(fmt::format("{} failed {}", what, static_cast<int>(error)));
            };
        };
        net.createRoomFailed.Subscribe(failed("create"));
        net.joinRoomFailed.Subscribe(failed("join"));
        net.joinRandomFailed.Subscribe(failed("random"));
        net.refused.Subscribe([note](protocol::Refusal refusal, const std::string&) {
            note("refused " + std::string(protocol::RefusalName(refusal)));
        });
        return app;
    }

    /// Makes the app current, for a look at its state.
    static Network& On(TestApp& app) {
        app.MakeCurrent();
        return Net();
    }
    static std::vector<std::string> Journal(TestApp& app) {
        app.MakeCurrent();
        return TakeNetJournal();
    }

    /// Runs a frame of every client, with a breath between, until the condition holds. The deadline only matters
    /// when the condition never comes, so it is generous: a loaded machine steps city scenes slowly.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        while (true) {
            for (const auto& app : apps_) app->RunFrames();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void RunFor(float seconds) {
        (void)RunUntil([] { return false; }, seconds);
    }

    /// Connects and waits until it is ready.
    [[nodiscard]] bool Connected(TestApp& app) {
        On(app).Connect();
        return RunUntil([&] { return On(app).IsConnectedAndReady(); });
    }
    [[nodiscard]] bool InRoom(TestApp& app) {
        return RunUntil([&] { return On(app).InRoom(); });
    }

    /// The object of the view with that id in the app, or null.
    template <class T = Probe>
    static T* Find(TestApp& app, int viewId) {
        NetworkView* const view = On(app).FindView(viewId);
        return view ? view->object.Get<T>() : nullptr;
    }

private:
    std::unique_ptr<server::RoomsService> service_;
    std::vector<std::unique_ptr<TestApp>> apps_;
};

/// Starts this test program again as a child process: "server" serves rooms on the port until it is signalled;
/// "client" joins the room named "Spare" on a server at the port and stays.
pid_t SpawnChild(const std::string& role, std::uint16_t port);
/// The exit status, or -1 when it was killed by a signal or doesn't end within the time.
int AwaitExit(pid_t pid, float seconds = 5);

}  // namespace slipline
