#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "platform/physics/terrain.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace slipline {

/// How many splat layers a terrain material blends.
inline constexpr int kTerrainDrawnLayers = 4;

/// Property names of a terrain material (Material::Shader::Terrain). Its "MainTexture" is the splat map, whose red,
/// green, blue and alpha are the shares of layers 0 to 3 across the whole terrain; each layer has a texture and
/// "LayerTilingN", repeats per world metre.
namespace TerrainProperty {
inline constexpr std::array<std::string_view, kTerrainDrawnLayers> kLayer{"Layer0", "Layer1", "Layer2", "Layer3"};
inline constexpr std::array<std::string_view, kTerrainDrawnLayers> kLayerTiling{"LayerTiling0", "LayerTiling1",
                                                                                "LayerTiling2", "LayerTiling3"};
}  // namespace TerrainProperty

/// One surface layer as it is drawn.
struct TerrainLayerLook {
    TextureRef texture;
    float metresPerTile = 4;
};

/// The shares of the first four layers as an RGBA texture, a texel for each alphamap texel.
Texture BuildSplatTexture(const TerrainData& data);
/// Blends the layers' textures by the terrain's splat map; layers past the fourth are not drawn.
MaterialRef BuildTerrainMaterial(const TerrainData& data, std::span<const TerrainLayerLook> layers);
/// Whether a cell of the terrain, given by its corners on the terrain's local ground plane (m, x and z), lies wholly
/// under something else that is drawn, such as a town's streets, so that its triangles need not be.
using TerrainCellCovered = std::function<bool(Vec2 localMin, Vec2 localMax)>;

/// The surface of a block of cells, in the terrain's local space; its uvs run 0..1 across the whole terrain, so the
/// splat map lines up. Covered cells are left out.
Mesh BuildTerrainMesh(const TerrainData& data, IVec2 firstCell, IVec2 cellCount,
                      const TerrainCellCovered& covered = {});
/// Draws the terrain below `terrain`, in blocks of `blockCells` cells a side, so that each block is culled on its own;
/// covered cells are left out, and a block that is all covered draws nothing.
void AddTerrainDrawing(Object& terrain, const TerrainData& data, const MaterialRef& material, int blockCells = 32,
                       const TerrainCellCovered& covered = {});

}  // namespace slipline
