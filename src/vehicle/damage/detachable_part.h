#pragma once

#include <vector>

#include "platform/core/math.h"
#include "vehicle/core/component.h"
#include "vehicle/damage/joint_properties.h"

namespace slipline {

class Collider;
class ParentConstraint;

/// A body panel (bonnet, boot, door, bumper) held to its vehicle by a joint. Contacts wear its strength down through
/// the damage part: below one mark the joint lets it swing on its authored motions, at the next it comes off, falls
/// and is hidden a few seconds later. Repair brings back its strength, its joint and its place.
///
/// While it is held, a one-way joint keeps it from pushing the car, and it rides on the body.
class QVX_DetachablePart : public QVX_Component {
public:
    enum class DetachablePartType { Hood, Trunk, Door, Bumper_F, Bumper_R, Other };

    Ref<slipline::Joint> joint;
    Ref<Rigidbody> rigid;
    QVX_Joint jointProperties;  ///< As authored, taken when the part is created.
    Ref<Object> COM;            ///< Where the panel's centre of mass sits, when set.
    std::vector<Ref<Collider>> partColliders;
    DetachablePartType partType = DetachablePartType::Hood;
    bool lockAtStart = true;
    float strength = 100;
    float orgStrength = 100;
    bool isDetachable = true;
    int loosePoint = 50;             ///< Strength at or below which the joint lets go of its authored motions.
    int detachPoint = 0;             ///< Strength at or below which the panel comes off.
    float deactiveAfterSeconds = 5;  ///< s before a panel that came off is hidden.
    /// N·m per m/s of the panel's forward speed, about its own axes, while loose: a bonnet that flaps in the wind.
    Vec3 addTorqueAfterLoose;
    bool useDamageWeighting = true;
    bool broken = false;

    /// The joint on the object, unless one is set.
    slipline::Joint* Joint();
    Rigidbody* Rigid();
    /// How much each kind of panel takes of a hit.
    static float DamageMultiplier(DetachablePartType type);

    void OnCollision(float impulse);
    void OnRepair();
    void CheckJoint();
    /// Puts the part's origin at the joint's anchor, leaving what is drawn where it is; follows the body tilt's root
    /// when the vehicle has one.
    void CreatePivot();
    void GetJointProperties();
    Routine DisablePart(float delay);
    Routine FixInterpolation();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    /// The body tilt's root, which panels follow as the body leans; none on a vehicle without body tilt.
    Object* TiltRoot();
    ParentConstraint* Constraint() const;
};

}  // namespace slipline
