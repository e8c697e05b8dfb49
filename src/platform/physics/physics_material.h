#pragma once

#include <memory>
#include <string>

namespace slipline {

/// How two surfaces rub and bounce. Shared by the colliders that use it; a collider without one uses the defaults.
struct PhysicsMaterial {
    enum class Combine { Average, Minimum, Multiply, Maximum };

    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;  ///< 0..1.
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;
};

using PhysicsMaterialRef = std::shared_ptr<const PhysicsMaterial>;

}  // namespace slipline
