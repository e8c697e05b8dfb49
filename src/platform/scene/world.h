#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace slipline {

/// Owns every object of an application, and runs their components' hooks. Game code goes through Object, Component and
/// the Find functions instead.
class World {
public:
    /// The hooks that run again and again.
    enum Hook { kPhysicsStep, kFrame, kLateFrame, kHookCount };

    /// The components that answer to one type, in order of creation. Brought up to date when it is asked for.
    struct TypeIndex {
        std::vector<Ref<Component>> members;
        std::uint64_t newestSeen = 0;
        std::uint64_t deathsSeen = 0;
    };

    World();
    ~World();

    Object& NewObject(std::string name, Object* parent, bool dormant);
    /// Makes dormant roots live. All of them can be found before the first hook runs.
    void Wake(std::span<const Ref<Object>> roots);
    /// Runs the hooks that follow from a change of the object's active flag or parent.
    void RefreshActivity(Object& object);

    /// Gives a component under construction its object.
    void SetAttachTarget(Object& object) { attachTarget_ = &object; }
    Object& AttachTarget();
    void Register(Component& component);
    void QueueStart(Component& component) { pendingStarts_.push_back(component); }

    void RunStarts();
    /// Runs pending starts, then the hook.
    void Run(Hook hook);

    void DestroyAtFrameEnd(Object& object) { doomedObjects_.push_back(object); }
    void DestroyAtFrameEnd(Component& component) { doomedComponents_.push_back(component); }
    void DestroyNow(Object& object);
    void DestroyNow(Component& component);
    /// Destroys every live root but the persistent ones.
    void UnloadScene();
    void DestroyEverything();
    /// Carries out deferred destruction, and only then frees the memory of all that was destroyed in this frame.
    void FinishFrame();

    std::span<const Ref<Component>> Members(TypeIndex& index, bool (*matches)(Component&));
    /// In order of creation.
    std::vector<Object*> Objects(const std::function<bool(const Object&)>& matches) const;
    std::size_t ObjectCount() const { return objects_.size(); }

private:
    struct Scheduled {
        int order;
        Ref<Component> component;

        auto operator<=>(const Scheduled&) const = default;
    };

    static std::vector<Scheduled> InExecutionOrder(std::span<const Ref<Component>> components);
    static void MarkActivity(Object& object, std::vector<Ref<Component>>& affected);
    static void MarkDying(Object& object, std::vector<Object*>& objects, std::vector<Ref<Component>>& components);
    void DestroyTrees(std::span<Object* const> roots);
    void DestroyRoots(const std::function<bool(const Object&)>& matches);
    void EndComponents(std::span<const Ref<Component>> components);
    void Bury(Object& object);

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Ref<Component>> components_;  ///< In order of creation.
    std::array<std::vector<Scheduled>, kHookCount> hooks_;
    std::vector<Ref<Component>> pendingStarts_;
    Object* attachTarget_ = nullptr;

    std::vector<Ref<Object>> doomedObjects_;
    std::vector<Ref<Component>> doomedComponents_;
    std::vector<std::unique_ptr<Object>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::uint64_t deaths_ = 0;
};

}  // namespace slipline
