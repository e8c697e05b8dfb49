/*
 * Prints log lines to standard error and remembers them in the current application's history. A
 * thread without a context prints at every level and remembers nothing, while Fatal bypasses the
 * history and aborts.
 */
#include "platform/core/log.h"

#include <cstdlib>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/core/context.h"

namespace slipline::Log {
namespace {

constexpr std::size_t kRememberedLines = 256;
constexpr std::size_t kRememberedErrors = 100;

void Print(spdlog::level::level_enum level, std::string_view text) {
    static const auto logger = [] {
        auto made = std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        made->set_pattern("%T.%e %^%l%$: %v");
        return made;
    }();
    logger->log(level, spdlog::string_view_t(text.data(), text.size()));
}

}  // namespace

void Write(LogLevel level, std::string text) {
    constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::info, spdlog::level::warn, spdlog::level::err};
    LogHistory* const history = Context::HasCurrent() ? &Shared<LogHistory>() : nullptr;
    if (!history || level >= history->printFrom) Print(kLevels[static_cast<int>(level)], text);
    if (!history) return;

    // Counting goes on past the limit: error 101 raises errorCount to 101 but isn't added to
    // firstErrors. The text is copied here because it is moved into recent below.
    if (level == LogLevel::Error && ++history->errorCount <= static_cast<int>(kRememberedErrors))
        history->firstErrors.push_back(text);
    // Dropping the oldest line first keeps recent at 256 lines.
    if (history->recent.size() == kRememberedLines) history->recent.pop_front();
    history->recent.push_back({level, std::move(text)});
}

void Fatal(std::string_view text) {
    Print(spdlog::level::critical, text);
    std::abort();
}

}  // namespace slipline::Log
