/*
 * Sorts vertices into nested boxes and finds the stored one nearest to a point. Inserting descends
 * to a leaf and splits it when it is overfull, while the search visits every leaf and carries the
 * best squared distance along.
 */
#include "vehicle/damage/octree.h"

#include <limits>

#include "platform/render/mesh_renderer.h"

namespace slipline {
namespace {

void Nearest(const QVX_OctreeNode& node, Vec3 point, float& best, Vec3& result) {
    if (node.IsLeaf()) {
        for (const Vec3& vertex : node.vertices) {
            const float distance = LengthSquared(vertex - point);
            if (distance < best) {
                best = distance;
                result = vertex;
            }
        }
        return;
    }
    for (const QVX_OctreeNode& child : *node.children) Nearest(child, point, best, result);
}

}  // namespace

QVX_OctreeNode::QVX_OctreeNode(const MeshRenderer& mesh) : meshFilter(&mesh) {
    if (mesh.SharedMesh()) bounds = mesh.SharedMesh()->LocalBounds();
}

void QVX_Octree::Insert(QVX_OctreeNode& node, Vec3 vertex, int depth) {
    if (node.IsLeaf()) {
        node.vertices.push_back(vertex);
        // By default the 5001st vertex splits a leaf, unless it lies at the depth limit.
        if (static_cast<int>(node.vertices.size()) > maxVerticesPerNode && depth < maxDepth) {
            Subdivide(node);
            const std::vector<Vec3> held = std::move(node.vertices);
            node.vertices.clear();
            // The node now has children, so each vertex goes down one level, where it may cause
            // another split.
            for (const Vec3& moved : held) Insert(node, moved, depth);
        }
        return;
    }
    for (QVX_OctreeNode& child : *node.children) {
        if (child.bounds.Contains(vertex)) {
            Insert(child, vertex, depth + 1);
            // Stopping at the first box that contains it keeps a vertex on a shared face from
            // being stored twice.
            return;
        }
    }
}

void QVX_Octree::Subdivide(QVX_OctreeNode& node) {
    node.children = std::make_unique<std::array<QVX_OctreeNode, 8>>();
    const Vec3 center = node.bounds.Center();
    const Vec3 size = node.bounds.Size();
    for (int i = 0; i < 8; ++i) {
        // A box from 0 to 8 on each axis has centre 4, so its children are 4 wide with centres at
        // 2 or 6; child 5 sits at (6, 2, 6).
        const Vec3 side{i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f};
        (*node.children)[static_cast<std::size_t>(i)].bounds = Bounds::Around(center + side * size / 4.f, size / 2.f);
    }
}

Vec3 QVX_Octree::FindNearestVertex(const QVX_OctreeNode& node, Vec3 point) {
    float best = std::numeric_limits<float>::infinity();
    Vec3 result{};
    Nearest(node, point, best, result);
    return result;
}

}  // namespace slipline
