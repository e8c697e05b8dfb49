#pragma once

#include <cstddef>
#include <cstdint>

// What both sides of the rooms service agree on. A message that breaks one of these limits never gets past a decoder.

namespace slipline::protocol {

/// Raised whenever a message changes shape. A client and a server of different versions refuse each other.
inline constexpr std::uint32_t kVersion = 1;

/// The port number of a server that is given none: rooms on UDP, leaderboards on TCP.
inline constexpr std::uint16_t kDefaultPort = 7717;

/// The largest message either side accepts. ENet's own limit is set a little higher, so that a larger one still
/// arrives, to be refused and logged; past that ENet drops it unseen.
inline constexpr std::size_t kMaxMessageBytes = 32 * 1024;
inline constexpr std::size_t kMaxTransportBytes = 128 * 1024;

inline constexpr std::size_t kMaxStringBytes = 1024;  ///< Any text value.
inline constexpr std::size_t kMaxNameBytes = 64;      ///< Room names, property keys, call and resource names.
inline constexpr std::size_t kMaxNicknameBytes = 64;
inline constexpr std::size_t kMaxListValues = 64;    ///< Values in one stream, call or instantiation.
inline constexpr std::size_t kMaxProperties = 32;    ///< Keys in one property table.
inline constexpr std::size_t kMaxListEntries = 512;  ///< Rooms in one list message, players in one room.
inline constexpr int kMaxPlayersPerRoom = 16;
inline constexpr std::size_t kMaxPlayerTableBytes = 1024;  ///< A player's properties, encoded.
inline constexpr std::size_t kMaxRoomTableBytes = 2048;    ///< A room's properties, encoded.

/// View ids: the scene's own views take 1 .. kViewsPerActor - 1; actor n instantiates with ids from n * kViewsPerActor
/// on. So an id tells its creator, and ids are never reused in a room, as actor numbers aren't.
inline constexpr std::int32_t kViewsPerActor = 10000;
inline constexpr std::int32_t kMaxActor = 200000;

/// ENet channels.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

}  // namespace slipline::protocol
