#pragma once

#include <functional>
#include <string>

#include "platform/core/math.h"

namespace slipline {

class Object;

/// A recipe for a tree of objects. Its builder is handed a dormant root at the origin, named like the template; it adds
/// and wires everything, and only then is the tree placed and woken. An empty template tests false.
class Template {
public:
    using Builder = std::function<void(Object& root)>;

    Template() = default;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    explicit operator bool() const { return bool(build_); }
    const std::string& Name() const { return name_; }

    /// Makes one at a pose in the world. `prepare` sees it placed but still dormant. Unless it ends up inactive or in a
    /// dormant parent, its creation and enable hooks have run when this returns.
    Object& Instantiate(const Pose& pose = {}, Object* parent = nullptr, const Builder& prepare = {}) const;
    /// Makes one below `parent`, with the local pose that its builder gave it.
    Object& Instantiate(Object& parent, const Builder& prepare = {}) const;

    /// Builds one that is never woken, to be measured or read, and destroys it again.
    void Inspect(const Builder& look) const;

private:
    friend class Scene;

    Object& BuildDormant() const;

    std::string name_;
    Builder build_;
};

}  // namespace slipline
