#pragma once

#include <cstdint>
#include <string>

#include "protocol/limits.h"

namespace slipline::server {

/// What `slipline-server` is told on its command line.
struct ServerOptions {
    std::string listen = "127.0.0.1";
    std::uint16_t port = protocol::kDefaultPort;
    std::string dataDir = "slipline-server-data";
    int maxConnectionsPerAddress = 16;
};

/// Serves one region until SIGTERM or SIGINT, then stops cleanly: every client hears that the server is going. Answers
/// the process's exit status.
int RunServer(const ServerOptions& options);

}  // namespace slipline::server
