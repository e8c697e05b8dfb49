#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace slipline {

/// Holds everything that would otherwise be a global: one instance of each type that is asked for, made on first use
/// and destroyed in reverse order. Each Application has its own, and each thread has at most one current.
class Context {
public:
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    static Context& Current() { return *current_; }
    /// Worker threads have none.
    static bool HasCurrent() { return current_ != nullptr; }
    void MakeCurrent() { current_ = this; }

    template <class T>
    T& Get() {
        static const std::size_t index = NextTypeIndex();
        if (index < instances_.size() && instances_[index]) return *static_cast<T*>(instances_[index].get());
        return *static_cast<T*>(Adopt(index, std::make_shared<T>()));
    }

private:
    static std::size_t NextTypeIndex();
    void* Adopt(std::size_t index, std::shared_ptr<void> instance);

    static inline thread_local Context* current_ = nullptr;

    std::vector<std::shared_ptr<void>> instances_;  ///< By type index.
    std::vector<std::size_t> creationOrder_;
};

/// The current application's one instance of T. This is where "static" events, caches and services live.
template <class T>
T& Shared() {
    return Context::Current().Get<T>();
}

}  // namespace slipline
