#pragma once

#include <vector>

#include "platform/physics/contact.h"
#include "platform/physics/joint.h"
#include "vehicle/addons/other_addons.h"

namespace slipline {

class BoxCollider;
class Rigidbody;
class WheelCollider;
class QVX_Light;
class QVX_TrailerAttacher;

/// A trailer: a body of its own, hitched to a vehicle by a joint. It owns the joint, its own wheels (braked while it
/// stands alone, pushed along by the vehicle's throttle while hitched), the legs it stands on while detached and its
/// lamps, which follow the towing vehicle's. Hitching is made from the vehicle's side, when its attacher touches the
/// trailer's; every change starts a cooldown of a second in which it cannot hitch again.
class QVX_TrailerController : public QVX_GenericComponent {
public:
    /// One of the trailer's wheels; a steering one follows the way the trailer slides, as a castor does.
    struct TrailerWheel {
        Ref<slipline::WheelCollider> wheelCollider;
        Ref<Object> wheelModel;
        bool steering = false;
        float maxSteerAngle = 40;  ///< Degrees either way.
        Vec3 localPosition;        ///< m, the collider object's own place; zero until stored.

        /// N·m; nothing without a collider.
        void Torque(float torque);
        void Brake(float torque);
    };

    /// The joint's six motions while hitched, as the template designed them.
    struct JointRestrictions {
        using Motion = slipline::Joint::Motion;
        Motion motionX = Motion::Free, motionY = Motion::Free, motionZ = Motion::Free;
        Motion angularMotionX = Motion::Limited, angularMotionY = Motion::Free, angularMotionZ = Motion::Limited;

        /// Takes the joint's motions.
        void Get(const slipline::Joint& joint);
        /// Gives them to the joint.
        void Set(slipline::Joint& joint) const;
        /// Frees all six of the joint's motions.
        static void Reset(slipline::Joint& joint);
    };

    Ref<QVX_CarController> carController;  ///< The towing vehicle; empty while detached.
    std::vector<TrailerWheel> trailerWheels;
    Ref<Object> COM;   ///< The centre of mass, while hitched.
    Ref<Object> legs;  ///< Shown only while detached.
    bool isSleeping = false;
    float timer = 0;  ///< s, 0..1: the cooldown after hitching or unhitching.
    Ref<QVX_TrailerAttacher> attacher;
    bool attached = false;  ///< The joint holds to a body.
    bool manualSetCameraDistanceAndHeight = false;
    float TPSDistance = 20;  ///< m, the vehicle camera's distance in the trailer view.
    float TPSHeight = 6;     ///< m.
    float maxAngle = 90;     ///< Degrees between the trailer and the vehicle beyond which the trailer is pushed back.
    JointRestrictions jointRestrictions;
    std::vector<Ref<QVX_Light>> allLights;

    Rigidbody* Rigid();
    slipline::Joint* Joint();
    /// World position of the child "_CenterPosition", made at the centre of what is drawn of the trailer.
    Vec3 CenterPosition();
    /// Where the trailer meets the vehicle: the child "QVX_TrailerConnectionPoint", at the attacher until moved.
    Object& TrailerConnectionPoint();
    void SetTrailerConnectionPoint(Object& point) { trailerConnectionPoint_ = point; }
    void GetAllLights();

    /// Hitches to the vehicle's body; nothing while hitched or cooling down.
    void AttachTrailer(QVX_CarController& vehicle);
    void DetachTrailer();

    /// The joint's set-up and the children that a new trailer gets: centre of mass, attacher and connection point,
    /// wheel holders, and a body of a tonne.
    static void SetUpDefaults(Object& trailer);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void WheelAlign();
    void JackknifeLimit(Rigidbody& body, QVX_CarController& vehicle);

    Ref<Rigidbody> rigid_;
    Ref<slipline::Joint> joint_;
    Ref<Object> centerPosition_;
    Ref<Object> trailerConnectionPoint_;
};

/// The small trigger box at a hitch, on a vehicle (one of its add-ons) and on a trailer. When a vehicle's attacher
/// touches a trailer's, the trailer hitches itself to that vehicle.
class QVX_TrailerAttacher : public QVX_Addon<QVX_TrailerAttacher>, public ContactListener {
public:
    Ref<BoxCollider> trigger;
    Ref<QVX_TrailerController> attachedTrailer;  ///< The trailer hitched to this vehicle.

    /// The trailer above this attacher, inactive objects included; none on a vehicle.
    QVX_TrailerController* Trailer();

    void OnTriggerEnter(Collider& other) override;

    /// A trigger box on the "Ignore Raycast" layer: slim and tall on a vehicle, wide on a trailer.
    static void SetUpDefaults(Object& holder, bool onVehicle);

protected:
    bool NeedsVehicle() const override { return false; }

private:
    Ref<QVX_TrailerController> trailer_;
};

}  // namespace slipline
