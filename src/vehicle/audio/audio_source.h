#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_filter.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"

namespace slipline {

/// Makes the sound sources of whatever sounds: each on an object of its own, gathered below the owner's child "All
/// Audio Sources", so that a car's sounds sit in one place and can be switched together.
struct QVX_AudioSource {
    /// The child that holds the sources of an object.
    static constexpr const char* kHolderName = "All Audio Sources";

    /// A source named `audioName` at `go`'s place, playing into `audioMixer` when there is one. Distances are metres;
    /// with both 0 it is heard alike everywhere (2D), else it is placed and fades with distance (3D). `playNow` starts
    /// it at once; `destroyAfterFinished` removes its object once the clip has played, or at once without a clip.
    static AudioSource& NewAudioSource(const MixerGroupRef& audioMixer, Object& go, std::string audioName,
                                       float minDistance, float maxDistance, float volume, AudioClipRef audioClip,
                                       bool loop, bool playNow, bool destroyAfterFinished);
    static AudioSource& NewAudioSource(Object& go, std::string audioName, float minDistance, float maxDistance,
                                       float volume, AudioClipRef audioClip, bool loop, bool playNow,
                                       bool destroyAfterFinished) {
        return NewAudioSource(nullptr, go, std::move(audioName), minDistance, maxDistance, volume, std::move(audioClip),
                              loop, playNow, destroyAfterFinished);
    }

    /// Takes the lows off a source below `freq` (Hz), ringing by the resonance `level`. Null without a source.
    static HighPassFilter* NewHighPassFilter(AudioSource* source, float freq, float level);
    /// Takes the highs off a source above `freq` (Hz). Null without a source.
    static LowPassFilter* NewLowPassFilter(AudioSource* source, float freq);
};

}  // namespace slipline
