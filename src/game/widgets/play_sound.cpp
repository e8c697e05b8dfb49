/*
 * Creates audio sources and filters by handing the calls on to the vehicle package, and plays
 * random clips from a component's own source. The factory functions keep no state here; what they
 * return is what the vehicle package made. The component makes sure of its source when created and
 * then plays on request.
 */
#include "game/widgets/play_sound.h"

#include "platform/audio/audio_filter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "vehicle/audio/audio_source.h"

namespace slipline {
// The game's factory is the vehicle package's, so that both keep their sources under the same holder, alike.

AudioSource& KZ_CreateAudioSource::NewAudioSource(Object& go, std::string audioName, float minDistance,
                                                  float maxDistance, float volume, AudioClipRef audioClip, bool loop,
                                                  bool playNow, bool destroyAfterFinished) {
    // The name and the clip were taken by value, so they can be moved on without another copy.
    return QVX_AudioSource::NewAudioSource(go, std::move(audioName), minDistance, maxDistance, volume,
                                           std::move(audioClip), loop, playNow, destroyAfterFinished);
}

AudioSource& KZ_CreateAudioSource::NewAudioSource(MixerGroupRef audioMixer, Object& go, std::string audioName,
                                                  float minDistance, float maxDistance, float volume,
                                                  AudioClipRef audioClip, bool loop, bool playNow,
                                                  bool destroyAfterFinished) {
    return QVX_AudioSource::NewAudioSource(audioMixer, go, std::move(audioName), minDistance, maxDistance, volume,
                                           std::move(audioClip), loop, playNow, destroyAfterFinished);
}

HighPassFilter* KZ_CreateAudioSource::NewHighPassFilter(AudioSource* source, float freq, float level) {
    return QVX_AudioSource::NewHighPassFilter(source, freq, level);
}

LowPassFilter* KZ_CreateAudioSource::NewLowPassFilter(AudioSource* source, float freq) {
    return QVX_AudioSource::NewLowPassFilter(source, freq);
}

void KZ_PlaySound::OnCreate() {
    // A source set beforehand is kept; otherwise the object's own is used, or added when it has
    // none.
    if (!source) source = &object.GetOrAdd<AudioSource>();
}

void KZ_PlaySound::PlayCurrentSound() {
    if (sounds.empty() || !source) return;
    const AudioClipRef& clip = Random().Pick(sounds);
    // An empty entry in the list can be picked too, and that call then plays nothing.
    if (!clip) return;
    // The time scale makes sounds deepen in slow motion: at a scale of 0.5 the default range of
    // 0.9 to 1.1 becomes 0.45 to 0.55.
    source->pitch = Random().Range(pitchRange.x, pitchRange.y) * Time::Scale();
    source->volume = volume;
    source->PlayOneShot(clip, volume);
}

}  // namespace slipline
