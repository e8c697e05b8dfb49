/*
 * Captures a drive step by step and plays it back on the vehicle. `OnPhysicsStep` appends to three
 * parallel lists while recording, `SaveRecord` copies them into a clip, and `Play` starts two
 * routines that walk the clip side by side, one for the controls and one for the velocities. The
 * mode and the replay number steer this: a routine goes on only while the mode is Play and its
 * number is the newest, and `EndReplay` hands the vehicle back.
 */
#include "vehicle/addons/recorder.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/resources.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/effects/lights.h"
#include "vehicle/input/input.h"

namespace slipline {

QVX_Records* QVX_Records::Instance() { return Resources::Load<QVX_Records>("QVX_Records"); }

void QVX_Recorder::OnStart() {
    QVX_Addon<QVX_Recorder>::OnStart();
    Inputs.clear();
    Transforms.clear();
    Rigidbodies.clear();
}

void QVX_Recorder::Record() {
    if (mode == RecorderMode::Record) {
        mode = RecorderMode::Neutral;
        SaveRecord();
        return;
    }
    // Starting a recording during a replay needs no release here: the change of mode ends both
    // routines when they next wake, and `EndReplay` then returns the vehicle.
    mode = RecorderMode::Record;
    Inputs.clear();
    Transforms.clear();
    Rigidbodies.clear();
}

void QVX_Recorder::SaveRecord() {
    Log::Info("Record saved!");
    QVX_Records* const records = QVX_Records::Instance();
    // The count is read before the clip is added, so the first clip of a vehicle named Van is
    // called 0_Van.
    const std::size_t number = records ? records->records.size() : 0;
    const QVX_CarController* const vehicle = CarController();
    const std::string name = fmt::format("{}_{}", number, vehicle ? vehicle->object.name : object.name);
    // Copies the lists, so clearing them for the next recording leaves the clip whole.
    recorded.emplace(Inputs, Transforms, Rigidbodies, name);
    if (records) {
        records->records.push_back(*recorded);
    } else {
        Log::Error(
            "The records asset QVX_Records is missing from the resources; the clip {} is kept by its recorder only",
            name);
    }
}

void QVX_Recorder::Play() {
    if (!recorded) return;
    if (mode == RecorderMode::Play) {
        mode = RecorderMode::Neutral;
        OverrideVehicle(false);
        return;
    }
    mode = RecorderMode::Play;
    OverrideVehicle(true);
    // The new number makes routines left over from an earlier replay stop. The count has to be 2
    // before the new routines start, because each of them calls `EndReplay` once and counts it
    // down.
    const unsigned run = ++replayRun_;
    replayPartsLeft_ = 2;
    StartRoutine(Replay(run));
    // The pose is set once, from the first entry; from there the recorded velocities carry the
    // vehicle.
    if (!recorded->transforms.empty()) {
        if (QVX_CarController* const vehicle = CarController()) {
            const VehicleTransform& first = recorded->transforms.front();
            vehicle->object.SetPose({first.position, first.rotation});
        }
    }
    StartRoutine(Revel(run));
}

void QVX_Recorder::Play(RecordedClip clip) {
    recorded = std::move(clip);
    // Reads the name from `recorded`, since `clip` has been moved from.
    Log::Info("Replaying record {}", recorded->recordName);
    Play();
}

void QVX_Recorder::Stop() {
    mode = RecorderMode::Neutral;
    OverrideVehicle(false);
}

void QVX_Recorder::OverrideVehicle(bool state) {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    if (QVX_Input* const input = vehicle->Inputs()) {
        input->overridePlayerInputs = state;
        input->overrideExternalInputs = state;
    }
    if (QVX_Gearbox* const gearbox = vehicle->Gearbox()) gearbox->overrideGear = state;
}

void QVX_Recorder::OnPhysicsStep() {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    if (mode == RecorderMode::Play) {
        OverrideVehicle(true);
        return;
    }
    if (mode != RecorderMode::Record) return;
    const QVX_Gearbox* const gearbox = vehicle->Gearbox();
    // Each step adds one entry to all three lists, with a default gear state or zero velocities
    // where the gearbox or the body is absent, so that equal indices mean the same step.
    Inputs.push_back({
        .throttleInput = vehicle->throttleInput_V,
        .brakeInput = vehicle->brakeInput_V,
        .steerInput = vehicle->steerInput_V,
        .handbrakeInput = vehicle->handbrakeInput_V,
        .clutchInput = vehicle->clutchInput_V,
        .nosInput = vehicle->nosInput_V,
        .direction = vehicle->direction,
        .currentGear = vehicle->currentGear,
        .gearState = gearbox ? gearbox->currentGearState.gearState : QVX_Gearbox::GearState::InForwardGear,
        .NGear = vehicle->NGearNow,
        .lowBeamHeadLightsOn = vehicle->lowBeamLights,
        .highBeamHeadLightsOn = vehicle->highBeamLights,
        .indicatorsLeft = vehicle->indicatorsLeftLights,
        .indicatorsRight = vehicle->indicatorsRightLights,
        .indicatorsAll = vehicle->indicatorsAllLights,
    });
    Transforms.push_back({vehicle->object.Position(), vehicle->object.Rotation()});
    const Rigidbody* const body = vehicle->Rigid();
    Rigidbodies.push_back({body ? body->Velocity() : kZero, body ? body->AngularVelocity() : kZero});
}

void QVX_Recorder::EndReplay(unsigned run) {
    // A replay replaced by a newer one leaves it alone; the inputs and the velocities end the replay together.
    if (run != replayRun_) return;
    // In a full replay the count goes 2, 1, 0: the first routine to finish returns here and the
    // second releases the vehicle. After a stop the mode is no longer Play, so the first routine
    // to notice goes on to the release at once.
    if (--replayPartsLeft_ > 0 && mode == RecorderMode::Play) return;
    // One stopped by a recording or by Stop leaves the mode to whoever stopped it.
    if (mode == RecorderMode::Play) mode = RecorderMode::Neutral;
    OverrideVehicle(false);
}

Routine QVX_Recorder::Replay(unsigned run) {
    // The clip is copied: a new recording or clip must not pull it away from under the replay.
    const std::vector<VehicleInput> inputs = recorded ? recorded->inputs : std::vector<VehicleInput>{};
    // An entry lasts one physics step, as it did in the recording. The mode and the number are
    // checked again after each wait, so a stop takes effect before the next entry is applied.
    for (std::size_t i = 0; i < inputs.size() && Replaying(run); ++i) {
        OverrideVehicle(true);
        QVX_CarController* const vehicle = CarController();
        const VehicleInput& entry = inputs[i];
        if (QVX_Input* const input = vehicle ? vehicle->Inputs() : nullptr) {
            input->OverrideInputs(std::make_shared<QVX_Inputs>(entry.throttleInput, entry.brakeInput, entry.steerInput,
                                                               entry.handbrakeInput, entry.clutchInput, entry.nosInput,
                                                               Vec2{}));
        }
        if (QVX_Gearbox* const gearbox = vehicle ? vehicle->Gearbox() : nullptr) {
            gearbox->currentGear = entry.currentGear;
            gearbox->currentGearState.gearState = entry.gearState;
        }
        if (QVX_Lights* const lights = vehicle ? vehicle->Lights() : nullptr) {
            lights->lowBeamHeadlights = entry.lowBeamHeadLightsOn;
            lights->highBeamHeadlights = entry.highBeamHeadLightsOn;
            lights->indicatorsLeft = entry.indicatorsLeft;
            lights->indicatorsRight = entry.indicatorsRight;
            lights->indicatorsAll = entry.indicatorsAll;
        }
        co_await PhysicsStep();
    }
    EndReplay(run);
}

// Keeps pace with `Replay` by waiting for the same physics steps. Writing both velocities every
// step overrides what the simulation made of them since the last one.
Routine QVX_Recorder::Revel(unsigned run) {
    const std::vector<VehicleVelocity> rigids = recorded ? recorded->rigids : std::vector<VehicleVelocity>{};
    for (std::size_t i = 0; i < rigids.size() && Replaying(run); ++i) {
        QVX_CarController* const vehicle = CarController();
        if (Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr) {
            body->SetVelocity(rigids[i].velocity);
            body->SetAngularVelocity(rigids[i].angularVelocity);
        }
        co_await PhysicsStep();
    }
    EndReplay(run);
}

void QVX_Recorder::SetUpDefaults(QVX_Recorder& recorder, const std::string& vehicleName) {
    if (!recorder.recorded) recorder.recorded.emplace();
    // Only the untouched default name is replaced, so running the set-up again keeps a name given
    // earlier.
    if (recorder.recorded->recordName == "New Record") recorder.recorded->recordName = vehicleName;
}

}  // namespace slipline
