#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/messages.h"

namespace slipline::protocol {

/// What every fuzz target checks of any input: the decoder never reads out of bounds (the sanitizers watch that),
/// and what it accepts encodes back to a message that decodes to the same value. The values that a message carries
/// are read too, as a stream reader would.
template <class Message>
void CheckRoundTrip(std::span<const std::uint8_t> bytes, Decoded<Message> (*decode)(std::span<const std::uint8_t>)) {
    const Decoded<Message> decoded = decode(bytes);
    if (!decoded.message) {
        if (decoded.error.empty()) std::abort();  // A refusal always says why.
        return;
    }
    const Decoded<Message> again = decode(Encode(*decoded.message));
    if (!again.message || !(*again.message == *decoded.message)) std::abort();

    std::visit(
        [](const auto& message) {
            const auto read = [](const PackedValues& values) {
                ValueReader reader(values.bytes);
                while (!reader.AtEnd()) {
                    if (!reader.Next()) std::abort();  // A checked list always reads to its end.
                }
            };
            if constexpr (requires { message.values; }) read(message.values);
            if constexpr (requires { message.args; }) read(message.args);
            if constexpr (requires { message.data; }) read(message.data);
            if constexpr (requires { message.stream.values; }) read(message.stream.values);
            if constexpr (requires { message.call.args; }) read(message.call.args);
        },
        *decoded.message);
}

}  // namespace slipline::protocol
