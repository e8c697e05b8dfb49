#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

class AudioSource;
class HighPassFilter;
class LowPassFilter;

/// Makes the game's one-off and looping sounds as children of what makes them, all under one child "All Audio
/// Sources", so that a car or a button keeps its sounds together.
struct KZ_CreateAudioSource {
    /// A source at `go`'s pose. Both distances 0 make a 2D sound. With `destroyAfterFinished` the object goes when the
    /// clip has played once (at once without a clip).
    static AudioSource& NewAudioSource(Object& go, std::string audioName, float minDistance, float maxDistance,
                                       float volume, AudioClipRef audioClip, bool loop, bool playNow,
                                       bool destroyAfterFinished);
    /// The same, routed to a mixer group when there is one.
    static AudioSource& NewAudioSource(MixerGroupRef audioMixer, Object& go, std::string audioName, float minDistance,
                                       float maxDistance, float volume, AudioClipRef audioClip, bool loop, bool playNow,
                                       bool destroyAfterFinished);

    /// Null without a source.
    static HighPassFilter* NewHighPassFilter(AudioSource* source, float freq, float level);
    static LowPassFilter* NewLowPassFilter(AudioSource* source, float freq);
};

/// Plays one of a few clips at a slightly different pitch each time, for a button or an animation event.
class KZ_PlaySound : public Component {
public:
    Ref<AudioSource> source;
    std::vector<AudioClipRef> sounds;
    Vec2 pitchRange{0.9f, 1.1f};  ///< Lowest and highest pitch, before the game's time scale.
    float volume = 1;

    void PlayCurrentSound();

protected:
    void OnCreate() override;
};

}  // namespace slipline
