/*
 * Records short drives and replays them, checking the clip's contents, the path driven again and
 * who holds the controls. The test drives by writing to an inputs record that overrides the car's
 * own, and the recorder samples the car at each physics step. Record() and Play() are switches: a
 * first call starts, a second one stops. During a replay the recorder overrides the input part or
 * the gearbox, and each way of ending it must give them back.
 */
#include "vehicle/addons/recorder.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/resources.h"
#include "test_car.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/core/qvx.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/input/input.h"
#include "vehicle/input/input_manager.h"

namespace slipline {
namespace {

using Mode = QVX_Recorder::RecorderMode;

/// The test car with a recorder, driven through a record, with an empty records asset.
class Recorder : public testing::Test {
protected:
    Recorder() {
        Resources::Register("QVX_Records", [] { return QVX_Records{}; });
        app.Run(0.15f);
        // The car keeps reading this shared record, so a later write to inputs drives it without
        // another call.
        car.Inputs()->OverrideInputs(record);
        app.RunFrames();
    }

    /// Drives for that many physics steps with the throttle open and the wheel turned, recording.
    QVX_Recorder::RecordedClip RecordDrive(int steps) {
        // The first call starts the recording; the second, below, ends it and leaves the clip in
        // recorded.
        recorder.Record();
        inputs.throttleInput = 0.8f;
        inputs.steerInput = 0.5f;
        app.RunFrames(steps);
        recorder.Record();
        // Lets go of throttle and wheel, so the car isn't driven on after the clip. The clip is
        // returned by value because the next recording replaces recorded.
        inputs = {};
        return *recorder.recorded;
    }

    /// The recorder holds the input part and the gearbox. (The test drives through an override of its own, so the
    /// input part's other switch tells nothing.)
    bool Overridden() { return car.Inputs()->overrideExternalInputs || car.Gearbox()->overrideGear; }

