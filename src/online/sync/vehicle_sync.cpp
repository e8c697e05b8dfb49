/*
 * Carries a car's state from the client that drives it to the clients that show a copy. On the
 * writing side a stream call gathers the controller's values into one Update and sends it; on the
 * reading side the same call fills an Update, checks it and stores it in the component's fields.
 * The physics step runs apart from the stream: it first sets the override switches, then drives
 * the copy from those fields, so a copy carries on from the last state it has when updates are
 * late or lost.
 */
#include "online/sync/vehicle_sync.h"

#include <cmath>
#include <memory>

#include "platform/core/time.h"
#include "platform/net/network.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/clutch.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/effects/lights.h"
#include "vehicle/input/input.h"

namespace slipline {

using GearState = QVX_Gearbox::GearState;

// Reading into a separate value lets an update be refused before any field of the component
// changes. The defaults are also what goes out for a part that the car lacks, such as zero outputs
// without a differential.
struct QVX_AurexSync::Update {
    float gas = 0, brake = 0, steer = 0, handbrake = 0, boost = 0, clutch = 0;
    float engineRPM = 0;
    std::int32_t gear = 0;
    bool changingGear = false, engineStarting = false, engineRunning = false;
    std::int32_t direction = 1;
    std::int32_t gearStateIndex = 0;
    float differentialLeft = 0, differentialRight = 0;
    bool lowBeam = false, highBeam = false, indicatorsLeft = false, indicatorsRight = false, indicatorsAll = false;
    Vec3 position = kZero;
    Quat rotation = kIdentity;
    Vec3 velocity = kZero;
    Vec3 angularVelocity = kZero;

    /// Writes it, or reads it; false when a read fell short or met another type.
    bool Exchange(ViewStream& stream) {
        // One function serves both directions, so writer and reader can't disagree on the order of
        // the fields. Adding or moving a field changes the stream itself, so the clients of a room
        // must share the same layout.
        bool ok = true;
        // Once one item fails, ok stays false and the && keeps the later items from touching the
        // stream.
        const auto item = [&](auto& value) { ok = ok && stream.Serialize(value); };
        item(gas), item(brake), item(steer), item(handbrake), item(boost), item(clutch), item(engineRPM);
        item(gear), item(changingGear), item(engineStarting), item(engineRunning), item(direction);
        item(gearStateIndex), item(differentialLeft), item(differentialRight);
        item(lowBeam), item(highBeam), item(indicatorsLeft), item(indicatorsRight), item(indicatorsAll);
        item(position), item(rotation), item(velocity), item(angularVelocity);
        return ok;
    }

