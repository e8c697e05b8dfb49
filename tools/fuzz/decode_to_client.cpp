// The game's decoder: everything a server sends passes through it first.

#include "fuzz/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    slipline::protocol::CheckRoundTrip<slipline::protocol::ToClient>({data, size}, slipline::protocol::DecodeToClient);
    return 0;
}
