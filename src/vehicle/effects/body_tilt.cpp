/*
 * Leans the visible body by turning one child object, the tilt root, a little each frame. At the
 * start the targets are moved under that root, then their colliders are replaced by copies beside
 * it, and only then are layers set, so that the new objects get theirs too. Each frame turns the
 * body's angular velocity into a pitch and a roll, eases the stored angles toward them and writes
 * them to the root. This object itself is never rotated here, so the lean can't feed back into its
 * own input.
 */
#include "vehicle/effects/body_tilt.h"

#include <typeinfo>

#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/singleton.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kPitchGain = 3.5f;  ///< Degrees of pitch per rad/s and unit of multiplier.
constexpr float kRollGain = 0.75f;  ///< Degrees of roll per rad/s and unit of multiplier.

/// Adds to `holder` a copy of the shape of `collider`; false for a kind that can't be copied.
bool CopyShape(const Collider& collider, Object& holder) {
    Collider* made = nullptr;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        BoxCollider& copy = holder.Add<BoxCollider>();
        copy.center = box->center;
        copy.size = box->size;
        made = &copy;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        SphereCollider& copy = holder.Add<SphereCollider>();
        copy.center = sphere->center;
        copy.radius = sphere->radius;
        made = &copy;
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        CapsuleCollider& copy = holder.Add<CapsuleCollider>();
        copy.center = capsule->center;
        copy.radius = capsule->radius;
        copy.height = capsule->height;
        copy.direction = capsule->direction;
        made = &copy;
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        MeshCollider& copy = holder.Add<MeshCollider>();
        copy.mesh = mesh->mesh;
        copy.convex = mesh->convex;
        made = &copy;
    }
    // Still null when no cast matched; the holder then stays without a collider.
    if (!made) return false;
    made->isTrigger = collider.isTrigger;
    made->material = collider.material;
    return true;
}

}  // namespace

Object& QVX_BodyTilt::tiltRoot() {
    if (!_tiltRootInstance) {
        Object& made = object.AddChild("TiltRoot");
        made.SetLocalScale(kOne);
        _tiltRootInstance = made;
    }
    return *_tiltRootInstance;
}

void QVX_BodyTilt::OnStart() {
    QVX_Component::OnStart();
    Object& root = tiltRoot();
    // A separate pass before any collider is collected: a target nested in another has left it by
    // then, so each tree holds only its own colliders. Keeping the world pose stops the parts from
    // jumping.
    for (const Ref<Object>& target : tiltTargets) {
        if (target) target->SetParent(&root, Keep::WorldPose);
    }
    for (const Ref<Object>& target : tiltTargets) {
        if (target) TransferColliders(*target);
    }
    SetLayers();
}

void QVX_BodyTilt::TransferColliders(Object& target) {
    // A child of this object and not of the tilt root, so the root's rotation doesn't reach the
    // copies.
    Object& container = object.AddChild(target.name + "_Colliders");
    // Gathered first, because the loop below destroys the colliders that the walk would still be
    // visiting.
    std::vector<Collider*> found;
    target.ForEachInTree([&](Object& node) {
        for (Collider* collider : node.GetAll<Collider>()) found.push_back(collider);
    });
    for (Collider* collider : found) {
        Object& source = collider->object;
        Object& holder = container.AddChild(source.name + "_Collider");
        holder.SetPose(source.WorldPose());
        holder.SetLocalScale(source.WorldScale());
        // The original goes even when the copy fails, as a collider left behind would lean with
        // the root.
        if (!CopyShape(*collider, holder)) {
            Log::Warning("[CarTilt] Unsupported collider type '{}' on '{}'. It will be destroyed.",
                         QVX_ClassName(typeid(*collider)), source.name);
        }
        collider->DestroyNow();
    }
}

void QVX_BodyTilt::SetLayers() {
    const QVX_Settings* const settings = QVX_Settings::Instance();
    if (!settings) return;
    const int vehicleLayer = Layers::Find(settings->QVXLayer);
    object.SetLayer(vehicleLayer);
    if (!settings->QVXLayer.empty()) {
        object.ForEachInTree([&](Object& node) { node.SetLayer(vehicleLayer); });
    }
    QVX_CarController* const vehicle = CarController();
    // After the pass over the tree, so that a wheel collider below this object ends on the wheel
    // layer.
    if (vehicle && !settings->QVXWheelColliderLayer.empty()) {
        const int wheelLayer = Layers::Find(settings->QVXWheelColliderLayer);
        for (const Ref<QVX_WheelCollider>& wheel : vehicle->AllWheelColliders()) {
            if (wheel) wheel->object.SetLayer(wheelLayer);
        }
    }
}

void QVX_BodyTilt::OnFrame() {
    QVX_CarController* const vehicle = CarController();
    const Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr;
    if (!body) return;
    const Vec3 w = object.ToLocalDirection(body->AngularVelocity());
    // With the default multiplier of 5, 0.1 rad/s gives 0.1 × 5 × 3.5 = 1.75 degrees, and 0.2
    // rad/s already reaches the limit of 3.5.
    const float pitch = Clamp(w.x * forwardTiltMultiplier * kPitchGain, -maxTiltAngle / 2, maxTiltAngle / 2);
    float roll = w.y * sidewaysTiltMultiplier * kRollGain;
    // In reverse the same yaw rate belongs to a curve on the other side, so the lean changes sign.
    if (Dot(body->Velocity(), vehicle->object.Forward()) < 0) roll = -roll;
    roll = Clamp(roll, -maxTiltAngle, maxTiltAngle);
    if (tiltSmoothSpeed > 0) {
        // The share of the gap closed this frame: 0.02 s × 5 = 0.1. The clamp keeps a long frame
        // from overshooting the target.
        const float k = Clamp01(Time::Delta() * tiltSmoothSpeed);
        _currentTiltEuler.x += (pitch - _currentTiltEuler.x) * k;
        _currentTiltEuler.z += (roll - _currentTiltEuler.z) * k;
    } else {
        _currentTiltEuler.x = pitch;
        _currentTiltEuler.z = roll;
    }
    tiltRoot().SetLocalRotation(Euler(_currentTiltEuler.x, 0, _currentTiltEuler.z));
}

}  // namespace slipline
