// Development benchmarks. `bench rooms` loads a rooms server the way full rooms of players would; `bench scenes`
// measures what the game's scenes cost to load and to draw; `bench traffic` times a physics step of driving traffic
// cars beside Bullet's stock ray-cast vehicles.

#include <cstdio>

#include <CLI/CLI.hpp>

#include "bench/rooms_load.h"
#include "bench/scenes.h"
#include "bench/traffic_load.h"

int main(int argc, char** argv) {
    CLI::App cli("Slipline's benchmarks.");
    // Exactly one subcommand must be given. The chain at the end depends on this: when neither of
    // the other two was parsed, it has to be rooms.
    cli.require_subcommand(1);
    // The options are bound to the fields of this struct, so it must live until parsing is done.
    // The struct's own initial values are the defaults, and capture_default_str puts them into the
    // help text.
    slipline::bench::RoomsLoadOptions rooms;
    CLI::App& roomsCommand = *cli.add_subcommand("rooms", "Load a rooms server with full rooms of streaming players");
    roomsCommand.add_option("--rooms", rooms.rooms, "Rooms")->capture_default_str()->check(CLI::Range(1, 200));
    // At least two players, because a relay needs somebody else in the room. With one, the number
    // of expected relays would be 0, and the report divides by it.
    roomsCommand.add_option("--players", rooms.playersPerRoom, "Players in each room")
        ->capture_default_str()
        ->check(CLI::Range(2, 16));
    // The load is sampled once a second, so a run of one second is the shortest that holds a full
    // sample.
    roomsCommand.add_option("--seconds", rooms.seconds, "Seconds of measuring")
        ->capture_default_str()
        ->check(CLI::Range(1.f, 300.f));

    slipline::bench::ScenesOptions scenes;
    // Kept as text while parsing and split into width and height afterwards.
    std::string size = "1280x720";
    CLI::App& scenesCommand =
        *cli.add_subcommand("scenes", "Load the menu and the city offscreen, and measure the city's frames");
    scenesCommand.add_option("--size", size, "Screen size in pixels, WxH")->capture_default_str();
    scenesCommand.add_option("--frames", scenes.frames, "Timed frames at each place")
        ->capture_default_str()
        ->check(CLI::Range(1, 10000));
    // No default is shown here: when the option is absent, the field keeps the value that
    // ScenesOptions gave it.
    scenesCommand.add_option("--quality", scenes.quality, "Quality level 0..3; the default level when absent")
        ->check(CLI::Range(0, 3));
    scenesCommand.add_flag("--sweep", scenes.sweep, "Also count draws and triangles along every road");
    scenesCommand.add_option("--shots", scenes.shots, "A folder for a picture of each place");
    scenesCommand.add_option("--only", scenes.only, "Measure only the place of this name");

    slipline::bench::TrafficLoadOptions traffic;
    CLI::App& trafficCommand =
        *cli.add_subcommand("traffic", "Time a physics step of driving traffic cars beside stock ray-cast vehicles");
    trafficCommand.add_option("--cars", traffic.cars, "Cars in the large run")
        ->capture_default_str()
        ->check(CLI::Range(2, 2000));
    trafficCommand.add_option("--small", traffic.smallCars, "Cars in the small run")
        ->capture_default_str()
        ->check(CLI::Range(1, 2000));
    trafficCommand.add_option("--steps", traffic.steps, "Physics steps measured in each run")
        ->capture_default_str()
        ->check(CLI::Range(50, 1000));
    trafficCommand.add_option("--rounds", traffic.rounds, "Runs of each scene, of which the fastest counts")
        ->capture_default_str()
        ->check(CLI::Range(1, 20));
    try {
        // Asking for help also arrives as a ParseError. The exit call prints the right text and
        // returns the code: 0 for help, another for a mistake.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    if (scenesCommand.parsed()) {
        // Both numbers must be read and be at least 16. "1280x720" gives 1280 and 720, while
        // "1280" yields one number and is refused with exit code 1.
        if (std::sscanf(size.c_str(), "%dx%d", &scenes.size.x, &scenes.size.y) != 2 || scenes.size.x < 16 ||
            scenes.size.y < 16) {
            std::fprintf(stderr, "bench scenes: --size expects WxH\n");
            return 1;
        }
        return slipline::bench::RunScenes(scenes);
    }
    if (trafficCommand.parsed()) return slipline::bench::RunTrafficLoad(traffic);
    return slipline::bench::RunRoomsLoad(rooms);
}
