#pragma once

#include <cstdint>
#include <iterator>

#include "platform/core/math.h"

namespace slipline {

/// A stream of random numbers that is the same for the same seed on every machine.
///
/// Gameplay draws from Random(). Content makes its own stream from a fixed seed, so that it looks the same each run.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0) : state_(seed) {}

    std::uint64_t Bits();
    /// 0..1, both included.
    float Value();
    /// `high` included.
    float Range(float low, float high) { return LerpUnclamped(low, high, Value()); }
    /// `high` excluded; `low` when the range is empty.
    int Int(int low, int high);
    bool Chance(float probability) { return Value() < probability; }
    Vec3 InsideUnitSphere();

    /// One element of a list that isn't empty.
    template <class List>
    decltype(auto) Pick(List&& list) {
        return std::data(list)[Int(0, static_cast<int>(std::size(list)))];
    }

private:
    std::uint64_t state_;
};

/// The current application's stream.
RandomStream& Random();

/// Smooth noise in about 0..1, with features about one unit wide.
float PerlinNoise(float x, float y);

}  // namespace slipline
