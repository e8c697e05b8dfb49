#pragma once

#include "platform/physics/contact.h"
#include "vehicle/core/component.h"

namespace slipline {

class ParentConstraint;

/// A zone that sends every vehicle driving into it to one place, at rest and facing its way unless told otherwise.
class QVX_TransportOnTrigger : public QVX_GenericComponent, public ContactListener {
public:
    Ref<Object> transportToHere;
    bool resetVelocity = true;
    bool resetRotation = true;  ///< The vehicle takes the place's heading; else it keeps its own.

    void OnTriggerEnter(Collider& other) override;
};

/// Holds an object to others through a parent constraint, and can let its children go again.
class QVX_ParentConst : public QVX_GenericComponent {
public:
    Ref<slipline::ParentConstraint> parentConstraint;

    /// The constraint on this object, added when there is none.
    slipline::ParentConstraint& ParentConstraint();
    /// Hands every child to this object's parent where it stands, and destroys this object.
    void Restore();
};

}  // namespace slipline
