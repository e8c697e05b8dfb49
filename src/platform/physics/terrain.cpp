/*
 * Keeps a grid of heights and a grid of layer shares, interpolates both at local points, and cuts
 * the heights into triangles for a collider. The collider turns world points into local ones
 * before asking the data, and a material lookup runs from MaterialAt through DominantLayerAt to
 * the blended shares. The mesh holds the heights as they were when SetData ran, so later height
 * edits reach it only through another SetData call.
 */
#include "platform/physics/terrain.h"

namespace slipline {

// The clamped members size the arrays, so they must stay declared before them. Two samples a side
// guarantee one whole cell and keep CellSize from dividing by zero.
TerrainData::TerrainData(IVec2 samples, Vec2 size, int alphamapSize, int layers)
    : samples_(glm::max(samples, IVec2(2))),
      size_(glm::max(size, Vec2(1e-3f))),
      alphamapSize_(std::max(alphamapSize, 1)),
      layers_(std::max(layers, 1)),
      heights_(static_cast<std::size_t>(samples_.x) * samples_.y, 0.f),
      weights_(static_cast<std::size_t>(alphamapSize_) * alphamapSize_ * layers_, 0.f) {
    // Layer 0 starts with the whole of each texel, so shares add up to 1 before any SetWeights.
    for (std::size_t texel = 0; texel < weights_.size(); texel += layers_) weights_[texel] = 1;
}

float TerrainData::Height(int x, int z) const {
    x = std::clamp(x, 0, samples_.x - 1);
    z = std::clamp(z, 0, samples_.y - 1);
    return heights_[static_cast<std::size_t>(z) * samples_.x + x];
}

void TerrainData::SetHeight(int x, int z, float height) {
    // Reads clamp, but a write outside is dropped, as clamping it would overwrite an edge sample.
    if (x < 0 || z < 0 || x >= samples_.x || z >= samples_.y) return;
    heights_[static_cast<std::size_t>(z) * samples_.x + x] = height;
}

float TerrainData::HeightAt(Vec2 local) const {
    const Vec2 grid = glm::clamp(local / CellSize(), Vec2(0), Vec2(samples_ - 1));
    // Stopping at the last cell keeps x + 1 on the grid: with 5 samples, grid.x = 4 gives x = 3
    // and fx = 1.
    const int x = std::min(FloorToInt(grid.x), samples_.x - 2), z = std::min(FloorToInt(grid.y), samples_.y - 2);
    const float fx = grid.x - static_cast<float>(x), fz = grid.y - static_cast<float>(z);
    const float h00 = Height(x, z), h10 = Height(x + 1, z), h01 = Height(x, z + 1), h11 = Height(x + 1, z + 1);
    // Each cell is cut along its diagonal from (x, z) to (x + 1, z + 1), as in ToCollisionMesh.
    if (fz >= fx) return h00 + (h11 - h01) * fx + (h01 - h00) * fz;
    // On the diagonal, where fx equals fz, both formulas give h00 + (h11 - h00) * fx, so the
    // surface has no step there.
    return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
}

Vec3 TerrainData::NormalAt(Vec2 local) const {
    const Vec2 step = CellSize() * 0.5f;
    const float dx = HeightAt(local + Vec2(step.x, 0)) - HeightAt(local - Vec2(step.x, 0));
    const float dz = HeightAt(local + Vec2(0, step.y)) - HeightAt(local - Vec2(0, step.y));
    return Normalized(Vec3(-dx / (2 * step.x), 1, -dz / (2 * step.y)));
}

void TerrainData::SetWeights(int x, int z, std::span<const float> weights) {
    if (x < 0 || z < 0 || x >= alphamapSize_ || z >= alphamapSize_) return;
    float total = 0;
    for (int layer = 0; layer < layers_; ++layer) {
        // Negative and missing entries count as 0: {3, 1} on three layers totals 4 and stores
        // 0.75, 0.25, 0.
        total += layer < static_cast<int>(weights.size()) ? std::max(weights[layer], 0.f) : 0;
    }
    float* const texel = &weights_[(static_cast<std::size_t>(z) * alphamapSize_ + x) * layers_];
    for (int layer = 0; layer < layers_; ++layer) {
        const float share = layer < static_cast<int>(weights.size()) ? std::max(weights[layer], 0.f) : 0;
        texel[layer] = total > 0 ? share / total : (layer == 0 ? 1.f : 0.f);
    }
}

float TerrainData::Weight(int x, int z, int layer) const {
    // A layer out of range has no share, so WeightsAt fills surplus entries of `out` with 0.
    if (layer < 0 || layer >= layers_) return 0;
    x = std::clamp(x, 0, alphamapSize_ - 1);
    z = std::clamp(z, 0, alphamapSize_ - 1);
    return weights_[(static_cast<std::size_t>(z) * alphamapSize_ + x) * layers_ + layer];
}

void TerrainData::WeightsAt(Vec2 local, std::span<float> out) const {
    // Texel centres sit at (i + 0.5) / alphamapSize of the size, as a texture's do.
    const Vec2 texel = local / size_ * static_cast<float>(alphamapSize_) - 0.5f;
    // At local 0 the texel is -0.5, so x is -1 and fx 0.5; Weight clamps both neighbours to texel
    // 0, which keeps the border's shares constant.
    const int x = FloorToInt(texel.x), z = FloorToInt(texel.y);
    const float fx = Clamp01(texel.x - static_cast<float>(x)), fz = Clamp01(texel.y - static_cast<float>(z));
    for (int layer = 0; layer < static_cast<int>(out.size()); ++layer) {
        const float low = LerpUnclamped(Weight(x, z, layer), Weight(x + 1, z, layer), fx);
        const float high = LerpUnclamped(Weight(x, z + 1, layer), Weight(x + 1, z + 1, layer), fx);
        out[layer] = LerpUnclamped(low, high, fz);
    }
}

int TerrainData::DominantLayerAt(Vec2 local) const {
    std::vector<float> shares(static_cast<std::size_t>(layers_));
    WeightsAt(local, shares);
    // A tie goes to the lowest layer, as max_element returns the first maximum.
    return static_cast<int>(std::max_element(shares.begin(), shares.end()) - shares.begin());
}

bool TerrainData::Covers(Vec2 local) const {
    return local.x >= 0 && local.y >= 0 && local.x <= size_.x && local.y <= size_.y;
}

CollisionMesh TerrainData::ToCollisionMesh() const {
    CollisionMesh mesh;
    const Vec2 cell = CellSize();
    mesh.vertices.reserve(heights_.size());
    for (int z = 0; z < samples_.y; ++z) {
        for (int x = 0; x < samples_.x; ++x) {
            // Vertices follow the order of heights_, which the index formula below relies on.
            mesh.vertices.push_back({static_cast<float>(x) * cell.x, Height(x, z), static_cast<float>(z) * cell.y});
        }
    }
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * samples_.x + x); };
    mesh.indices.reserve(static_cast<std::size_t>(samples_.x - 1) * (samples_.y - 1) * 6);
    for (int z = 0; z + 1 < samples_.y; ++z) {
        for (int x = 0; x + 1 < samples_.x; ++x) {
            // This half is the one HeightAt uses for fz >= fx; the corner order makes both
            // triangles' normals point to +y.
            mesh.indices.insert(mesh.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            mesh.indices.insert(mesh.indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    return mesh;
}

void TerrainCollider::SetData(std::shared_ptr<const TerrainData> data) {
    data_ = std::move(data);
    mesh = data_ ? std::make_shared<const CollisionMesh>(data_->ToCollisionMesh()) : nullptr;
    convex = false;
    MarkChanged();
}

Vec2 TerrainCollider::Local(Vec3 world) const {
    const Vec3 offset = world - object.Position();
    return {offset.x, offset.z};
}

float TerrainCollider::HeightAt(Vec3 world) const {
    return object.Position().y + (data_ ? data_->HeightAt(Local(world)) : 0);
}

int TerrainCollider::DominantLayerAt(Vec3 world) const {
    const Vec2 local = Local(world);
    // WeightsAt would answer with edge shares for a point off the grid, so Covers has to be asked
    // first.
    return data_ && data_->Covers(local) ? data_->DominantLayerAt(local) : -1;
}

PhysicsMaterialRef TerrainCollider::MaterialAt(Vec3 world) const {
    const int layer = DominantLayerAt(world);
    if (layer >= 0 && layer < static_cast<int>(layerMaterials.size()) && layerMaterials[layer])
        return layerMaterials[layer];
    return material;
}

}  // namespace slipline
