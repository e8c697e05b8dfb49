/*
 * Runs the rooms and the leaderboards of one region in a single process, and sleeps until a signal
 * ends it. The rooms start first because the leaderboards need the port they got, and the stop
 * goes in reverse. A data folder or service that fails is logged and ends the run with status 1.
 */
#include "server/server_process.h"

#include <filesystem>

#include <signal.h>
#include <spdlog/spdlog.h>

#include "server/leaderboard/service.h"
#include "server/rooms/rooms_service.h"

namespace slipline::server {

int RunServer(const ServerOptions& options) {
    // Blocked before any thread starts, so that every thread leaves them to the wait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::error_code error;
    // A folder that already exists sets no error, so a restart on the same data passes.
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        spdlog::error("cannot make the data folder {}: {}", options.dataDir, error.message());
        return 1;
    }

    RoomsService rooms(
        {.listen = options.listen, .port = options.port, .maxConnectionsPerAddress = options.maxConnectionsPerAddress});
    if (const std::string failure = rooms.Start(); !failure.empty()) {
        spdlog::error("rooms: {}", failure);
        return 1;
    }

    // The leaderboards listen over TCP on the rooms' port number.
    LeaderboardService leaderboards;
    // Takes rooms.Port() instead of options.port, since port 0 becomes a real number only once the
    // rooms have started.
    if (const auto failure = leaderboards.Start(options.listen, rooms.Port(), options.dataDir)) {
        spdlog::error("leaderboards: {}", *failure);
        rooms.Stop();
        return 1;
    }

    int signal = 0;
    sigwait(&stopSignals, &signal);
    spdlog::info("stopping on {}", signal == SIGTERM ? "SIGTERM" : "SIGINT");

    leaderboards.Stop();

    rooms.Stop();
    return 0;
}

}  // namespace slipline::server
