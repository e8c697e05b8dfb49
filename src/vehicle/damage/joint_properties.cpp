/*
 * Copies a joint's settings and its object's place into a record, and writes them back.
 * GetProperties must run while the joint still has its authored motions. SetMotions then loosens a
 * held panel, and SetProperties rebuilds the whole attachment.
 */
#include "vehicle/damage/joint_properties.h"

namespace slipline {

void QVX_Joint::GetProperties(const Joint& joint) {
    connectedBody = joint.connectedBody;
    anchor = joint.anchor;
    axis = joint.axis;
    jointMotionAngularX = joint.angularXMotion;
    jointMotionAngularY = joint.angularYMotion;
    jointMotionAngularZ = joint.angularZMotion;
    jointMotionX = joint.xMotion;
    jointMotionY = joint.yMotion;
    jointMotionZ = joint.zMotion;
    linearLimit = joint.linearLimit;
    lowAngularXLimit = joint.lowAngularXLimit;
    highAngularXLimit = joint.highAngularXLimit;
    angularYLimit = joint.angularYLimit;
    angularZLimit = joint.angularZLimit;
    // The pose is kept relative to the parent, so it still fits after the vehicle has moved.
    orgLocalPosition = joint.object.LocalPosition();
    orgLocalRotation = joint.object.LocalRotation();
    orgParent = joint.object.Parent();
}

void QVX_Joint::SetMotions(Joint& targetJoint) const {
    targetJoint.angularXMotion = jointMotionAngularX;
    targetJoint.angularYMotion = jointMotionAngularY;
    targetJoint.angularZMotion = jointMotionAngularZ;
    targetJoint.xMotion = jointMotionX;
    targetJoint.yMotion = jointMotionY;
    targetJoint.zMotion = jointMotionZ;
}

void QVX_Joint::SetProperties(Joint& targetJoint) const {
    Object& object = targetJoint.object;
    // The parent goes first, because the local pose set next is measured from it.
    object.SetParent(orgParent, Keep::LocalPose);
    object.SetLocalPose({orgLocalPosition, orgLocalRotation});
    targetJoint.connectedBody = connectedBody;
    targetJoint.anchor = anchor;
    targetJoint.axis = axis;
    SetMotions(targetJoint);
    targetJoint.linearLimit = linearLimit;
    targetJoint.lowAngularXLimit = lowAngularXLimit;
    targetJoint.highAngularXLimit = highAngularXLimit;
    targetJoint.angularYLimit = angularYLimit;
    targetJoint.angularZLimit = angularZLimit;
    // Comes last, so that the joint is bound with the restored pose, body and limits together.
    targetJoint.Rebind();
}

// Covers all six motions, so no axis keeps an earlier setting.
void QVX_Joint::SetAll(Joint& joint, Joint::Motion motion) {
    joint.xMotion = joint.yMotion = joint.zMotion = motion;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = motion;
}

}  // namespace slipline
