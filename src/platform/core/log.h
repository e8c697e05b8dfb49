#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace slipline {

enum class LogLevel { Info, Warning, Error };

/// What one application has logged, for tools and tests to look at. Reach it through Shared<LogHistory>().
struct LogHistory {
    struct Line {
        LogLevel level;
        std::string text;
    };

    std::deque<Line> recent;
    int errorCount = 0;
    /// The first error lines, for tools that report them.
    std::vector<std::string> firstErrors;
    LogLevel printFrom = LogLevel::Info;  ///< Lines below this level are remembered but not printed.
};

/// Lines go to standard error. The format is checked at compile time, so outside text can only be an argument.
namespace Log {

void Write(LogLevel level, std::string text);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// For a fault in our own code that leaves no way on. Logs and aborts.
[[noreturn]] void Fatal(std::string_view text);

}  // namespace Log
}  // namespace slipline
