/*
 * Bakes the still colliders under an object into a mesh and answers queries over the meshes of the
 * enabled surfaces. Surfaces enter a shared list when enabled and leave it when disabled; queries
 * walk that list and pass over entries that are gone or hold no mesh. A path is searched on one
 * mesh alone, the one nearest its start, so it never crosses from one surface's mesh to another's.
 */
#include "platform/navigation/navigation.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"

namespace slipline {
namespace {

/// The application's enabled surfaces, in the order they were enabled.
struct Surfaces {
    std::vector<Ref<NavMeshSurface>> enabled;
};

/// Switched on itself and in every ancestor; unlike IsActive, this also reads a tree that is still dormant.
bool IsSwitchedOn(const Object& object) {
    for (const Object* up = &object; up; up = up->Parent()) {
        if (!up->IsActiveSelf()) return false;
    }
    return true;
}

/// A collider that stays where it is: on no enabled rigid body.
bool IsStill(const Collider& collider) {
    const Rigidbody* const body = collider.object.GetInParents<Rigidbody>();
    return !body || !body->IsEnabled();
}

}  // namespace

bool NavMeshSurface::Bake() {
    CollisionMesh triangles;
    for (const Collider* collider : object.GetAllInChildren<Collider>(Inactive::Include)) {
        if (!collider->IsEnabled() || collider->isTrigger || !IsSwitchedOn(collider->object)) continue;
        if (!layers.Contains(collider->object.Layer()) || !IsStill(*collider)) continue;
        AppendColliderTriangles(*collider, triangles);
    }
    data_ = NavMesh::Bake(triangles, settings);
    // Set even when nothing came of the bake, so that OnCreate doesn't repeat it.
    baked_ = true;
    if (!data_) Log::Warning("{} found nothing walkable to bake", Describe());
    return data_ != nullptr;
}

void NavMeshSurface::OnCreate() {
    if (!baked_) Bake();
}

void NavMeshSurface::OnEnable() { Shared<Surfaces>().enabled.emplace_back(*this); }

void NavMeshSurface::OnDisable() {
    std::vector<Ref<NavMeshSurface>>& enabled = Shared<Surfaces>().enabled;
    std::erase_if(enabled, [this](const Ref<NavMeshSurface>& surface) { return !surface || surface.Get() == this; });
}

namespace Navigation {

std::shared_ptr<const NavMesh> MeshNear(Vec3 point, float maxDistance) {
    std::shared_ptr<const NavMesh> nearest;
    // Shrinks with each better hit: asked within 5 m, a first hit at 3 m leaves 3 m for the next
    // surface, which wins at 2 m but not at 3 m, so ties go to the one enabled first.
    float best = maxDistance;
    for (const Ref<NavMeshSurface>& surface : Shared<Surfaces>().enabled) {
        if (!surface || !surface->Data()) continue;
        const std::optional<NavMeshHit> hit = surface->Data()->SamplePosition(point, best);
        if (hit && (!nearest || hit->distance < best)) {
            nearest = surface->Data();
            best = hit->distance;
        }
    }
    return nearest;
}

bool Offers(const NavMesh& mesh) {
    return std::ranges::any_of(Shared<Surfaces>().enabled, [&mesh](const Ref<NavMeshSurface>& surface) {
        // Compared by address: a surface that has baked again holds a new mesh and no longer
        // offers the old one.
        return surface && surface->Data().get() == &mesh;
    });
}

std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance) {
    const std::shared_ptr<const NavMesh> mesh = MeshNear(point, maxDistance);
    return mesh ? mesh->SamplePosition(point, maxDistance) : std::nullopt;
}

bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
    path.Clear();
    // The half diagonal of the search box, √(2² + 3² + 2²) ≈ 4.12 m, so that a mesh touching only
    // a corner of it is still found.
    const std::shared_ptr<const NavMesh> mesh = MeshNear(from, Length(NavMesh::kEndSearchExtents));
    return mesh && mesh->CalculatePath(from, to, path);
}

}  // namespace Navigation

}  // namespace slipline
