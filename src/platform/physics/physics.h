#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/contact.h"
#include "platform/scene/layers.h"

namespace slipline {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  ///< Empty for a static collider.
};

/// Scene-wide physics: gravity, the layer matrix and casts. Casts hit triggers, skip a collider that contains their
/// origin, and skip the "Ignore Raycast" layer unless the mask names it (LayerMask::All names it; the default mask
/// doesn't).
namespace Physics {

Vec3 Gravity();
void SetGravity(Vec3 metresPerSecondSquared);

/// Layers that never touch each other. All pairs touch by default.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool LayersCollide(int a, int b);

std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                  LayerMask mask = LayerMask::DefaultRaycast());
/// Nearest first.
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                   LayerMask mask = LayerMask::DefaultRaycast());
/// The same into a list that the caller keeps, so that a cast each step allocates nothing once the list has grown.
void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits);
std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = 1e6f,
                                     LayerMask mask = LayerMask::DefaultRaycast());
/// Nearest first; one hit a collider, where the sphere first meets it.
std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = 1e6f,
                                      LayerMask mask = LayerMask::DefaultRaycast());
std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::DefaultRaycast());
std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = kIdentity,
                                  LayerMask mask = LayerMask::DefaultRaycast());

}  // namespace Physics
}  // namespace slipline
