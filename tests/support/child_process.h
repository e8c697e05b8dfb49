#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace slipline {

/// A program of the build run as a process of its own: the test tells it lines on its standard input and hears what
/// it writes, standard output and error together, line by line. Whatever still runs when it goes is killed.
class ChildProcess {
public:
    /// Starts `program` (a path) with the arguments; Running() tells whether it started.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// A program that the build puts beside the running test program.
    static std::string Beside(std::string_view name);

    pid_t Pid() const { return pid_; }
    bool Running();

    /// Writes the line, and its end, to the process's standard input. False once it has gone.
    bool Tell(std::string_view line);

    /// The first line not yet taken that starts with `prefix`, from what was heard or what comes within the time. The
    /// lines before it stay, for another look.
    std::optional<std::string> Await(std::string_view prefix, float seconds = 5);
    /// The same for a line that holds `text` anywhere, such as a log line after its time stamp.
    std::optional<std::string> AwaitMention(std::string_view text, float seconds = 5);
    /// Every line heard so far, taken or not.
    std::string Transcript();

    void Signal(int signal);
    /// The exit status, or -1 when a signal ended it or it still runs after the time.
    int AwaitExit(float seconds = 5);

private:
    /// Reads what has come, waiting up to `milliseconds` for some.
    void Hear(int milliseconds);
    std::optional<std::string> AwaitLine(const std::function<bool(const std::string&)>& wanted, float seconds);

    pid_t pid_ = -1;
    int socket_ = -1;  ///< Our end of the pair that is the child's standard input, output and error.
    bool exited_ = false;
    int status_ = 0;
    std::string partial_;
    std::deque<std::string> untaken_;
    std::vector<std::string> heard_;
};

/// A port number that is free on loopback for both UDP and TCP just now.
std::uint16_t FreeLoopbackPort();

}  // namespace slipline
