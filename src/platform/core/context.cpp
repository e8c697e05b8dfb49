/*
 * Creates and destroys a context's instances, stored by an index that is unique per type across
 * threads.
 */
#include "platform/core/context.h"

#include <atomic>
#include <utility>

namespace slipline {

Context::~Context() {
    // An instance's destructor may call Shared, so this context must be current until the last one
    // is gone.
    Context* const previous = std::exchange(current_, this);
    while (!creationOrder_.empty()) {
        const std::shared_ptr<void> last = std::move(instances_[creationOrder_.back()]);
        creationOrder_.pop_back();
    }
    current_ = previous == this ? nullptr : previous;
}

std::size_t Context::NextTypeIndex() {
    static std::atomic<std::size_t> next;
    return next++;
}

// Runs after T's constructor has returned, so whatever that constructor asked for is listed
// earlier and outlives T.
void* Context::Adopt(std::size_t index, std::shared_ptr<void> instance) {
    if (index >= instances_.size()) instances_.resize(index + 1);
    instances_[index] = std::move(instance);
    creationOrder_.push_back(index);
    return instances_[index].get();
}

}  // namespace slipline
