// The game: reads its options and runs the content in a window.

#include <cstdlib>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "content/content.h"
#include "platform/host/application.h"
#include "platform/host/window_host.h"
#include "platform/scene/scenes.h"

namespace {

// The variables are tried in order, and one that is set but empty counts as unset. With
// HOME=/home/me and no XDG_DATA_HOME the result is /home/me/.local/share/slipline; with neither,
// it is a folder relative to the working directory.
std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return (fs::path(data) / "slipline").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/slipline").string();
    return "slipline-data";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli("Slipline: drift through a port town, alone or with friends.");
    slipline::HostSetup setup{.dataDir = DefaultDataDir(), .sound = slipline::SoundOutput::Device};
    std::string size, scene;
    cli.add_flag("--touch", setup.touch, "Show the on-screen controls; the mouse acts as a finger");
    // CLI11 reads an empty string from a check as acceptance and any other text as the error to
    // show.
    cli.add_option("--size", size, "Window size in pixels, WxH")->check([](const std::string& text) {
        int width = 0, height = 0;
        return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width >= 320 && height >= 240
                   ? std::string()
                   : std::string("expected WxH, at least 320x240");
    });
    cli.add_option("--scene", scene, "Start in this scene instead of the menu");
    cli.add_option("--data-dir", setup.dataDir, "Where settings and progress are saved");
    cli.add_option("--server", setup.server, "The game server, HOST[:PORT]");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for --help arrives as an exception too; exit prints the message and gives the
        // status code.
        return cli.exit(error);
    }
    // The check has already passed this text, so both numbers are read; without --size the setup
    // keeps its own default.
    if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &setup.screenSize.x, &setup.screenSize.y);

    const auto start = [scene](slipline::Application&) {
        // Registration has to come before either load.
        slipline::content::RegisterAll();
        return scene.empty() ? slipline::Scenes().Load(0) : slipline::Scenes().Load(scene);
    };
    return slipline::RunInWindow(std::move(setup), {.start = start});
}
