/*
 * Backs the Physics functions by passing each call to the shared PhysicsWorld, so no physics state
 * is kept here. A layer mask travels inside a CastFilter, and results come back as an optional hit
 * or in a list handed to the world to fill.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"

namespace slipline {
namespace {

PhysicsWorld& Simulation() { return Shared<PhysicsWorld>(); }

// Names the mask alone; the filter's other fields keep the defaults that CastFilter gives them.
PhysicsWorld::CastFilter Masked(LayerMask mask) { return {.mask = mask}; }

}  // namespace

Vec3 Physics::Gravity() { return Simulation().Gravity(); }
void Physics::SetGravity(Vec3 metresPerSecondSquared) { Simulation().SetGravity(metresPerSecondSquared); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Simulation().IgnoreLayerCollision(a, b, ignore); }
bool Physics::LayersCollide(int a, int b) { return Simulation().LayersCollide(a, b); }

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    return Simulation().Raycast(origin, direction, maxDistance, Masked(mask));
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    // Five arguments pick the overload that takes a list, so this doesn't call itself.
    RaycastAll(origin, direction, maxDistance, mask, hits);
    return hits;
}

void Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                         std::vector<RaycastHit>& hits) {
    Simulation().RaycastAll(origin, direction, maxDistance, Masked(mask), hits);
}

std::optional<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                              LayerMask mask) {
    return Simulation().SphereCast(origin, radius, direction, maxDistance, Masked(mask));
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                              LayerMask mask) {
    std::vector<RaycastHit> hits;
    Simulation().SphereCastAll(origin, radius, direction, maxDistance, Masked(mask), hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask) {
    std::vector<Collider*> found;
    // These are plain pointers, not the Ref that RaycastHit holds, so they mustn't be used once a
    // collider is destroyed.
    Simulation().OverlapSphere(center, radius, Masked(mask), found);
    return found;
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask) {
    std::vector<Collider*> found;
    // Half extents run from the centre to a face: an unscaled BoxCollider of size {1, 1, 1}
    // corresponds to {0.5, 0.5, 0.5} here.
    Simulation().OverlapBox(center, halfExtents, rotation, Masked(mask), found);
    return found;
}

}  // namespace slipline
