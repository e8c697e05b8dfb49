#pragma once

// Textures painted by code, each tiling seamlessly unless said otherwise. Sizes are texels; colours are sRGB.

#include <cstdint>
#include <string>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace slipline {

/// Smooth noise in 0..1 that repeats every `period` units along both axes.
float ValueNoise(Vec2 point, int period, std::uint32_t seed);
/// Octaves of ValueNoise, each twice as fine and half as strong; still 0..1 and still repeating.
float FractalNoise(Vec2 point, int period, int octaves, std::uint32_t seed);

/// Noise between two colours; `cells` is how many noise cells span the texture.
Texture BuildNoiseTexture(int size, int cells, Color from, Color to, std::uint32_t seed = 1, int octaves = 4);

struct AsphaltStyle {
    Color base = Color::Hex(0x3b3d42);
    float grain = 0.18f;       ///< How much the grit varies the colour, 0..1.
    bool edgeLines = true;     ///< Solid white lines near both long edges.
    bool centreDashes = true;  ///< A dashed line down the middle.
    Color lineColor = Color::Hex(0xe8e4d8);
    Color centreColor = Color::Hex(0xe8c44a);
    std::uint32_t seed = 7;
};
/// A stretch of road, running along v: lines lie along the texture's height.
Texture BuildAsphalt(int size, const AsphaltStyle& style = {});
Texture BuildGrass(int size, std::uint32_t seed = 3);
Texture BuildSand(int size, std::uint32_t seed = 5);
/// Slabs with darker seams; `slabs` along each side.
Texture BuildConcrete(int size, int slabs = 4, std::uint32_t seed = 9);
/// From top to bottom, or from left to right; it doesn't tile.
Texture BuildGradient(IVec2 size, Color top, Color bottom, bool horizontal = false);
Texture BuildChecker(int size, int cells, Color a, Color b);
/// White, with alpha falling from the middle to nothing at the edge; tinted, it is a soft shadow or glow.
Texture BuildBlob(int size, float softness = 0.6f);

struct FacadeStyle {
    int floors = 4;
    int columns = 4;  ///< Windows on each floor.
    Color wall = Color::Hex(0xd9c7a7);
    Color window = Color::Hex(0x5d7691);
    Color frame = Color::Hex(0xf2ece0);
    float litShare = 0.15f;  ///< Windows with a warm light behind them.
    std::uint32_t seed = 11;
};
/// A wall of windows that repeats one floor and one bay at a time when tiled; the ground floor is the bottom row.
Texture BuildFacade(IVec2 size, const FacadeStyle& style = {});

}  // namespace slipline
