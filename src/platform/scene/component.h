#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace slipline {

class Object;

/// Execution order of the registries that must be awake before anything else in their scene.
inline constexpr int kRegistryOrder = -1000;

/// A piece of behaviour on an object. Include "platform/scene/object.h" to write one.
///
/// Made only by Object::Add. A constructor just sets fields: a builder may make a tree and never wake it.
class Component {
public:
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object;

    /// Hooks run by execution order, then in order of creation.
    virtual int ExecutionOrder() const { return 0; }

    /// Once, when the object is first active, even if this component is disabled.
    virtual void OnCreate() {}
    /// Whenever it becomes active and enabled.
    virtual void OnEnable() {}
    /// Once, before its first step or frame hook.
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    /// Whenever it stops being active and enabled, also on the way to destruction.
    virtual void OnDisable() {}
    /// Only if OnCreate has run. Handles to everything that is destroyed with it are still good.
    virtual void OnDestroy() {}
    /// After its object changed layer, or that or one of its ancestors changed parent.
    virtual void OnLayerOrParentChanged() {}
    /// See Object::Broadcast.
    virtual void OnMessage(std::string_view /*name*/) {}
    /// A purely visual component adds a copy of itself here; others are left out of clones.
    virtual void CloneOnto(Object& /*clone*/) const {}

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return bool(enabledLife_); }

    /// Until it is destroyed.
    Lifetime Life() const { return life_; }
    /// Until it is next disabled; over already when it isn't active and enabled.
    Lifetime EnabledLife() const { return enabledLife_; }

    /// At the end of this frame.
    void Destroy();
    void DestroyNow();

    /// "Object name (Class)", for the log.
    std::string Describe() const;

    /// Subscribes a function, or a method of this component, until it is next disabled. For OnEnable.
    template <class... Args, class Handler>
    void Listen(Event<Args...>& event, Handler handler) {
        event.Subscribe(enabledLife_, AsFunction<Args...>(std::move(handler)));
    }

    /// Runs it up to its first wait. It ends when the object is deactivated or this component destroyed, but not when
    /// this component is merely disabled. None starts on an inactive object.
    TaskHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls a function, or a method of this component, after that much scaled time, even while the object is
    /// inactive. Several timers may share a name.
    template <class Action>
    void StartTimer(std::string name, float delay, Action action) {
        AddTimer(std::move(name), delay, 0, AsFunction<>(std::move(action)));
    }
    template <class Action>
    void StartRepeatingTimer(std::string name, float delay, float period, Action action) {
        AddTimer(std::move(name), delay, period, AsFunction<>(std::move(action)));
    }
    void CancelTimer(std::string_view name);
    void CancelAllTimers() { CancelTimer({}); }
    bool HasTimer(std::string_view name) const;

protected:
    Component();
    /// Lets CloneOnto say `clone.Add<T>(*this)`.
    Component(const Component& original) : Component() { enabled_ = original.enabled_; }

private:
    friend class Object;
    friend class World;

    template <class... Args, class Function>
    static std::function<void(Args...)> AsFunction(Function function) {
        return function;
    }
    template <class... Args, class Self, class Method>
    std::function<void(Args...)> AsFunction(Method Self::*method) {
        return Event<Args...>::Bind(static_cast<Self&>(*this), method);
    }

    void AddTimer(std::string name, float delay, float period, std::function<void()> action);
    /// Runs whichever of OnCreate, OnEnable and OnDisable brings it in line with its object.
    void FollowObject();

    Lifetime life_;
    Lifetime enabledLife_;
    Lifetime routineLife_;
    std::uint8_t repeatingHooks_ = 0;  ///< One bit for each World::Hook that its class overrides.
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool dying_ = false;
};

}  // namespace slipline
