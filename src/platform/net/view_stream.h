#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "protocol/wire.h"

namespace slipline {

using protocol::Properties;
using protocol::Value;

/// Who sent what a view is reading or answering.
struct MessageInfo {
    int senderActor = 0;  ///< 0 when it came from nobody in a room, such as offline.
    int viewId = 0;
};

/// The values of one view's stream, written by its owner and read, in the same order and of the same types, by every
/// other client. A read of the wrong type, or past the end, answers false and changes nothing; Error() tells the first
/// such fault.
class ViewStream {
public:
    /// For writing.
    explicit ViewStream(std::vector<std::uint8_t>& out) : out_(&out), reader_({}) {}
    /// For reading.
    explicit ViewStream(std::span<const std::uint8_t> in) : reader_(in) {}

    bool IsWriting() const { return out_ != nullptr; }
    bool IsReading() const { return out_ == nullptr; }

    template <protocol::WireType T>
    void Send(const T& value) {
        if (out_) protocol::Writer(*out_).Tagged(Value(value));
    }
    template <protocol::WireType T>
    bool Receive(T& into) {
        return !out_ && reader_.Read(into);
    }
    /// Writes the value when writing, or reads into it when reading: one line serves both sides.
    template <protocol::WireType T>
    bool Serialize(T& value) {
        if (out_) {
            Send(value);
            return true;
        }
        return Receive(value);
    }

    bool AtEnd() const { return reader_.AtEnd(); }
    const std::string& Error() const { return reader_.Error(); }

private:
    std::vector<std::uint8_t>* out_ = nullptr;
    protocol::ValueReader reader_;
};

/// A component that a NetworkView observes: it writes its state to the stream on the owner, and reads it on the
/// others, 50 times a second.
class StreamObserved {
public:
    virtual void OnSerializeView(ViewStream& stream, const MessageInfo& info) = 0;

protected:
    ~StreamObserved() = default;
};

}  // namespace slipline
