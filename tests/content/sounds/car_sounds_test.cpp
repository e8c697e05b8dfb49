/*
 * Measures the game's sound clips directly, and then the sound of a driven car. The clip tests
 * compare peaks, energy in bands, zero crossings and the join of a loop. The car tests go through
 * Spawn, which loads the scene, replaces the player car and makes it follow a shared input record;
 * they write to that record, run frames, and read the loopback mix or the car's audio sources.
 * When SLIPLINE_SOUND_WAV names a folder, two of them also write the mix there.
 */
#include "content/sounds/car_sounds.h"

#include <cstdio>
#include <cstdlib>

#include "content/cars/car_template.h"
#include "content/cars/player_cars.h"
#include "content/content.h"
#include "content/sounds/vehicle_sounds.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "support/test_app.h"
#include "vehicle/audio/audio.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/input/input.h"
#include "vehicle/settings/settings.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::content {
namespace {

using synth::Samples;

/// The loudest step between neighbouring samples inside a clip, against the step from its last sample back to its
/// first: a loop that clicks jumps there.
struct Seam {
    float inside = 0;  ///< The 99.9th percentile of the steps inside.
    float wrap = 0;
};

// The percentile, rather than the maximum, keeps a few sharp steps inside the clip from excusing a
// click at the join. Of 48,000 steps it picks index 47,952 in rising order, so 47 may be larger.
// nth_element places that one without sorting the rest. The clip needs at least two samples to
// have a step.
Seam SeamOf(const AudioClip& clip) {
    const std::vector<float>& s = clip.Samples();
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    const auto percentile = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
    std::ranges::nth_element(steps, percentile);
    return {*percentile, std::abs(s.front() - s.back())};
}

/// Energy of the clip in a band, by a bank of band-pass filters: a coarse spectrum that tells surfaces apart.
float BandEnergy(const AudioClip& clip, float low, float high) {
    synth::Biquad highPass = synth::Biquad::HighPass(low), lowPass = synth::Biquad::LowPass(high);
    // A sum and not a mean, so it grows with the clip's length: compare bands of one clip, or
    // ratios of bands.
    double sum = 0;
    for (const float sample : clip.Samples()) sum += Square(lowPass.Process(highPass.Process(sample)));
    return static_cast<float>(sum);
}

/// Writes interleaved stereo as a 16-bit WAV file.
void WriteWav(const std::string& path, const MixedSound& sound) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file) << path;
    const auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, file); };
    const auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, file); };
    const auto bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // chunk's header, which makes 36, and then the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    // Format chunk of 16 bytes: 1 for PCM, 2 channels, the rate, then bytes a second, 4 bytes a
    // stereo frame and 16 bits a sample. At 48,000 Hz that is 192,000 bytes a second.
    u32(16), u16(1), u16(2), u32(static_cast<std::uint32_t>(sound.sampleRate));
    u32(static_cast<std::uint32_t>(sound.sampleRate) * 4), u16(4), u16(16);
    std::fwrite("data", 1, 4, file);
    u32(bytes);
    for (const float sample : sound.samples) {
        // Without the clamp a sample of 1.2 would become 39,320, which 16 bits cannot hold.
        const auto value = static_cast<std::int16_t>(std::lround(Clamp(sample, -1, 1) * 32767));
        std::fwrite(&value, 2, 1, file);
    }
    std::fclose(file);
}

/// A player car on the proving ground, heard through the loopback output by a listener that rides behind it where the
/// chase camera would be, and driven through the record that its input part follows.
class CarSound : public testing::Test {
protected:
    TestApp app{{.sound = SoundOutput::Loopback}};
    QVX_CarController* car = nullptr;
    // Shared with the car's inputs, so that a test steers by writing here. It outlives a Spawn:
    // values set for one car are still in it for the next.
    std::shared_ptr<QVX_Inputs> record = std::make_shared<QVX_Inputs>();

