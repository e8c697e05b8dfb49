#pragma once

#include <cstdint>
#include <vector>

namespace slipline {

/// Interleaved stereo that the loopback output mixed.
struct MixedSound {
    int sampleRate = 0;
    std::vector<float> samples;  ///< Left, right, left, right...

    std::size_t Frames() const { return samples.size() / 2; }
    /// Root mean square of both channels, 0..1; 0 when empty.
    float Rms() const;
    /// Of one channel: 0 left, 1 right.
    float Rms(int channel) const;
};

/// Sums over all that was mixed since the output opened, so that a stretch of any length can be measured.
struct SoundMeter {
    double sumOfSquares = 0;
    std::int64_t samples = 0;

    /// Root mean square of what was mixed between `earlier` and this; 0 when nothing was.
    float RmsSince(const SoundMeter& earlier) const;
};

/// The current application's sound output, for its host and tools. Where it goes is HostSetup::sound.
namespace Audio {

/// How many sources are mixed at once when nothing else is asked for.
inline constexpr int kDefaultVoices = 32;

/// Brings sources and the listener up to date with their objects and mixes this frame. The application calls it once
/// a frame, after the late-frame hooks.
void Update();

/// Whether anything is mixed: false with SoundOutput::None, and when no sound device could be opened.
bool HasOutput();
/// Samples a second of the output; 0 without one.
int SampleRate();

/// Most sources mixed at once; the others keep time silently. Fewer when the device offers fewer.
int VoiceLimit();
void SetVoiceLimit(int voices);
int VoicesInUse();

/// The loopback output's sound since the last call; what is older than about 20 s is dropped unread.
MixedSound TakeMixed();
/// The loopback output's meter; it doesn't drop anything.
SoundMeter Meter();

}  // namespace Audio
}  // namespace slipline
