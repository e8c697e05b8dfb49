#include "platform/render/mesh.h"

namespace slipline {

std::size_t Mesh::TriangleCount() const {
    std::size_t indices = 0;
    for (const auto& list : subMeshes) indices += list.size();
    return indices / 3;
}

void Mesh::Changed() {
    bounds_ = {};
    for (const Vec3& position : positions) bounds_.Include(position);
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sums(positions.size(), kZero);
    for (const auto& list : subMeshes) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const std::uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
            if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
            // Clockwise from outside in a left-handed space: this cross product points outwards.
            const Vec3 face = Normalized(Cross(positions[b] - positions[a], positions[c] - positions[a]));
            // Weighting each face by its angle at the corner keeps the result independent of how quads are split.
            const auto angle = [&](std::uint32_t at, std::uint32_t next, std::uint32_t previous) {
                return Angle(positions[next] - positions[at], positions[previous] - positions[at]);
            };
            sums[a] += face * angle(a, b, c);
            sums[b] += face * angle(b, c, a);
            sums[c] += face * angle(c, a, b);
        }
    }
    normals.resize(positions.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const Vec3 normal = Normalized(sums[i]);
        normals[i] = LengthSquared(normal) > 0 ? normal : kUp;
    }
}

std::vector<std::uint32_t>& Mesh::SubMesh(std::size_t index) {
    if (subMeshes.size() <= index) subMeshes.resize(index + 1);
    return subMeshes[index];
}

}  // namespace slipline