    CarSound() { RegisterAll(); }

    /// In a freshly loaded proving ground.
    void Spawn(std::size_t index, Pose pose = {}) {
        Scenes().Load("proving-ground");
        app.RunFrames();
        QVX_SceneManager& manager = QVX_SceneManager::Instance();
        // The old player car goes at once and the camera's listener is switched off, so that the
        // mix is of the new car, heard from the Ears behind it.
        if (QVX_CarController* const old = manager.activePlayerVehicle) old->object.DestroyNow();
        if (Object* const camera = FindObject("Main Camera")) camera->Get<AudioListener>()->SetEnabled(false);
        car = PlayerCarTemplate(index).Instantiate(pose).Get<QVX_CarController>();
        car->object.AddChild("Ears", {0, 1.6f, -6.5f}).Add<AudioListener>();
        manager.RegisterPlayer(*car);
        manager.SetBehavior(1);
        // The car settles first and the record takes over last, so leftovers from the previous
        // drive do not act during the settling.
        app.Run(0.3f);
        car->Inputs()->OverrideInputs(record);
    }

    std::vector<QVX_WheelCollider*> RearWheels() {
        return {car->RearAxle()->leftWheelCollider.Get(), car->RearAxle()->rightWheelCollider.Get()};
    }
};

TEST(CarSounds, EveryLoopComesRoundWithoutAClickAndNothingClips) {
    TestApp app;
    RegisterAll();
    std::vector<AudioClipRef> loops = {ReversingClip(),       WindClip(),          BrakeSquealClip(), NitrousClip(),
                                       TurboClip(),           ExhaustPopsClip(0),  FlatTyreClip(),    HornClip(),
                                       GroundClip("Asphalt"), GroundClip("Grass"), GroundClip("Sand")};
    for (const CarDesign& design : PlayerCars()) {
        for (const QVX_Audio::EngineSound& layer : EngineLayersOf(design)) {
            loops.push_back(layer.audioClipOn);
            loops.push_back(layer.audioClipOff);
        }
    }
    const QVX_Settings& stock = *QVX_Settings::Instance();
    for (const AudioClipRef& clip : {stock.engineLowClipOn, stock.engineLowClipOff, stock.engineMedClipOn,
                                     stock.engineMedClipOff, stock.engineHighClipOn, stock.engineHighClipOff,
                                     stock.engineIdleClipOn, stock.engineIdleClipOff, stock.windClip}) {
        loops.push_back(clip);
    }
    for (const AudioClipRef& clip : loops) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->Name());
        const Seam seam = SeamOf(*clip);
        // The jump at the join may be half as large again as a steep step inside: with 0.02
        // inside, up to 0.031. The small constant leaves room for clips so smooth that their steps
        // are almost zero.
        EXPECT_LE(seam.wrap, 1.5f * seam.inside + 1e-3f);
        EXPECT_LT(synth::Peak(clip->Samples()), 0.9f);
        EXPECT_GT(synth::Rms(clip->Samples()), 0.02f) << "heard at all";
    }
    for (const auto& clips : {stock.gearClips,
                              stock.crashClips,
                              stock.blowoutClip,
                              {stock.engineStartClip},
                              {stock.wheelDeflateClip},
                              {stock.wheelInflateClip},
                              {stock.bumpClip}}) {
        for (const AudioClipRef& clip : clips) {
            SCOPED_TRACE(clip->Name());
            EXPECT_LT(synth::Peak(clip->Samples()), 0.9f);
            EXPECT_LT(std::abs(clip->Samples().back()), 0.01f) << "a one-shot ends in silence";
        }
    }
}