    bool Finite() const {
        // The fold joins the tests with &&, so a single NaN or infinity makes the whole false. The
        // integers and flags aren't tested, since they can't hold such a value.
        const auto finite = [](auto... values) { return (std::isfinite(values) && ...); };
        return finite(gas, brake, steer, handbrake, boost, clutch, engineRPM, differentialLeft, differentialRight) &&
               finite(position.x, position.y, position.z, velocity.x, velocity.y, velocity.z) &&
               finite(angularVelocity.x, angularVelocity.y, angularVelocity.z) &&
               finite(rotation.x, rotation.y, rotation.z, rotation.w);
    }
};

// lookedUp_ is set before the search, so a search that found nothing isn't repeated and later
// calls return null. Callers have to check the result.
QVX_CarController* QVX_AurexSync::CarController() {
    if (!lookedUp_) {
        lookedUp_ = true;
        if (QVX_CarController* const found = object.GetInParents<QVX_CarController>()) carController_ = *found;
    }
    return carController_.Get();
}

int QVX_AurexSync::GearStateIndex(GearState state) {
    switch (state) {
        case GearState::InForwardGear: return 1;
        case GearState::InReverseGear: return 2;
        case GearState::Neutral: return 3;
        case GearState::Park: return 4;
    }
    // Reached only by a value outside the enumeration; it counts as park, just as GearStateOf
    // treats unknown numbers.
    return 4;
}

// Undoes GearStateIndex for 1 to 4. The 0 that gearStateIndex starts with lands on park as well.
GearState QVX_AurexSync::GearStateOf(int index) {
    switch (index) {
        case 1: return GearState::InForwardGear;
        case 2: return GearState::InReverseGear;
        case 3: return GearState::Neutral;
        default: return GearState::Park;
    }
}

// A view that is already there keeps its ownership, which decides whether OnPhysicsStep sets the
// switches; its synchronization still becomes unreliable in OnStart.
QVX_AurexSync& QVX_AurexSync::AddTo(Object& target) {
    if (!target.Get<NetworkView>()) {
        NetworkView& view = target.Add<NetworkView>();
        view.synchronization = ViewSync::Unreliable;
        view.ownership = Ownership::Fixed;
    }
    return target.GetOrAdd<QVX_AurexSync>();
}

// Without a view on the same object the component is never registered for streaming here, and
// OnPhysicsStep returns early too.
void QVX_AurexSync::OnStart() {
    NetworkView* const view = object.Get<NetworkView>();
    if (!view) return;
    view->Observe(*this);
    view->synchronization = ViewSync::Unreliable;
}

// Velocity and updateTime aren't touched. Before the first update the velocity is zero, so the
// extrapolation in DriveCopy adds nothing, however old updateTime makes the state look.
void QVX_AurexSync::GetInitialValues() {
    QVX_CarController* const car = CarController();
    if (!car) return;
    correctPlayerPos = object.Position();
    correctPlayerRot = object.Rotation();
    gasInput = car->throttleInput_V;
    brakeInput = car->brakeInput_V;
    steerInput = car->steerInput_V;
    handbrakeInput = car->handbrakeInput_V;
    boostInput = car->nosInput_V;
    clutchInput = car->clutchInput_V;
    gear = car->currentGear;
    changingGear = car->shiftingNow;
    engineStarting = car->engineStarting;
    engineRunning = car->engineRunning;
    engineRPM = car->engineRPM;
    direction = car->direction;
    if (const QVX_Gearbox* const gearbox = car->Gearbox()) {
        gearStateIndex = GearStateIndex(gearbox->currentGearState.gearState);
    }
    if (const QVX_Differential* const differential = car->Differential()) {
        differentialOutputLeft = differential->outputLeft;
        differentialOutputRight = differential->outputRight;
    }
    lowBeamHeadLightsOn = car->lowBeamLights;
    highBeamHeadLightsOn = car->highBeamLights;
    indicatorsLeft = car->indicatorsLeftLights;
    indicatorsRight = car->indicatorsRightLights;
    indicatorsAll = car->indicatorsAllLights;
}

// The direction of the stream picks the branch, not isMine, which is refreshed only in the physics
// step.
void QVX_AurexSync::OnAurexSerializeView(ViewStream& stream, const MessageInfo& /*info*/) {
    QVX_CarController* const car = CarController();
    if (!car) return;
    if (stream.IsWriting()) {
        Update update{
            .gas = car->throttleInput_V,
            .brake = car->brakeInput_V,
            .steer = car->steerInput_V,
            .handbrake = car->handbrakeInput_V,
            .boost = car->nosInput_V,
            .clutch = car->clutchInput_V,
            .engineRPM = car->engineRPM,
            .gear = car->currentGear,
            .changingGear = car->shiftingNow,
            .engineStarting = car->engineStarting,
            .engineRunning = car->engineRunning,
            .direction = car->direction,
            .gearStateIndex = gearStateIndex,
            .lowBeam = car->lowBeamLights,
            .highBeam = car->highBeamLights,
            .indicatorsLeft = car->indicatorsLeftLights,
            .indicatorsRight = car->indicatorsRightLights,
            .indicatorsAll = car->indicatorsAllLights,
            .position = object.Position(),
            .rotation = object.Rotation(),
        };
        // The field is updated together with the message, so a car without a gearbox sends the
        // index last held; the initial 0 is read back as park.
        if (const QVX_Gearbox* const gearbox = car->Gearbox()) {
            update.gearStateIndex = gearStateIndex = GearStateIndex(gearbox->currentGearState.gearState);
        }
        if (const QVX_Differential* const differential = car->Differential()) {
            update.differentialLeft = differential->outputLeft;
            update.differentialRight = differential->outputRight;
        }
        if (const Rigidbody* const body = car->Rigid()) {
            update.velocity = body->Velocity();
            update.angularVelocity = body->AngularVelocity();
        }
        update.Exchange(stream);
        return;
    }
    // Read whole before any of it is taken: a short or ill-typed update leaves the copy as it was. The decoder refuses
    // non-finite floats already; the check holds should the stream ever carry them, and a rotation needs a length.
    Update update;
    if (!update.Exchange(stream) || !update.Finite()) return;
    // Dividing by the length makes it a unit rotation again: (0, 0, 0, 2) has length 2 and becomes
    // (0, 0, 0, 1). Near zero length there is no direction to keep, so the update is dropped.
    // Written as !(turn > ...), the test refuses a NaN as well.
    const float turn = glm::length(update.rotation);
    if (!(turn > 1e-6f)) return;
    update.rotation = update.rotation / turn;
    Take(update);
}

// Expects an update that has passed the checks of OnAurexSerializeView, since the values are
// copied as they are; the gear is limited later, in DriveCopy.
void QVX_AurexSync::Take(const Update& update) {
    gasInput = update.gas;
    brakeInput = update.brake;
    steerInput = update.steer;
    handbrakeInput = update.handbrake;
    boostInput = update.boost;
    clutchInput = update.clutch;
    engineRPM = update.engineRPM;
    gear = update.gear;
    changingGear = update.changingGear;
    engineStarting = update.engineStarting;
    engineRunning = update.engineRunning;
    direction = update.direction;
    gearStateIndex = update.gearStateIndex;
    differentialOutputLeft = update.differentialLeft;
    differentialOutputRight = update.differentialRight;
    lowBeamHeadLightsOn = update.lowBeam;
    highBeamHeadLightsOn = update.highBeam;
    indicatorsLeft = update.indicatorsLeft;
    indicatorsRight = update.indicatorsRight;
    indicatorsAll = update.indicatorsAll;
    correctPlayerPos = update.position;
    correctPlayerRot = update.rotation;
    currentVelocity = update.velocity;
    currentAngularVelocity = update.angularVelocity;
    // The stamp comes from the local clock on arrival, so the age that DriveCopy derives from it
    // leaves out the time the message spent on its way.
    updateTime = static_cast<float>(Time::Now());
}

// Controller and parts get the same value, so that a car isn't half replayed and half driven
// locally. A part that the car lacks is skipped.
void QVX_AurexSync::SetSwitches(QVX_CarController& car, bool overridden) {
    car.externalControl = overridden;
    if (QVX_Input* const input = car.Inputs()) {
        input->overridePlayerInputs = overridden;
        input->overrideExternalInputs = overridden;
    }
    if (QVX_Engine* const engine = car.Engine()) engine->overrideEngineRPM = overridden;
    if (QVX_Clutch* const clutch = car.Clutch()) clutch->overrideClutch = overridden;
    if (QVX_Gearbox* const gearbox = car.Gearbox()) gearbox->overrideGear = overridden;
    if (QVX_Differential* const differential = car.Differential()) differential->overrideDifferential = overridden;
}

void QVX_AurexSync::OnPhysicsStep() {
    QVX_CarController* const car = CarController();
    const Network& net = Net();
    NetworkView* const view = object.Get<NetworkView>();
    // Outside a room there are no copies, and the car stays with whoever drives it here.
    if (!net.IsConnectedAndReady() || !net.InRoom() || !car || !view) return;
    // Both are refreshed at each step, so a change of owner shows at the next one. When ownership
    // isn't fixed, the switches stay as they are.
    isMine = view->IsMine();
    if (view->ownership == Ownership::Fixed) SetSwitches(*car, !isMine);
    if (isMine) return;
    DriveCopy(*car);
}

void QVX_AurexSync::DriveCopy(QVX_CarController& car) {
    const float step = Time::Delta();
    const Vec3 position = object.Position();
    // The distance is taken to the received position before extrapolation. At exactly 10 m the
    // copy already jumps, and then it takes the received pose without the velocity's share.
    if (Distance(position, correctPlayerPos) < kSnapDistance) {
        const float since = static_cast<float>(Time::Now()) - updateTime;
        // The target travels on with the received velocity: at 20 m/s and 0.1 s after the update
        // it lies 2 m beyond the received position. refVel carries the smoothing's speed from one
        // step to the next, so it must not be shared or cleared in between.
        object.SetPosition(SmoothDamp(position, correctPlayerPos + currentVelocity * since, refVel, kSmoothTime, step));
        // With a step of 0.02 s this covers 0.02 * 5 = 0.1 of the remaining turn, so the copy
        // eases in rather than turning at a fixed speed.
        object.SetRotation(Slerp(object.Rotation(), correctPlayerRot, step * kTurnRate));
    } else {
        object.SetPose({correctPlayerPos, correctPlayerRot});
    }
    // Without this the body would go on with velocities from its own simulation, and they would
    // pull against the pose set above.
    if (Rigidbody* const body = car.Rigid()) {
        body->SetVelocity(currentVelocity);
        body->SetAngularVelocity(currentAngularVelocity);
    }

    // Clutch comes before boost in this argument list, the other way round than in Update.
    if (QVX_Input* const input = car.Inputs()) {
        input->OverrideInputs(std::make_shared<QVX_Inputs>(gasInput, brakeInput, steerInput, handbrakeInput,
                                                           clutchInput, boostInput, Vec2(0)));
    }
    if (QVX_Engine* const engine = car.Engine()) {
        engine->engineStarting = engineStarting;
        engine->engineRunning = engineRunning;
        engine->engineRPM = engineRPM;
    }
    if (QVX_Clutch* const clutch = car.Clutch()) clutch->OverrideInput(clutchInput);
    if (QVX_Gearbox* const gearbox = car.Gearbox()) {
        // A gear from the wire never reaches past the gearbox's own ratios.
        const int gears = static_cast<int>(gearbox->gearRatios.size());
        // With 6 ratios the range is 0 to 5, so 9 becomes 5 and -1 becomes 0. An empty list is
        // handled apart, because std::clamp needs an upper bound that isn't below the lower one.
        const int safeGear = gears > 0 ? std::clamp(gear, 0, gears - 1) : 0;
        gearbox->OverrideGear(safeGear, GearStateOf(gearStateIndex));
        gearbox->shiftingNow = changingGear;
    }
    if (QVX_Differential* const differential = car.Differential()) {
        differential->OverrideDifferential(differentialOutputLeft, differentialOutputRight);
    }
    car.direction = direction;
    car.shiftingNow = changingGear;
    // The owner reads these flags from the controller, whereas a copy sets them on the lights
    // component.
    if (QVX_Lights* const lights = car.Lights()) {
        lights->lowBeamHeadlights = lowBeamHeadLightsOn;
        lights->highBeamHeadlights = highBeamHeadLightsOn;
        lights->indicatorsLeft = indicatorsLeft;
        lights->indicatorsRight = indicatorsRight;
        lights->indicatorsAll = indicatorsAll;
    }
}

}  // namespace slipline
