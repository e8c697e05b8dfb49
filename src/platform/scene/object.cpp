/*
 * Builds and changes the scene tree, and works out world placements from local ones on demand. A
 * setter stores a local value and marks the subtree stale; the next read of a world value rebuilds
 * the matrix, parents first. A link has two ends, parent_ and the parent's children_, which the
 * constructor and SetParent change together. Creation, destruction and switching on or off go
 * through the shared World.
 */
#include "platform/scene/object.h"

#include <algorithm>

#include "platform/scene/tween.h"

namespace slipline {

Object::Object(std::string name, Object* parent, bool dormant)
    : name(std::move(name)), life_(Shared<LifetimePool>().Begin()), parent_(parent), dormant_(dormant) {
    if (parent_) parent_->children_.push_back(this);
    active_ = ShouldBeActive();
}

Object& Object::Create(std::string name, Pose pose) {
    Object& object = Shared<World>().NewObject(std::move(name), nullptr, false);
    object.SetLocalPose(pose);
    return object;
}

void Object::SetLayer(int layer) {
    // Contains is false outside 0 to 31 even for a full mask, so -1 and 32 both stop here.
    if (layer == layer_ || !LayerMask::All().Contains(layer)) return;
    layer_ = layer;
    AnnounceLayerOrParent();
}

void Object::AnnounceLayerOrParent() {
    ForEach<Component>([](Component& component) {
        if (component.created_) component.OnLayerOrParentChanged();
    });
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Shared<World>().RefreshActivity(*this);
}

void Object::MakePersistent() {
    SetParent(nullptr);
    persistent_ = true;
}

void Object::Destroy() { Shared<World>().DestroyAtFrameEnd(*this); }

void Object::DestroyAfter(float seconds) {
    CallLater(life_, seconds, TimeBase::Scaled, [this] { Destroy(); });
}

void Object::DestroyNow() { Shared<World>().DestroyNow(*this); }

Object& Object::Clone(Object* parent) const {
    // The copy stays a dormant root until it is complete, so no hook sees half a tree. Cloning an
    // object under itself works too, as children_ doesn't grow while CopyInto walks it.
    const Ref<Object> clone = Shared<World>().NewObject(name, nullptr, true);
    CopyInto(*clone);
    clone->SetParent(parent, Keep::LocalPose);
    Shared<World>().Wake({&clone, 1});
    return *clone;
}

void Object::CopyInto(Object& clone) const {
    clone.tag = tag;
    clone.layer_ = layer_;
    clone.activeSelf_ = activeSelf_;
    clone.SetLocalPose({localPosition_, localRotation_});
    clone.SetLocalScale(localScale_);
    for (const auto& component : components_) component->CloneOnto(clone);
    for (const Object* child : children_) child->CopyInto(clone.AddChild(child->name));
}

Object& Object::AddChild(std::string name, Vec3 localPosition, Quat localRotation) {
    Object& child = Shared<World>().NewObject(std::move(name), this, false);
    child.SetLocalPose({localPosition, localRotation});
    return child;
}

void Object::SetParent(Object* parent, Keep keep) {
    if (parent == parent_ || dying_ || (parent && parent->IsWithin(*this))) return;
    // Read before the links change, since both depend on the old parent.
    const Pose pose = WorldPose();
    const Vec3 scale = WorldScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkMoved();

    if (keep == Keep::WorldPose) {
        SetPose(pose);
        // A world scale of 2 under a parent of scale 4 becomes 0.5. Under a parent flattened to 0
        // the quotient isn't finite, and the local scale stays as it was.
        const Vec3 kept = parent_ ? scale / parent_->WorldScale() : scale;
        if (IsFinite(kept)) SetLocalScale(kept);
    }
    ForEachInTree([](Object& moved) { moved.AnnounceLayerOrParent(); });
    Shared<World>().RefreshActivity(*this);
}

Object* Object::FindChild(std::string_view name) const {
    const auto found = std::ranges::find(children_, name, &Object::name);
    return found == children_.end() ? nullptr : *found;
}

Object* Object::FindDescendant(std::string_view name) const {
    for (Object* child : children_) {
        // Depth-first, so a match deep under an earlier child wins over a later direct child.
        if (Object* const found = child->name == name ? child : child->FindDescendant(name)) return found;
    }
    return nullptr;
}

int Object::SiblingIndex() const {
    return parent_ ? static_cast<int>(std::ranges::find(parent_->children_, this) - parent_->children_.begin()) : 0;
}

void Object::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the erase: with three siblings in all, an index of 9 becomes 2, the last
    // place.
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
}

