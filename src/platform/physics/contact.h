#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace slipline {

class Collider;
class Rigidbody;

/// One pair of colliders touching, as one of them sees it.
struct Contact {
    struct Point {
        Vec3 position;         ///< World space.
        Vec3 normal;           ///< Points towards the receiver.
        float separation = 0;  ///< m; negative while they overlap.
        float impulse = 0;     ///< N·s along the normal in this step.
    };

    Ref<Collider> own;
    Ref<Collider> other;
    Ref<Rigidbody> otherBody;  ///< Empty for a static collider.
    /// The other's velocity minus the own one at the contact, before the solver ran, m/s.
    Vec3 relativeVelocity;
    /// Total impulse that the pair exchanged in this step, N·s, as a vector acting on the receiver.
    Vec3 impulse;
    std::vector<Point> points;
};

/// Put on a component of a body's object (or of a static collider's) to hear its contacts and triggers. They arrive
/// after each physics step, also at components that are disabled.
///
/// A contact begins in the first step in which the shapes really touch, and carries the impulse of that impact: a
/// 1350 kg car into a wall at 50 km/h gives about 19,000 N·s.
class ContactListener {
public:
    virtual ~ContactListener() = default;

    virtual void OnContactBegin(const Contact& /*contact*/) {}
    virtual void OnContactStay(const Contact& /*contact*/) {}
    virtual void OnContactEnd(const Contact& /*contact*/) {}
    /// `other` is the collider on the far side; triggers hear each other too.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace slipline
