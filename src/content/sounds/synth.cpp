/*
 * Builds sounds as plain vectors of mono samples at one fixed rate, which callers generate,
 * filter, shape and finally wrap as a clip. A filter's setters replace only its coefficients,
 * while Process carries the history of past inputs and outputs from sample to sample. The
 * remaining functions hold no state: they return new samples or change the caller's in place.
 */
#include "content/sounds/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace slipline::content::synth {
namespace {

constexpr float kNyquistShare = 0.45f;  ///< Filters are kept below this share of the rate.

struct Coefficients {
    float cosine, alpha;
};

// Clamping keeps the angle between 0 and pi, so the sine and alpha stay positive and the filter
// stable: 30000 Hz is treated as 19845. The floor on `q` prevents a division by zero.
Coefficients Prepare(float hertz, float q) {
    const float f = std::clamp(hertz, 10.f, kNyquistShare * kRate);
    const float w = 2 * kPi * f / kRate;
    return {std::cos(w), std::sin(w) / (2 * std::max(q, 0.05f))};
}

}  // namespace

Biquad Biquad::LowPass(float hertz, float q) {
    Biquad filter;
    filter.SetLowPass(hertz, q);
    return filter;
}

Biquad Biquad::HighPass(float hertz, float q) {
    Biquad filter;
    filter.SetHighPass(hertz, q);
    return filter;
}

Biquad Biquad::BandPass(float hertz, float q) {
    Biquad filter;
    filter.SetBandPass(hertz, q);
    return filter;
}

// The history is left alone, so a sweep can call this before each sample without restarting the
// filter.
void Biquad::SetLowPass(float hertz, float q) {
    const auto [c, alpha] = Prepare(hertz, q);
    const float a0 = 1 + alpha;
    b0_ = (1 - c) / 2 / a0;
    b1_ = (1 - c) / a0;
    b2_ = b0_;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

void Biquad::SetHighPass(float hertz, float q) {
    const auto [c, alpha] = Prepare(hertz, q);
    const float a0 = 1 + alpha;
    b0_ = (1 + c) / 2 / a0;
    b1_ = -(1 + c) / a0;
    b2_ = b0_;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

void Biquad::SetBandPass(float hertz, float q) {
    const auto [c, alpha] = Prepare(hertz, q);
    const float a0 = 1 + alpha;
    b0_ = alpha / a0;
    b1_ = 0;
    b2_ = -alpha / a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float in) {
    // Both histories must shift only after this sum, older value first, or a past sample would be
    // lost.
    const float out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = in;
    y2_ = y1_;
    y1_ = out;
    return out;
}

void Biquad::Apply(Samples& samples) {
    for (float& sample : samples) sample = Process(sample);
}

std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kRate)); }

double Seconds(std::size_t frames) { return static_cast<double>(frames) / kRate; }

Samples Noise(RandomStream& random, std::size_t frames) {
    Samples noise(frames);
    for (float& sample : noise) sample = random.Range(-1, 1);
    return noise;
}

// An `attack` of 0 starts at full level; `decay` is a divisor and must be above 0. With 0.01 and
// 0.45, the result is 0.5 at 0.005 s and about 0.37 at 0.46 s.
float Strike(double time, double attack, double decay) {
    if (time < 0) return 0;
    const double rise = attack > 0 ? std::min(1.0, time / attack) : 1.0;
    return static_cast<float>(rise * std::exp(-std::max(0.0, time - attack) / decay));
}

Samples Loop(Samples samples, std::size_t frames, std::size_t fade) {
    // The fade shrinks to the surplus actually present; `samples` must still hold at least
    // `frames`.
    fade = std::min({fade, frames, samples.size() > frames ? samples.size() - frames : 0});
    Samples loop(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames));
    // The first `fade` frames turn from the tail that follows the loop's end into the loop's own start.
    for (std::size_t i = 0; i < fade; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        // The squares of the two gains add up to 1, which keeps noise equally loud through the
        // fade.
        const float in = std::sin(t * kPi / 2), out = std::cos(t * kPi / 2);
        loop[i] = samples[i] * in + samples[i + frames] * out;
    }
    return loop;
}

float Peak(const Samples& samples) {
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

float Rms(const Samples& samples) {
    double sum = 0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void Normalize(Samples& samples, float peak) {
    const float loudest = Peak(samples);
    // Silence has no peak to scale from and would divide by zero.
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& sample : samples) sample *= gain;
}

void FadeOut(Samples& samples, double seconds) {
    const std::size_t fade = std::min(Frames(seconds), samples.size());
    for (std::size_t i = 0; i < fade; ++i) {
        // Counts back from the end: a fade of four frames scales them by 0.75, 0.5, 0.25 and 0.
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

void Mix(Samples& samples, const Samples& other, float gain, std::size_t at) {
    // A start past the current end leaves a silent gap.
    if (samples.size() < at + other.size()) samples.resize(at + other.size(), 0);
    for (std::size_t i = 0; i < other.size(); ++i) samples[at + i] += gain * other[i];
}

AudioClipRef ToClip(std::string name, Samples samples) {
    return std::make_shared<const AudioClip>(std::move(name), 1, kRate, std::move(samples));
}

}  // namespace slipline::content::synth
