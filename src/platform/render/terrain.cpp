/*
 * Turns terrain data into what the renderer draws: a splat texture of layer weights, a material
 * that binds it with the layers' textures, and a grid of mesh blocks hung under the terrain
 * object. The material is made first and passed to AddTerrainDrawing, which shares it among the
 * blocks. Vertices are in the terrain's own space, so blocks get no offset.
 */
#include "platform/render/terrain.h"

#include "platform/render/mesh_renderer.h"

namespace slipline {

// Each layer's weight goes into one channel, 0.5 becoming 128. Layers past kTerrainDrawnLayers are
// dropped and unused channels stay 0; the terrain shader divides by the sum, so the shares needn't
// add up to 255.
Texture BuildSplatTexture(const TerrainData& data) {
    const int size = data.AlphamapSize();
    Texture splat("Splat map", IVec2(size), Texture::Filter::Linear, Texture::Wrap::Clamp);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    for (int z = 0; z < size; ++z) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* const texel = &rgba[(static_cast<std::size_t>(z) * size + x) * 4];
            for (int layer = 0; layer < std::min(data.LayerCount(), kTerrainDrawnLayers); ++layer) {
                texel[layer] = static_cast<std::uint8_t>(std::lround(Clamp01(data.Weight(x, z, layer)) * 255));
            }
        }
    }
    splat.SetPixels({0, 0}, IVec2(size), rgba.data());
    return splat;
}

MaterialRef BuildTerrainMaterial(const TerrainData& data, std::span<const TerrainLayerLook> layers) {
    auto material = std::make_shared<Material>(Material::Shader::Terrain, kWhite, "Terrain");
    material->SetTexture(MaterialProperty::kMainTexture, std::make_shared<Texture>(BuildSplatTexture(data)));
    material->SetFloat(MaterialProperty::kSmoothness, 0.05f);
    material->drawOrder = kGroundDrawOrder;
    for (std::size_t i = 0; i < layers.size() && i < kTerrainDrawnLayers; ++i) {
        material->SetTexture(TerrainProperty::kLayer[i], layers[i].texture);
        // The shader multiplies world metres by this: 4 metres per tile gives 0.25, so 8 metres
        // span two tiles. The floor avoids dividing by zero.
        material->SetFloat(TerrainProperty::kLayerTiling[i], 1 / std::max(layers[i].metresPerTile, 1e-3f));
    }
    return material;
}

Mesh BuildTerrainMesh(const TerrainData& data, IVec2 firstCell, IVec2 cellCount, const TerrainCellCovered& covered) {
    Mesh mesh;
    mesh.name = "Terrain block";
    // `last` is a sample, not a cell, and is included: with 65 samples, 16 cells from 48 end at 64
    // and take 17 samples. Neighbouring blocks repeat their shared edge, with equal heights and
    // normals, so no seam shows.
    const IVec2 last = glm::min(firstCell + cellCount, data.Samples() - 1);
    firstCell = glm::clamp(firstCell, IVec2(0), last);
    const IVec2 span = last - firstCell + 1;
    const Vec2 cell = data.CellSize();
    for (int z = firstCell.y; z <= last.y; ++z) {
        for (int x = firstCell.x; x <= last.x; ++x) {
            const Vec2 local{static_cast<float>(x) * cell.x, static_cast<float>(z) * cell.y};
            mesh.positions.push_back({local.x, data.Height(x, z), local.y});
            mesh.normals.push_back(data.NormalAt(local));
            mesh.uvs.push_back(local / data.Size());
        }
    }
    const auto at = [&](int x, int z) {
        return static_cast<std::uint32_t>((z - firstCell.y) * span.x + (x - firstCell.x));
    };
    auto& triangles = mesh.SubMesh(0);
    // Clockwise seen from above, cut along the same diagonal as the collider.
    for (int z = firstCell.y; z < last.y; ++z) {
        for (int x = firstCell.x; x < last.x; ++x) {
            const Vec2 low = cell * Vec2(x, z);
            // Only the triangles are left out; the vertices stay, so at() keeps its plain row
            // arithmetic. An empty `covered` draws every cell.
            if (covered && covered(low, low + cell)) continue;
            triangles.insert(triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            triangles.insert(triangles.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    mesh.Changed();
    return mesh;
}

void AddTerrainDrawing(Object& terrain, const TerrainData& data, const MaterialRef& material, int blockCells,
                       const TerrainCellCovered& covered) {
    // A step of 0 would keep the loops below from ending.
    blockCells = std::max(blockCells, 1);
    const IVec2 cells = data.Samples() - 1;
    for (int z = 0; z < cells.y; z += blockCells) {
        for (int x = 0; x < cells.x; x += blockCells) {
            Mesh surface = BuildTerrainMesh(data, {x, z}, IVec2(blockCells), covered);
            // A block covered entirely gets no object, so block numbers can have gaps.
            if (surface.TriangleCount() == 0) continue;
            Object& block = terrain.AddChild(fmt::format("Terrain Block {} {}", x / blockCells, z / blockCells));
            auto mesh = std::make_shared<const Mesh>(std::move(surface));
            MeshRenderer& renderer = block.Add<MeshRenderer>(mesh, material);
            // Gentle ground; its own shadow would cost a second pass over every block.
            renderer.castShadows = false;
        }
    }
}

}  // namespace slipline
