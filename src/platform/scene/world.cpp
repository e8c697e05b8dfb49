/*
 * Keeps the objects and components of an application and decides when their hooks run. Waking a
 * dormant tree marks it active and lets its components follow; pending starts then enter
 * components into the sorted hook lists, and Run walks one of these. Destruction has two steps:
 * hooks run and lifetimes end at once, so references read as null, while the memory waits in the
 * dead lists for FinishFrame. That lets a hook destroy its own component while it is still
 * executing.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <utility>

#include "platform/scene/object.h"

namespace slipline {

// Defined here, after object.h, because destroying the owning pointers needs the full Object type.
World::World() = default;

World::~World() = default;

Object& World::NewObject(std::string name, Object* parent, bool dormant) {
    Object& object = *objects_.emplace_back(new Object(std::move(name), parent, dormant));
    object.slot_ = objects_.size() - 1;
    return object;
}

std::vector<World::Scheduled> World::InExecutionOrder(std::span<const Ref<Component>> components) {
    std::vector<Scheduled> sorted;
    sorted.reserve(components.size());
    for (const Ref<Component>& component : components) {
        if (component) sorted.push_back({component->ExecutionOrder(), component});
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void World::MarkActivity(Object& object, std::vector<Ref<Component>>& affected) {
    const bool active = object.ShouldBeActive();
    // An object whose state stays the same ends the descent, and its subtree is left as it is.
    if (active == object.active_) return;
    object.active_ = active;
    for (const auto& component : object.components_) affected.push_back(*component);
    for (Object* child : object.children_) MarkActivity(*child, affected);
}

void World::Wake(std::span<const Ref<Object>> roots) {
    std::vector<Ref<Component>> affected;
    for (const Ref<Object>& root : roots) {
        if (!root) continue;
        root->dormant_ = false;
        MarkActivity(*root, affected);
    }
    for (const auto& [order, component] : InExecutionOrder(affected)) {
        // Tested again because an earlier hook in this loop may have destroyed a later component.
        if (component) component->FollowObject();
    }
}

void World::RefreshActivity(Object& object) {
    const Ref<Object> root = object;
    // Inside a dormant tree no hooks run yet; Wake settles its activity later.
    if (!object.dormant_) Wake({&root, 1});
}

Object& World::AttachTarget() {
    if (!attachTarget_) Log::Fatal("A component can only be made by Object::Add");
    return *std::exchange(attachTarget_, nullptr);
}

void World::Register(Component& component) {
    components_.push_back(component);
    if (component.object.IsActive()) component.FollowObject();
}

void World::RunStarts() {
    // OnStart may queue further starts, so the queue is taken and worked off until none is left.
    while (!pendingStarts_.empty()) {
        for (const Scheduled& entry : InExecutionOrder(std::exchange(pendingStarts_, {}))) {
            Component* const component = entry.component;
            // An inactive component drops out of the queue with started_ still false, so a later
            // QueueStart can still start it.
            if (!component || component->started_ || !component->IsActiveAndEnabled()) continue;
            component->started_ = true;
            for (int hook = 0; hook < kHookCount; ++hook) {
                // Bit n stands for hook n: a value of 5 enters the component for kPhysicsStep and
                // kLateFrame.
                if (!(component->repeatingHooks_ >> hook & 1)) continue;
                hooks_[hook].insert(std::upper_bound(hooks_[hook].begin(), hooks_[hook].end(), entry), entry);
            }
            component->OnStart();
        }
    }
}

void World::Run(Hook hook) {
    // The order must match that of the Hook enum, whose value is the index.
    constexpr void (Component::*kMethods[])() = {&Component::OnPhysicsStep, &Component::OnFrame,
                                                 &Component::OnLateFrame};
    RunStarts();
    // The list changes only in RunStarts and FinishFrame, so a hook may add and destroy what it likes.
    for (const Scheduled& entry : hooks_[hook]) {
        Component* const component = entry.component;
        if (component && component->IsActiveAndEnabled()) (component->*kMethods[hook])();
    }
}

void World::DestroyNow(Object& object) {
    Object* const root = &object;
    DestroyTrees({&root, 1});
}

void World::DestroyNow(Component& component) {
    if (std::exchange(component.dying_, true)) return;
    const Ref<Component> only = component;
    EndComponents({&only, 1});
}

// Collects only what was not marked before. A repeated walk over the same tree therefore yields
// just the additions, and a destruction started from within a hook can't end anything twice.
void World::MarkDying(Object& object, std::vector<Object*>& objects, std::vector<Ref<Component>>& components) {
    if (!std::exchange(object.dying_, true)) objects.push_back(&object);
    for (const auto& component : object.components_) {
        if (!std::exchange(component->dying_, true)) components.push_back(*component);
    }
    for (Object* child : object.children_) MarkDying(*child, objects, components);
}

void World::DestroyTrees(std::span<Object* const> roots) {
    std::vector<Object*> objects;
    std::vector<Ref<Component>> components;
    for (Object* root : roots) MarkDying(*root, objects, components);
    // The hooks may add to the dying trees, and that must go too.
    while (!components.empty()) {
        EndComponents(std::exchange(components, {}));
        for (Object* root : roots) MarkDying(*root, objects, components);
    }
    // All lifetimes end before the first burial, so Bury can tell a surviving parent, whose child
    // list needs the erase, from one that dies in the same batch.
    for (Object* object : objects) Shared<LifetimePool>().End(object->life_);
    for (Object* object : objects) Bury(*object);
}

void World::EndComponents(std::span<const Ref<Component>> components) {
    const std::vector<Scheduled> sorted = InExecutionOrder(components);
    // Separate passes: every component follows its object before the first OnDestroy runs, and
    // none of the batch is taken from its object until the last OnDestroy has returned. Destroy
    // hooks can thus still reach their siblings.
    for (const Scheduled& entry : sorted) entry.component->FollowObject();
    for (const Scheduled& entry : sorted) {
        if (entry.component->created_) entry.component->OnDestroy();
    }
    for (const Scheduled& entry : sorted) {
        Component& component = *entry.component;
        component.StopAllRoutines();
        Shared<LifetimePool>().End(component.life_);
        auto& siblings = component.object.components_;
        const auto owner = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
        deadComponents_.push_back(std::move(*owner));
        siblings.erase(owner);
        ++deaths_;
    }
}

void World::Bury(Object& object) {
    if (object.parent_ && object.parent_->life_) std::erase(object.parent_->children_, &object);
    object.active_ = false;
    // The last object takes over the freed slot: with 5 objects and slot 1 removed, the one in
    // slot 4 moves to 1 and records that.
    std::swap(objects_[object.slot_], objects_.back());
    objects_[object.slot_]->slot_ = object.slot_;
    deadObjects_.push_back(std::move(objects_.back()));
    objects_.pop_back();
}

void World::DestroyRoots(const std::function<bool(const Object&)>& matches) {
    // A destroy hook may make a new object, such as a singleton that it asks for.
    while (true) {
        const std::vector<Object*> roots =
            Objects([&](const Object& object) { return !object.parent_ && !object.dying_ && matches(object); });
        if (roots.empty()) break;
        DestroyTrees(roots);
    }
    FinishFrame();
}

void World::UnloadScene() {
    // Dormant roots are spared because the next scene may already be partly built in this world.
    DestroyRoots([](const Object& root) { return !root.persistent_ && !root.dormant_; });
}

void World::DestroyEverything() {
    DestroyRoots([](const Object&) { return true; });
}

void World::FinishFrame() {
    // Destroy hooks may doom more, so both queues are worked off until nothing is added.
    while (!doomedComponents_.empty() || !doomedObjects_.empty()) {
        for (const Ref<Component>& component : std::exchange(doomedComponents_, {})) {
            if (component) DestroyNow(*component);
        }
        for (const Ref<Object>& object : std::exchange(doomedObjects_, {})) {
            if (object) DestroyNow(*object);
        }
    }

    Shared<RoutineScheduler>().Sweep();
    if (!deadComponents_.empty()) {
        std::erase(components_, nullptr);
        for (auto& list : hooks_) std::erase_if(list, [](const Scheduled& entry) { return !entry.component; });
    }
    deadComponents_.clear();
    deadObjects_.clear();
}

std::span<const Ref<Component>> World::Members(TypeIndex& index, bool (*matches)(Component&)) {
    // Null members are only looked for when a component has died since the last call.
    if (std::exchange(index.deathsSeen, deaths_) != deaths_) std::erase(index.members, nullptr);

    const auto generation = [](const Ref<Component>& component) { return component.Life().Generation(); };
    // Less is possible too: when the newest component has died and been erased, an older one is at
    // the back.
    if (components_.empty() || generation(components_.back()) <= index.newestSeen) return index.members;
    // Generations rise along components_, so only the tail is new: with 40 seen and generations
    // 12, 38, 41 and 45, the search starts at 41. No component is tested twice for the same index.
    for (auto unseen = std::ranges::upper_bound(components_, index.newestSeen, {}, generation);
         unseen != components_.end(); ++unseen) {
        if (*unseen && matches(**unseen)) index.members.push_back(*unseen);
    }
    index.newestSeen = generation(components_.back());
    return index.members;
}

std::vector<Object*> World::Objects(const std::function<bool(const Object&)>& matches) const {
    std::vector<Object*> found;
    for (const auto& object : objects_) {
        if (matches(*object)) found.push_back(object.get());
    }
    // The swap in Bury disturbs the storage order, so creation order is restored by generation.
    std::ranges::sort(found, {}, [](const Object* object) { return object->Life().Generation(); });
    return found;
}

}  // namespace slipline
