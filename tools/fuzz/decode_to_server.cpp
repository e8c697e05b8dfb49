// The server's decoder: everything a client sends passes through it first.

#include "fuzz/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    slipline::protocol::CheckRoundTrip<slipline::protocol::ToServer>({data, size}, slipline::protocol::DecodeToServer);
    return 0;
}
