/*
 * Checks what the vehicle's audio part plays by reading the volume, pitch and state of its
 * sources, and for the engine by measuring the sound mixed by a loopback output. Clips are
 * generated tones with distinct names and frequencies, so a sound can be recognised by counting
 * sources or zero crossings. The VehicleAudio fixture attaches a listener and the audio part to a
 * driven car, and its helpers force the engine speed or body speed before the sources are read.
 * The remaining tests cover the source factory and the skid sound, which needs its ground material
 * registered before the car exists.
 */
#include "vehicle/audio/audio.h"

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/find.h"
#include "platform/scene/resources.h"
#include "test_car.h"
#include "vehicle/audio/audio_source.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

using testing::FloatNear;

constexpr int kRate = 48000;

// A mono sine at half amplitude. The looped tones hold a whole number of cycles, such as 200 in
// one second at 200 Hz, so the end of the clip meets its start without a jump.
AudioClipRef Tone(std::string name, float hertz, double seconds = 1) {
    return MakeClip(std::move(name), seconds, kRate, 1,
                    [=](double time, int) { return 0.5f * static_cast<float>(std::sin(2 * kPi * hertz * time)); });
}

/// Rising crossings of zero a second, on the left channel.
float Frequency(const MixedSound& sound) {
    int rising = 0;
    for (std::size_t frame = 1; frame < sound.Frames(); ++frame) {
        // Samples are interleaved in pairs, hence the step of two. Counting a sample of exactly
        // zero as risen, but not as below, gives one crossing per cycle.
        if (sound.samples[(frame - 1) * 2] < 0 && sound.samples[frame * 2] >= 0) ++rising;
    }
    // Crossings divided by seconds: 100 crossings in 24000 frames at 48000 a second are 200 Hz. An
    // empty recording gives 0 instead of a division by zero.
    return sound.Frames() ? rising * static_cast<float>(sound.sampleRate) / static_cast<float>(sound.Frames()) : 0;
}

/// Sources whose clip has that name.
int SourcesPlaying(std::string_view clip) {
    int count = 0;
    // Inactive and stopped sources count as well, so this tells whether a source exists, not
    // whether it can be heard.
    for (const AudioSource* source : FindAll<AudioSource>(Inactive::Include)) {
        if (source->clip && source->clip->Name() == clip) ++count;
    }
    return count;
}

/// The test car with an audio part whose every sound has a clip of its own, heard through the loopback output by a
/// listener that rides on the car.
class VehicleAudio : public testing::Test {
protected:
    TestApp app{{.sound = SoundOutput::Loopback}};
    TestWorld world;
    DrivenCar driven{app};
    QVX_CarController& car = driven.car;
    // Members are initialised in the order they are declared. AddAudio() uses the car, so this has
    // to stay below driven and car.
    QVX_Audio& audio = AddAudio();

    QVX_Audio& AddAudio() {
        car.object.AddChild("Listener", {0, 1, 0}).Add<AudioListener>();
        QVX_Audio& part = car.object.AddChild("Audio").Add<QVX_Audio>();
        QVX_Settings settings;
        settings.engineLowClipOn = Tone("low on", 200);
        settings.engineLowClipOff = Tone("low off", 300);
        settings.reversingClip = Tone("reverse", 700);
        settings.windClip = Tone("wind", 500);
        settings.crashClips = {Tone("crash", 100, 0.3)};
        // Thirty seconds is far longer than the gear test runs, so no shift sound ends there and
        // the number of sources keeps matching the number of changes.
        settings.gearClips = {Tone("shift", 900, 30)};
        settings.wheelDeflateClip = Tone("deflate", 1200, 0.5);
        settings.wheelInflateClip = Tone("inflate", 1300, 0.5);
        settings.wheelFlatClip = Tone("flat", 60);
        part.SetUpDefaults(&settings);
        // One layer only, from 1000 to 3000 rpm, pitched from 0.5 to 1.5.
        part.engineSounds.resize(1);
        // Taken after the resize, which may move the elements.
        QVX_Audio::EngineSound& layer = part.engineSounds[0];
        layer.minRPM = 1000;
        layer.maxRPM = 3000;
        layer.minPitch = 0.5f;
        layer.maxPitch = 1.5f;
        layer.maxVolume = 0.8f;
        return part;
    }

    /// Holds the engine at that rpm, with the pedal where it is asked.
    void Hold(float rpm, float throttle) {
        QVX_Engine& engine = *car.Engine();
        // Without the override the engine would work out its own speed and drift from the one
        // asked for.
        engine.overrideEngineRPM = true;
        engine.engineRPM = rpm;
        driven.inputs.throttleInput = throttle;
        // Holds the car in place while the pedal is down.
        driven.inputs.handbrakeInput = 1;
        // The pedal needs some frames to get from the inputs to throttleInput_V, which the engine
        // test checks before it trusts a row.
        app.RunFrames(3);
    }

