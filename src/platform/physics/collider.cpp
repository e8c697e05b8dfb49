/*
 * Ties a collider to the shared PhysicsWorld, which it joins on enabling and leaves on disabling,
 * and which answers its shape queries in between.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace slipline {

Rigidbody* Collider::AttachedRigidbody() const {
    for (Object* up = &object; up; up = up->Parent()) {
        // A disabled body, or one on an inactive object, is passed over and the climb goes on to
        // the next ancestor.
        if (Rigidbody* const body = up->Get<Rigidbody>(); body && body->IsEnabled() && up->IsActive()) return body;
    }
    return nullptr;
}

Bounds Collider::WorldBounds() const {
    return IsActiveAndEnabled() ? Shared<PhysicsWorld>().WorldBounds(*this) : Bounds{};
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    return IsActiveAndEnabled() ? Shared<PhysicsWorld>().ClosestPoint(*this, point) : point;
}

void Collider::MarkChanged() {
    ++shapeVersion_;
    Shared<PhysicsWorld>().Restructure();
}

void Collider::OnEnable() { Shared<PhysicsWorld>().Add(*this); }
void Collider::OnDisable() { Shared<PhysicsWorld>().Remove(*this); }
void Collider::OnDestroy() {}
void Collider::OnLayerOrParentChanged() { Shared<PhysicsWorld>().Restructure(); }

}  // namespace slipline
