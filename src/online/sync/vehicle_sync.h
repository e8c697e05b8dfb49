#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/net/network_view.h"
#include "platform/net/view_stream.h"
#include "platform/scene/object.h"
#include "vehicle/drivetrain/gearbox.h"

namespace slipline {

class QVX_CarController;

/// Makes one vehicle the same on every client of an online room. The client that instantiated the car drives it and,
/// whenever its network view is streamed, writes the car's inputs, drivetrain, lights and body state. Every other
/// client reads them here and, each physics step, drives its copy through the parts' override switches: the pose glides
/// toward the received one, carried on by the received velocity, and inputs, rpm, gear and differential are replayed.
///
/// What arrives comes from another machine: an update that is short, of another type or holds a non-finite number is
/// dropped whole, and a received gear is kept within the gearbox's ratios.
class QVX_AurexSync : public Component, public StreamObserved {
public:
    /// The car's view belongs to the local player; refreshed each physics step while in a room.
    bool isMine = false;

    // What the last update carried.
    Vec3 correctPlayerPos = kZero;
    Quat correctPlayerRot = kIdentity;
    Vec3 currentVelocity = kZero;         ///< m/s.
    Vec3 currentAngularVelocity = kZero;  ///< rad/s.
    float updateTime = 0;                 ///< Scaled time at which it was read.
    float gasInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, boostInput = 0, clutchInput = 0;
    float engineRPM = 0;
    int gear = 0;
    int direction = 1;       ///< 1 forward, -1 reverse.
    int gearStateIndex = 0;  ///< As on the wire: see GearStateIndex.
    float differentialOutputLeft = 0, differentialOutputRight = 0;
    bool changingGear = false, engineStarting = false, engineRunning = false;
    bool lowBeamHeadLightsOn = false, highBeamHeadLightsOn = false;
    bool indicatorsLeft = false, indicatorsRight = false, indicatorsAll = false;
    /// Velocity state of the pose smoothing.
    Vec3 refVel = kZero;

    /// Beyond this distance (m) from the received position a copy jumps instead of gliding.
    static constexpr float kSnapDistance = 10;
    static constexpr float kSmoothTime = 0.1f;  ///< s.
    static constexpr float kTurnRate = 5;       ///< Share of the way to the received rotation per second.

    /// The nearest vehicle root on or above the object, inactive ones too; looked up once.
    QVX_CarController* CarController();

    /// Writes the car's state on the owner, or reads a copy's on the others.
    void OnAurexSerializeView(ViewStream& stream, const MessageInfo& info);
    void OnSerializeView(ViewStream& stream, const MessageInfo& info) override { OnAurexSerializeView(stream, info); }

    /// Takes the car's present state, so that a copy holds sane values before its first update.
    void GetInitialValues();

    /// The gear state as sent: forward 1, reverse 2, neutral 3, park 4.
    static int GearStateIndex(QVX_Gearbox::GearState state);
    /// Back from the wire: 1, 2 and 3 as sent, anything else park.
    static QVX_Gearbox::GearState GearStateOf(int index);

    /// Puts the sync on the object, with a view that streams unreliably under fixed ownership when it has none.
    static QVX_AurexSync& AddTo(Object& object);

protected:
    void OnStart() override;
    void OnEnable() override { GetInitialValues(); }
    void OnPhysicsStep() override;

private:
    /// One update, in the order of the stream.
    struct Update;
    void Take(const Update& update);
    void SetSwitches(QVX_CarController& car, bool overridden);
    void DriveCopy(QVX_CarController& car);

    Ref<QVX_CarController> carController_;
    bool lookedUp_ = false;
};

}  // namespace slipline
