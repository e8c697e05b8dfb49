// room_client: one player of the rooms service in a process of its own, for the tests that run a real server and
// several clients. It plays the platform's client at 50 frames a second of real time and is driven by lines on its
// standard input; what happens comes out on its standard output, a line each.
//
//   room_client --server HOST:PORT --nickname NAME
//
// Commands                         Answers and events
//   connect                          connected | disconnected CAUSE
//   lobby                            joined lobby, then room NAME PLAYERS/MAX open|closed|removed, as rooms change
//   create NAME MAX [KEY=VALUE...]   created, joined NAME actor N master M | create failed ERROR
//   join NAME                        joined ... | join failed ERROR
//   random [KEY=VALUE...]            joined ... | random failed ERROR
//   leave                            left room
//   spawn LABEL                      spawned VIEW; a probe that streams its label
//   paint VIEW COLOUR                a buffered call to all: paint VIEW COLOUR from ACTOR, here and there
//   honk VIEW                        a plain call to all: honk VIEW from ACTOR
//   players                          players ACTOR:NAME ... with * after the master
//   quit
// Also: entered NAME ACTOR, left NAME ACTOR, master NAME ACTOR, object VIEW OWNER LABEL (once its label has
// streamed in), gone VIEW, refused WHY, error TEXT. Properties are strings and are all listed in the lobby.

#include <cstdio>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>
#include <poll.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/host/application.h"
#include "platform/net/network.h"
#include "platform/scene/resources.h"
#include "platform/scene/template.h"

namespace slipline {
namespace {

constexpr float kFrameSeconds = 0.02f;
/// By JoinError; the decoder lets no other value through.
constexpr std::string_view kJoinErrors[] = {"RoomExists", "NotFound", "Full",         "Closed",
                                            "NoMatch",    "BadName",  "TooManyRooms", "Busy"};
static_assert(std::size(kJoinErrors) == protocol::kJoinErrorCount);

template <class... Args>
void Say(fmt::format_string<Args...> format, Args&&... args) {
    std::fputs((fmt::format(format, std::forward<Args>(args)...) + '\n').c_str(), stdout);
    std::fflush(stdout);
}

/// A networked thing with a label that streams and a colour that is painted by remote call.
class Probe : public Component, public StreamObserved {
public:
    std::string label;

    void OnCreate() override {
        NetworkView& view = *object.Get<NetworkView>();
        view.Observe(*this);
        view.Answer<std::int32_t>(Life(), "Paint", [&view](std::int32_t colour, const MessageInfo& info) {
            Say("paint {} {} from {}", view.ViewId(), colour, info.senderActor);
        });
        view.Answer<>(Life(), "Honk",
                      [&view](const MessageInfo& info) { Say("honk {} from {}", view.ViewId(), info.senderActor); });
    }
    void OnDestroy() override {
        if (const NetworkView* const view = object.Get<NetworkView>()) Say("gone {}", view->ViewId());
    }
    void OnSerializeView(ViewStream& stream, const MessageInfo&) override {
        const bool seen = !label.empty();
        stream.Serialize(label);
        if (seen || label.empty()) return;
        const NetworkView& view = *object.Get<NetworkView>();
        Say("object {} {} {}", view.ViewId(), view.OwnerActor(), label);
    }
};

/// KEY=VALUE words into string properties.
Properties PropertiesOf(std::istringstream& words) {
    Properties properties;
    for (std::string word; words >> word;) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) properties[word.substr(0, equals)] = Value(word.substr(equals + 1));
    }
    return properties;
}

void Subscribe(Network& net) {
    net.connectedToMaster.Subscribe([] { Say("connected"); });
    net.disconnected.Subscribe([](DisconnectCause cause) { Say("disconnected {}", CauseName(cause)); });
    net.joinedLobby.Subscribe([] { Say("joined lobby"); });
    net.createdRoom.Subscribe([] { Say("created"); });
    net.joinedRoom.Subscribe([&net] {
        const NetRoom& room = *net.CurrentRoom();
        Say("joined {} actor {} master {}", room.name, net.LocalActor(), room.master);
    });
    net.leftRoom.Subscribe([] { Say("left room"); });
    net.playerEntered.Subscribe([](const NetPlayer& player) { Say("entered {} {}", player.nickname, player.actor); });
    net.playerLeft.Subscribe([](const NetPlayer& player) { Say("left {} {}", player.nickname, player.actor); });
    net.masterClientSwitched.Subscribe(
        [](const NetPlayer& player) { Say("master {} {}", player.nickname, player.actor); });
    const auto failed = [](const char* what) {
        return [what](JoinError error, const std::string&) {
            Say("{} failed {}", what, kJoinErrors[static_cast<std::size_t>(error)]);
        };
    };
    net.createRoomFailed.Subscribe(failed("create"));
    net.joinRoomFailed.Subscribe(failed("join"));
    net.joinRandomFailed.Subscribe(failed("random"));
    net.roomListUpdate.Subscribe([](const std::vector<RoomInfo>& rooms) {
        for (const RoomInfo& room : rooms) {
            Say("room {} {}/{} {}", room.name, room.players, room.maxPlayers,
                room.removed ? "removed"
                : room.open  ? "open"
                             : "closed");
        }
    });
    net.refused.Subscribe(
        [](protocol::Refusal refusal, const std::string&) { Say("refused {}", protocol::RefusalName(refusal)); });
}

