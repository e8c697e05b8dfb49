/*
 * Plays generated tones through a loopback output and judges the mix by its level and pitch. Sine
 * makes a clip, Source starts it on a new object, Listen lets changes settle and returns the sound
 * of a fresh stretch of time, and Rms and Frequency turn that into numbers. A full 2D tone of
 * amplitude 0.5 measures 0.3536, the reference for many of the levels here. Sources that share an
 * application share its mix and its voices, so loops over cases destroy their source before
 * starting the next.
 */
#include "platform/audio/audio.h"

#include "platform/audio/audio_filter.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "support/test_app.h"

namespace slipline {
namespace {

// The rate of the generated clips; the mix reports its own rate, which Frequency uses.
constexpr int kRate = 48000;

// A loop is seamless when the clip holds a whole number of cycles: 440 Hz for 0.5 s is 220 of
// them. Choose other tones and lengths with this in mind, or the jump at the seam adds noise and
// false crossings.
AudioClipRef Sine(float hertz, double seconds = 0.5, float amplitude = 0.5f) {
    return MakeClip("sine", seconds, kRate, 1,
                    [=](double time, int) { return amplitude * static_cast<float>(std::sin(2 * kPi * hertz * time)); });
}

/// Rising crossings of zero in a second, on one channel.
float Frequency(const MixedSound& sound, int channel = 0) {
    int rising = 0;
    for (std::size_t frame = 1; frame < sound.Frames(); ++frame) {
        // Samples of the two channels alternate, so the previous value of this channel lies two
        // places back.
        const float before = sound.samples[(frame - 1) * 2 + channel];
        const float now = sound.samples[frame * 2 + channel];
        // Counting upward crossings alone gives one per cycle; a channel of pure zeros gives none.
        if (before < 0 && now >= 0) ++rising;
    }
    // Scales the count to a second: 220 crossings in 24000 frames at 48000 Hz are 440 Hz. An empty
    // recording gives 0 instead of a division by zero. A window of 0.2 s resolves steps of 5 Hz,
    // so short recordings need wider tolerances.
    return sound.Frames() ? rising * static_cast<float>(sound.sampleRate) / static_cast<float>(sound.Frames()) : 0;
}

/// A loopback application with a listener at the origin, facing +z.
class Sound : public testing::Test {
protected:
    TestApp app{{.sound = SoundOutput::Loopback}};
    // Declared after app because members are initialised in order and an object needs an
    // application to live in.
    Object& listener = Object::Create("Camera");

    void SetUp() override {
        listener.Add<AudioListener>();
        ASSERT_TRUE(Audio::HasOutput());
    }

    // The source is already playing on return, but no frame has run, so a test can still change
    // its settings before anything is mixed. The caller removes it through its object.
    AudioSource& Source(AudioClipRef clip, Vec3 position = {}, float spatialBlend = 0) {
        AudioSource& source = Object::Create("Source", {position}).Add<AudioSource>();
        source.loop = true;
        source.spatialBlend = spatialBlend;
        source.clip = std::move(clip);
        source.Play();
        return source;
    }

