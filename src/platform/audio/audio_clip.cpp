/*
 * Builds clips whose sample count is a whole number of frames, either from finished samples or by
 * calling a function for each sample.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace slipline {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(std::max(sampleRate, 1)),
      samples_(std::move(samples)) {
    // Integer division rounds down: 5 stereo samples become 5 / 2 * 2 = 4.
    samples_.resize(samples_.size() / channels_ * channels_);
}

AudioClipRef MakeClip(std::string name, double seconds, int sampleRate, int channels,
                      const std::function<float(double time, int channel)>& wave) {
    channels = channels == 2 ? 2 : 1;
    sampleRate = std::max(sampleRate, 1);
    // Half a second at 48000 gives 24000 frames; a negative length gives an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0, std::round(seconds * sampleRate)));
    std::vector<float> samples(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double time = static_cast<double>(frame) / sampleRate;
        for (int channel = 0; channel < channels; ++channel) samples[frame * channels + channel] = wave(time, channel);
    }
    return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

}  // namespace slipline
