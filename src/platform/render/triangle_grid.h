#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace slipline {

/// The triangles of one sub-mesh sorted into the cells of a grid over the mesh's bounds, so that a small box finds the
/// few that lie near it without looking at all of them: a decal on a street of thousands of triangles looks at dozens.
class TriangleGrid {
public:
    using Cell = glm::ivec3;

    /// Sub-meshes with fewer triangles are quicker to look through whole.
    static constexpr std::size_t kWorthwhile = 256;

    TriangleGrid(const Mesh& mesh, std::size_t subMesh);

    /// Calls `visit` once with each triangle whose own box may meet `box` (in the mesh's space): with the place of its
    /// first corner in the sub-mesh's index list.
    template <class Visit>
    void ForEachNear(const Bounds& box, Visit&& visit) const {
        const Cell from = CellOf(box.min), to = CellOf(box.max);
        if (++stamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0u);
            stamp_ = 1;
        }
        for (int z = from.z; z <= to.z; ++z) {
            for (int y = from.y; y <= to.y; ++y) {
                for (int x = from.x; x <= to.x; ++x) {
                    const std::size_t cell = Index({x, y, z});
                    for (std::uint32_t i = starts_[cell]; i < starts_[cell + 1]; ++i) {
                        const std::uint32_t first = entries_[i];
                        if (stamps_[first / 3] == stamp_) continue;
                        stamps_[first / 3] = stamp_;
                        visit(first);
                    }
                }
            }
        }
    }

    /// The grid of a shared mesh's sub-mesh, made on first use and again after the mesh changed, and kept for as long
    /// as the mesh lives; null for a sub-mesh that is small enough to look through whole.
    static const TriangleGrid* Of(const MeshRef& mesh, std::size_t subMesh);

private:
    Cell CellOf(Vec3 point) const;
    std::size_t Index(Cell cell) const {
        return (static_cast<std::size_t>(cell.z) * cells_.y + cell.y) * cells_.x + cell.x;
    }

    Cell cells_{1, 1, 1};
    Vec3 origin_;
    Vec3 cellSize_{1};
    std::vector<std::uint32_t> starts_;          ///< For each cell, where its entries begin; one more at the end.
    std::vector<std::uint32_t> entries_;         ///< Triangles by their first index's place, cell after cell.
    mutable std::vector<std::uint32_t> stamps_;  ///< For each triangle, the last look that met it.
    mutable std::uint32_t stamp_ = 0;
};

}  // namespace slipline
