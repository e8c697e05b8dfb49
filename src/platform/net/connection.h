#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "protocol/messages.h"

namespace slipline {

/// One client's link to a rooms server, over ENet: it connects, sends messages and hands over what arrives. Nothing
/// in it blocks; Poll services the link with a zero time-out. It knows nothing of rooms or scenes.
class Connection {
public:
    struct Arrival {
        enum class Kind { Connected, Message, Invalid, Closed };
        Kind kind = Kind::Message;
        protocol::ToClient message;
        std::string error;  ///< Why a message was invalid.
        /// How a Closed link ended: the server's goodbye, or a time-out when it said nothing.
        protocol::Goodbye goodbye = protocol::Goodbye::None;
        bool timedOut = false;
    };

    Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    /// Starts connecting. Empty, or why it can't even start (an address that doesn't resolve).
    /// `timeoutSeconds` bounds both the attempt and how long a silent server is waited for later.
    /// The version is the protocol's, unless a test is after the server's answer to another.
    std::string Open(std::string_view host, std::uint16_t port, float timeoutSeconds,
                     std::uint32_t version = protocol::kVersion);
    /// Says goodbye and lets go at once; no Closed arrives for it.
    void Close();
    bool IsOpen() const;
    bool IsConnected() const { return connected_; }

    void Send(const protocol::ToServer& message, bool reliable = true);
    /// A message's bytes as they are, which may be anything.
    void SendBytes(std::span<const std::uint8_t> bytes, bool reliable = true);
    /// What ENet has queued goes out now rather than at the next Poll.
    void Flush();

    /// The next arrival; false when there is none now.
    bool Poll(Arrival& arrival);

    /// Smoothed round trip, in milliseconds; 0 while not connected.
    int RoundTripMs() const;
    /// UDP payload bytes since it opened.
    std::uint64_t BytesSent() const;
    std::uint64_t BytesReceived() const;

    /// "HOST[:PORT]" into its parts; the port defaults to the protocol's.
    static bool SplitAddress(std::string_view address, std::string& host, std::uint16_t& port);

private:
    struct Link;

    /// Whether the server has acknowledged nothing for the time-out, not counting time that this client stood still.
    bool ServerSilent();

    std::unique_ptr<Link> link_;
    std::vector<std::uint8_t> buffer_;
    bool connected_ = false;
};

}  // namespace slipline
