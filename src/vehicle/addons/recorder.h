#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/routine.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/drivetrain/gearbox.h"

namespace slipline {

/// Records a vehicle every physics step (what its driver asked, its gear and lamps, its pose and velocities) into a
/// clip, keeps finished clips in the records asset, and replays a clip by taking over the vehicle's input part and
/// gearbox and feeding them the recorded values step by step, while the body is given the recorded velocities.
class QVX_Recorder : public QVX_Addon<QVX_Recorder> {
public:
    enum class RecorderMode { Neutral, Play, Record };

    /// What the vehicle applied in one step.
    struct VehicleInput {
        float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, clutchInput = 0, nosInput = 0;
        int direction = 1;
        int currentGear = 0;
        QVX_Gearbox::GearState gearState = QVX_Gearbox::GearState::InForwardGear;
        bool NGear = false;
        bool lowBeamHeadLightsOn = false, highBeamHeadLightsOn = false;
        bool indicatorsLeft = false, indicatorsRight = false, indicatorsAll = false;
    };
    /// Where the vehicle was, in world space.
    struct VehicleTransform {
        Vec3 position;
        Quat rotation;
    };
    /// How its body moved: m/s and rad/s, world space.
    struct VehicleVelocity {
        Vec3 velocity;
        Vec3 angularVelocity;
    };
    /// One recorded drive, a step an entry.
    struct RecordedClip {
        std::string recordName = "New Record";
        std::vector<VehicleInput> inputs;
        std::vector<VehicleTransform> transforms;
        std::vector<VehicleVelocity> rigids;

        RecordedClip() = default;
        RecordedClip(std::vector<VehicleInput> inputs, std::vector<VehicleTransform> transforms,
                     std::vector<VehicleVelocity> rigids, std::string name)
            : recordName(std::move(name)),
              inputs(std::move(inputs)),
              transforms(std::move(transforms)),
              rigids(std::move(rigids)) {}
    };

    /// The last saved clip, or the one being replayed; none before either.
    std::optional<RecordedClip> recorded;
    std::vector<VehicleInput> Inputs;
    std::vector<VehicleTransform> Transforms;
    std::vector<VehicleVelocity> Rigidbodies;
    RecorderMode mode = RecorderMode::Neutral;

    /// Starts a recording, or ends the one in progress and saves it.
    void Record();
    /// The recording so far becomes a clip named by its number and the vehicle, added to the records asset.
    void SaveRecord();
    /// Starts replaying `recorded`, or stops the replay in progress; nothing without a clip. A recording in progress
    /// is dropped unsaved.
    void Play();
    /// The same with this clip, which becomes `recorded`.
    void Play(RecordedClip clip);
    /// Back to neutral, and the vehicle to its driver.
    void Stop();
    /// The input part and the gearbox follow the recorder, or their own drivers again.
    void OverrideVehicle(bool state);
    void Reload() override { mode = RecorderMode::Neutral; }

    /// A recorder's set-up defaults: an empty clip named after the vehicle.
    static void SetUpDefaults(QVX_Recorder& recorder, const std::string& vehicleName);

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    /// The replay's two halves, one step an entry: the inputs, gear and lamps; and the body's velocities.
    Routine Replay(unsigned run);
    Routine Revel(unsigned run);
    /// Whether the replay numbered `run` goes on.
    bool Replaying(unsigned run) const { return mode == RecorderMode::Play && run == replayRun_; }
    /// One half of a replay is over. The replay that came to its end gives the vehicle back; one that was stopped
    /// leaves the mode alone, and one that was replaced leaves everything alone.
    void EndReplay(unsigned run);

    unsigned replayRun_ = 0;   ///< Counts the replays started, so that a stopped one's routines never outlive it.
    int replayPartsLeft_ = 0;  ///< Of the current replay's two routines, those still going.
};

/// The clips recorded while the program runs; kept in memory only.
struct QVX_Records {
    std::vector<QVX_Recorder::RecordedClip> records;

    /// The asset of the resources named "QVX_Records"; null when none is registered.
    static QVX_Records* Instance();
};

}  // namespace slipline