TEST(CarSounds, EachSurfaceSlidesWithItsOwnColour) {
    TestApp app;
    RegisterAll();
    struct Band {
        float low, high;
    };
    // The bands are 270, 1,100 and 6,500 Hz wide and the sums are not divided by width, so evenly
    // spread noise would come out loudest in the last. Grass and asphalt must really peak in
    // theirs to pass.
    const Band bands[] = {{30, 300}, {700, 1800}, {2500, 9000}};
    // Asphalt squeals in the middle, grass rumbles low, sand hisses high: each is loudest in its own band.
    const std::pair<std::string_view, int> loudest[] = {{"Grass", 0}, {"Asphalt", 1}, {"Sand", 2}};
    for (const auto& [surface, band] : loudest) {
        SCOPED_TRACE(surface);
        const AudioClipRef clip = GroundClip(surface);
        std::vector<float> energy;
        for (const Band& b : bands) energy.push_back(BandEnergy(*clip, b.low, b.high));
        EXPECT_EQ(std::ranges::max_element(energy) - energy.begin(), band);
    }
    for (const auto& row : QVX_GroundMaterials::Instance()->frictions) {
        EXPECT_TRUE(row.groundSound) << row.groundMaterial->name;
    }
}

TEST(CarSounds, OffThrottleIsQuieterAndDuller) {
    TestApp app;
    RegisterAll();
    for (const CarDesign& design : PlayerCars()) {
        SCOPED_TRACE(design.name);
        const QVX_Audio::EngineSound& layer = EngineLayersOf(design)[1];
        const AudioClip& on = *layer.audioClipOn;
        const AudioClip& off = *layer.audioClipOff;
        EXPECT_LT(synth::Rms(off.Samples()), 0.8f * synth::Rms(on.Samples()));
        // A ratio, so that it does not depend on loudness: the off clip is quieter anyway, and its
        // high band alone would shrink without the sound being any duller.
        const auto brightness = [](const AudioClip& clip) {
            return BandEnergy(clip, 2000, 12000) / BandEnergy(clip, 30, 2000);
        };
        EXPECT_LT(brightness(off), brightness(on));
    }
}

/// The frequency near `expected` (Hz) whose period the sound best repeats at, by autocorrelation: the note heard.
float HeardFrequency(const MixedSound& sound, std::size_t from, std::size_t frames, float expected) {
    // Searches from 0.45 to 2.2 expected periods, so that notes about an octave either way can be
    // found. For 100 Hz at 48,000 samples a second the lags run from about 216 to 1,056, which is
    // from 222 Hz down to 45 Hz.
    const auto lag0 = static_cast<std::size_t>(0.45f / expected * sound.sampleRate);
    const auto lag1 = static_cast<std::size_t>(2.2f / expected * sound.sampleRate);
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i)
        mono[i] = sound.samples[2 * (from + i)] + sound.samples[2 * (from + i) + 1];
    double best = -1e30;
    std::size_t bestLag = lag0;
    for (std::size_t lag = lag0; lag <= lag1 && lag < frames / 2; ++lag) {
        // Longer lags overlap less and add up fewer products; dividing by the root of the shifted
        // part's energy makes up for some of that. Silence scores 0 throughout, and as a tie keeps
        // the earlier lag, it answers the highest frequency of the search.
        double sum = 0, energy = 0;
        for (std::size_t i = 0; i + lag < frames; ++i) {
            sum += mono[i] * mono[i + lag];
            energy += mono[i + lag] * mono[i + lag];
        }
        const double score = energy > 0 ? sum / std::sqrt(energy) : 0;
        if (score > best) best = score, bestLag = lag;
    }
    return static_cast<float>(sound.sampleRate) / static_cast<float>(bestLag);
}