void Object::SetLocalPose(const Pose& pose) {
    const Quat rotation = Normalized(pose.rotation);
    if (pose.position == localPosition_ && rotation == localRotation_) return;
    localPosition_ = pose.position;
    localRotation_ = rotation;
    MarkMoved();
}

void Object::SetLocalScale(Vec3 scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    MarkMoved();
}

void Object::SetPose(const Pose& pose) {
    SetLocalPose(parent_ ? Pose{parent_->ToLocalPoint(pose.position), Inverse(parent_->Rotation()) * pose.rotation}
                         : pose);
}

// Undoes the ancestors' transforms first, then its own offset, turn and scale. For an unturned
// root at x = 1 with scale 2, x = 5 becomes (5 - 1) / 2 = 2. An axis of scale 0 gives 0 instead of
// dividing by zero.
Vec3 Object::ToLocalPoint(Vec3 point) const {
    const Vec3 scaled = Inverse(localRotation_) * ((parent_ ? parent_->ToLocalPoint(point) : point) - localPosition_);
    const auto unscale = [](float value, float scale) { return scale == 0 ? 0 : value / scale; };
    return {unscale(scaled.x, localScale_.x), unscale(scaled.y, localScale_.y), unscale(scaled.z, localScale_.z)};
}

void Object::RotateAround(Vec3 point, Vec3 axis, float angle) {
    const Quat turn = AngleAxis(angle, axis);
    SetPose({point + turn * (Position() - point), turn * Rotation()});
}

void Object::LookAt(Vec3 point, Vec3 up) {
    if (Distance(Position(), point) > kShortestVector) SetRotation(LookRotation(point - Position(), up));
}

void Object::MarkMoved() {
    ++localPoseVersion_;
    MarkStale();
}

void Object::MarkStale() {
    // Stopping here is right only because Place refreshes the parent before it clears its own
    // flag, so nothing fresh lies below a stale object.
    if (placement_.stale) return;
    placement_.stale = true;
    for (Object* child : children_) child->MarkStale();
}

void Object::Place() const {
    const Mat3 axes = glm::mat3_cast(localRotation_);
    const Mat4 local{Vec4(axes[0] * localScale_.x, 0), Vec4(axes[1] * localScale_.y, 0),
                     Vec4(axes[2] * localScale_.z, 0), Vec4(localPosition_, 1)};
    placement_.matrix = parent_ ? parent_->Matrix() * local : local;
    placement_.rotation = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
    placement_.stale = false;
    // Counts rebuilds, not moves: three moves between two reads raise it by one.
    ++placement_.version;
}

void Object::Attach(std::unique_ptr<Component> component, std::uint8_t repeatingHooks) {
    component->repeatingHooks_ = repeatingHooks;
    Shared<World>().Register(*components_.emplace_back(std::move(component)));
}

// ForEach steps by generation, not index, so a visit may remove components without the next being
// skipped: among 3, 5 and 8, asking after 5 gives 8 even once 5 is gone. This relies on
// components_ being in rising order.
Component* Object::ComponentAfter(std::uint64_t generation) const {
    for (const auto& component : components_) {
        if (component->life_.Generation() > generation) return component.get();
    }
    return nullptr;
}

void Object::Broadcast(std::string_view message) {
    // The list is taken before the first OnMessage, which may destroy or switch off components
    // further on; hence the test before each call.
    for (Component* component : GetAllInChildren<Component>()) {
        if (component->Life() && component->object.IsActive()) component->OnMessage(message);
    }
}

}  // namespace slipline
