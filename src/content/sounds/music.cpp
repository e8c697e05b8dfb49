#include "content/sounds/music.h"

#include <cmath>
#include <functional>
#include <future>
#include <numbers>

#include "platform/core/random.h"
#include "platform/scene/resources.h"

namespace slipline::content {
namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;
constexpr float kPeak = 0.7f;  ///< Of full scale: the music sits under the car.

/// A tune as a musician would write it down: a tempo, a key, and one bar of each part, repeated with the chords.
struct Tune {
    const char* name;
    double bpm;
    int root;                 ///< MIDI note of the key's tonic, for the bass.
    std::vector<int> chords;  ///< Semitones above the root, one a bar.
    std::vector<int> melody;  ///< Scale degrees in semitones on eighth notes; -1 rests.
    const char* kick;         ///< Sixteen steps: 'x' hits.
    const char* snare;
    const char* hat;
    float brightness;  ///< 0..1: how much of the lead's upper harmonics come through.
};

double Frequency(double midi) { return 440 * std::pow(2.0, (midi - 69) / 12); }

/// Adds a voice into the loop, wrapping its tail around to the start so that the loop joins without a click.
void Mix(std::vector<float>& loop, double start, double seconds, const auto& voice) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count; ++i) loop[(first + i) % loop.size()] += voice(static_cast<double>(i) / kRate);
}

AudioClipRef Render(const Tune& tune) {
    const double beat = 60 / tune.bpm;
    const double step = beat / 4;  // sixteenth
    const int bars = static_cast<int>(tune.chords.size());
    std::vector<float> loop(static_cast<std::size_t>(std::lround(bars * 4 * beat * kRate)), 0.f);
    RandomStream noise(0x5eed);

    for (int bar = 0; bar < bars; ++bar) {
        const double barStart = bar * 4 * beat;
        const int chord = tune.chords[bar];
        for (int s = 0; s < 16; ++s) {
            const double at = barStart + s * step;
            if (tune.kick[s] == 'x') {
                Mix(loop, at, 0.35, [](double t) {
                    const double phase = kTau * (45 * t + 90 * (1 - std::exp(-t * 30)) / 30);
                    return static_cast<float>(0.9 * std::sin(phase) * std::exp(-t * 9));
                });
            }
            if (tune.snare[s] == 'x') {
                Mix(loop, at, 0.25, [&noise](double t) {
                    const double body = 0.3 * std::sin(kTau * 190 * t) * std::exp(-t * 25);
                    return static_cast<float>(body + 0.35 * (noise.Value() * 2 - 1) * std::exp(-t * 18));
                });
            }
            if (tune.hat[s] == 'x') {
                float last = 0;
                Mix(loop, at, 0.06, [&noise, &last](double t) {
                    const float white = noise.Value() * 2 - 1;
                    const float high = white - last;  // a difference keeps the hiss high
                    last = white;
                    return static_cast<float>(0.12 * high * std::exp(-t * 60));
                });
            }
        }
        // Bass: the chord's root on every eighth, an octave jump on the off-beats.
        for (int e = 0; e < 8; ++e) {
            const double f = Frequency(tune.root + chord + (e % 2 ? 12 : 0));
            Mix(loop, barStart + e * 2 * step, 2 * step * 0.9, [f](double t) {
                double wave = 0;
                for (int h = 1; h <= 5; ++h) wave += std::sin(kTau * f * h * t) / (h * h);
                return static_cast<float>(0.32 * wave * std::min(1.0, t * 200) * std::exp(-t * 4));
            });
        }
        // Pad: the chord's triad, quietly, under everything.
        for (const int interval : {0, 4, 7}) {
            const double f = Frequency(tune.root + 24 + chord + interval);
            Mix(loop, barStart, 4 * beat, [f, beat](double t) {
                const double swell = std::min(1.0, t * 3) * std::min(1.0, (4 * beat - t) * 6);
                return static_cast<float>(0.035 * swell *
                                          (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2.003 * f * t)));
            });
        }
    }
    // Lead: the melody on eighth notes over the whole loop.
    const int eighths = bars * 8;
    for (int e = 0; e < eighths; ++e) {
        const int degree = tune.melody[e % tune.melody.size()];
        if (degree < 0) continue;
        const double f = Frequency(tune.root + 36 + degree);
        const float bright = tune.brightness;
        Mix(loop, e * 2 * step, 2 * step * 1.6, [f, bright](double t) {
            const double vibrato = 1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t * 4);
            double wave = 0;
            for (int h = 1; h <= 7; h += 2) wave += std::sin(kTau * f * vibrato * h * t) * std::pow(bright, h / 2) / h;
            return static_cast<float>(0.16 * wave * std::min(1.0, t * 120) * std::exp(-t * 3.5));
        });
    }

    float loudest = 0;
    for (const float sample : loop) loudest = std::max(loudest, std::abs(sample));
    if (loudest > 0) {
        for (float& sample : loop) sample *= kPeak / loudest;
    }
    return std::make_shared<AudioClip>(tune.name, 1, kRate, std::move(loop));
}