TEST_F(CarSound, TheNoteClimbsWithTheRpmAndDropsAtEachShiftWithoutClipping) {
    for (const std::size_t index : {std::size_t{0}, std::size_t{3}, std::size_t{5}}) {
        Spawn(index);
        const CarDesign& design = PlayerCars()[index];
        SCOPED_TRACE(design.name);
        const int cylinders = EngineVoiceOf(design).cylinders;
        // Drops the sound of the spawn, so that sample 0 belongs to the first frame recorded
        // below. The windows further down find their samples by frame number and would otherwise
        // be shifted.
        Audio::TakeMixed();
        record->throttleInput = 1;
        std::vector<std::pair<float, int>> rpmAndGear;  // Each frame's.
        const int frames = static_cast<int>(app.framesPerSecond * 14);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == frames * 3 / 4) record->throttleInput = 0;
            app.RunFrames();
            rpmAndGear.emplace_back(car->engineRPM, car->currentGear);
        }
        const MixedSound sound = Audio::TakeMixed();
        if (const char* const folder = std::getenv("SLIPLINE_SOUND_WAV")) {
            WriteWav(fmt::format("{}/{}.wav", folder, design.name), sound);
        }

        EXPECT_LT(synth::Peak(sound.samples), 0.95f) << "nothing clips";
        EXPECT_GT(sound.Rms(), 0.02f);
        int shifts = 0;
        for (std::size_t frame = 1; frame < rpmAndGear.size(); ++frame) {
            if (rpmAndGear[frame].second != rpmAndGear[frame - 1].second) ++shifts;
        }
        // Over windows of five frames within one gear, the note heard keeps one ratio to the firing rate: whichever
        // order of the engine is the loudest, it climbs and falls with the rpm.
        std::vector<float> ratios;
        const std::size_t perFrame = sound.Frames() / rpmAndGear.size();
        for (std::size_t frame = 10; frame + 5 < rpmAndGear.size(); frame += 5) {
            // In a four-stroke engine each cylinder fires once in two turns, hence rpm × cylinders
            // / 120: four cylinders at 6,000 rpm fire 200 times a second. The window's middle
            // frame stands for all five.
            const float firing = rpmAndGear[frame + 2].first * cylinders / 120;
            if (rpmAndGear[frame].first < 1200 || rpmAndGear[frame + 4].second != rpmAndGear[frame].second) continue;
            ratios.push_back(HeardFrequency(sound, frame * perFrame, 5 * perFrame, firing) / firing);
        }
        std::vector<float> sorted = ratios;
        std::ranges::sort(sorted);
        const float median = sorted[sorted.size() / 2];
        // The heard pitch may jump an octave where another order of the engine grows louder, off the throttle most of
        // all; it still follows the rpm.
        const auto octaveFolded = [&](float ratio) {
            // Brings the ratio into 0.75 to 1.5 by octaves: with a median of 1, a window heard at
            // 0.5 or at 2 folds to 1 and counts as tracked. A heard frequency is above zero, so
            // the doubling ends.
            float folded = ratio / median;
            while (folded < 0.75f) folded *= 2;
            while (folded > 1.5f) folded /= 2;
            return folded;
        };
        const auto tracked =
            std::ranges::count_if(ratios, [&](float r) { return std::abs(octaveFolded(r) - 1) < 0.08f; });
        EXPECT_GT(tracked, static_cast<long>(ratios.size() * 3 / 4))
            << tracked << " of " << ratios.size() << " windows heard at " << median << " of the firing rate";
        EXPECT_GE(shifts, 2);
    }
}

