#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"

namespace slipline {

class AudioListener;

/// An application's sound: it gives the limited voices of the output to the sources that matter most each frame,
/// keeps time for the rest, places everything around the listener and mixes. The output library stays inside its
/// source file. Reach it through Shared<AudioSystem>(); game code goes through the components instead.
class AudioSystem {
public:
    /// Opens the output that the host asked for; without one, everything still keeps time.
    AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    float listenerVolume = 1;
    bool listenerPaused = false;

    void Update();

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    /// Stops the voice and hands it back.
    void ReleaseVoice(int voice);

    bool HasOutput() const;
    int SampleRate() const;
    int VoiceLimit() const { return voiceLimit_; }
    void SetVoiceLimit(int voices);
    int VoicesInUse() const;

    MixedSound TakeMixed();
    const SoundMeter& Meter() const { return meter_; }

private:
    struct Output;  ///< All that belongs to the output library.

    /// Where the sound is heard from this frame.
    struct Ear {
        Vec3 position;
        Quat rotation;
        Vec3 velocity;  ///< m/s, world space.
    };

    /// A playback that may get a voice this frame, and how it would sound.
    struct Candidate {
        AudioSource* source;
        std::size_t playback;
        std::size_t order;  ///< Settles ties the same way every time.
        int priority;
        float rank;  ///< Loudness, with a bonus for holding a voice already so that near-ties don't swap each frame.
        float gain;
        float pitch;
        Vec3 direction;  ///< Output space, towards the sound, as long as the sound is 3D.
        float spread;    ///< Radians around the listener that the sound fills: 0 a point, 2π everywhere.
        bool stereo;
    };

    Ear Listen(float deltaSeconds);
    /// Measures every playback, and lists those that can be heard.
    void Gather(const Ear& ear, float deltaSeconds);
    void Measure(const Ear& ear, AudioSource& source, AudioSource::Playback& playback, std::size_t index);
    void GiveVoices();
    /// Moves every playback's time on past this frame, and drops those that ended.
    void AdvanceTime(float deltaSeconds);
    bool IsHeld(const AudioSource& source) const;

    std::unique_ptr<Output> output_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Candidate> candidates_;
    MixerGroupRef master_;
    int voiceLimit_ = Audio::kDefaultVoices;
    SoundMeter meter_;
    std::vector<float> mixed_;
};

}  // namespace slipline
