/*
 * Turns one 64-bit generator into floats, integers and points, so the order and number of draws
 * decide all later results.
 */
#include "platform/core/random.h"

#include <glm/gtc/noise.hpp>

#include "platform/core/context.h"

namespace slipline {

std::uint64_t RandomStream::Bits() {
    // SplitMix64
    std::uint64_t bits = state_ += 0x9e3779b97f4a7c15;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    return bits ^ bits >> 31;
}

// The top 24 bits fit a float exactly, and all ones divide to exactly 1.
float RandomStream::Value() { return static_cast<float>(Bits() >> 40) / 0xffffff; }

int RandomStream::Int(int low, int high) {
    if (high <= low) return low;
    // Widened first, because the span of two ints can overflow an int.
    const auto count = static_cast<std::uint64_t>(std::int64_t{high} - low);
    return static_cast<int>(low + static_cast<std::int64_t>(Bits() % count));
}

Vec3 RandomStream::InsideUnitSphere() {
    while (true) {
        // Braces evaluate the draws left to right, which keeps x, y and z the same on every
        // compiler.
        const Vec3 point{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (LengthSquared(point) <= 1) return point;
    }
}

RandomStream& Random() { return Shared<RandomStream>(); }

float PerlinNoise(float x, float y) { return 0.5f + 0.5f * glm::perlin(Vec2{x, y}); }

}  // namespace slipline
