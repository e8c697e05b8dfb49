/*
 * Builds each source on a new object below a shared holder, sets it up fully before playing it,
 * and can time its removal. The filter makers add to the object of a source made earlier.
 */
#include "vehicle/audio/audio_source.h"

namespace slipline {
namespace {

constexpr float kDopplerLevel = 0.5f;  ///< Half of what air would give: a passing car bends, a chasing one holds.

}  // namespace

AudioSource& QVX_AudioSource::NewAudioSource(const MixerGroupRef& audioMixer, Object& go, std::string audioName,
                                             float minDistance, float maxDistance, float volume, AudioClipRef audioClip,
                                             bool loop, bool playNow, bool destroyAfterFinished) {
    // The holder is found by name and made only once, so all sources of an object share it.
    Object* holder = go.FindChild(kHolderName);
    if (!holder) holder = &go.AddChild(kHolderName);
    Object& sound = holder->AddChild(std::move(audioName));
    sound.SetPose(go.WorldPose());

    AudioSource& source = sound.Add<AudioSource>();
    source.playOnAwake = playNow;
    if (audioMixer) source.mixerGroup = audioMixer;
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    source.volume = volume;
    source.clip = audioClip;
    source.loop = loop;
    source.dopplerLevel = kDopplerLevel;
    source.ignoreListenerPause = false;
    source.ignoreListenerVolume = false;
    source.rollOff = RollOff::Logarithmic;
    // Either distance above 0 is enough to make the sound placed.
    source.spatialBlend = minDistance == 0 && maxDistance == 0 ? 0.f : 1.f;
    if (playNow) source.Play();

    if (destroyAfterFinished) {
        if (audioClip) {
            // The time runs from now, not from when play begins, so it suits a source that starts
            // at once. A looping one ends after a single pass too.
            sound.DestroyAfter(static_cast<float>(audioClip->Length()));
        } else {
            sound.Destroy();
        }
    }
    return source;
}

// The filter sits on the source's own object, so it goes when that object is destroyed.
HighPassFilter* QVX_AudioSource::NewHighPassFilter(AudioSource* source, float freq, float level) {
    if (!source) return nullptr;
    HighPassFilter& filter = source->object.Add<HighPassFilter>();
    filter.cutoffFrequency = freq;
    filter.resonance = level;
    return &filter;
}

LowPassFilter* QVX_AudioSource::NewLowPassFilter(AudioSource* source, float freq) {
    if (!source) return nullptr;
    LowPassFilter& filter = source->object.Add<LowPassFilter>();
    filter.cutoffFrequency = freq;
    return &filter;
}

}  // namespace slipline
