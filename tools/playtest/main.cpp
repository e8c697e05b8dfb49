// playtest: runs the real game without a window and plays it through virtual devices, from a script or standard
// input. Each command is answered by one line of JSON.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>

#include "playtest/player.h"

namespace {

/// A fresh folder for one run's settings, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() : path_(std::filesystem::temp_directory_path() / "playtest-XXXXXX") {
        if (!mkdtemp(path_.data())) path_.clear();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli("Plays Slipline from a script, without a window.");
    slipline::playtest::Options options;
    std::string script, size = "1280x720";
    std::optional<std::uint64_t> seed;
    cli.add_option("script", script, "Commands, one a line; standard input when absent");
    cli.add_option("--data-dir", options.setup.dataDir, "Where settings are saved; a fresh folder when absent");
    cli.add_option("--seed", seed, "Seed of the game's random numbers; from the system when absent");
    cli.add_option("--fps", options.framesPerSecond, "Simulated frames a second")->check(CLI::Range(1, 1000));
    cli.add_option("--size", size, "Screen size in pixels, WxH");
    cli.add_flag("--touch", options.setup.touch, "On-screen controls");
    cli.add_option("--server", options.setup.server, "The game server, HOST:PORT");
    cli.add_flag("--realtime", options.realtime, "Keep pace with the clock");
    cli.add_flag("--draw", options.drawEveryFrame, "Draw every frame, not only for shot");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    if (std::sscanf(size.c_str(), "%dx%d", &options.setup.screenSize.x, &options.setup.screenSize.y) != 2 ||
        options.setup.screenSize.x < 16 || options.setup.screenSize.y < 16) {
        std::cerr << "playtest: --size expects WxH\n";
        return 1;
    }
    options.setup.seed = seed;  // None: the application takes one from the system.
    // A simulated frame is as long as asked, even when that is longer than a stall that a window would cap.
    options.setup.longestFrame = std::max(options.setup.longestFrame, 1.f / options.framesPerSecond);

    ScratchFolder scratch;
    if (options.setup.dataDir.empty()) options.setup.dataDir = scratch.Path();

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "playtest: cannot read " << script << '\n';
            return 1;
        }
    }
    std::istream& input = script.empty() ? std::cin : file;

    slipline::playtest::Player player(std::move(options));
    if (!player.Failure().empty()) {
        std::cerr << "playtest: " << player.Failure() << '\n';
        return 1;
    }
    std::string line;
    while (std::getline(input, line)) {
        const nlohmann::ordered_json reply = player.Execute(line);
        if (reply.is_null()) continue;  // A blank line or a comment.
        std::cout << reply.dump() << std::endl;
        if (!script.empty() && !reply.value("ok", false)) return 1;
    }
    return 0;
}