    /// Puts the body to that speed along its heading, read by the next step.
    void Move(float kmh) {
        car.Rigid()->SetVelocity(car.object.Forward() * (kmh / 3.6f));
        app.RunFrames();
    }
};

TEST_F(VehicleAudio, EngineLayerPeaksMidBandAndIsSilentAtItsEnds) {
    struct Case {
        float rpm, throttle, on, off, pitch;
    };
    // Volume rises in a straight line from 0 at 1000 rpm to 0.8 at 2000 and falls back to 0 at
    // 3000, so 1500 gives 0.4. The pedal splits it: 0.25 leaves 0.2 on and 0.6 off. Pitch runs
    // across the whole band, 0.5 + 500 / 2000 = 0.75 at 1500, and is clamped outside it.
    for (const Case& row : {Case{1000, 1, 0, 0, 0.5f}, Case{1500, 1, 0.4f, 0, 0.75f}, Case{2000, 1, 0.8f, 0, 1},
                            Case{2000, 0, 0, 0.8f, 1}, Case{2000, 0.25f, 0.2f, 0.6f, 1}, Case{3000, 1, 0, 0, 1.5f},
                            Case{4000, 1, 0, 0, 1.5f}, Case{500, 0, 0, 0, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << row.rpm << " rpm, throttle " << row.throttle);
        Hold(row.rpm, row.throttle);
        ASSERT_FLOAT_EQ(car.throttleInput_V, row.throttle);
        const QVX_Audio::EngineSound& layer = audio.engineSounds[0];
        ASSERT_TRUE(layer.audioSourceOn && layer.audioSourceOff);
        EXPECT_THAT(layer.audioSourceOn->volume, FloatNear(row.on, 1e-3f));
        EXPECT_THAT(layer.audioSourceOff->volume, FloatNear(row.off, 1e-3f));
        EXPECT_THAT(layer.audioSourceOn->pitch, FloatNear(row.pitch, 1e-3f));
        EXPECT_EQ(layer.audioSourceOff->pitch, layer.audioSourceOn->pitch);
        // A silent layer is turned down, not stopped; both loops keep running even at volume 0.
        EXPECT_TRUE(layer.audioSourceOn->IsPlaying() && layer.audioSourceOff->IsPlaying());
    }
}

TEST_F(VehicleAudio, TheNoteHeardFollowsTheRpmAndThePedalPicksTheRecording) {
    struct Case {
        float rpm, throttle, hertz;
    };
    // The on-throttle loop is a 200 Hz tone and the off-throttle one 300 Hz, both at pitch 1 at 2000 rpm.
    for (const Case& row : {Case{2000, 1, 200}, Case{2500, 1, 250}, Case{1500, 1, 150}, Case{2000, 0, 300}}) {
        SCOPED_TRACE(testing::Message() << row.rpm << " rpm, throttle " << row.throttle);
        Hold(row.rpm, row.throttle);
        // Throws away what was mixed while the engine was being set, so that only the steady note
        // is measured.
        Audio::TakeMixed();
        app.Run(0.5f);
        const MixedSound sound = Audio::TakeMixed();
        // Frequency() ignores loudness, so a nearly silent recording could otherwise pass.
        EXPECT_GT(sound.Rms(), 0.05f);
        // Over half a second, one crossing more or less shifts the result by 2 Hz, which the 3 %
        // margin absorbs at each of these notes.
        EXPECT_THAT(Frequency(sound), FloatNear(row.hertz, row.hertz * 0.03f));
    }
}

TEST_F(VehicleAudio, ReversingWhineAndWindFollowTheSpeed) {
    struct Case {
        float kmh, reverseVolume, reversePitch, wind;
    };
    const float windMax = audio.windSound.maxVolume * 0.2f;
    // The reversing volume is the speed divided by -40, clamped, and its pitch is 0.8 plus 0.2
    // times that: -20 km/h gives 0.5 and 0.9. Wind grows with the absolute speed up to 200 km/h,
    // so 30 gives 0.15 of the maximum and 260 no more than 200.
    for (const Case& row :
         {Case{30, 0, 0.8f, 0.15f * windMax}, Case{-20, 0.5f, 0.9f, 0.1f * windMax}, Case{-40, 1, 1, 0.2f * windMax},
          Case{-80, 1, 1, 0.4f * windMax}, Case{200, 0, 0.8f, windMax}, Case{260, 0, 0.8f, windMax}}) {
        SCOPED_TRACE(testing::Message() << row.kmh << " km/h");
        Move(row.kmh);
        ASSERT_NEAR(car.speed, row.kmh, 0.5f);
        // The speed may miss its target by up to 0.5 km/h. The table is therefore compared
        // loosely, and the formula, fed with the actual speed, tightly.
        const float r = Clamp01(car.speed / -40);
        EXPECT_THAT(audio.reverseSound.audioSource->volume, FloatNear(row.reverseVolume, 0.02f));
        EXPECT_THAT(audio.reverseSound.audioSource->volume, FloatNear(r, 1e-5f));
        EXPECT_THAT(audio.reverseSound.audioSource->pitch, FloatNear(row.reversePitch, 0.01f));
        EXPECT_THAT(audio.windSound.audioSource->volume,
                    FloatNear(Clamp01(car.absoluteSpeed() / 200) * windMax, 1e-5f));
        EXPECT_THAT(audio.windSound.audioSource->volume, FloatNear(row.wind, 0.01f));
    }
}

TEST_F(VehicleAudio, CrashIsAsLoudAsTheImpactAndGoesAwayWhenPlayed) {
    // Volume is the impulse over 20000, limited to 1: 5000 gives 0.25, while 45000 is no louder
    // than 20000.
    for (const auto& [impulse, volume] : {std::pair{5000.f, 0.25f}, {20000.f, 1.f}, {45000.f, 1.f}}) {
        SCOPED_TRACE(impulse);
        Contact contact;
        contact.impulse = {0, 0, -impulse};
        contact.points.push_back({.position = car.object.Position() + Vec3{0, 0.5f, 2}});
        // The handler is called directly, without a real collision, so that the impulse and the
        // contact point are exactly known.
        car.OnContactBegin(contact);
        AudioSource* const crash = FindObject("crash")->Get<AudioSource>();
        ASSERT_TRUE(crash);
        EXPECT_THAT(crash->volume, FloatNear(volume, 1e-4f));
        EXPECT_TRUE(crash->IsPlaying());
        EXPECT_THAT(crash->object.Position(), IsNear(contact.points[0].position, 1e-4f));
        // Outlasts the 0.3 s clip. The old source has to be gone before the next pass, which looks
        // its own up by the same name.
        app.Run(0.4f);
        EXPECT_EQ(SourcesPlaying("crash"), 0) << "a one-shot is gone after its clip";
    }
}

TEST_F(VehicleAudio, EveryGearChangeShiftsOnce) {
    car.Engine()->overrideEngineRPM = false;
    // Starts from cleared inputs so that only the throttle acts and the car can pull away through
    // its gears.
    driven.inputs = {};
    driven.inputs.throttleInput = 1;
    int changes = 0;
    int gear = car.currentGear;
    for (int frame = 0; frame < 50 * 12 && changes < 3; ++frame) {
        app.RunFrames();
        if (car.currentGear != gear) ++changes;
        gear = car.currentGear;
        // Compared on every frame: a shift sound must appear in the frame of the change, and only
        // one for each.
        ASSERT_EQ(SourcesPlaying("shift"), changes) << "after frame " << frame;
    }
    EXPECT_GE(changes, 2);
}

TEST_F(VehicleAudio, FlatTyreFirstMakesItsRumbleThenPlaysItUntilRepaired) {
    QVX_WheelCollider& wheel = *driven.Front().leftWheelCollider;
    app.RunFrames();
    wheel.Deflate();
    // No frame has run since Deflate(), so the call itself must make the source.
    EXPECT_EQ(SourcesPlaying("deflate"), 1) << "the hiss of the tyre going down";
    app.RunFrames();
    ASSERT_TRUE(audio.wheelFlatSound && audio.wheelFlatSound->audioSource);
    AudioSource& rumble = *audio.wheelFlatSound->audioSource;
    EXPECT_FALSE(rumble.IsPlaying()) << "the first frame only makes the source";
    app.RunFrames();
    EXPECT_TRUE(rumble.IsPlaying());
    wheel.Inflate();
    EXPECT_EQ(SourcesPlaying("inflate"), 1);
    app.RunFrames();
    EXPECT_FALSE(rumble.IsPlaying());
}

TEST_F(VehicleAudio, SwitchingThePartOffSilencesItsSourcesAndOnRestoresThem) {
    app.RunFrames(3);
    // One source is switched off by hand first. Restoring must bring back each source's earlier
    // state, so simply activating them all would fail.
    audio.engineSounds[0].audioSourceOff->object.SetActive(false);
    audio.SetEnabled(false);
    // Makes sure that the loop below has sources to look at.
    ASSERT_GE(audio.allAudioSources.size(), 4u) << "the engine layer's two, reverse and wind";
    for (const Ref<AudioSource>& source : audio.allAudioSources) EXPECT_FALSE(source->object.IsActiveSelf());
    audio.SetEnabled(true);
    EXPECT_TRUE(audio.engineSounds[0].audioSourceOn->object.IsActiveSelf());
    EXPECT_FALSE(audio.engineSounds[0].audioSourceOff->object.IsActiveSelf()) << "it was off before";
}

TEST(AudioSourceFactory, GathersSourcesUnderOneHolderAndIsTwoDimensionalWithoutDistances) {
    TestApp app;
    Object& owner = Object::Create("Owner", {{3, 0, 4}, kIdentity});
    const MixerGroupRef effects = Mixer::Group("Effects");
    // Zero for both distances makes the source two-dimensional. The other one, with 2 and 30,
    // becomes fully spatial.
    AudioSource& flat = QVX_AudioSource::NewAudioSource(owner, "Flat", 0, 0, 0.5f, Tone("a", 440), true, true, false);
    AudioSource& placed =
        QVX_AudioSource::NewAudioSource(effects, owner, "Placed", 2, 30, 1, Tone("b", 440), false, false, false);
    // The second call must reuse the holder that the first one made under the owner.
    EXPECT_EQ(flat.object.Parent(), placed.object.Parent());
    EXPECT_EQ(flat.object.Parent()->name, "All Audio Sources");
    EXPECT_EQ(flat.object.Parent()->Parent(), &owner);
    EXPECT_EQ(flat.spatialBlend, 0);
    EXPECT_EQ(placed.spatialBlend, 1);
    EXPECT_EQ(placed.mixerGroup, effects);
    EXPECT_TRUE(flat.IsPlaying());
    EXPECT_FALSE(placed.IsPlaying());
    EXPECT_THAT(placed.object.Position(), IsNear(Vec3{3, 0, 4}, 1e-5f));

    QVX_AudioSource::NewAudioSource(owner, "No clip", 1, 10, 1, nullptr, false, true, true);
    app.RunFrames();
    EXPECT_EQ(owner.FindDescendant("No clip"), nullptr) << "nothing to play: gone at once";
    EXPECT_EQ(QVX_AudioSource::NewLowPassFilter(nullptr, 500), nullptr);
    EXPECT_EQ(QVX_AudioSource::NewHighPassFilter(&flat, 800, 2)->cutoffFrequency, 800);
}

/// The test car on ground whose one row has a sliding sound.
class SkidSound : public testing::Test {
protected:
    TestApp app{{.sound = SoundOutput::Loopback}};
    AudioClipRef squeal = Tone("squeal", 1500);
    TestWorld world;
    // The argument is evaluated before the car is built, so the ground material is registered in
    // time. SetUpGround() reads squeal, which therefore has to be declared above this line.
    DrivenCar driven{app, SetUpGround()};

    // Registers the ground as a side effect and returns the pose at which the car starts.
    Pose SetUpGround() {
        Resources::Register("QVX_GroundMaterials", [clip = squeal] {
            return QVX_GroundMaterials{.frictions = {{.volume = 0.8f, .groundSound = clip}}};
        });
        return {{0, 0.45f, 0}, kIdentity};
    }
};

TEST_F(SkidSound, SquealsWhileTheTyreSlidesAndFallsSilentAfter) {
    QVX_WheelCollider& wheel = *driven.Rear().leftWheelCollider;
    ASSERT_TRUE(wheel.skidAudioSource);
    // 60 km/h with the handbrake on and full steering makes the rear tyre slide.
    driven.car.Rigid()->SetVelocity({0, 0, 60 / 3.6f});
    driven.inputs.handbrakeInput = 1;
    driven.inputs.steerInput = 1;
    float loudest = 0;
    for (int step = 0; step < 50; ++step) {
        app.RunFrames();
        const float volume = wheel.skidAudioSource->volume;
        loudest = std::max(loudest, volume);
        // A faint squeal is cut to silence: the volume is either exactly 0 or at least 0.02.
        EXPECT_TRUE(volume == 0 || volume >= 0.02f) << volume;
    }
    EXPECT_GT(loudest, 0.1f);
    EXPECT_EQ(wheel.skidAudioSource->clip, squeal);

    driven.inputs = {};
    driven.inputs.brakeInput = 1;
    // The slide may take a while to die out, so this waits up to 8 s. The further half second then
    // shows that the sound does not come back.
    ASSERT_TRUE(app.RunUntil([&] { return !wheel.skidAudioSource->IsPlaying(); }, 8));
    app.Run(0.5f);
    EXPECT_EQ(wheel.skidAudioSource->volume, 0);
}

}  // namespace
}  // namespace slipline
