#pragma once

namespace slipline::bench {

/// How big a load to put on a rooms server.
struct RoomsLoadOptions {
    int rooms = 50;
    int playersPerRoom = 7;
    float seconds = 20;  ///< Of measuring, after everyone is in a room.
};

/// Starts slipline-server from beside this program on a free loopback port, fills its rooms with clients that each
/// stream a car 50 times a second, and prints the server's CPU and memory, the bytes each player sends and how long
/// the server takes to relay a stream. Ends by itself; answers 0 when every target is met.
int RunRoomsLoad(const RoomsLoadOptions& options);

}  // namespace slipline::bench