    /// What is mixed over that many seconds, after a few frames for changes to settle.
    MixedSound Listen(float seconds = 0.5f) {
        app.RunFrames(2);
        // Throws away what was mixed before and during the settling frames, so the result covers
        // just the time asked for. Playback still advances during those frames, which tests of
        // PlaybackTime must allow for.
        Audio::TakeMixed();
        app.Run(seconds);
        return Audio::TakeMixed();
    }
};

TEST_F(Sound, LoopingSineKeepsItsLevelAndFrequencyAndPitchScalesIt) {
    struct Case {
        float pitch;
        float hertz;
    };
    // Pitch changes speed and tone together: at 2 the 440 Hz clip sounds at 880 Hz and goes round
    // four times in the second, at 0.5 it sounds at 220 Hz and goes round once.
    for (const auto [pitch, hertz] : {Case{1, 440}, Case{2, 880}, Case{0.5f, 220}}) {
        SCOPED_TRACE(pitch);
        AudioSource& source = Source(Sine(440));
        source.pitch = pitch;
        // Twice round the clip: a loop that clicked or stopped would show.
        const MixedSound sound = Listen(1);
        // A 2D sound reaches each ear at its own level: a sine of 0.5 has an RMS of 0.5 / √2.
        EXPECT_NEAR(sound.Rms(0), 0.3536f, 0.01f);
        EXPECT_NEAR(sound.Rms(1), 0.3536f, 0.01f);
        EXPECT_NEAR(Frequency(sound), hertz, hertz * 0.01f);
        source.object.DestroyNow();
    }
}

TEST_F(Sound, ClipThatDoesNotLoopEndsAndFallsSilent) {
    // Of the clip's 0.3 s, 0.2 s pass first and 0.05 s are measured, which leaves less than 0.05 s
    // for the settling frames of the first Listen. A longer measurement there would run into the
    // silence.
    AudioSource& source = Source(Sine(440, 0.3));
    source.loop = false;
    app.Run(0.2f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Listen(0.05f).Rms(), 0.3f);
    EXPECT_LT(Listen(0.2f).Rms(), 0.01f);
    EXPECT_FALSE(source.IsPlaying());
    // A finished source must also give back its voice.
    EXPECT_EQ(Audio::VoicesInUse(), 0);
}

TEST_F(Sound, ThreeDimensionalSoundIsLouderOnTheSideItIsOn) {
    struct Case {
        Vec3 source;
        float listenerYaw;
        float blend;
        int louder;  ///< -1 none.
    };
    const Case cases[] = {
        {{5, 0, 0}, 0, 1, 1},    // On the right.
        {{-5, 0, 0}, 0, 1, 0},   // On the left.
        {{5, 0, 0}, 180, 1, 0},  // Turning round puts it on the left.
        {{0, 0, -5}, 90, 1, 1},  // Turned right to face +x, the listener has -z on its right.
        {{5, 0, 0}, 0, 0, -1},   // 2D: both ears alike wherever it is.
        {{0, 0, 5}, 0, 1, -1},   // Straight ahead.
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(testing::Message() << sample.source.x << " " << sample.source.z << " yaw " << sample.listenerYaw
                                        << " blend " << sample.blend);
        listener.SetRotation(Yaw(sample.listenerYaw));
        AudioSource& source = Source(Sine(440), sample.source, sample.blend);
        // At 5 m the source is inside its minimum distance, so distance takes nothing off and the
        // balance between the ears is what varies.
        source.minDistance = 10;
        const MixedSound sound = Listen();
        const float left = sound.Rms(0);
        const float right = sound.Rms(1);
        // Makes sure there is something to compare: with silence in both ears the ratio below
        // would be 0 / 0.
        EXPECT_GT(left + right, 0.1f);
        using testing::FloatNear, testing::Gt, testing::Lt, testing::Matcher;
        // The branches have different matcher types, so each is wrapped in Matcher<float> to give
        // the conditional one type. One side counts as louder from three times the level of the
        // other.
        const Matcher<float> balance = sample.louder == 1   ? Matcher<float>(Gt(3.f))
                                       : sample.louder == 0 ? Matcher<float>(Lt(1 / 3.f))
                                                            : Matcher<float>(FloatNear(1, 0.03f));
        EXPECT_THAT(right / left, balance);
        source.object.DestroyNow();
    }
}

TEST_F(Sound, ThreeDimensionalSoundFadesWithDistance) {
    struct Case {
        RollOff rollOff;
        float distance;
        float level;  ///< Against the same sound at its minimum distance.
    };
    // Logarithmic level is minimum over actual distance, held beyond the maximum: 1/2 at 2 m, 1/4
    // at 4 m and still 1/4 at 8 m. Linear falls from 1 at 1 m to 0 at 5 m, so 3 m gives (5 - 3) /
    // (5 - 1) = 0.5, and nearer than 1 m it stays at 1.
    const Case cases[] = {
        {RollOff::Logarithmic, 2, 0.5f}, {RollOff::Logarithmic, 4, 0.25f}, {RollOff::Logarithmic, 8, 0.25f},
        {RollOff::Linear, 3, 0.5f},      {RollOff::Linear, 6, 0},          {RollOff::Linear, 0.5f, 1},
    };
    const auto level = [&](RollOff rollOff, float distance) {
        // Straight ahead of the listener, so distance changes the level without changing the
        // balance.
        AudioSource& source = Source(Sine(440), {0, 0, distance}, 1);
        source.rollOff = rollOff;
        source.minDistance = 1;
        source.maxDistance = rollOff == RollOff::Linear ? 5 : 4;
        const float rms = Listen().Rms();
        source.object.DestroyNow();
        return rms;
    };
    // Measured at the minimum distance, where either curve gives full level, so it serves as the
    // reference for both.
    const float full = level(RollOff::Logarithmic, 1);
    ASSERT_GT(full, 0.1f);
    for (const auto [rollOff, distance, expected] : cases) {
        SCOPED_TRACE(distance);
        EXPECT_NEAR(level(rollOff, distance) / full, expected, 0.02f);
    }
}

TEST_F(Sound, MixerGroupsAndTheListenerScaleAndSilence) {
    const MixerGroupRef effects = Mixer::Group("Effects");
    const MixerGroupRef engine = Mixer::Group("Engine", "Effects");
    EXPECT_EQ(engine->Parent(), effects);
    // Asking again by name alone finds the existing group, with its parent kept.
    EXPECT_EQ(Mixer::Group("Engine"), engine);
    AudioSource& source = Source(Sine(440));
    source.mixerGroup = engine;
    const float full = Listen().Rms();
    ASSERT_NEAR(full, 0.3536f, 0.01f);

    struct Case {
        const char* what;
        std::function<void()> set;
        float level;
    };
    // Each row gives the level relative to full. The source plays through Engine, whose parent is
    // Effects, so halving both leaves 0.5 * 0.5 = 0.25.
    const Case cases[] = {
        {"groups multiply", [&] { engine->volume = effects->volume = 0.5f; }, 0.25f},
        {"master reaches all", [&] { Mixer::Master()->volume = 0.5f; }, 0.5f},
        {"a silent group", [&] { effects->volume = 0; }, 0},
        {"listener volume", [&] { AudioListener::SetVolume(0.5f); }, 0.5f},
        {"muted source", [&] { source.mute = true; }, 0},
        {"listener pause", [&] { AudioListener::SetPaused(true); }, 0},
        {"paused source", [&] { source.Pause(); }, 0},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.what);
        sample.set();
        EXPECT_NEAR(Listen().Rms() / full, sample.level, 0.02f);
        // Undoes whatever the row changed, so rows don't depend on their order. A new row that
        // changes another setting has to be undone here as well.
        for (const MixerGroupRef& group : {Mixer::Master(), effects, engine}) group->volume = 1;
        AudioListener::SetVolume(1);
        AudioListener::SetPaused(false);
        source.mute = false;
        source.UnPause();
    }
}

TEST_F(Sound, PausedSoundsHoldTheirPlaceAndSoundsThatIgnoreThePausePlayOn) {
    // Ten seconds is longer than the whole test, so neither playback time wraps round and the
    // comparisons below can be plain differences.
    AudioSource& game = Source(Sine(440, 10));
    AudioSource& menu = Source(Sine(660, 10));
    menu.ignoreListenerPause = true;
    app.Run(1);
    AudioListener::SetPaused(true);
    // Read after pausing but before another frame, so it can be compared for exact equality later.
    const double heldAt = game.PlaybackTime();
    const MixedSound paused = Listen(1);
    EXPECT_NEAR(Frequency(paused), 660, 7);
    EXPECT_DOUBLE_EQ(game.PlaybackTime(), heldAt);
    EXPECT_TRUE(game.IsPlaying());
    EXPECT_GT(menu.PlaybackTime(), heldAt + 0.9);

    AudioListener::SetPaused(false);
    app.Run(0.5f);
    // The held source goes on from its old place; counting the paused second would put it about 1
    // s further.
    EXPECT_NEAR(game.PlaybackTime(), heldAt + 0.5, 0.03);
}

TEST_F(Sound, OnlyTheLoudestSourcesGetVoicesAndTheRestKeepTime) {
    std::vector<AudioSource*> sources;
    for (int index = 0; index < 100; ++index) {
        // The amplitude is tiny so that many tones can add up: even 100 of them at full volume
        // would reach 0.5 at most.
        AudioSource& source = Source(Sine(100 + 10 * index, 2, 0.005f));
        // Loudness rises and falls across the list, so that creation order doesn't decide.
        source.volume = 0.1f + 0.9f * static_cast<float>((index * 37) % 100) / 100;
        // Without looping the two-second clips run out, which the end of the test waits for.
        source.loop = false;
        sources.push_back(&source);
    }
    const MixedSound sound = Listen(0.2f);
    EXPECT_EQ(Audio::VoicesInUse(), Audio::kDefaultVoices);
    EXPECT_GT(sound.Rms(), 0.01f);
    std::vector<AudioSource*> byLoudness = sources;
    // Loudest first. 37 and 100 share no factor, so the volumes are all different, from 0.1 to
    // 0.991, and no tie can blur the border between voiced and silent.
    std::ranges::stable_sort(byLoudness, std::greater{}, &AudioSource::volume);
    for (std::size_t rank = 0; rank < byLoudness.size(); ++rank) {
        EXPECT_EQ(byLoudness[rank]->HasVoice(), rank < Audio::kDefaultVoices) << rank;
        // Voiced or not, the sources started together and must stay together in time.
        EXPECT_NEAR(byLoudness[rank]->PlaybackTime(), sources.front()->PlaybackTime(), 0.001) << rank;
    }

    // Priority goes before loudness.
    AudioSource& quietButImportant = *byLoudness.back();
    quietButImportant.priority = AudioSource::kHighestPriority;
    app.RunFrames();
    EXPECT_TRUE(quietButImportant.HasVoice());
    // The voice comes from the quietest source that had one, so the number in use stays the same.
    EXPECT_FALSE(byLoudness[Audio::kDefaultVoices - 1]->HasVoice());
    EXPECT_EQ(Audio::VoicesInUse(), Audio::kDefaultVoices);

    // The silent ones end with their clips, like the others.
    EXPECT_TRUE(app.RunUntil([&] { return std::ranges::none_of(sources, &AudioSource::IsPlaying); }, 2));
    app.RunFrames();
    EXPECT_EQ(Audio::VoicesInUse(), 0);
}

TEST_F(Sound, SourceThatLosesItsVoiceResumesWhereItWouldHaveBeen) {
    // Each second of the clip has its own tone: 200, 400, 600 and 800 Hz.
    const AudioClipRef steps = MakeClip("steps", 4, kRate, 1, [](double time, int) {
        return 0.3f * static_cast<float>(std::sin(2 * kPi * 200 * (std::floor(time) + 1) * time));
    });
    // With one voice to share, whichever source is louder silences the other.
    Audio::SetVoiceLimit(1);
    AudioSource& steady = Source(steps);
    steady.loop = false;
    // Half volume, so that the source started later wins the voice.
    steady.volume = 0.5f;
    app.Run(0.5f);
    ASSERT_TRUE(steady.HasVoice());

    AudioSource& louder = Source(Sine(3000));
    app.Run(1);
    EXPECT_FALSE(steady.HasVoice());
    // Half a second heard and one second silent: time went on without a voice.
    EXPECT_NEAR(steady.PlaybackTime(), 1.5, 0.03);
    louder.Stop();

    const MixedSound resumed = Listen(0.4f);
    EXPECT_TRUE(steady.HasVoice());
    // Starting near 1.5 s, the recording ends before 2 s and so stays within the 400 Hz step.
    // Resuming from where the voice was lost, at 0.5 s, would give 200 Hz.
    EXPECT_NEAR(Frequency(resumed), 400, 8);
    EXPECT_NEAR(steady.PlaybackTime(), 1.96, 0.03);
}

/// Destroys a source, on its own object or elsewhere, from a frame hook.
class Destroyer : public Component {
public:
    Ref<Object> target;
    bool now = false;

private:
    void OnFrame() override {
        // The hook runs again on later frames, when the target is already gone and the reference
        // tests false.
        if (!target) return;
        if (now) {
            target->DestroyNow();
        } else {
            target->Destroy();
        }
    }
};

TEST_F(Sound, DestroyingAPlayingSourceInTheMiddleOfAFrameIsSafe) {
    Audio::SetVoiceLimit(2);
    // True destroys the object inside the hook, false asks for it with Destroy().
    for (const bool now : {true, false}) {
        SCOPED_TRACE(now);
        AudioSource& doomed = Source(Sine(440));
        // A one-shot takes a voice of its own, so this object fills the limit of two and the
        // quieter source has to wait.
        doomed.PlayOneShot(Sine(880));
        AudioSource& waiting = Source(Sine(660));
        waiting.volume = 0.5f;
        app.RunFrames(3);
        ASSERT_TRUE(doomed.HasVoice());
        ASSERT_EQ(Audio::VoicesInUse(), 2);
        ASSERT_FALSE(waiting.HasVoice());

        Destroyer& destroyer = Object::Create("Destroyer").Add<Destroyer>();
        destroyer.target = doomed.object;
        destroyer.now = now;
        const MixedSound after = Listen(0.3f);
        EXPECT_TRUE(waiting.HasVoice());
        EXPECT_EQ(Audio::VoicesInUse(), 1);
        // A clear 660 Hz shows that neither the 440 Hz clip nor the 880 Hz one-shot is left in the
        // mix.
        EXPECT_NEAR(Frequency(after), 660, 7);
        waiting.object.DestroyNow();
        destroyer.object.DestroyNow();
    }
    EXPECT_THAT(app.Errors(), testing::IsEmpty());
}

TEST_F(Sound, FiltersTakeOffWhatLiesBeyondTheirCutoff) {
    struct Case {
        bool lowPass;
        float cutoff;
        float hertz;
        bool passes;
    };
    const Case cases[] = {
        {true, 500, 200, true},    {true, 500, 8000, false},  {true, 20000, 8000, true},
        {false, 2000, 200, false}, {false, 2000, 8000, true}, {false, 20, 200, true},
    };
    for (const auto [lowPass, cutoff, hertz, passes] : cases) {
        SCOPED_TRACE(testing::Message() << (lowPass ? "low-pass " : "high-pass ") << cutoff << " on " << hertz);
        AudioSource& source = Source(Sine(hertz));
        // The two filters are different types, so one is cast to the base class to let the
        // conditional yield a single reference.
        AudioFilter& filter = lowPass ? static_cast<AudioFilter&>(source.object.Add<LowPassFilter>())
                                      : source.object.Add<HighPassFilter>();
        filter.cutoffFrequency = cutoff;
        const float level = Listen().Rms() / 0.3536f;
        // The tones lie well away from the cutoffs that should stop them, by a factor of ten or
        // more, so the limits needn't follow the exact slope of a filter.
        EXPECT_THAT(level, passes ? testing::Matcher<float>(testing::Gt(0.8f)) : testing::Lt(0.1f));
        filter.SetEnabled(false);
        // A disabled filter must let the full level through again, even with its cutoff still set.
        EXPECT_NEAR(Listen().Rms() / 0.3536f, 1, 0.03f);
        source.object.DestroyNow();
    }
}

/// Moves its object along z at a steady speed.
class Mover : public Component {
public:
    float speed = 0;  ///< m/s.

private:
    void OnLateFrame() override { object.SetPosition(object.Position() + kForward * speed * Time::RealDelta()); }
};

TEST_F(Sound, ApproachingSoundRisesAndRecedingSoundFalls) {
    for (const float speed : {-40.f, 40.f}) {
        SCOPED_TRACE(speed);
        // An approaching source starts 200 m away so that it doesn't reach the listener while
        // being measured; after passing it would be receding.
        AudioSource& source = Source(Sine(440), {0, 0, speed < 0 ? 200 : 1}, 1);
        source.object.Add<Mover>().speed = speed;
        // With sound at 343 m/s, 40 m/s towards the listener raises 440 Hz to about 498 Hz, and 40
        // m/s away lowers it to about 394 Hz.
        const float expected = 440 * 343 / (343 + speed);
        EXPECT_NEAR(Frequency(Listen(1)), expected, 6);
        // The source keeps moving, so the return to 440 Hz comes from the setting and not from
        // standing still.
        source.dopplerLevel = 0;
        EXPECT_NEAR(Frequency(Listen(0.5f)), 440, 5);
        source.object.DestroyNow();
    }
}

TEST_F(Sound, StereoClipKeepsItsChannelsApart) {
    const AudioClipRef leftOnly = MakeClip("left", 0.5, kRate, 2, [](double time, int channel) {
        return channel == 0 ? 0.5f * static_cast<float>(std::sin(2 * kPi * 440 * time)) : 0.f;
    });
    // Placed to the right, but 2D by default in Source, so its position must not move the left
    // channel's sound across.
    Source(leftOnly, {5, 0, 0});
    const MixedSound sound = Listen();
    EXPECT_NEAR(sound.Rms(0), 0.3536f, 0.01f);
    EXPECT_LT(sound.Rms(1), 0.001f);
}

TEST(SoundOfTwoApplications, EachMixesOnlyItsOwnSources) {
    struct Case {
        TestApp app{{.sound = SoundOutput::Loopback}};
        float hertz;
    };
    Case first{.hertz = 440};
    Case second{.hertz = 660};
    for (Case* each : {&first, &second}) {
        // New objects belong to the current application, so each source needs its own made current
        // first.
        each->app.MakeCurrent();
        AudioSource& source = Object::Create("Source").Add<AudioSource>();
        source.loop = true;
        source.clip = Sine(each->hertz);
        source.Play();
    }
    // Frames alternate between the two, so a mixer state shared by accident would blend the tones
    // or spoil their levels.
    for (int frame = 0; frame < 25; ++frame) {
        first.app.RunFrames();
        second.app.RunFrames();
    }
    for (Case* each : {&first, &second}) {
        each->app.MakeCurrent();
        const MixedSound sound = Audio::TakeMixed();
        EXPECT_NEAR(sound.Rms(), 0.3536f, 0.01f);
        EXPECT_NEAR(Frequency(sound), each->hertz, 5);
    }
}

TEST(SoundWithoutOutput, IsSilentAndKeepsTime) {
    for (const SoundOutput output : {SoundOutput::None, SoundOutput::Device}) {
        SCOPED_TRACE(static_cast<int>(output));
        TestApp app{{.sound = output}};
        Object::Create("Camera").Add<AudioListener>();
        AudioSource& source = Object::Create("Source").Add<AudioSource>();
        source.clip = Sine(440, 10);
        source.Play();
        app.Run(1);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_NEAR(source.PlaybackTime(), 1, 0.03);
        EXPECT_THAT(app.Errors(), testing::IsEmpty());
        // Whether a device opens depends on the machine. The checks above hold either way; these
        // apply when there is no output, where the source plays on without a voice.
        if (!Audio::HasOutput()) {
            EXPECT_FALSE(source.HasVoice());
            EXPECT_EQ(Audio::TakeMixed().Frames(), 0u);
        }
    }
}

}  // namespace
}  // namespace slipline