// Melodies in semitones above the tonic; -1 rests.
const Tune kMenu{"Harbour Lights",
                 92,
                 45,
                 {0, 8, 3, 10, 0, 8, 5, 7},
                 {12, -1, 15, 14, 12, -1, 10, -1, 7, -1, 10, 12, 15, -1, 14, -1},
                 "x.......x.x.....",
                 "....x.......x...",
                 "x.x.x.x.x.x.x.x.",
                 0.35f};
const Tune kDriving[] = {
    {"Dock Apron",
     124,
     40,
     {0, 0, 8, 10, 0, 0, 3, 10},
     {7, 10, 12, -1, 12, 15, 12, 10, 7, -1, 5, 7, -1, 3, 5, -1},
     "x...x...x...x...",
     "....x.......x..x",
     "..x...x...x...x.",
     0.55f},
    {"Coast Road",
     132,
     38,
     {0, 5, 8, 7, 0, 5, 10, 7},
     {0, 3, 7, 10, 12, 10, 7, 3, 5, 8, 12, -1, 10, 7, 5, -1},
     "x..x..x.x..x..x.",
     "....x.......x...",
     "xxxxxxxxxxxxxxxx",
     0.7f},
    {"Night Circuit",
     140,
     43,
     {0, 3, 10, 8, 0, 3, 5, 7},
     {12, -1, 12, 10, 7, -1, 3, 5, 7, 10, -1, 12, 15, 14, 12, -1},
     "x...x...x...x.x.",
     "....x..x....x...",
     ".xx.xx.xx.xx.xx.",
     0.85f},
};

AudioClipRef Crash(const char* name, double pitch, std::uint64_t seed) {
    RandomStream noise(seed);
    float low = 0;
    return MakeClip(name, 0.6, kRate, 1, [&noise, &low, pitch](double t, int) {
        const float white = noise.Value() * 2 - 1;
        low += 0.25f * (white - low);
        const double thud = std::sin(kTau * (60 * pitch * t + 40 * (1 - std::exp(-t * 20)) / 20)) * std::exp(-t * 10);
        return static_cast<float>(0.6 * thud + 0.45 * low * std::exp(-t * 7) + 0.15 * white * std::exp(-t * 30));
    });
}

std::string DrivingTuneName(const Tune& tune) { return std::string("Music/") + tune.name; }

/// The driving tunes that are being rendered, each on a thread of its own: one after another they held up the menu's
/// start by half a second. A tune's rendering touches nothing but its own notes. Empty until they are started, and
/// again once they are collected.
struct TunesInFlight {
    std::vector<std::future<AudioClipRef>> rendering;  ///< One for each driving tune; none for one already made.
};

void StartDrivingTunes() {
    std::vector<std::future<AudioClipRef>>& rendering = Shared<TunesInFlight>().rendering;
    if (!rendering.empty()) return;
    for (const Tune& tune : kDriving) {
        const bool made = Resources::Load<AudioClipRef>(DrivingTuneName(tune)) != nullptr;
        rendering.push_back(made ? std::future<AudioClipRef>()
                                 : std::async(std::launch::async, Render, std::cref(tune)));
    }
}

}  // namespace

AudioClipRef MenuTune() {
    // The driving tunes render meanwhile, so that the game's settings, which want all four, wait for the longest one
    // alone.
    StartDrivingTunes();
    return Resources::Cached("Music/Menu", [] { return Render(kMenu); });
}

std::vector<AudioClipRef> DrivingTunes() {
    StartDrivingTunes();
    std::vector<std::future<AudioClipRef>>& rendering = Shared<TunesInFlight>().rendering;
    std::vector<AudioClipRef> tunes;
    for (std::size_t i = 0; i < std::size(kDriving); ++i) {
        tunes.push_back(Resources::Cached(DrivingTuneName(kDriving[i]), [&] { return rendering[i].get(); }));
    }
    rendering.clear();
    return tunes;
}

std::vector<AudioClipRef> CrashStings() {
    return {Resources::Cached("Sounds/Crash Sting A", [] { return Crash("Crash Sting A", 1, 11); }),
            Resources::Cached("Sounds/Crash Sting B", [] { return Crash("Crash Sting B", 0.8, 23); })};
}

AudioClipRef SlideSound() {
    return Resources::Cached("Sounds/Slide", [] {
        RandomStream noise(7);
        float low = 0;
        return MakeClip("Slide", 0.25, kRate, 1, [&noise, &low](double t, int) {
            low += 0.08f * ((noise.Value() * 2 - 1) - low);
            return static_cast<float>(0.5 * low * std::sin(std::numbers::pi * t / 0.25));
        });
    });
}

AudioClipRef TickSound() {
    return Resources::Cached("Sounds/Tick", [] {
        return MakeClip("Tick", 0.05, kRate, 1, [](double t, int) {
            return static_cast<float>(0.3 * std::sin(kTau * 1800 * t) * std::exp(-t * 120));
        });
    });
}

}  // namespace slipline::content