TEST_F(CarSound, ADriftSquealsAndGrassAndSandSoundTheirOwn) {
    struct Case {
        Vec3 start;
        std::string_view clip;
    };
    const Case cases[] = {
        {{0, 0, 0}, "Squeal Asphalt"}, {{-120, 0.1f, 1720}, "Slide Grass"}, {{120, 0.1f, 1720}, "Slide Sand"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.clip);
        Spawn(0, {row.start, kIdentity});
        for (QVX_WheelCollider* const wheel : RearWheels()) {
            ASSERT_TRUE(wheel->skidAudioSource);
            EXPECT_TRUE(wheel->skidAudioSource->object.IsWithin(car->Audio()->object)) << "with the car's other sounds";
            EXPECT_EQ(wheel->skidAudioSource->mixerGroup, car->Audio()->audioMixer);
        }
        // Starting at 60 km/h, 16.7 m/s straight ahead, leaves the 100 frames for the slide
        // itself. The handbrake is let go after 21 of them.
        car->Rigid()->SetVelocity({0, 0, 60 / 3.6f});
        record->throttleInput = 1;
        record->steerInput = 1;
        record->handbrakeInput = 1;
        float loudest = 0;
        std::string heard;
        Audio::TakeMixed();
        for (int frame = 0; frame < 100; ++frame) {
            app.RunFrames();
            if (frame == 20) record->handbrakeInput = 0;
            for (QVX_WheelCollider* const wheel : RearWheels()) {
                const AudioSource* const skid = wheel->skidAudioSource;
                // Volume must beat 0 to count, so if nothing plays the name stays empty and both
                // checks below fail.
                if (skid && skid->IsPlaying() && skid->volume > loudest) {
                    loudest = skid->volume;
                    heard = skid->clip->Name();
                }
            }
        }
        if (const char* const folder = std::getenv("SLIPLINE_SOUND_WAV")) {
            WriteWav(fmt::format("{}/{}.wav", folder, row.clip), Audio::TakeMixed());
        }
        EXPECT_GT(loudest, 0.1f);
        EXPECT_EQ(heard, row.clip);
    }
}

TEST_F(CarSound, SourcesStopGrowingInLongDriving) {
    Spawn(2);
    const auto count = [] { return FindAll<AudioSource>(Inactive::Include).size(); };
    float fastest = 0;
    const auto drive = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * app.framesPerSecond); ++frame) {
            const int second = frame / static_cast<int>(app.framesPerSecond);
            // Three cycles of different length, 7 s for the pedals, 4 s for the steering and 5 s
            // for the handbrake, so the whole pattern repeats only after 140 s. The count starts
            // again with each call of drive.
            record->throttleInput = second % 7 < 5 ? 1.f : 0.f;
            record->brakeInput = second % 7 == 6 ? 1.f : 0.f;
            record->steerInput = second % 4 < 2 ? 0.6f : -0.6f;
            record->handbrakeInput = second % 5 == 0 ? 1.f : 0.f;
            app.RunFrames();
            fastest = std::max(fastest, car->absoluteSpeed());
        }
    };
    // The first 20 s let sources that are made on demand appear before the baseline count; steady
    // growth would show in the 40 s after it.
    drive(20);
    const std::size_t early = count();
    drive(40);
    EXPECT_GT(fastest, 25) << "it was driven";
    EXPECT_GE(early, 14u) << "engine layers, skids, wind and the rest";
    EXPECT_LE(count(), early + 2) << "only one-shots in flight may differ";
}

}  // namespace
}  // namespace slipline::content

namespace slipline::content {
namespace {

TEST(CarSounds, EachEngineHasItsOwnCharacter) {
    TestApp app;
    RegisterAll();
    // How often the high layer's sound crosses zero: a V12 at nine thousand screams above a four, which buzzes above
    // a lumpy V8.
    const auto brightness = [](std::string_view car) {
        for (const CarDesign& design : PlayerCars()) {
            if (design.name != car) continue;
            const std::vector<float>& s = EngineLayersOf(design)[2].audioClipOn->Samples();
            int crossings = 0;
            // A sine crosses twice a cycle, so 100 Hz gives 200 a second; dividing by the clip's
            // duration makes clips of different length comparable.
            for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
            return static_cast<float>(crossings) / static_cast<float>(synth::Seconds(s.size()));
        }
        return 0.f;
    };
    EXPECT_GT(brightness("Halcyon"), brightness("Finch"));
    EXPECT_GT(brightness("Finch"), brightness("Brawler"));
    EXPECT_GT(brightness("Wedgetail"), brightness("Brawler"));
}

}  // namespace
}  // namespace slipline::content
