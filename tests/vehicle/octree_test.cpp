/*
 * Checks where the octree puts its vertices and which one it returns as the nearest. Insert fills
 * a leaf up to maxVerticesPerNode, then hands its vertices to eight children, down to maxDepth.
 * The tests lower these limits to force splits with few points and walk the nodes directly to see
 * the result.
 */
#include "vehicle/damage/octree.h"

#include <gtest/gtest.h>

namespace slipline {
namespace {

// Centred on the origin, so at the first split the signs of a vertex's coordinates pick its child.
const Bounds kBox{{-1, -1, -1}, {1, 1, 1}};

TEST(Octree, ALeafSplitsIntoEightOnlyPastItsLimit) {
    QVX_Octree tree(kBox);
    // Exactly the default limit, which a leaf may still hold; the next vertex splits it.
    for (int i = 0; i < 5000; ++i) tree.Insert({0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(tree.root.IsLeaf());
    tree.Insert({-0.5f, -0.5f, -0.5f});
    ASSERT_FALSE(tree.root.IsLeaf());
    // Child 7 is the all-positive corner and child 0 the all-negative one. The split moves the
    // vertices down and leaves none in the root.
    EXPECT_EQ((*tree.root.children)[7].vertices.size(), 5000u);
    EXPECT_EQ((*tree.root.children)[0].vertices.size(), 1u);
    EXPECT_TRUE(tree.root.vertices.empty());
}

TEST(Octree, AVertexOnASharedFaceGoesToTheLowerChild) {
    QVX_Octree tree(kBox);
    tree.maxVerticesPerNode = 1;
    tree.Insert({0.5f, 0.5f, 0.5f});
    tree.Insert({0, 0.5f, 0.5f});  // on the face between children 6 and 7
    ASSERT_FALSE(tree.root.IsLeaf());
    // Children 6 and 7 differ in x alone, and x = 0 counts as the lower half.
    EXPECT_EQ((*tree.root.children)[6].vertices.size(), 1u);
    EXPECT_EQ((*tree.root.children)[7].vertices.size(), 1u);
}

TEST(Octree, TheDeepestLeafKeepsAnyNumber) {
    QVX_Octree tree(kBox);
    tree.maxVerticesPerNode = 1;
    tree.maxDepth = 3;
    // Equal points can't be separated by splitting, so the depth limit is what ends it. 0.9 lies
    // above the midpoints 0, 0.5 and 0.75, hence child 7 at each level.
    for (int i = 0; i < 10; ++i) tree.Insert({0.9f, 0.9f, 0.9f});
    const QVX_OctreeNode* node = &tree.root;
    int depth = 0;
    while (!node->IsLeaf()) {
        node = &(*node->children)[7];
        ++depth;
    }
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(node->vertices.size(), 10u);
}

TEST(Octree, FindsTheNearestInTheDeepestLeavesAndZeroInAnEmptyTree) {
    QVX_Octree empty(kBox);
    // A caller can't tell this answer from a vertex that really lies at the origin.
    EXPECT_EQ(empty.FindNearestVertex({0.3f, 0.3f, 0.3f}), kZero);

    QVX_Octree tree(kBox);
    tree.maxVerticesPerNode = 2;
    const Vec3 points[] = {{0.9f, 0.9f, 0.9f}, {0.8f, 0.9f, 0.9f}, {0.85f, 0.85f, 0.85f}, {-0.9f, 0, 0}, {0, -0.7f, 0}};
    for (const Vec3& point : points) tree.Insert(point);
    // The three points in this corner are close together: the expected one is about 0.017 away,
    // the others about 0.07 and 0.08.
    EXPECT_EQ(tree.FindNearestVertex({0.84f, 0.86f, 0.86f}), Vec3(0.85f, 0.85f, 0.85f));
    // A query point may lie outside the box.
    EXPECT_EQ(tree.FindNearestVertex({-2, 0, 0}), Vec3(-0.9f, 0, 0));
    tree.Insert({-0.9f, 0, 0});
    EXPECT_EQ(tree.FindNearestVertex({-0.9f, 0, 0}), Vec3(-0.9f, 0, 0)) << "the first of equals";
}

}  // namespace
}  // namespace slipline
