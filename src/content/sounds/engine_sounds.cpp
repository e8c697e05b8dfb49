#include "content/sounds/engine_sounds.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/math.h"

namespace slipline::content {
namespace {

using synth::Biquad;
using synth::Samples;

constexpr double kLoopSeconds = 1.2;   ///< About this long; a whole number of engine cycles.
constexpr double kLoopFade = 0.04;     ///< s of crossfade that close a loop.
constexpr float kOnPeak = 0.6f;        ///< Loudest sample of an on-throttle loop.
constexpr float kClickShare = 0.08f;   ///< The sharp edge of each firing.
constexpr float kEnvelopeHz = 30;      ///< How quickly the intake roar follows the firings.
constexpr float kMechanicalHz = 4500;  ///< Valve-train noise lies above this.
constexpr float kRefLevel = 0.25f;     ///< RMS that the pulses are brought to before they saturate.

// The layers: how loud each may get, from idle up to the limiter.
constexpr float kIdleVolume = 0.42f, kLowVolume = 0.5f, kMediumVolume = 0.58f, kHighVolume = 0.66f;
constexpr float kLayerMinDistance = 10, kLayerMaxDistance = 120;  ///< m.

/// Two turns of the crank, s.
double CycleSeconds(float rpm) { return 120.0 / std::max(rpm, 1.f); }

}  // namespace

Samples RenderEngine(const EngineVoice& voice, double seconds, const std::function<float(double)>& rpm,
                     const std::function<float(double)>& load, RandomStream& random) {
    const std::size_t frames = synth::Frames(seconds);
    const std::size_t delay = synth::Frames(voice.bankDelay);
    Samples impulses(frames + delay + 2, 0);
    Samples loads(frames);

    // Firing pulses: one each time the crank passes a cylinder's turn, split between the two samples around it.
    double phase = 0;  ///< Firings so far.
    long firing = 0;
    const int cylinders = std::max(voice.cylinders, 1);
    for (std::size_t i = 0; i < frames; ++i) {
        const double time = synth::Seconds(i);
        const float l = Clamp01(load(time));
        loads[i] = l;
        const double step = rpm(time) / 120.0 * cylinders / synth::kRate;
        const double next = phase + step;
        if (std::floor(next) > std::floor(phase)) {
            const double at = (std::floor(next) - phase) / step;  // 0..1 between this sample and the next.
            const auto index = static_cast<std::size_t>(firing % cylinders);
            const float pattern =
                voice.firingStrength.empty() ? 1 : voice.firingStrength[index % voice.firingStrength.size()];
            // On the overrun little fuel burns, and it burns unevenly.
            const float fuel =
                Lerp(voice.overrunLevel * (1 - voice.burble * random.Value()), 1 - 0.05f * random.Value(), l);
            const float strength = pattern * fuel;
            const std::size_t where = i + (firing % 2 ? delay : 0);
            impulses[where] += strength * static_cast<float>(1 - at);
            impulses[where + 1] += strength * static_cast<float>(at);
            ++firing;
        }
        phase = next;
    }
    impulses.resize(frames);

    // The pipes ring with each pulse: a deep body, a narrower throat, and the pulse's own sharp edge.
    Biquad body = Biquad::BandPass(voice.bodyHz, voice.bodyQ);
    Biquad throat = Biquad::BandPass(voice.throatHz, voice.throatQ);
    Biquad click = Biquad::HighPass(2500);
    const float bodyGain = voice.bodyQ / voice.bodyHz * 200;
    const float throatGain = voice.throatQ / voice.throatHz * 200 * voice.throatShare;
    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float x = impulses[i];
        out[i] = bodyGain * body.Process(x) + throatGain * throat.Process(x) + kClickShare * click.Process(x);
    }
    const float rms = synth::Rms(out);
    const float scale = rms > 0 ? kRefLevel / rms : 0;
    const float norm = std::tanh(voice.drive);
    Biquad muffler;
    Biquad envelope = Biquad::LowPass(kEnvelopeHz);
    Biquad roar = Biquad::BandPass(1.2f * voice.throatHz, 1.2f);
    Biquad mechanical = Biquad::HighPass(kMechanicalHz);
    for (std::size_t i = 0; i < frames; ++i) {
        if (i % 32 == 0) muffler.SetLowPass(Lerp(voice.overrunHz, voice.mufflerHz, loads[i]), 0.8f);
        const float saturated = std::tanh(voice.drive * out[i] * scale) / norm;
        const float pulse = std::max(0.f, envelope.Process(std::abs(impulses[i]) * 40));
        const float noise = random.Range(-1, 1);
        const float intake = voice.intake * loads[i] * pulse * roar.Process(noise) * 4;
        const float valves = voice.mechanical * mechanical.Process(random.Range(-1, 1));
        out[i] = muffler.Process(saturated) + intake + valves;
    }
    return out;
}

