#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace slipline {

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;        ///< "Default"
inline constexpr int kIgnoreRaycastLayer = 2;  ///< "Ignore Raycast"

/// A set of layers.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    /// What casts look at unless told otherwise: every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycast() { return {~(1u << kIgnoreRaycastLayer)}; }
    /// Empty for a layer that doesn't exist.
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0}; }
    static LayerMask Named(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return bits & Of(layer).bits; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    bool operator==(const LayerMask&) const = default;
};

/// The names that content gives to layers.
namespace Layers {

/// The layer of that name, taking the next free one if there is none yet.
int Define(std::string_view name);
/// -1 when no layer has that name.
int Find(std::string_view name);

}  // namespace Layers
}  // namespace slipline
