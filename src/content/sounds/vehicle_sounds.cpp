#include "content/sounds/vehicle_sounds.h"

#include <cmath>

#include <fmt/format.h>

#include "content/sounds/engine_sounds.h"
#include "content/sounds/synth.h"
#include "platform/audio/mixer.h"
#include "platform/core/math.h"
#include "platform/scene/resources.h"

namespace slipline::content {
namespace {

using synth::Biquad;
using synth::Frames;
using synth::Samples;
using synth::Seconds;
using synth::Strike;

constexpr double kFade = 0.05;        ///< s of crossfade that close a loop.
constexpr float kLoopPeak = 0.5f;     ///< Loudest sample of most loops.
constexpr float kOneShotPeak = 0.7f;  ///< Loudest sample of most one-shots.
constexpr float kNoisyPeak = 0.85f;   ///< Noise peaks far above its average: a noisy loop may go higher.
constexpr float kSquealPeak = 0.75f;  ///< A slide is heard only as far as it slips past its limit, mostly a little.
constexpr float kVehicleGroupVolume = 0.8f;

/// A clip built once for each application and shared by every car.
AudioClipRef Shared(const std::string& name, const std::function<Samples(RandomStream&)>& build) {
    return Resources::Cached("Sounds/" + name, [&] {
        RandomStream random(std::hash<std::string>{}(name));
        return synth::ToClip(name, build(random));
    });
}

/// A loop of `seconds` from a generator of samples by time, with the crossfade rendered past its end.
Samples MakeLoop(double seconds, const std::function<float(double)>& wave, float peak = kLoopPeak) {
    const std::size_t frames = Frames(seconds), fade = Frames(kFade);
    Samples samples(frames + fade);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = wave(Seconds(i));
    samples = synth::Loop(std::move(samples), frames, fade);
    synth::Normalize(samples, peak);
    return samples;
}

/// A one-shot of `seconds` from a generator, eased out at its end.
Samples MakeShot(double seconds, const std::function<float(double)>& wave, float peak = kOneShotPeak) {
    Samples samples(Frames(seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = wave(Seconds(i));
    synth::FadeOut(samples, std::min(0.05, seconds / 4));
    synth::Normalize(samples, peak);
    return samples;
}

float Sine(double hertz, double time, double phase = 0) {
    return static_cast<float>(std::sin(2 * kPi * hertz * time + phase));
}

/// A slow wander in -1..1 that repeats every `period` seconds: a few sines of its harmonics.
float Wander(double time, double period, double seed) {
    return 0.5f * Sine(1 / period, time, seed) + 0.3f * Sine(2 / period, time, 2 * seed + 1) +
           0.2f * Sine(3 / period, time, 3 * seed + 2);
}

/// A low knock: a dying sine that drops in pitch as it fades, the way a panel or a floor thumps.
float Thud(double time, double hertz, double decay) {
    if (time < 0) return 0;
    const double bend = 1 + 0.6 * std::exp(-time / (decay * 0.5));
    return Strike(time, 0.002, decay) * Sine(hertz * bend, time);
}

/// Short bursts of band-passed noise at random times: rattles, crackle, debris.
Samples Bursts(RandomStream& random, double seconds, int count, double spread, float hertz, float q, double decay,
               double start = 0) {
    Samples out(Frames(seconds), 0);
    for (int burst = 0; burst < count; ++burst) {
        const double at = start + spread * std::pow(random.Value(), 1.5);
        const float gain = random.Range(0.3f, 1);
        Biquad band = Biquad::BandPass(hertz * random.Range(0.7f, 1.4f), q);
        const std::size_t from = Frames(at);
        for (std::size_t i = from; i < out.size() && i < from + Frames(decay * 6); ++i) {
            out[i] += gain * Strike(Seconds(i - from), 0.0005, decay) * band.Process(random.Range(-1, 1)) * 3;
        }
    }
    return out;
}

Samples ShiftSamples(RandomStream& random, int variant) {
    const double length = 0.35;
    const float thudHz = 70 + 12.f * variant;
    Samples clunk =
        MakeShot(length, [=](double t) { return Thud(t, thudHz, 0.05) + 0.4f * Thud(t - 0.045, 110, 0.03); });
    Samples click = Bursts(random, length, 2, 0.05, 2600 + 300.f * variant, 6, 0.004);
    synth::Mix(clunk, click, 0.25f);
    synth::FadeOut(clunk, 0.05);
    synth::Normalize(clunk, 0.55f);
    return clunk;
}

Samples CrashSamples(RandomStream& random, bool heavy, int variant) {
    const double length = heavy ? 1.8 : 0.7;
    const float boomHz = heavy ? 42 + 6.f * variant : 85 + 15.f * variant;
    Samples crash = MakeShot(
        length, [=](double t) { return Thud(t, boomHz, heavy ? 0.18 : 0.07); }, 1);
    // Crumpling: bursts of noise, thick and low for metal, thin for plastic.
    synth::Mix(
        crash,
        Bursts(random, length, heavy ? 40 : 12, heavy ? 0.45 : 0.2, heavy ? 900 : 1800, 1.5f, heavy ? 0.02 : 0.008),
        heavy ? 0.5f : 0.35f);
    if (heavy) {
        // Bent panels ring at inharmonic partials; glass tinkles down afterwards.
        const float ring[] = {410, 1130, 2190, 3350};
        for (std::size_t i = 0; i < crash.size(); ++i) {
            const double t = Seconds(i);
            float metal = 0;
            for (const float partial : ring) metal += Sine(partial * (1 + 0.02 * variant), t) / (1 + partial / 1000);
            crash[i] += 0.12f * Strike(t, 0.01, 0.35) * metal;
        }
        synth::Mix(crash, Bursts(random, length, 30, 0.9, 5200, 12, 0.012, 0.15), 0.3f);
    }
    // Dull it a little: a crash heard from the driver's seat.
    Biquad dull = Biquad::LowPass(heavy ? 5000 : 6500);
    dull.Apply(crash);
    synth::FadeOut(crash, 0.1);
    synth::Normalize(crash, heavy ? 0.85f : 0.6f);
    return crash;
}

/// A noise loop: white noise through a filter that `shape` moves over time, `seconds` long.
Samples NoiseLoop(RandomStream& random, double seconds, const std::function<float(Biquad&, double, float)>& shape,
                  float peak = kLoopPeak) {
    const std::size_t frames = Frames(seconds), fade = Frames(kFade);
    Samples noise = synth::Noise(random, frames + fade);
    Biquad filter;
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = shape(filter, Seconds(i), noise[i]);
    noise = synth::Loop(std::move(noise), frames, fade);
    synth::Normalize(noise, peak);
    return noise;
}

Samples AsphaltSqueal(RandomStream& random) {
    // A squeal is a tone, not a hiss: the tread's stick and slip at about a kilohertz, wandering in pitch, with its
    // overtones and a little noise of the same colour around it.
    constexpr double kLength = 2;
    double phase = 0;
    Biquad hiss = Biquad::BandPass(1100, 8);
    Biquad air = Biquad::HighPass(3000);
    return MakeLoop(
        kLength,
        [&](double t) {
            const double hertz = 1050 * (1 + 0.035 * Wander(t, kLength, 0.7) + 0.01 * Wander(t, kLength / 4, 2.1));
            phase += 2 * kPi * hertz / synth::kRate;
            const float level = 0.75f + 0.25f * Wander(t, kLength / 2, 1.3);
            const float tone = std::sin(phase) + 0.45f * std::sin(2 * phase + 0.5) + 0.2f * std::sin(3 * phase + 1.1);
            const float noise = random.Range(-1, 1);
            return level * (std::tanh(1.4f * tone) + 2.5f * hiss.Process(noise)) + 0.04f * air.Process(noise);
        },
        kSquealPeak);
}

Samples GrassRumble(RandomStream& random) {
    // Turf under a sliding tyre: a low, lumpy rumble of clods, and the rustle of blades brushed over.
    constexpr double kLength = 2;
    Biquad low = Biquad::LowPass(140, 1.2f);
    Biquad lumps = Biquad::LowPass(9);
    Biquad rustle = Biquad::BandPass(3200, 1.2f);
    Biquad flutter = Biquad::LowPass(35);
    return MakeLoop(
        kLength,
        [&](double) {
            const float lump = 0.5f + 6 * std::abs(lumps.Process(random.Range(-1, 1)));
            const float blades = 0.3f + 5 * std::abs(flutter.Process(random.Range(-1, 1)));
            return 3 * lump * low.Process(random.Range(-1, 1)) + 0.35f * blades * rustle.Process(random.Range(-1, 1));
        },
        kNoisyPeak);
}

Samples SandHiss(RandomStream& random) {
    // Sand sprayed from a spinning tyre: a bright hiss, grains ticking against the arches, and a soft rumble under it.
    constexpr double kLength = 2;
    Biquad hiss = Biquad::HighPass(1800);
    Biquad air = Biquad::LowPass(7000);
    Biquad rumble = Biquad::LowPass(90);
    Biquad grains = Biquad::HighPass(3500);
    return MakeLoop(
        kLength,
        [&](double) {
            const float tick = random.Chance(0.006f) ? random.Range(-1, 1) * 6 : 0;
            return 1.2f * air.Process(hiss.Process(random.Range(-1, 1))) + grains.Process(tick) +
                   rumble.Process(random.Range(-1, 1));
        },
        kNoisyPeak);
}

}  // namespace

AudioClipRef GearShiftClip(int variant) {
    return Shared(fmt::format("Gear Shift {}", variant), [=](RandomStream& r) { return ShiftSamples(r, variant); });
}

AudioClipRef LightCrashClip(int variant) {
    return Shared(fmt::format("Crash Light {}", variant),
                  [=](RandomStream& r) { return CrashSamples(r, false, variant); });
}

AudioClipRef HeavyCrashClip(int variant) {
    return Shared(fmt::format("Crash Heavy {}", variant),
                  [=](RandomStream& r) { return CrashSamples(r, true, variant); });
}

AudioClipRef ReversingClip() {
    return Shared("Reversing", [](RandomStream&) {
        // Straight-cut teeth meshing: a tone with its second and third harmonics, and a slight wow.
        return MakeLoop(
            1,
            [](double t) {
                const double hertz = 640 * (1 + 0.004 * Sine(3, t));
                return Sine(hertz, t) + 0.5f * Sine(2 * hertz, t, 0.4) + 0.25f * Sine(3 * hertz, t, 1.2);
            },
            0.35f);
    });
}

AudioClipRef WindClip() {
    return Shared("Wind", [](RandomStream& random) {
        constexpr double kLength = 4;
        return NoiseLoop(random, kLength, [](Biquad& filter, double t, float noise) {
            const float gust = 0.7f + 0.3f * Wander(t, kLength, 0.4);
            filter.SetBandPass(380 + 220 * Wander(t, kLength, 1.9), 0.8f);
            return gust * filter.Process(noise);
        });
    });
}

AudioClipRef BrakeSquealClip() {
    return Shared("Brake Squeal", [](RandomStream&) {
        return MakeLoop(
            1,
            [](double t) {
                const double hertz = 3150 * (1 + 0.006 * Sine(6, t));
                const float level = 0.7f + 0.3f * Sine(2, t);
                return level * (Sine(hertz, t) + 0.25f * Sine(2 * hertz, t, 0.7));
            },
            0.3f);
    });
}

AudioClipRef NitrousClip() {
    return Shared("Nitrous", [](RandomStream& random) {
        Biquad low = Biquad::HighPass(2500);
        return NoiseLoop(
            random, 2,
            [low](Biquad& filter, double, float noise) mutable {
                filter.SetBandPass(6000, 1.5f);
                return filter.Process(noise) + 0.3f * low.Process(noise);
            },
            0.4f);
    });
}

AudioClipRef TurboClip() {
    return Shared("Turbo", [](RandomStream& random) {
        Biquad band = Biquad::BandPass(4200, 20);
        return MakeLoop(
            2,
            [&](double t) {
                const double hertz = 4200 * (1 + 0.003 * Sine(5, t));
                return Sine(hertz, t) + 0.3f * Sine(2 * hertz, t) + 3 * band.Process(random.Range(-1, 1));
            },
            0.3f);
    });
}

AudioClipRef BlowOffClip(int variant) {
    return Shared(fmt::format("Blow Off {}", variant), [=](RandomStream& random) {
        // A valve opening on a pipe full of boost: a sharp "psh" whose colour falls as the pressure goes.
        const double length = 0.55 + 0.1 * variant;
        Biquad band;
        return MakeShot(
            length,
            [&](double t) {
                band.SetBandPass(static_cast<float>(3400 * std::exp(-t * 3.5) + 700), 1.8f);
                return Strike(t, 0.006, 0.12 + 0.04 * variant) * band.Process(random.Range(-1, 1));
            },
            0.6f);
    });
}

AudioClipRef ExhaustPopsClip(int variant) {
    return Shared(fmt::format("Exhaust Pops {}", variant), [=](RandomStream& random) {
        constexpr double kLength = 1;
        Samples pops(Frames(kLength + kFade), 0);
        const int count = 6 + 2 * variant;
        for (int pop = 0; pop < count; ++pop) {
            const std::size_t at = Frames(random.Range(0, static_cast<float>(kLength)));
            const float gain = random.Range(0.4f, 1);
            Biquad body = Biquad::LowPass(1400);
            for (std::size_t i = at; i < pops.size() && i < at + Frames(0.06); ++i) {
                const double t = Seconds(i - at);
                pops[i] += gain * (Thud(t, 120, 0.015) +
                                   0.8f * Strike(t, 0.0005, 0.006) * body.Process(random.Range(-1, 1)) * 3);
            }
        }
        pops = synth::Loop(std::move(pops), Frames(kLength), Frames(kFade));
        synth::Normalize(pops, 0.6f);
        return pops;
    });
}

AudioClipRef DeflateClip() {
    return Shared("Tyre Deflate", [](RandomStream& random) {
        Biquad hiss = Biquad::BandPass(4500, 0.9f);
        return MakeShot(1.4, [&](double t) {
            return 1.5f * Thud(t, 60, 0.06) + Strike(t, 0.01, 0.45) * hiss.Process(random.Range(-1, 1)) * 1.2f;
        });
    });
}

AudioClipRef InflateClip() {
    return Shared("Tyre Inflate", [](RandomStream& random) {
        Biquad hiss = Biquad::BandPass(3000, 1.5f);
        return MakeShot(
            0.9,
            [&](double t) {
                const float swell = static_cast<float>(std::sin(kPi * std::min(1.0, t / 0.85)));
                return swell * hiss.Process(random.Range(-1, 1));
            },
            0.45f);
    });
}

AudioClipRef FlatTyreClip() {
    return Shared("Flat Tyre", [](RandomStream& random) {
        // The loose tread slaps the road once a turn; the loop holds eight of them.
        constexpr double kLength = 1;
        constexpr int kSlaps = 8;
        Biquad low = Biquad::LowPass(400);
        return MakeLoop(
            kLength,
            [&](double t) {
                const double since = std::fmod(t, kLength / kSlaps);
                return Thud(since, 55, 0.03) + 0.5f * Strike(since, 0.001, 0.02) * low.Process(random.Range(-1, 1)) * 4;
            },
            0.5f);
    });
}

AudioClipRef IndicatorClip() {
    return Shared("Indicator", [](RandomStream& random) {
        Samples ticks = Bursts(random, 0.8, 1, 0, 3000, 8, 0.003);
        synth::Mix(ticks, Bursts(random, 0.4, 1, 0, 2200, 8, 0.003), 0.8f, Frames(0.4));
        synth::Normalize(ticks, 0.3f);
        return ticks;
    });
}

AudioClipRef BumpClip() {
    return Shared("Bump", [](RandomStream&) {
        return MakeShot(
            0.3, [](double t) { return Thud(t, 65, 0.05); }, 0.6f);
    });
}

AudioClipRef HornClip() {
    return Shared("Horn", [](RandomStream&) {
        // Two reeds a major third apart, buzzing through a small trumpet.
        Biquad bell = Biquad::BandPass(2400, 1.4f);
        Biquad body = Biquad::LowPass(3500);
        return MakeLoop(
            0.5,
            [&](double t) {
                float buzz = 0;
                for (const double hertz : {420.0, 528.0}) {
                    for (int harmonic = 1; harmonic <= 9; ++harmonic) buzz += Sine(hertz * harmonic, t) / harmonic;
                }
                const float shaped = std::tanh(0.8f * buzz);
                return body.Process(shaped + 2 * bell.Process(shaped));
            },
            0.5f);
    });
}

AudioClipRef GroundClip(std::string_view surface) {
    if (surface == "Asphalt") return Shared("Squeal Asphalt", AsphaltSqueal);
    if (surface == "Grass") return Shared("Slide Grass", GrassRumble);
    if (surface == "Sand") return Shared("Slide Sand", SandHiss);
    return nullptr;
}

MixerGroupRef VehicleMixer() {
    MixerGroupRef group = Mixer::Group("Vehicles");
    group->volume = kVehicleGroupVolume;
    return group;
}

void AddVehicleSounds(QVX_Settings& settings) {
    settings.audioMixer = VehicleMixer();
    // A plain four for a vehicle that brings no engine of its own, each layer recorded where the audio part's stock
    // bands put its pitch at 1.
    const EngineVoice plainFour{.cylinders = 4, .bodyHz = 135, .throatHz = 950, .drive = 2, .mufflerHz = 3200};
    struct Layer {
        AudioClipRef QVX_Settings::*on;
        AudioClipRef QVX_Settings::*off;
        std::string_view label;
        float rpm;
    };
    const Layer layers[] = {{&QVX_Settings::engineLowClipOn, &QVX_Settings::engineLowClipOff, "Low", 1000},
                            {&QVX_Settings::engineMedClipOn, &QVX_Settings::engineMedClipOff, "Medium", 2830},
                            {&QVX_Settings::engineHighClipOn, &QVX_Settings::engineHighClipOff, "High", 5750},
                            {&QVX_Settings::engineIdleClipOn, &QVX_Settings::engineIdleClipOff, "Idle", 540}};
    for (const Layer& layer : layers) {
        for (const bool on : {true, false}) {
            const std::string name = fmt::format("Engine {} {}", layer.label, on ? "On" : "Off");
            settings.*(on ? layer.on : layer.off) = Resources::Cached("Sounds/" + name, [&] {
                float recorded = 0;
                return EngineLoop(plainFour, name, layer.rpm, on, recorded);
            });
        }
    }
    settings.engineStartClip =
        Resources::Cached("Sounds/Engine Start", [&] { return EngineStartClip(plainFour, "Plain", 800); });
    settings.gearClips = {GearShiftClip(0), GearShiftClip(1), GearShiftClip(2)};
    settings.crashClips = {LightCrashClip(0), LightCrashClip(1), HeavyCrashClip(0), HeavyCrashClip(1)};
    settings.reversingClip = ReversingClip();
    settings.windClip = WindClip();
    settings.brakeClip = BrakeSquealClip();
    settings.NOSClip = NitrousClip();
    settings.turboClip = TurboClip();
    settings.blowoutClip = {BlowOffClip(0), BlowOffClip(1)};
    settings.exhaustFlameClips = {ExhaustPopsClip(0), ExhaustPopsClip(1), ExhaustPopsClip(2)};
    settings.wheelDeflateClip = DeflateClip();
    settings.wheelInflateClip = InflateClip();
    settings.wheelFlatClip = FlatTyreClip();
    settings.indicatorClip = IndicatorClip();
    settings.bumpClip = BumpClip();
}

void AddGroundSounds(QVX_GroundMaterials& table) {
    struct Loudness {
        std::string_view surface;
        float volume;
    };
    // A slide is heard only as far as the slip goes past the ground's limit, a fraction in most drifts: each ground is
    // at full volume.
    constexpr Loudness kLoudness[] = {{"Asphalt", 1}, {"Grass", 1}, {"Sand", 1}};
    for (QVX_GroundMaterials::GroundMaterialFrictions& row : table.frictions) {
        const std::string_view surface = row.groundMaterial ? std::string_view(row.groundMaterial->name) : "Asphalt";
        row.groundSound = GroundClip(surface);
        for (const Loudness& entry : kLoudness) {
            if (entry.surface == surface) row.volume = entry.volume;
        }
    }
}

}  // namespace slipline::content
