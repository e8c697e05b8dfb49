/*
 * Drives an application frame by frame for tests and reads back its log. Run and RunUntil both
 * step through RunFrames, so each frame advances by the same 1 / framesPerSecond. The log queries
 * make this application current before they read the shared history.
 */
#include "support/test_app.h"

#include <cstdlib>
#include <filesystem>

namespace slipline {
namespace {

HostSetup Seeded(HostSetup setup) {
    // A seed the caller gave is kept; otherwise the test starts from 1.
    setup.seed = setup.seed.value_or(1);
    return setup;
}

}  // namespace

TestApp::TestApp(HostSetup setup) : Application(Seeded(std::move(setup))) {
    Shared<LogHistory>().printFrom = LogLevel::Error;
}

void TestApp::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) RunFrame(1 / framesPerSecond);
}

void TestApp::Run(float seconds) { RunFrames(std::max(1, RoundToInt(seconds * framesPerSecond))); }

bool TestApp::RunUntil(const std::function<bool()>& condition, float seconds) {
    MakeCurrent();
    // The condition is tested before the first frame and after the last: 10 s at 50 frames a
    // second allow 500 frames and 501 tests.
    for (int framesLeft = RoundToInt(seconds * framesPerSecond); !condition(); --framesLeft) {
        if (framesLeft == 0) return false;
        RunFrames();
    }
    return true;
}

bool TestApp::Logged(std::string_view text) {
    MakeCurrent();
    return std::ranges::any_of(Shared<LogHistory>().recent,
                               [&](const LogHistory::Line& line) { return line.text.find(text) != std::string::npos; });
}

std::vector<std::string> TestApp::Errors() {
    MakeCurrent();
    std::vector<std::string> errors;
    for (const auto& [level, text] : Shared<LogHistory>().recent) {
        if (level == LogLevel::Error) errors.push_back(text);
    }
    return errors;
}

TempDir::TempDir() : path_(std::filesystem::temp_directory_path() / "slipline-test-XXXXXX") {
    // mkdtemp writes the unique name over the X's in path_ itself.
    if (!mkdtemp(path_.data())) Log::Fatal("Cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace slipline
