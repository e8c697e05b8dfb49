// The game server: rooms over UDP and leaderboards over HTTP, on one port number. One process is one region.

#include <CLI/CLI.hpp>

#include "server/server_process.h"

int main(int argc, char** argv) {
    CLI::App cli("Slipline's server: online rooms and daily leaderboards for one region.");
    slipline::server::ServerOptions options;
    cli.add_option("--listen", options.listen, "Address to listen on; 0.0.0.0 for every interface")
        ->capture_default_str();
    cli.add_option("--port", options.port, "Port number, for UDP and TCP alike")->capture_default_str();
    cli.add_option("--data-dir", options.dataDir, "Where the leaderboards are kept")->capture_default_str();
    cli.add_option("--max-per-address", options.maxConnectionsPerAddress, "Connections allowed from one address")
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    return slipline::server::RunServer(options);
}
