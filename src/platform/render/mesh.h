#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/color.h"
#include "platform/core/math.h"

namespace slipline {

/// Triangles in an object's local space, with what the shaders read at each corner. Sub-meshes share the vertices and
/// take one material each. Front faces wind clockwise as seen from outside.
///
/// Whoever edits the vectors calls Changed() afterwards: that refreshes the bounds and tells the graphics device that
/// its copy is stale.
class Mesh {
public:
    std::string name;

    std::vector<Vec3> positions;  ///< m, local space.
    std::vector<Vec3> normals;    ///< Unit length; as many as positions, or none (drawn facing up).
    std::vector<Vec2> uvs;        ///< As many as positions, or none.
    std::vector<Color> colors;    ///< sRGB, multiplied with the material's colour; as many as positions, or none.
    /// Three indices into the vertices for each triangle, a list for each material slot.
    std::vector<std::vector<std::uint32_t>> subMeshes;

    const Bounds& LocalBounds() const { return bounds_; }
    std::uint32_t Version() const { return version_; }
    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const;

    /// Recomputes the bounds and marks the device copy stale.
    void Changed();
    /// Normals from the triangles, averaged over the faces that share a vertex, weighted by their angle there.
    void RecalculateNormals();
    /// The list of that slot, made when missing.
    std::vector<std::uint32_t>& SubMesh(std::size_t index);

private:
    Bounds bounds_;
    std::uint32_t version_ = 1;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace slipline