AudioClipRef EngineLoop(const EngineVoice& voice, std::string name, float rpm, bool onThrottle, float& recordedRpm) {
    const double cycle = CycleSeconds(rpm);
    const double cycles = std::max(1.0, std::round(kLoopSeconds / cycle));
    const std::size_t frames = synth::Frames(cycles * cycle);
    // The rpm at which exactly that many cycles fill the loop.
    recordedRpm = static_cast<float>(cycles * 120.0 / synth::Seconds(frames));
    const std::size_t fade = synth::Frames(kLoopFade);
    RandomStream random(std::hash<std::string>{}(name));
    const float held = recordedRpm;
    const float load = onThrottle ? 1.f : 0.f;
    Samples samples = RenderEngine(
        voice, synth::Seconds(frames + fade), [held](double) { return held; }, [load](double) { return load; }, random);
    samples = synth::Loop(std::move(samples), frames, fade);
    synth::Normalize(samples, onThrottle ? kOnPeak : kOnPeak * voice.overrunLevel);
    return synth::ToClip(std::move(name), std::move(samples));
}

std::vector<QVX_Audio::EngineSound> EngineLayers(const EngineVoice& voice, std::string_view name, float idleRpm,
                                                 float maxRpm) {
    // Four peaks evenly spaced from idle to the limiter; each layer rises from its neighbour's peak to its own and
    // falls to the next one's.
    const float spacing = (maxRpm - idleRpm) / 3;
    struct Layer {
        std::string_view label;
        float peakRpm, maxVolume;
    };
    const Layer layers[QVX_Audio::kEngineLayers] = {
        {"Low", idleRpm + spacing, kLowVolume},
        {"Medium", idleRpm + 2 * spacing, kMediumVolume},
        {"High", maxRpm, kHighVolume},
        {"Idle", idleRpm, kIdleVolume},
    };
    std::vector<QVX_Audio::EngineSound> sounds;
    for (const Layer& layer : layers) {
        float onRpm = 0, offRpm = 0;
        AudioClipRef on =
            EngineLoop(voice, fmt::format("{} Engine {} On", name, layer.label), layer.peakRpm, true, onRpm);
        AudioClipRef off =
            EngineLoop(voice, fmt::format("{} Engine {} Off", name, layer.label), layer.peakRpm, false, offRpm);
        const float low = layer.peakRpm - spacing, high = layer.peakRpm + spacing;
        sounds.push_back({.audioClipOn = std::move(on),
                          .audioClipOff = std::move(off),
                          .minPitch = low / onRpm,
                          .maxPitch = high / onRpm,
                          .minRPM = low,
                          .maxRPM = high,
                          .minDistance = kLayerMinDistance,
                          .maxDistance = kLayerMaxDistance,
                          .maxVolume = layer.maxVolume});
    }
    return sounds;
}

AudioClipRef EngineStartClip(const EngineVoice& voice, std::string_view name, float idleRpm) {
    constexpr double kCranking = 0.55;  ///< s of the starter turning the engine over.
    constexpr double kCatch = 0.15;     ///< s for the engine to fire up to its blip.
    constexpr double kSettle = 0.6;     ///< s to fall back to idle.
    constexpr double kLength = 1.5;
    constexpr float kCrankRpm = 220;
    constexpr float kBlip = 1.9f;  ///< Of the idle rpm.
    const auto rpm = [=](double t) {
        if (t < kCranking) return kCrankRpm * static_cast<float>(1 + 0.15 * std::sin(2 * kPi * 4 * t));
        if (t < kCranking + kCatch)
            return Lerp(kCrankRpm, kBlip * idleRpm, static_cast<float>((t - kCranking) / kCatch));
        const float settle = static_cast<float>(std::min(1.0, (t - kCranking - kCatch) / kSettle));
        return Lerp(kBlip * idleRpm, idleRpm, 1 - Square(1 - settle));
    };
    const auto load = [=](double t) {
        if (t < kCranking) return 0.15f;
        return t < kCranking + kCatch ? 1.f : 0.3f;
    };
    RandomStream random(std::hash<std::string_view>{}(name));
    Samples samples = RenderEngine(voice, kLength, rpm, load, random);
    // While cranking nothing burns: only the compression's thud comes through, under the starter's whine.
    const std::size_t cranking = synth::Frames(kCranking);
    Biquad thud = Biquad::LowPass(300);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = synth::Seconds(i);
        if (i < cranking) {
            const float starter =
                0.12f * static_cast<float>(std::sin(2 * kPi * 820 * t) + 0.5 * std::sin(2 * kPi * 1640 * t + 0.3));
            samples[i] = 0.5f * thud.Process(samples[i]) + starter * synth::Strike(t, 0.03, 1);
        }
    }
    synth::FadeOut(samples, 0.3);
    synth::Normalize(samples, kOnPeak);
    return synth::ToClip(fmt::format("{} Engine Start", name), std::move(samples));
}

}  // namespace slipline::content
