/*
 * Recycles cells under ever-rising generations, so that an old Lifetime doesn't match its cell's
 * next owner.
 */
#include "platform/core/lifetime.h"

namespace slipline {

Lifetime LifetimePool::Begin() {
    // A deque doesn't move its elements as it grows at the end, so pointers to cells stay valid.
    if (freeCells_.empty()) freeCells_.push_back(&cells_.emplace_back());
    std::uint64_t* const cell = freeCells_.back();
    freeCells_.pop_back();
    *cell = ++lastGeneration_;
    return {cell, *cell};
}

void LifetimePool::End(Lifetime lifetime) {
    if (!lifetime || lifetime == Lifetime::Forever()) return;
    auto* const cell = const_cast<std::uint64_t*>(lifetime.cell_);
    *cell = 0;
    freeCells_.push_back(cell);
}

}  // namespace slipline
