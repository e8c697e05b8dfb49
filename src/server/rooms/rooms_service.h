#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "protocol/limits.h"

namespace slipline::server {

/// What the rooms service allows, and where it listens.
struct RoomsSettings {
    std::string listen = "127.0.0.1";             ///< An address or a host name.
    std::uint16_t port = protocol::kDefaultPort;  ///< 0: any free one; Port() tells which.

    int maxConnections = 1024;
    int maxConnectionsPerAddress = 16;
    int maxRooms = 1000;
    int maxBufferedCallsPerRoom = 500;
    int maxObjectsPerPlayer = 64;  ///< Live network-instantiated objects.
    /// A client that has answered nothing for this long is gone; ENet pings every half second.
    int timeoutMs = 8000;

    /// Per connection, as token buckets: a client may burst to twice its rate.
    float messagesPerSecond = 500;
    float bytesPerSecond = 96 * 1024;
    /// Messages dropped within a second, past which the connection is closed as flooding.
    int floodLimit = 400;

    /// Where the log lines go. Empty: the standard error, through spdlog.
    std::function<void(const std::string& line)> log;
};

/// Counts kept as the service runs, safe to read from any thread.
struct RoomsStats {
    std::atomic<int> connections = 0;
    std::atomic<int> rooms = 0;
    std::atomic<int> refusals = 0;
    std::atomic<std::int64_t> relayedStreams = 0;
};

/// The rooms of one region, served over ENet on one UDP port, on a thread of its own.
///
/// Clients meet in a lobby that lists the rooms, create and join rooms by name or at random, and in a room share
/// properties, network-instantiated objects, remote calls and unreliable streams. The service stamps every message
/// with its sender and refuses what isn't the sender's to do. It keeps no state on disk.
class RoomsService {
public:
    explicit RoomsService(RoomsSettings settings = {});
    RoomsService(const RoomsService&) = delete;
    RoomsService& operator=(const RoomsService&) = delete;
    /// Stops it.
    ~RoomsService();

    /// Opens the port and starts serving. Empty on success, or why it can't.
    std::string Start();
    /// Says goodbye to every client, waits briefly for them to hear it, and closes the port.
    void Stop();

    bool IsRunning() const { return thread_.joinable(); }
    /// The port it listens on, once started.
    std::uint16_t Port() const { return port_; }
    const RoomsStats& Stats() const { return *stats_; }

private:
    class Core;

    RoomsSettings settings_;
    std::unique_ptr<Core> core_;
    std::unique_ptr<RoomsStats> stats_;
    std::atomic<bool> stopping_ = false;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace slipline::server
