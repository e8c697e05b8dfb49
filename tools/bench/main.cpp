// Development benchmarks. `bench rooms` loads a rooms server the way full rooms of players would.

#include <CLI/CLI.hpp>

#include "bench/rooms_load.h"

int main(int argc, char** argv) {
    CLI::App cli("Slipline's benchmarks.");
    cli.require_subcommand(1);
    slipline::bench::RoomsLoadOptions rooms;
    CLI::App& roomsCommand = *cli.add_subcommand("rooms", "Load a rooms server with full rooms of streaming players");
    roomsCommand.add_option("--rooms", rooms.rooms, "Rooms")->capture_default_str()->check(CLI::Range(1, 200));
    roomsCommand.add_option("--players", rooms.playersPerRoom, "Players in each room")
        ->capture_default_str()
        ->check(CLI::Range(2, 16));
    roomsCommand.add_option("--seconds", rooms.seconds, "Seconds of measuring")
        ->capture_default_str()
        ->check(CLI::Range(1.f, 300.f));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    return slipline::bench::RunRoomsLoad(rooms);
}
