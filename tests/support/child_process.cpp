/*
 * Runs a program as a child process whose standard input, output and error are all one end of a
 * socket pair. Hear() reads what has come and splits it into lines, kept twice: heard_ holds them
 * all for the transcript, while untaken_ loses each line that an await takes. Nothing is read in
 * the background, only during the calls that wait or ask for the transcript. Running() alone
 * collects the exit status, so the other methods ask it before they signal or wait.
 */
#include "support/child_process.h"

#include <chrono>
#include <filesystem>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace slipline {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int ends[2];
    // Close-on-exec keeps both ends out of the child except for the three copies made by dup2,
    // which don't inherit the flag. On failure pid_ and socket_ stay -1, and the other methods
    // take that as never started.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    socket_ = ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    }
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so that vector must be complete before the
    // first is taken: growing it could move them.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the child's end would keep the pair open, and Tell() would go on succeeding
    // after the child had gone.
    close(ends[1]);
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        kill(pid_, SIGKILL);
        AwaitExit();
    }
    if (socket_ >= 0) close(socket_);
}

std::string ChildProcess::Beside(std::string_view name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

bool ChildProcess::Running() {
    // Once waitpid has collected the child its number may go to another process, so exited_ bars
    // any further wait or kill on it.
    if (pid_ <= 0 || exited_) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return !exited_;
}

bool ChildProcess::Tell(std::string_view line) {
    if (socket_ < 0) return false;
    std::string text(line);
    text += '\n';
    // Without MSG_NOSIGNAL, writing to a child that has gone would end the test program with
    // SIGPIPE instead of returning false.
    return send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

void ChildProcess::Hear(int milliseconds) {
    if (socket_ < 0) return;
    pollfd ready{.fd = socket_, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, milliseconds) <= 0) return;
    char chunk[4096];
    while (true) {
        const ssize_t got = recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got <= 0) break;
        partial_.append(chunk, static_cast<std::size_t>(got));
    }
    // Only whole lines are passed on: "ab\ncd" yields "ab" and leaves "cd" in partial_ until its
    // end arrives.
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        std::string line = partial_.substr(0, end);
        partial_.erase(0, end + 1);
        heard_.push_back(line);
        untaken_.push_back(std::move(line));
    }
}

std::optional<std::string> ChildProcess::Await(std::string_view prefix, float seconds) {
    return AwaitLine([&](const std::string& line) { return line.starts_with(prefix); }, seconds);
}

std::optional<std::string> ChildProcess::AwaitMention(std::string_view text, float seconds) {
    return AwaitLine([&](const std::string& line) { return line.find(text) != std::string::npos; }, seconds);
}

std::optional<std::string> ChildProcess::AwaitLine(const std::function<bool(const std::string&)>& wanted,
                                                   float seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<float>(seconds);
    while (true) {
        // The search comes before the look at the clock, so lines already heard are found even
        // with a time of 0.
        for (auto line = untaken_.begin(); line != untaken_.end(); ++line) {
            if (wanted(*line)) {
                std::string found = std::move(*line);
                untaken_.erase(line);
                return found;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        Hear(static_cast<int>(std::min<long>(left, 50)));
    }
}

std::string ChildProcess::Transcript() {
    Hear(0);
    std::string text;
    for (const std::string& line : heard_) text += line + '\n';
    return text;
}

void ChildProcess::Signal(int signal) {
    if (Running()) kill(pid_, signal);
}

int ChildProcess::AwaitExit(float seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<float>(seconds);
    while (Running()) {
        if (Clock::now() > deadline) return -1;
        // Reading goes on while waiting, since a child blocked on a full socket would never get to
        // exit.
        Hear(10);
    }
    if (pid_ <= 0) return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::uint16_t FreeLoopbackPort() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t length = sizeof address;
        bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(udp, reinterpret_cast<sockaddr*>(&address), &length);
        const int tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The UDP socket still holds the number the system picked while TCP tries the same one; if
        // that is taken, the next attempt gets a new pick.
        const bool free = bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(tcp);
        close(udp);
        if (free) return ntohs(address.sin_port);
    }
    return 0;
}

}  // namespace slipline
