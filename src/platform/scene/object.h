#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"
#include "platform/scene/world.h"

namespace slipline {

/// Whether a search looks at inactive objects too.
enum class Inactive { Skip, Include };

/// Which pose stays as it is when an object gets a new parent.
enum class Keep { WorldPose, LocalPose };

/// A node of the scene: a name, a pose relative to its parent, children, and the components that give it behaviour.
class Object {
public:
    /// A new root in the running scene. Builders use Scene::Add and AddChild, which keep their trees dormant.
    static Object& Create(std::string name, Pose pose = {});

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag;

    int Layer() const { return layer_; }
    /// A layer that doesn't exist, such as the -1 of an unknown name, changes nothing.
    void SetLayer(int layer);

    // Life

    Lifetime Life() const { return life_; }
    /// It and all its ancestors are switched on, and awake.
    bool IsActive() const { return active_; }
    bool IsActiveSelf() const { return activeSelf_; }
    void SetActive(bool active);
    /// Part of a tree that is still being built or is only looked at; no hook runs there.
    bool IsDormant() const { return dormant_ || (parent_ && parent_->IsDormant()); }
    /// Makes it a root that survives scene loads.
    void MakePersistent();

    /// At the end of this frame, with all below it.
    void Destroy();
    /// After that much scaled time.
    void DestroyAfter(float seconds);
    void DestroyNow();

    /// Copies it and all below it, with their purely visual components. The copy has the same local pose.
    Object& Clone(Object* parent = nullptr) const;

    // Hierarchy

    Object& AddChild(std::string name, Vec3 localPosition = {}, Quat localRotation = {});
    Object* Parent() const { return parent_; }
    /// It becomes the last child. A parent that lies below it is refused.
    void SetParent(Object* parent, Keep keep = Keep::WorldPose);
    Object& Root() { return parent_ ? parent_->Root() : *this; }
    /// True for the object itself too.
    bool IsWithin(const Object& ancestor) const {
        return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
    }
    /// Copy it before a loop that adds, moves or at once destroys children.
    const std::vector<Object*>& Children() const { return children_; }
    /// The first direct child of that name.
    Object* FindChild(std::string_view name) const;
    /// The first object of that name below it, at any depth.
    Object* FindDescendant(std::string_view name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    /// Visits it and all below it, depth-first in child order. Skipping goes by each descendant's own flag, so it
    /// works in a dormant tree too.
    template <class Visit>
    void ForEachInTree(Visit&& visit, Inactive inactive = Inactive::Include) {
        visit(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (children_[i]->IsSearched(inactive)) children_[i]->ForEachInTree(visit, inactive);
        }
    }

    // Pose

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 position) { SetLocalPose({position, localRotation_}); }
    void SetLocalRotation(Quat rotation) { SetLocalPose({localPosition_, rotation}); }
    void SetLocalPose(const Pose& pose);
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const { return Vec3(Matrix()[3]); }
    Quat Rotation() const { return Placed().rotation; }
    Pose WorldPose() const { return {Position(), Rotation()}; }
    /// Exact unless a parent is scaled unevenly along other axes than this object's.
    Vec3 WorldScale() const { return parent_ ? parent_->WorldScale() * localScale_ : localScale_; }
    /// From local to world space.
    const Mat4& Matrix() const { return Placed().matrix; }
    void SetPosition(Vec3 position) { SetLocalPosition(parent_ ? parent_->ToLocalPoint(position) : position); }
    void SetRotation(Quat rotation) { SetLocalRotation(parent_ ? Inverse(parent_->Rotation()) * rotation : rotation); }
    void SetPose(const Pose& pose);

    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 ToWorldPoint(Vec3 point) const { return Vec3(Matrix() * Vec4(point, 1)); }
    Vec3 ToLocalPoint(Vec3 point) const;
    /// Directions turn but don't scale.
    Vec3 ToWorldDirection(Vec3 direction) const { return Rotation() * direction; }
    Vec3 ToLocalDirection(Vec3 direction) const { return Inverse(Rotation()) * direction; }

    /// Turns it further, about its own axes.
    void Rotate(Quat turn) { SetLocalRotation(localRotation_ * turn); }
    /// Swings it about an axis through a point, both in world space.
    void RotateAround(Vec3 point, Vec3 axis, float angle);
    /// Does nothing when it stands on the point.
    void LookAt(Vec3 point, Vec3 up = kUp);

