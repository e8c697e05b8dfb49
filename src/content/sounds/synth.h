#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/random.h"

// The few pieces that every sound of the game is made from: noise, two-pole filters, envelopes, and loops that come
// round without a click.
namespace slipline::content::synth {

/// Samples a second of every clip the game makes.
inline constexpr int kRate = 44100;

using Samples = std::vector<float>;

/// A two-pole filter whose shape can change from one sample to the next.
class Biquad {
public:
    static Biquad LowPass(float hertz, float q = 0.707f);
    static Biquad HighPass(float hertz, float q = 0.707f);
    /// Peaks at 1 at `hertz`; a high `q` rings there like a struck body.
    static Biquad BandPass(float hertz, float q);

    void SetLowPass(float hertz, float q = 0.707f);
    void SetHighPass(float hertz, float q = 0.707f);
    void SetBandPass(float hertz, float q);

    float Process(float in);
    /// Filters the whole of `samples`.
    void Apply(Samples& samples);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

std::size_t Frames(double seconds);
double Seconds(std::size_t frames);

/// Even noise, -1..1.
Samples Noise(RandomStream& random, std::size_t frames);

/// Rises from 0 to 1 in `attack` seconds, then falls by e every `decay` seconds.
float Strike(double time, double attack, double decay);

/// Makes `frames` that loop: `samples` holds `fade` more than that, and its end is faded into its start with equal
/// power, so that what follows the last frame is what followed it in the original.
Samples Loop(Samples samples, std::size_t frames, std::size_t fade);

float Peak(const Samples& samples);
float Rms(const Samples& samples);
/// Scales the samples so that the loudest is `peak`.
void Normalize(Samples& samples, float peak);
/// Eases the last `seconds` down to silence, so that a one-shot ends without a click.
void FadeOut(Samples& samples, double seconds);
/// Adds `other`, scaled, from `at` onwards; `samples` grows to hold it.
void Mix(Samples& samples, const Samples& other, float gain = 1, std::size_t at = 0);

AudioClipRef ToClip(std::string name, Samples samples);

}  // namespace slipline::content::synth
