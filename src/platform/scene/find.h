#pragma once

// Searches over the whole scene. They answer in order of creation, never see a dormant tree, and do see components
// that are disabled or whose creation hook is still to come.

#include <string_view>
#include <vector>

#include "platform/scene/object.h"

namespace slipline {
namespace detail {

template <class T>
std::span<const Ref<Component>> ComponentsOfType() {
    struct Index : World::TypeIndex {};
    return Shared<World>().Members(Shared<Index>(), [](Component& any) { return dynamic_cast<T*>(&any) != nullptr; });
}

inline bool CanBeFound(const Object& object, Inactive inactive) {
    return object.IsActive() || (inactive == Inactive::Include && !object.IsDormant());
}

template <class T>
struct CachedInstance {
    Ref<T> instance;
};

}  // namespace detail

/// The first T, which may be an interface. A look-up, cheap enough for every frame.
template <class T>
T* Find(Inactive inactive = Inactive::Skip) {
    for (const Ref<Component>& component : detail::ComponentsOfType<T>()) {
        if (detail::CanBeFound(component->object, inactive)) return dynamic_cast<T*>(component.Get());
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) {
    std::vector<T*> found;
    for (const Ref<Component>& component : detail::ComponentsOfType<T>()) {
        if (detail::CanBeFound(component->object, inactive)) found.push_back(dynamic_cast<T*>(component.Get()));
    }
    return found;
}

/// The application's slot for the one T of a kind, for a component that registers itself.
template <class T>
Ref<T>& InstanceSlot() {
    return Shared<detail::CachedInstance<T>>().instance;
}

/// What InstanceSlot holds; when that is empty or destroyed, the first active T, which then fills it.
template <class T>
T* FindInstance() {
    Ref<T>& slot = InstanceSlot<T>();
    if (!slot) slot = Find<T>();
    return slot;
}

/// These walk every object, and see only active ones.
Object* FindObject(std::string_view name);
std::vector<Object*> FindObjectsWithTag(std::string_view tag);

}  // namespace slipline
