#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace slipline {

/// The ground of a landscape: heights on a regular grid, and for each texel of a coarser or finer alphamap the share of
/// every surface layer (grass, sand, ...) there. It spans x and z from 0 to its size, in the space of the object that
/// holds it; heights are m above that object. Collision, drawing and the wheels' ground lookup all read the same data.
class TerrainData {
public:
    /// `samples` heights along x and z (at least 2 each), `alphamapSize` texels a side, `layers` splat layers.
    TerrainData(IVec2 samples, Vec2 size, int alphamapSize, int layers);

    IVec2 Samples() const { return samples_; }
    Vec2 Size() const { return size_; }
    /// m between neighbouring height samples, along x and z.
    Vec2 CellSize() const { return size_ / Vec2(samples_ - 1); }
    int AlphamapSize() const { return alphamapSize_; }
    int LayerCount() const { return layers_; }

    /// Sample (x, z); indices are clamped to the grid.
    float Height(int x, int z) const;
    void SetHeight(int x, int z, float height);
    /// At a local point, on the same two triangles a cell that the collider uses; clamped to the edges.
    float HeightAt(Vec2 local) const;
    /// Upwards, unit length.
    Vec3 NormalAt(Vec2 local) const;

    /// Sets one alphamap texel's shares; they are scaled to add up to 1 (all zero gives layer 0 the whole).
    void SetWeights(int x, int z, std::span<const float> weights);
    /// One texel's share of a layer, 0..1.
    float Weight(int x, int z, int layer) const;
    /// The shares at a local point, blended between texels, into `out` (LayerCount() entries).
    void WeightsAt(Vec2 local, std::span<float> out) const;
    /// The layer with the largest share at a local point: what a tyre there rolls on.
    int DominantLayerAt(Vec2 local) const;
    /// Whether a local point lies over the grid.
    bool Covers(Vec2 local) const;

    /// The grid as triangles, two a cell, facing up.
    CollisionMesh ToCollisionMesh() const;

private:
    IVec2 samples_;
    Vec2 size_;
    int alphamapSize_;
    int layers_;
    std::vector<float> heights_;  ///< Row by row along z, x fastest.
    std::vector<float> weights_;  ///< Texel by texel along z, x fastest, each holding `layers_` shares.
};

/// A height-field collider over a TerrainData, with a physics material for each splat layer. Its shape is the grid's
/// triangles, so it collides and casts like a static mesh; the object that holds it should stay unturned and
/// unscaled, as the reads below take only its position into account.
class TerrainCollider : public MeshCollider {
public:
    /// One for each splat layer, in order; MaterialAt() answers the dominant layer's. A missing one falls back to
    /// the collider's own `material`.
    std::vector<PhysicsMaterialRef> layerMaterials;

    /// Sets the data and rebuilds the collision shape from it.
    void SetData(std::shared_ptr<const TerrainData> data);
    const std::shared_ptr<const TerrainData>& Data() const { return data_; }

    /// The ground's world height below or above a world point.
    float HeightAt(Vec3 world) const;
    /// -1 off the grid or without data.
    int DominantLayerAt(Vec3 world) const;
    /// The dominant layer's material at a world point, else the collider's own.
    PhysicsMaterialRef MaterialAt(Vec3 world) const;

private:
    Vec2 Local(Vec3 world) const;

    std::shared_ptr<const TerrainData> data_;
};

}  // namespace slipline
