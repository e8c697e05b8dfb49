#pragma once

#include <compare>
#include <concepts>
#include <cstddef>

#include "platform/core/lifetime.h"

namespace slipline {

[[noreturn]] void FailOnEmptyRef();

/// A weak handle to an object or component: what to store in a field. Plain pointers and references are for
/// arguments, results and locals, and are good until the end of the frame.
///
/// Once its target is destroyed it tests false and converts to null, but it keeps its identity among other handles,
/// so it stays usable as a map key. Handles order by creation.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->Life() : Lifetime{}) {}
    Ref(T& target) : target_(&target), life_(target.Life()) {}
    template <class Derived>
    requires std::convertible_to<Derived*, T*> Ref(const Ref<Derived>& other)
        : target_(other.Get()), life_(other.Life()) {}

    T* Get() const { return life_ ? target_ : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!life_) FailOnEmptyRef();
        return *target_;
    }

    Lifetime Life() const { return life_; }

    template <class Other>
    bool operator==(const Ref<Other>& other) const {
        return life_ == other.Life();
    }
    template <class Other>
    bool operator==(Other* other) const {
        return Get() == other;
    }
    bool operator==(std::nullptr_t) const { return !life_; }
    std::strong_ordering operator<=>(const Ref& other) const { return life_.Generation() <=> other.life_.Generation(); }

private:
    T* target_ = nullptr;
    Lifetime life_;
};

}  // namespace slipline
