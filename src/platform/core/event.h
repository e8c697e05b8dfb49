#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/lifetime.h"

namespace slipline {

/// A list of handlers, called in the order they subscribed. Each lasts as long as the lifetime it came with, so
/// nobody has to remember to unsubscribe. A handler may change the list, or destroy the event, while it is raised:
/// one that is added waits for the next time, and one that is removed is not called.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Subscribe(Lifetime lifetime, Handler handler) {
        auto list = std::make_shared<List>();
        if (list_) std::ranges::copy_if(*list_, std::back_inserter(*list), IsLive);
        list->push_back(std::make_shared<Subscription>(Subscription{lifetime, std::move(handler)}));
        list_ = std::move(list);
    }

    /// For a handler that needs nothing which could go before the event does.
    void Subscribe(Handler handler) { Subscribe(Lifetime::Forever(), std::move(handler)); }

    /// Calls a method of a component until that is destroyed. The method may leave out all of the arguments.
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Subscribe(Target& target, Method method) { Subscribe(target.Life(), Bind(target, method)); }

    /// Removes every handler that came with this lifetime.
    void Unsubscribe(Lifetime lifetime) {
        if (!list_) return;
        for (const auto& subscription : *list_) {
            if (subscription->lifetime == lifetime) subscription->lifetime = {};
        }
    }

    bool HasHandlers() const { return list_ && std::ranges::any_of(*list_, IsLive); }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = list_;
        if (!list) return;
        for (const auto& subscription : *list) {
            if (subscription->lifetime) subscription->handler(args...);
        }
    }

    template <class Target, class Method>
    static Handler Bind(Target& target, Method method) {
        if constexpr (std::is_invocable_v<Method, Target&, Args...>) {
            return [&target, method](Args... args) { (target.*method)(args...); };
        } else {
            return [&target, method](Args...) { (target.*method)(); };
        }
    }

private:
    struct Subscription {
        Lifetime lifetime;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<Subscription>>;

    static bool IsLive(const std::shared_ptr<Subscription>& subscription) { return bool(subscription->lifetime); }

    std::shared_ptr<const List> list_;  ///< Replaced, never edited, so that raising needs no copy.
};

}  // namespace slipline
