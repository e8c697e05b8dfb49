#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"

namespace slipline {

class MeshRenderer;

/// A box of mesh-local space in the vertex octree. Only leaves hold vertices.
class QVX_OctreeNode {
public:
    const MeshRenderer* meshFilter = nullptr;  ///< The mesh the tree indexes; set on the root only.
    Bounds bounds;
    std::vector<Vec3> vertices;
    std::unique_ptr<std::array<QVX_OctreeNode, 8>> children;  ///< None for a leaf.

    QVX_OctreeNode() = default;
    /// Over the mesh's local box as it is now.
    explicit QVX_OctreeNode(const MeshRenderer& mesh);
    explicit QVX_OctreeNode(const Bounds& box) : bounds(box) {}

    bool IsLeaf() const { return !children; }
};

/// A spatial index over the vertices of one mesh, in the mesh's space, that the damage part asks whether a contact
/// lies near enough to a mesh to deform it. It is filled once and never follows the vertices as they move.
class QVX_Octree {
public:
    QVX_OctreeNode root;
    int maxDepth = 20;              ///< A node this deep is never split.
    int maxVerticesPerNode = 5000;  ///< A leaf holding more is split.

    explicit QVX_Octree(const MeshRenderer& meshFilter) : root(meshFilter) {}
    explicit QVX_Octree(const Bounds& box) : root(box) {}

    void Insert(Vec3 vertex) { Insert(root, vertex, 0); }
    void Insert(QVX_OctreeNode& node, Vec3 vertex, int depth);
    /// Eight children, child i on the high side of x, y and z where bits 0, 1 and 2 of i are set.
    static void Subdivide(QVX_OctreeNode& node);

    /// The stored vertex nearest to a mesh-local point; the first of equally near ones; zero in an empty tree.
    Vec3 FindNearestVertex(Vec3 point) const { return FindNearestVertex(root, point); }
    static Vec3 FindNearestVertex(const QVX_OctreeNode& node, Vec3 point);
};

}  // namespace slipline
