#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace slipline {

/// Tells whether something still exists. Handles, subscriptions, timers and callbacks all hang on one.
///
/// It watches a cell that holds its generation until the owner ends it. Cells are reused, generations never.
class Lifetime {
public:
    /// Already over.
    Lifetime() = default;
    static Lifetime Forever() { return {&kForever, kForever}; }

    explicit operator bool() const { return cell_ && *cell_ == generation_; }
    /// Unique within an application, rising in order of creation, and kept after the end; 0 for none.
    std::uint64_t Generation() const { return generation_; }

    bool operator==(const Lifetime&) const = default;

private:
    friend class LifetimePool;

    Lifetime(const std::uint64_t* cell, std::uint64_t generation) : cell_(cell), generation_(generation) {}

    static constexpr std::uint64_t kForever = ~std::uint64_t{0};

    const std::uint64_t* cell_ = nullptr;
    std::uint64_t generation_ = 0;
};

/// Begins and ends the lifetimes of one application.
class LifetimePool {
public:
    Lifetime Begin();
    /// Does nothing to one that is already over.
    void End(Lifetime lifetime);

private:
    std::deque<std::uint64_t> cells_;
    std::vector<std::uint64_t*> freeCells_;
    std::uint64_t lastGeneration_ = 0;
};

}  // namespace slipline
