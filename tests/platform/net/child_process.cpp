/*
 * Runs this test program again as a separate server or client process and collects its exit code.
 * SpawnChild passes role and port through the environment; in the new process the initializer of
 * kIsChild finds them and enters RunChild instead of the tests.
 */
#include <cstdlib>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/net_fixture.h"
#include "server/server_process.h"

namespace slipline {
namespace {

constexpr const char* kRole = "SLIPLINE_CHILD_ROLE";
constexpr const char* kPort = "SLIPLINE_CHILD_PORT";

int RunChild(std::string_view role, std::uint16_t port) {
    if (role == "server") return server::RunServer({.port = port, .dataDir = "/tmp"});
    TestApp app(HostSetup{.server = "127.0.0.1:" + std::to_string(port)});
    Net().SetNickname("Child");
    Net().Connect();
    bool asked = false;
    // Has no way out, so a client runs until it's ended from outside.
    while (true) {
        app.RunFrames();
        // A join that returns false is tried again in the next round; one that returns true isn't
        // repeated.
        if (!asked && Net().IsConnectedAndReady()) asked = Net().JoinRoom("Spare");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A child process is this program started again with the role in its environment: it takes the role before any
// test runs.
[[maybe_unused]] const bool kIsChild = [] {
    if (const char* role = std::getenv(kRole))
        _exit(RunChild(role, static_cast<std::uint16_t>(std::atoi(std::getenv(kPort)))));
    return false;
}();

}  // namespace

pid_t SpawnChild(const std::string& role, std::uint16_t port) {
    // Made before forking: between fork and exec, with other threads about, only the plainest calls are safe.
    std::vector<std::string> variables = {fmt::format("{}={}", kRole, role), fmt::format("{}={}", kPort, port)};
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> environment;
    // These pointers lead into the strings, so the list of variables must not change from here on.
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    char name[] = "child";
    char* const arguments[] = {name, nullptr};

    const pid_t pid = fork();
    if (pid == 0) {
        execve("/proc/self/exe", arguments, environment.data());
        // Reached only if execve failed. _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    return pid;
}

int AwaitExit(pid_t pid, float seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, so no zombie is left.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An end by signal gives -1, the same as a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace slipline