    /// Cheap ways to notice a move: each differs from its last value when that pose or scale may have changed.
    std::uint32_t LocalPoseVersion() const { return localPoseVersion_; }
    std::uint32_t WorldPoseVersion() const { return Placed().version; }

    // Components. A search's T may be any base of a component, an interface too.

    /// On an active object, the creation and enable hooks run before this returns.
    template <std::derived_from<Component> T, class... Args>
    T& Add(Args&&... args) {
        Shared<World>().SetAttachTarget(*this);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), OverriddenHooks<T>());
        return added;
    }

    template <class T>
    T* Get() const {
        for (const auto& component : components_) {
            if (T* const match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    template <class T>
    T& GetOrAdd() {
        T* const existing = Get<T>();
        return existing ? *existing : Add<T>();
    }

    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> found;
        Collect(found);
        return found;
    }

    /// On it, or else on the nearest ancestor, active or not.
    template <class T>
    T* GetInParents() const {
        T* const own = Get<T>();
        return own || !parent_ ? own : parent_->GetInParents<T>();
    }

    /// On it or below it, in the order of ForEachInTree.
    template <class T>
    T* GetInChildren(Inactive inactive = Inactive::Skip) const {
        if (T* const own = Get<T>()) return own;
        for (const Object* child : children_) {
            if (T* const found = child->IsSearched(inactive) ? child->GetInChildren<T>(inactive) : nullptr)
                return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetAllInChildren(Inactive inactive = Inactive::Skip) {
        std::vector<T*> found;
        ForEachInTree([&](const Object& object) { object.Collect(found); }, inactive);
        return found;
    }

    /// Calls `visit` with each T on it, enabled or not. Safe against what `visit` adds or destroys.
    template <class T, class Visit>
    void ForEach(Visit&& visit) const {
        std::uint64_t visited = 0;
        const std::uint64_t last = components_.empty() ? 0 : components_.back()->life_.Generation();
        while (Component* const component = ComponentAfter(visited)) {
            visited = component->life_.Generation();
            if (visited > last) break;
            if (T* const match = dynamic_cast<T*>(component)) visit(*match);
        }
    }

    /// Calls OnMessage of every component on the active objects of its tree.
    void Broadcast(std::string_view message);

private:
    friend class World;

    struct Placement {
        Mat4 matrix;
        Quat rotation;
        std::uint32_t version = 0;
        bool stale = true;  ///< When set, it is set for all below too.
    };

    Object(std::string name, Object* parent, bool dormant);

    /// A class that inherits a repeating hook from Component is never called for it.
    template <class T>
    static constexpr std::uint8_t OverriddenHooks() {
        using Inherited = void (Component::*)();
        // clang-format off
        return !requires { { &T::OnPhysicsStep } -> std::same_as<Inherited>; } << World::kPhysicsStep |
               !requires { { &T::OnFrame } -> std::same_as<Inherited>; } << World::kFrame |
               !requires { { &T::OnLateFrame } -> std::same_as<Inherited>; } << World::kLateFrame;
        // clang-format on
    }

    template <class T>
    void Collect(std::vector<T*>& found) const {
        for (const auto& component : components_) {
            if (T* const match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
    }

    const Placement& Placed() const {
        if (placement_.stale) Place();
        return placement_;
    }

    bool IsSearched(Inactive inactive) const { return activeSelf_ || inactive == Inactive::Include; }
    bool ShouldBeActive() const { return activeSelf_ && !dormant_ && (!parent_ || parent_->active_); }
    void Attach(std::unique_ptr<Component> component, std::uint8_t repeatingHooks);
    Component* ComponentAfter(std::uint64_t generation) const;
    void CopyInto(Object& clone) const;
    void AnnounceLayerOrParent();
    void Place() const;
    void MarkMoved();
    void MarkStale();

    Lifetime life_;
    std::size_t slot_ = 0;  ///< Its place among the world's objects.
    Object* parent_;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = kOne;
    std::uint32_t localPoseVersion_ = 0;
    mutable Placement placement_;

    int layer_ = kDefaultLayer;
    bool activeSelf_ = true;
    bool active_ = false;
    bool dormant_;
    bool persistent_ = false;
    bool dying_ = false;
};

}  // namespace slipline
