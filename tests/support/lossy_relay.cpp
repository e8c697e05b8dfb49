/*
 * Passes UDP datagrams between clients and a server on loopback, losing some at random and
 * delaying the rest. One thread does all the relaying in Run(): it waits for input, reads every
 * socket until it is empty, queues what survives by due time and sends what has come due. Other
 * threads reach it only through atomics: the stop and cut flags and the two counters. The settings
 * and the client-facing socket are set before the thread starts and stay as they are until it has
 * been joined.
 */
#include "support/lossy_relay.h"

#include <chrono>
#include <queue>
#include <random>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace slipline {

namespace {

using Clock = std::chrono::steady_clock;

// More than a UDP datagram over IPv4 can carry, so none is cut short on reading.
constexpr std::size_t kLargestDatagram = 65536;
constexpr int kLongestWaitMs = 5;  ///< Between looks at whether the relay is stopping.

sockaddr_in Loopback(std::uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
}

/// A UDP socket bound to a free loopback port.
int OpenSocket() {
    // Non-blocking, because Run() reads each socket until it fails; a blocking read would hold up
    // the whole relay once a socket was empty.
    const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle < 0) return -1;
    const sockaddr_in any = Loopback(0);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        close(handle);
        return -1;
    }
    return handle;
}

/// A datagram held back until it is due.
struct Held {
    Clock::time_point due;
    std::uint64_t order = 0;  ///< Of arrival, so that equal times keep it.
    int from = -1;            ///< The socket it leaves by.
    sockaddr_in to{};
    std::string bytes;

    // With std::greater this puts the earliest datagram on top of the queue. Of two due at the
    // same moment, order 3 leaves before order 4.
    bool operator>(const Held& other) const { return due != other.due ? due > other.due : order > other.order; }
};

/// A client seen by the relay, and the socket that speaks for it to the server.
struct Peer {
    sockaddr_in address{};
    int upstream = -1;
};

}  // namespace

LossyRelay::LossyRelay(std::uint16_t serverPort, Settings settings) : settings_(settings) {
    socket_ = OpenSocket();
    if (socket_ < 0) return;
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    thread_ = std::thread([this, serverPort] { Run(serverPort); });
}

LossyRelay::~LossyRelay() {
    stopping_ = true;
    // The thread uses socket_, so it must have ended before the socket is closed. It isn't
    // joinable when the constructor couldn't open one.
    if (thread_.joinable()) thread_.join();
    if (socket_ >= 0) close(socket_);
}

void LossyRelay::Run(std::uint16_t serverPort) {
    const sockaddr_in server = Loopback(serverPort);
    std::mt19937 random(settings_.seed);
    std::uniform_real_distribution<float> unit(0, 1);
    std::priority_queue<Held, std::vector<Held>, std::greater<>> held;
    std::vector<Peer> peers;
    std::vector<pollfd> ready;
    std::string buffer(kLargestDatagram, '\0');
    std::uint64_t order = 0;

    const auto hold = [&](int from, const sockaddr_in& to, std::size_t size) {
        // Applies to arrivals only: what is already in the queue when the cut comes still goes out
        // when due.
        if (cut_ || unit(random) < settings_.loss) {
            ++dropped_;
            return;
        }
        // With a delay of 50 and a jitter of 20, a draw of 0 gives 30 ms, 0.5 gives 50 and one
        // near 1 almost 70. A jitter larger than the delay is stopped at 0.
        const float delayMs = std::max(0.f, settings_.delayMs + settings_.jitterMs * (2 * unit(random) - 1));
        held.push({Clock::now() + std::chrono::microseconds(static_cast<long>(delayMs * 1000)), order++, from, to,
                   buffer.substr(0, size)});
    };

    while (!stopping_) {
        ready.assign(1, {.fd = socket_, .events = POLLIN, .revents = 0});
        for (const Peer& peer : peers) ready.push_back({.fd = peer.upstream, .events = POLLIN, .revents = 0});
        int waitMs = kLongestWaitMs;
        if (!held.empty()) {
            // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on 0. Something
            // overdue gives 0, and 12 ms is cut to 5.
            const auto until = std::chrono::ceil<std::chrono::milliseconds>(held.top().due - Clock::now()).count();
            waitMs = static_cast<int>(std::clamp<long>(until, 0, kLongestWaitMs));
        }
        poll(ready.data(), ready.size(), waitMs);

        // From the clients, toward the server.
        sockaddr_in source{};
        socklen_t length = sizeof source;
        // An empty datagram has size 0 and is relayed too; only a negative result ends the loop.
        // recvfrom overwrites `length`, hence the reset each time round.
        for (ssize_t size; (size = recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                            reinterpret_cast<sockaddr*>(&source), &length)) >= 0;
             length = sizeof source) {
            auto peer = std::ranges::find_if(peers, [&](const Peer& p) {
                return p.address.sin_port == source.sin_port && p.address.sin_addr.s_addr == source.sin_addr.s_addr;
            });
            if (peer == peers.end()) {
                const int upstream = OpenSocket();
                if (upstream < 0) continue;
                peers.push_back({source, upstream});
                // push_back may have moved the peers, so the iterator is taken afresh.
                peer = peers.end() - 1;
            }
            hold(peer->upstream, server, static_cast<std::size_t>(size));
        }
        // From the server, back to each client.
        for (const Peer& peer : peers) {
            for (ssize_t size; (size = recv(peer.upstream, buffer.data(), buffer.size(), 0)) >= 0;) {
                // Replies leave by socket_, so that the client sees them come from the port it
                // sent to.
                hold(socket_, peer.address, static_cast<std::size_t>(size));
            }
        }

        while (!held.empty() && held.top().due <= Clock::now()) {
            const Held& due = held.top();
            sendto(due.from, due.bytes.data(), due.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&due.to),
                   sizeof due.to);
            ++forwarded_;
            held.pop();
        }
    }
    // Whatever is still held is discarded; socket_ is left to the destructor.
    for (const Peer& peer : peers) close(peer.upstream);
}

}  // namespace slipline