NetworkView* ViewOf(Network& net, std::istringstream& words) {
    int id = 0;
    words >> id;
    NetworkView* const view = net.FindView(id);
    if (!view) Say("error no view {}", id);
    return view;
}

/// Runs one command; false when it says to quit.
bool Obey(Network& net, const std::string& line) {
    std::istringstream words(line);
    std::string command, name;
    words >> command;
    if (command == "connect") {
        if (!net.Connect()) Say("error cannot connect now");
    } else if (command == "lobby") {
        net.JoinLobby();
    } else if (command == "create") {
        int maxPlayers = 0;
        words >> name >> maxPlayers;
        RoomOptions options{.maxPlayers = static_cast<std::uint8_t>(maxPlayers), .properties = PropertiesOf(words)};
        for (const auto& [key, value] : options.properties) options.lobbyProperties.push_back(key);
        net.CreateRoom(name, std::move(options));
    } else if (command == "join") {
        words >> name;
        net.JoinRoom(name);
    } else if (command == "random") {
        net.JoinRandomRoom(PropertiesOf(words));
    } else if (command == "leave") {
        net.LeaveRoom();
    } else if (command == "spawn") {
        words >> name;
        if (Object* const made = net.Instantiate("Probe", kZero, kIdentity)) {
            made->Get<Probe>()->label = name;
            Say("spawned {}", made->Get<NetworkView>()->ViewId());
        }
    } else if (command == "paint") {
        std::int32_t colour = 0;
        NetworkView* const view = ViewOf(net, words);
        words >> colour;
        if (view) view->Call("Paint", CallTarget::AllBuffered, colour);
    } else if (command == "honk") {
        if (NetworkView* const view = ViewOf(net, words)) view->Call("Honk", CallTarget::All);
    } else if (command == "players") {
        std::string list = "players";
        if (const NetRoom* const room = net.CurrentRoom()) {
            for (const auto& [actor, player] : room->players) {
                list += fmt::format(" {}:{}{}", actor, player.nickname, player.isMaster ? "*" : "");
            }
        }
        Say("{}", list);
    } else if (command == "quit") {
        return false;
    } else if (!command.empty()) {
        Say("error unknown command {}", command);
    }
    return true;
}

int Play(const std::string& server, const std::string& nickname) {
    Application app(HostSetup{.seed = 1, .server = server});
    app.MakeCurrent();
    Shared<LogHistory>().printFrom = LogLevel::Error;
    Network& net = Net();
    net.SetNickname(nickname);
    Resources::Register("Probe", [] {
        return Template("Probe", [](Object& root) {
            root.Add<NetworkView>();
            root.Add<Probe>();
        });
    });
    Subscribe(net);

    std::string input;
    bool open = true;
    auto next = std::chrono::steady_clock::now();
    while (open) {
        pollfd stdinReady{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
        if (poll(&stdinReady, 1, 0) > 0) {
            char chunk[1024];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) break;  // The test has gone.
            input.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t end; open && (end = input.find('\n')) != std::string::npos;) {
                open = Obey(net, input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        app.RunFrame(kFrameSeconds);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<float>(kFrameSeconds));
        std::this_thread::sleep_until(next);
    }
    net.Disconnect();
    app.RunFrame(kFrameSeconds);
    return 0;
}

}  // namespace
}  // namespace slipline

int main(int argc, char** argv) {
    CLI::App cli("A player of the rooms service, driven by lines on standard input, for tests.");
    std::string server = "127.0.0.1:7717", nickname = "Player";
    cli.add_option("--server", server, "HOST:PORT of the rooms server");
    cli.add_option("--nickname", nickname, "The player's nickname");
    CLI11_PARSE(cli, argc, argv);
    return slipline::Play(server, nickname);
}
