#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

class PhysicsWorld;
class Rigidbody;

/// Holds the body on its object to a connected body, or to the world when it has none, along six motions: three
/// translations and three turns about the joint's axes, each locked, limited or free. Jointed bodies don't collide.
///
/// A one-way joint moves only its own body: the connected one never feels it, so that a panel hanging on a car never
/// pushes the car nor soaks up an impact that the car's body is to report. While every motion of a one-way joint is
/// locked, the body simply rides on the connected one, as if it were part of it.
class Joint : public Component {
public:
    enum class Motion { Locked, Limited, Free };

    /// Empty: held to the world, where the joint's frame was when it first acted.
    Ref<Rigidbody> connectedBody;
    /// m, in this object's space: where the joint acts on this body.
    Vec3 anchor;
    /// In this object's space: the joint's x axis (the hinge line of angular x) and its y axis.
    Vec3 axis = kRight;
    Vec3 secondaryAxis = kUp;
    /// Work out `connectedAnchor` from where the anchor lies when the joint first acts.
    bool autoConfigureConnectedAnchor = true;
    /// m, in the connected body's object space (world space without one).
    Vec3 connectedAnchor;

    Motion xMotion = Motion::Locked, yMotion = Motion::Locked, zMotion = Motion::Locked;
    Motion angularXMotion = Motion::Locked, angularYMotion = Motion::Locked, angularZMotion = Motion::Locked;
    /// m either way, for each limited translation.
    float linearLimit = 0;
    /// Degrees about the joint's x axis, for a limited angular x; low ≤ 0 ≤ high.
    float lowAngularXLimit = 0, highAngularXLimit = 0;
    /// Degrees either way about the joint's y and z axes, for a limited turn; at most 85 about y.
    float angularYLimit = 0, angularZLimit = 0;
    /// Only this body moves; see the class comment.
    bool oneWay = false;

    Joint();
    ~Joint() override;

    bool AllLocked() const;
    bool AllFree() const;
    /// The connected frame is worked out again from where the bodies are now, when the joint next acts.
    void Rebind() { bound_ = false; }

    /// Around the simulation's advance: the joint puts its constraint into the world for one step, then takes it out.
    void BeforeSolve(PhysicsWorld& world);
    void AfterSolve(PhysicsWorld& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Native;

    /// The joint's frame on this body, in world space.
    Pose AnchorFrame() const;
    /// Riding while locked: whether the body is held as kinematic by the joint, and what it was before.
    void Ride(Rigidbody& body, bool ride);

    std::unique_ptr<Native> native_;
    Pose connectedFrame_;  ///< The joint's frame in the connected object's space, or the world's.
    Ref<Rigidbody> boundTo_;
    bool bound_ = false;
    bool riding_ = false;
    bool wasKinematic_ = false;
};

/// Makes its object follow the weighted poses of source objects, each with an offset, on the axes it names. It acts
/// after the frame hooks, and each physics step.
class ParentConstraint : public Component {
public:
    struct Source {
        Ref<Object> source;
        float weight = 1;
        Vec3 translationOffset;  ///< m, in the source's space.
        Quat rotationOffset;     ///< After the source's rotation.
    };

    std::vector<Source> sources;
    bool constraintActive = true;
    /// Bit 0..2: x, y, z; the others keep their own values.
    unsigned translationAxes = 0b111;
    unsigned rotationAxes = 0b111;

protected:
    void OnPhysicsStep() override { Apply(); }
    void OnLateFrame() override { Apply(); }

private:
    void Apply();
};

}  // namespace slipline
