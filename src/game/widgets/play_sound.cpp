#include "game/widgets/play_sound.h"

#include "platform/audio/audio_filter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace slipline {
namespace {

constexpr std::string_view kHolderName = "All Audio Sources";
constexpr float kDopplerLevel = 0.5f;

Object& Holder(Object& go) {
    if (Object* const existing = go.FindChild(kHolderName)) return *existing;
    return go.AddChild(std::string(kHolderName));
}

}  // namespace

AudioSource& KZ_CreateAudioSource::NewAudioSource(Object& go, std::string audioName, float minDistance,
                                                  float maxDistance, float volume, AudioClipRef audioClip, bool loop,
                                                  bool playNow, bool destroyAfterFinished) {
    Object& sound = Holder(go).AddChild(std::move(audioName));
    sound.SetPose(go.WorldPose());

    AudioSource& source = sound.Add<AudioSource>();
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    source.volume = volume;
    source.clip = audioClip;
    source.loop = loop;
    source.dopplerLevel = kDopplerLevel;
    source.spatialBlend = minDistance == 0 && maxDistance == 0 ? 0.f : 1.f;
    source.playOnAwake = playNow;
    if (playNow) source.Play();

    if (destroyAfterFinished) sound.DestroyAfter(audioClip ? static_cast<float>(audioClip->Length()) : 0.f);
    return source;
}

AudioSource& KZ_CreateAudioSource::NewAudioSource(MixerGroupRef audioMixer, Object& go, std::string audioName,
                                                  float minDistance, float maxDistance, float volume,
                                                  AudioClipRef audioClip, bool loop, bool playNow,
                                                  bool destroyAfterFinished) {
    AudioSource& source = NewAudioSource(go, std::move(audioName), minDistance, maxDistance, volume,
                                         std::move(audioClip), loop, playNow, destroyAfterFinished);
    if (audioMixer) source.mixerGroup = std::move(audioMixer);
    return source;
}

HighPassFilter* KZ_CreateAudioSource::NewHighPassFilter(AudioSource* source, float freq, float level) {
    if (!source) return nullptr;
    HighPassFilter& filter = source->object.Add<HighPassFilter>();
    filter.cutoffFrequency = freq;
    filter.resonance = level;
    return &filter;
}

LowPassFilter* KZ_CreateAudioSource::NewLowPassFilter(AudioSource* source, float freq) {
    if (!source) return nullptr;
    LowPassFilter& filter = source->object.Add<LowPassFilter>();
    filter.cutoffFrequency = freq;
    return &filter;
}

void KZ_PlaySound::OnCreate() {
    if (!source) source = &object.GetOrAdd<AudioSource>();
}

void KZ_PlaySound::PlayCurrentSound() {
    if (sounds.empty() || !source) return;
    const AudioClipRef& clip = Random().Pick(sounds);
    if (!clip) return;
    source->pitch = Random().Range(pitchRange.x, pitchRange.y) * Time::Scale();
    source->volume = volume;
    source->PlayOneShot(clip, volume);
}

}  // namespace slipline
