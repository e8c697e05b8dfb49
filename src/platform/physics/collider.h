#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/physics/physics_material.h"
#include "platform/scene/layers.h"
#include "platform/scene/object.h"

namespace slipline {

class Rigidbody;

/// A shape that takes part in collisions and casts. It belongs to the nearest Rigidbody on its object or above it;
/// without one it is static. Its layer and tag are its own object's, so filtering works per child shape. Colliders
/// may be added, removed, moved, resized and switched on and off at run time.
class Collider : public Component {
public:
    bool isTrigger = false;
    PhysicsMaterialRef material;
    /// Layers that this collider never touches, on top of the layer matrix.
    LayerMask excludeLayers;

    /// Null when the collider is static.
    Rigidbody* AttachedRigidbody() const;
    /// World-space box around the shape; empty while the collider is disabled or inactive.
    Bounds WorldBounds() const;
    /// The nearest point of the shape to `point`, in world space; `point` itself when it lies inside.
    Vec3 ClosestPoint(Vec3 point) const;

    /// Call after changing a shape's fields, so that the simulation sees them.
    void MarkChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerOrParentChanged() override;

private:
    friend class PhysicsWorld;
    std::uint32_t shapeVersion_ = 0;
    int slot_ = -1;  ///< In the physics world, while enabled.
};

/// A box around `center`, in the object's local space.
class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    Vec3 center;
    float radius = 0.5f;
    float height = 2;  ///< End to end, caps included.
    Axis direction = Axis::Y;
};

/// Triangles in the object's local space, shared between colliders.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  ///< Three a triangle.
};

/// A triangle mesh. Concave ones are for static or kinematic bodies; a moving body's should be convex, which wraps the
/// vertices in their hull. Sliding over the seams of a concave mesh doesn't bump. A triangle's front is the side from
/// which its corners run clockwise; casts hit both sides.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;
};

}  // namespace slipline
