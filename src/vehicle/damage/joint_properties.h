#pragma once

#include "platform/physics/joint.h"

namespace slipline {

/// The settings of a joint as they were authored, with where its object hung, so that a panel that came off can be
/// put back exactly.
struct QVX_Joint {
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;
    Vec3 axis = kRight;
    Joint::Motion jointMotionAngularX = Joint::Motion::Locked;
    Joint::Motion jointMotionAngularY = Joint::Motion::Locked;
    Joint::Motion jointMotionAngularZ = Joint::Motion::Locked;
    Joint::Motion jointMotionX = Joint::Motion::Locked;
    Joint::Motion jointMotionY = Joint::Motion::Locked;
    Joint::Motion jointMotionZ = Joint::Motion::Locked;
    float linearLimit = 0;                                                                    ///< m.
    float lowAngularXLimit = 0, highAngularXLimit = 0, angularYLimit = 0, angularZLimit = 0;  ///< Degrees.
    Vec3 orgLocalPosition;
    Quat orgLocalRotation;
    Ref<Object> orgParent;

    void GetProperties(const Joint& joint);
    /// Hangs the joint's object back where it was, and gives the joint its settings back.
    void SetProperties(Joint& targetJoint) const;
    /// The authored motions, without moving anything.
    void SetMotions(Joint& targetJoint) const;
    static void LockPart(Joint& joint) { SetAll(joint, Joint::Motion::Locked); }
    static void LoosePart(Joint& joint) { SetAll(joint, Joint::Motion::Free); }

private:
    static void SetAll(Joint& joint, Joint::Motion motion);
};

}  // namespace slipline
