#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "content/sounds/synth.h"
#include "vehicle/audio/audio.h"

namespace slipline::content {

/// How an engine sounds, as whoever recorded it would note it down. The sound is built from the engine's firing pulses
/// ringing through its exhaust: how many fire in two turns of the crank, how evenly, and how the pipes colour them.
struct EngineVoice {
    int cylinders = 4;  ///< Firings in two turns of the crank.
    /// Strength of each firing of a cycle as it reaches the tail pipe, in firing order; empty: all alike. An uneven
    /// pattern is the lope of a big V8.
    std::span<const float> firingStrength;
    float bankDelay = 0;        ///< s by which every other firing comes late: a rhythm that limps.
    float bodyHz = 140;         ///< The exhaust's deep resonance; lower for a bigger engine.
    float bodyQ = 2.5f;         ///< How long the body rings after each firing.
    float throatHz = 900;       ///< A second, higher resonance: the rasp, howl or scream.
    float throatQ = 4;          ///< How narrow the rasp is.
    float throatShare = 0.5f;   ///< How much of the rasp is heard beside the body.
    float drive = 2;            ///< Saturation; more is harder and raspier.
    float mufflerHz = 3500;     ///< Hz above which the pipes quieten the sound on throttle.
    float overrunHz = 1100;     ///< The same off throttle: the overrun is duller.
    float overrunLevel = 0.6f;  ///< Of the on-throttle loudness.
    float intake = 0.12f;       ///< Intake roar on throttle.
    float mechanical = 0.03f;   ///< Valve-train and belt noise.
    float burble = 0.3f;        ///< How much the overrun's pulses vary, one firing to the next.
};

/// The engine's sound over `seconds`, with its rpm and its load (1 on throttle, 0 on the overrun) at each moment.
synth::Samples RenderEngine(const EngineVoice& voice, double seconds, const std::function<float(double)>& rpm,
                            const std::function<float(double)>& load, RandomStream& random);

/// A loop of the engine held near `rpm`, on or off throttle, an exact number of engine cycles long. `recordedRpm`
/// gets the rpm at which the loop is at pitch 1.
AudioClipRef EngineLoop(const EngineVoice& voice, std::string name, float rpm, bool onThrottle, float& recordedRpm);

/// The four layers of an engine that idles at `idleRpm` and is cut at `maxRpm`, in the audio part's order (low,
/// medium, high, idle). Their bands overlap so that every rpm between idle and the limiter is heard through two
/// layers at once, whose volumes add up to one; each is pitched in proportion to the rpm, and louder higher up.
std::vector<QVX_Audio::EngineSound> EngineLayers(const EngineVoice& voice, std::string_view name, float idleRpm,
                                                 float maxRpm);

/// The starter cranking, the engine catching with a blip and settling to idle.
AudioClipRef EngineStartClip(const EngineVoice& voice, std::string_view name, float idleRpm);

}  // namespace slipline::content
