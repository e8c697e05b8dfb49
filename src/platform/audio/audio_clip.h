#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace slipline {

/// Sound in memory: samples that code made, in one or two channels at some rate. Sources share a clip, and nothing
/// changes it once it is made; it reaches the mixer when it is first heard.
class AudioClip {
public:
    /// `samples` interleave the channels (left, right for two). Channels other than 2 count as 1, a rate below 1 as
    /// 1, and a trailing half frame is dropped.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    /// -1..1; louder is clipped by the mixer.
    const std::vector<float>& Samples() const { return samples_; }
    /// Samples per channel.
    std::size_t Frames() const { return samples_.size() / channels_; }
    /// Seconds.
    double Length() const { return static_cast<double>(Frames()) / sampleRate_; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

/// A clip of `seconds` whose samples are `wave(time in seconds, channel)`.
AudioClipRef MakeClip(std::string name, double seconds, int sampleRate, int channels,
                      const std::function<float(double time, int channel)>& wave);

}  // namespace slipline