    // Members are built in this order, and each needs those before it: the car needs the world's
    // settings, the recorder comes from the car, and inputs refers into record.
    TestApp app;
    TestWorld world{TestSettingsWithPresets()};
    QVX_CarController& car = *TestCar()
                                  .Instantiate({{0, 0.45f, 0}, kIdentity}, nullptr,
                                               [](Object& root) {
                                                   Object& addons = root.AddChild("Addons");
                                                   addons.Add<QVX_OtherAddons>();
                                                   addons.AddChild("Recorder").Add<QVX_Recorder>();
                                               })
                                  .Get<QVX_CarController>();
    QVX_Recorder& recorder = *car.OtherAddonsManager()->Recorder();
    std::shared_ptr<QVX_Inputs> record = std::make_shared<QVX_Inputs>();
    QVX_Inputs& inputs = *record;
};

TEST_F(Recorder, NamesEachClipByItsNumberAndTheVehicle) {
    car.object.name = "Hauler";
    // The number is how many clips the asset held before this one, so it starts at 0.
    EXPECT_EQ(RecordDrive(10).recordName, "0_Hauler");
    EXPECT_EQ(RecordDrive(10).recordName, "1_Hauler");
    ASSERT_EQ(QVX_Records::Instance()->records.size(), 2u);
    EXPECT_EQ(QVX_Records::Instance()->records[1].recordName, "1_Hauler");
}

TEST_F(Recorder, RecordsEveryStepFromAnEmptyStart) {
    RecordDrive(30);
    // Starts a second recording after one of 30 steps. The working list must be empty again, or
    // the new clip would hold 50 steps instead of 20.
    recorder.Record();
    EXPECT_TRUE(recorder.Inputs.empty());
    app.RunFrames(20);
    recorder.Record();
    const QVX_Recorder::RecordedClip& clip = *recorder.recorded;
    EXPECT_EQ(clip.inputs.size(), 20u);
    EXPECT_EQ(clip.transforms.size(), 20u);
    EXPECT_EQ(clip.rigids.size(), 20u);
}

TEST_F(Recorder, ReplaysAlongTheRecordedPathAndHandsControlBack) {
    const Vec3 start = car.object.Position();
    // A copy, so the expected poses don't depend on what the recorder does later.
    const QVX_Recorder::RecordedClip clip = RecordDrive(150);
    const Vec3 end = car.object.Position();
    // A car that had barely moved would stay near its recorded path without any replay.
    ASSERT_GT(Length(end - start), 5);
    // Takes the car away from the end of the clip, so the replay has to bring it back to the first
    // pose.
    inputs.brakeInput = 0.5f;
    app.Run(3);
    inputs = {};

    QVX::StartStopReplay(car);
    EXPECT_EQ(recorder.mode, Mode::Play);
    EXPECT_THAT(car.object.Position(), IsNear(clip.transforms.front().position, 1e-3f));
    float worst = 0;
    // Starts at 1, because pose 0 was checked as the replay began. The loop runs 149 frames and
    // the one after it makes 150, the length of the clip.
    for (std::size_t step = 1; step < clip.inputs.size(); ++step) {
        app.RunFrames();
        ASSERT_EQ(recorder.mode, Mode::Play) << "at step " << step;
        EXPECT_TRUE(Overridden());
        worst = std::max(worst, Length(car.object.Position() - clip.transforms[step].position));
    }
    // The car is driven again by physics, so it may stray a little from the recorded poses.
    EXPECT_LT(worst, 0.5f);
    // As many steps as the clip has inputs, then it ends by itself.
    app.RunFrames();
    EXPECT_EQ(recorder.mode, Mode::Neutral);
    EXPECT_FALSE(Overridden());
    EXPECT_THAT(car.object.Position(), IsNear(end, 0.5f));
}

TEST_F(Recorder, PlayDuringAReplayStopsIt) {
    RecordDrive(50);
    recorder.Play();
    app.RunFrames(10);
    recorder.Play();
    EXPECT_EQ(recorder.mode, Mode::Neutral);
    EXPECT_FALSE(Overridden());
    // A few more frames, to show that the stopped replay doesn't take the controls back.
    app.RunFrames(5);
    EXPECT_FALSE(Overridden());
}

TEST_F(Recorder, ARecordingStartedDuringAReplayGoesOn) {
    RecordDrive(50);
    recorder.Play();
    app.RunFrames(10);
    // Ends the replay as well as starting the recording.
    recorder.Record();
    app.RunFrames(30);
    EXPECT_EQ(recorder.mode, Mode::Record);
    EXPECT_FALSE(Overridden()) << "the driver has the car again while it records";
    recorder.Record();
    // The 10 frames of replay before it aren't part of the clip.
    EXPECT_EQ(recorder.recorded->inputs.size(), 30u);
}

TEST_F(Recorder, ANewReplayIsNotEndedByTheOneItReplaced) {
    RecordDrive(50);
    recorder.Play();
    app.RunFrames(10);
    // The first call stops the running replay and the second starts another at once. Whatever the
    // old one still had to do at its end must not stop the new one.
    recorder.Play();
    recorder.Play();
    app.RunFrames(10);
    EXPECT_EQ(recorder.mode, Mode::Play);
    EXPECT_TRUE(Overridden());
}

TEST_F(Recorder, WithoutAClipPlayDoesNothing) {
    recorder.Play();
    EXPECT_EQ(recorder.mode, Mode::Neutral);
    EXPECT_FALSE(Overridden());
}

TEST_F(Recorder, AClipWithoutPosesReplaysWhereTheCarStands) {
    app.Run(1);
    const Vec3 here = car.object.Position();
    // Two steps of input with no poses or velocities: the replay has no first pose to move the car
    // to, so it must leave it in place.
    QVX_Recorder::RecordedClip clip({QVX_Recorder::VehicleInput{}, QVX_Recorder::VehicleInput{}}, {}, {}, "Empty");
    QVX::StartStopReplay(car, clip);
    EXPECT_TRUE(app.Logged("Replaying record Empty"));
    EXPECT_EQ(recorder.mode, Mode::Play);
    EXPECT_THAT(car.object.Position(), IsNear(here, 1e-3f));
    // One frame more than the clip has inputs, so the replay has ended.
    app.RunFrames(3);
    EXPECT_EQ(recorder.mode, Mode::Neutral);
}

TEST_F(Recorder, AnswersTheDriversRecordAndReplayCommands) {
    QVX_InputManager::Commands& commands = QVX_InputManager::Events();
    // The command works at once, without a frame in between, and a second one stops the recording.
    commands.OnRecord.Raise();
    EXPECT_EQ(recorder.mode, Mode::Record);
    app.RunFrames(10);
    commands.OnRecord.Raise();
    EXPECT_EQ(recorder.mode, Mode::Neutral);
    commands.OnReplay.Raise();
    EXPECT_EQ(recorder.mode, Mode::Play);
    // Stops whichever of the two is running; here it is the replay.
    QVX::StopRecordReplay(car);
    EXPECT_EQ(recorder.mode, Mode::Neutral);
    EXPECT_FALSE(Overridden());
}

}  // namespace
}  // namespace slipline
