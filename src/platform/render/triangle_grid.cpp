#include "platform/render/triangle_grid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/core/context.h"

namespace slipline {
namespace {

/// Triangles that a cell holds on average, and the most cells along one side.
constexpr float kPerCell = 8;
constexpr int kMostCells = 64;

/// The grids made so far, by mesh.
struct TriangleGrids {
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        std::uint32_t version = 0;
        std::vector<std::unique_ptr<TriangleGrid>> grids;  ///< By sub-mesh; null for a small one.
    };
    std::unordered_map<const Mesh*, Entry> entries;
};

Bounds TriangleBounds(const Mesh& mesh, const std::vector<std::uint32_t>& triangles, std::size_t first) {
    Bounds bounds;
    for (std::size_t k = 0; k < 3; ++k) bounds.Include(mesh.positions[triangles[first + k]]);
    return bounds;
}

}  // namespace

TriangleGrid::TriangleGrid(const Mesh& mesh, std::size_t subMesh) {
    const std::vector<std::uint32_t>& triangles = mesh.subMeshes[subMesh];
    const std::size_t count = triangles.size() / 3;
    const Bounds bounds = mesh.LocalBounds();
    const Vec3 extent = glm::max(bounds.Size(), Vec3(1e-3f));
    // Cells sized so that the two largest sides hold the triangles a few to a cell, whether the mesh is flat or not.
    Vec3 sorted = extent;
    std::sort(&sorted.x, &sorted.x + 3);
    const float side = std::sqrt(sorted.y * sorted.z * kPerCell / static_cast<float>(std::max<std::size_t>(count, 1)));
    for (int axis = 0; axis < 3; ++axis) {
        cells_[axis] = std::clamp(static_cast<int>(std::ceil(extent[axis] / side)), 1, kMostCells);
        cellSize_[axis] = extent[axis] / static_cast<float>(cells_[axis]);
    }
    origin_ = bounds.min;

    const std::size_t cellCount = static_cast<std::size_t>(cells_.x) * cells_.y * cells_.z;
    starts_.assign(cellCount + 1, 0);
    const auto eachCell = [&](std::size_t t, auto&& use) {
        const Bounds box = TriangleBounds(mesh, triangles, t * 3);
        const Cell from = CellOf(box.min), to = CellOf(box.max);
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x) use(Index({x, y, z}));
    };
    for (std::size_t t = 0; t < count; ++t) eachCell(t, [&](std::size_t cell) { ++starts_[cell + 1]; });
    for (std::size_t cell = 0; cell < cellCount; ++cell) starts_[cell + 1] += starts_[cell];
    entries_.resize(starts_.back());
    std::vector<std::uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (std::size_t t = 0; t < count; ++t) {
        eachCell(t, [&](std::size_t cell) { entries_[fill[cell]++] = static_cast<std::uint32_t>(t * 3); });
    }
    stamps_.assign(count, 0);
}

TriangleGrid::Cell TriangleGrid::CellOf(Vec3 point) const {
    const Vec3 at = (point - origin_) / cellSize_;
    return glm::clamp(Cell(glm::floor(at)), Cell(0), cells_ - 1);
}

const TriangleGrid* TriangleGrid::Of(const MeshRef& mesh, std::size_t subMesh) {
    if (!mesh || subMesh >= mesh->subMeshes.size() || mesh->subMeshes[subMesh].size() / 3 < kWorthwhile) return nullptr;
    TriangleGrids& grids = Shared<TriangleGrids>();
    TriangleGrids::Entry& entry = grids.entries[mesh.get()];
    if (entry.mesh.lock() != mesh || entry.version != mesh->Version()) {
        // A new mesh at a freed one's address, or the same one edited: its grids are made again as they are asked for.
        entry = {mesh, mesh->Version(), {}};
        // Now and then, forget the meshes that are gone; this entry's mesh lives, so the reference holds.
        if (grids.entries.size() % 64 == 0) {
            std::erase_if(grids.entries, [](const auto& held) { return held.second.mesh.expired(); });
        }
    }
    if (entry.grids.size() <= subMesh) entry.grids.resize(mesh->subMeshes.size());
    if (!entry.grids[subMesh]) entry.grids[subMesh] = std::make_unique<TriangleGrid>(*mesh, subMesh);
    return entry.grids[subMesh].get();
}

}  // namespace slipline
