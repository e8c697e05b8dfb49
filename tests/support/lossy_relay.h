#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace slipline {

/// A UDP relay on loopback that stands between clients and a server and acts like a poor mobile network: each
/// datagram is held back for a delay that varies, in each direction, and some never arrive. Each client address gets
/// a socket of its own toward the server, so that the server tells them apart. It runs on a thread of its own.
class LossyRelay {
public:
    struct Settings {
        float delayMs = 50;   ///< Each way, on average.
        float jitterMs = 20;  ///< The delay varies evenly by up to this much either side, so datagrams may overtake.
        float loss = 0.05f;   ///< Share of the datagrams that are dropped, each way.
        std::uint32_t seed = 1;
    };

    /// Relays to the server on that loopback port; Port() is where clients send instead, 0 when it couldn't open one.
    LossyRelay(std::uint16_t serverPort, Settings settings);
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;
    ~LossyRelay();

    std::uint16_t Port() const { return port_; }
    /// From now on nothing passes either way, as when a phone loses its signal; each side is silent to the other.
    void Cut() { cut_ = true; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    /// Datagrams passed on, and dropped, in both directions so far.
    std::int64_t Forwarded() const { return forwarded_; }
    std::int64_t Dropped() const { return dropped_; }

private:
    void Run(std::uint16_t serverPort);

    Settings settings_;
    int socket_ = -1;  ///< Faces the clients.
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> cut_ = false;
    std::atomic<std::int64_t> forwarded_ = 0;
    std::atomic<std::int64_t> dropped_ = 0;
    std::thread thread_;
};

}  // namespace slipline
