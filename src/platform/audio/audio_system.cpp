/*
 * Plays the registered sources through OpenAL, with far more sounds allowed than voices. Each
 * update measures every playback against the listener, ranks those that can be heard, gives the
 * voices to the best and then moves all playback times on. Distance, Doppler and direction are
 * worked out here, and OpenAL receives just the resulting gain, pitch and position. Sources hold a
 * voice as an index into the output's list, so an index must be handed back before that list
 * shrinks. Without an output the same steps run with no voices, and sounds still keep time and
 * end.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "platform/audio/audio_filter.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/setup.h"
#include "platform/core/time.h"

namespace slipline {
namespace {

constexpr int kLoopbackRate = 48000;
constexpr float kSpeedOfSound = 343;  ///< m/s.
/// Neither the source nor the listener counts as moving faster than this share of the speed of sound.
constexpr float kFastestShare = 0.5f;
// Caps pitch and Doppler shift together, in Measure.
constexpr float kMaxPitch = 4;
/// A voice can be louder than its clip: a 2D mono sound is lifted to reach each ear at full level.
constexpr float kMaxGain = 4;
constexpr float kInaudible = 1e-4f;  ///< -80 dB.
// Favours a sound that already has a voice, so that two of nearly equal loudness don't swap it
// back and forth: one held at gain 0.5 ranks as 0.625, and a newcomer of the same priority must
// beat that.
constexpr float kKeepVoiceBonus = 1.25f;
constexpr float kFullSpread = 2 * kPi;
/// A mono sound spread all round reaches each ear of a stereo output at this share of its level.
constexpr float kSpreadLoss = 0.70710678f;
/// EFX's filters are shelves whose corner lies at these fixed frequencies; only the gain beyond it can be set.
constexpr float kLowPassCorner = 5000;  ///< Hz.
constexpr float kHighPassCorner = 250;  ///< Hz.
// Keeps the division by the resonance finite when it is set to 0 or below.
constexpr float kLowestResonance = 0.1f;
constexpr double kKeptSeconds = 20;
constexpr double kSweepSeconds = 1;

/// Ours is left-handed with z forward, the output library's right-handed with -z forward.
Vec3 ToOutputSpace(Vec3 v) { return {v.x, v.y, -v.z}; }

float Attenuation(const AudioSource& source, float distance) {
    const float nearest = std::max(source.minDistance, 0.f);
    const float farthest = std::max(source.maxDistance, nearest);
    if (distance <= nearest) return 1;
    if (source.rollOff == RollOff::Logarithmic) return nearest / std::min(distance, farthest);
    return farthest > nearest ? Clamp01(1 - (distance - nearest) / (farthest - nearest)) : 0;
}

/// How much the pitch rises as source and listener close in on each other, and falls as they part.
float DopplerShift(Vec3 sourcePosition, Vec3 sourceVelocity, Vec3 listenerPosition, Vec3 listenerVelocity,
                   float level) {
    // The direction runs from source to listener, so a positive source speed closes the gap and a
    // positive listener speed widens it. A source coming at 34.3 m/s towards a still listener
    // gives 343 / 308.7, about 1.11. Both speeds are held to 171.5 m/s, which keeps the divisor
    // above zero and the result between 1/3 and 3. At the same spot there is no direction, hence
    // no shift.
    const Vec3 towardsListener = Normalized(listenerPosition - sourcePosition);
    if (level <= 0 || towardsListener == kZero) return 1;
    constexpr float kFastest = kSpeedOfSound * kFastestShare;
    const float approaching = Clamp(Dot(sourceVelocity, towardsListener) * level, -kFastest, kFastest);
    const float receding = Clamp(Dot(listenerVelocity, towardsListener) * level, -kFastest, kFastest);
    return (kSpeedOfSound - receding) / (kSpeedOfSound - approaching);
}

/// What a two-pole filter with this cutoff and resonance passes at the frequency `at`.
float LowPassResponse(float at, float cutoff, float resonance) {
    // At 5000 Hz with cutoff 1000 and resonance 1, ratio is 5 and the result 1 / hypot(-24, 5),
    // about 0.04. Clamp01 cuts off the peak that a high resonance would raise above 1, and the
    // floor of 1 Hz avoids a division by zero.
    const float ratio = at / std::max(cutoff, 1.f);
    return Clamp01(1 / std::hypot(1 - ratio * ratio, ratio / std::max(resonance, kLowestResonance)));
}

float HighPassResponse(float at, float cutoff, float resonance) {
    // The mirror case: at 250 Hz with cutoff 1000 and resonance 1, ratio is 0.25 and the result
    // 0.0625 / 0.97, about 0.064.
    const float ratio = at / std::max(cutoff, 1.f);
    return Clamp01(ratio * ratio / std::hypot(1 - ratio * ratio, ratio / std::max(resonance, kLowestResonance)));
}

// A filter that is missing, disabled or on an inactive object counts as none, so callers need just
// a null test.
template <class Filter>
const Filter* Working(const Filter* filter) {
    return filter && filter->IsActiveAndEnabled() ? filter : nullptr;
}

}  // namespace

// Owns one OpenAL device and context with the sources, filters and buffers made in it. Its methods
// expect that context to be current, which Use sees to.
struct AudioSystem::Output {
    struct Voice {
        ALuint source = 0;
        ALuint filter = 0;  ///< 0 without filters.
        bool busy = false;
    };

    // The weak pointer lets a clip die while its buffer is cached. The map's key is a bare address
    // that a later clip may get again, so the pointer also tells whether the entry still belongs
    // to the clip asked for.
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;  ///< Only for the loopback output.
    int sampleRate = 0;
    bool floatSamples = false;
    bool directChannels = false;
    bool sourceRadius = false;
    LPALGENFILTERS genFilters = nullptr;  ///< All four are set, or none: filters are then left out.
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;

    std::vector<Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    double renderDebt = 0;  ///< Frames of mixing owed to the output, below one.
    std::vector<float> chunk;
    double sinceSweep = 0;

    static std::unique_ptr<Output> OpenDevice();
    static std::unique_ptr<Output> OpenLoopback();

    Output(ALCdevice* openDevice, ALCcontext* openContext) : device(openDevice), context(openContext) {
        Use();
        // Measure has already put distance and Doppler into gain and pitch; left on, the library
        // would apply its own on top.
        alDistanceModel(AL_NONE);
        alDopplerFactor(0);
        floatSamples = alIsExtensionPresent("AL_EXT_FLOAT32");
        directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
        sourceRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
        if (alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
            genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
            deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
            filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
            filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
            // HasFilters tests genFilters alone, so clearing it marks the whole set as unusable.
            if (!genFilters || !deleteFilters || !filteri || !filterf) genFilters = nullptr;
        }
        // The rate is asked from the device, which needn't run at any particular one.
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        sampleRate = rate;
    }

    ~Output() {
        // The order matters: OpenAL refuses to delete a buffer that is still attached to a source,
        // so the sources go first. The context must no longer be current when it is destroyed, and
        // the device closes last.
        Use();
        SetVoiceCount(0);
        for (const auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    /// Several applications may each have an output.
    void Use() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    bool HasFilters() const { return genFilters != nullptr; }

    /// Releases nothing: voices in use must have been handed back.
    void SetVoiceCount(std::size_t count) {
        while (voices.size() > count) {
            alDeleteSources(1, &voices.back().source);
            if (voices.back().filter) deleteFilters(1, &voices.back().filter);
            voices.pop_back();
        }
        // Clears an older error, so that the test in the loop speaks of the source just generated.
        // When the device has no more to give, the loop ends and the list stays shorter than
        // asked.
        alGetError();
        while (voices.size() < count) {
            Voice voice;
            alGenSources(1, &voice.source);
            if (alGetError() != AL_NO_ERROR) break;
            // The OpenAL listener stays at the origin, and positions arrive already relative to
            // ours.
            alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0);
            // A source's gain is limited to 1 by default, which would cut the lift for 2D mono
            // sounds.
            alSourcef(voice.source, AL_MAX_GAIN, kMaxGain);
            if (HasFilters()) genFilters(1, &voice.filter);
            voices.push_back(voice);
        }
    }

    ALuint BufferOf(const AudioClipRef& clip) {
        Buffer& buffer = buffers[clip.get()];
        if (buffer.id && buffer.clip.lock() == clip) return buffer.id;
        // An entry of a clip that is gone and whose place a new one took: no voice plays the old one any more.
        if (buffer.id) alDeleteBuffers(1, &buffer.id);
        buffer = {clip, 0};
        alGenBuffers(1, &buffer.id);
        const auto bytes = [](const auto& samples) {
            return static_cast<ALsizei>(samples.size() * sizeof(samples[0]));
        };
        const bool stereo = clip->Channels() == 2;
        if (floatSamples) {
            alBufferData(buffer.id, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, clip->Samples().data(),
                         bytes(clip->Samples()), clip->SampleRate());
        } else {
            // Without float support the samples become 16-bit: 0.5 turns into 16384. The clamp
            // comes first because a sample beyond 1 wouldn't fit.
            std::vector<ALshort> shorts(clip->Samples().size());
            std::ranges::transform(clip->Samples(), shorts.begin(), [](float sample) {
                return static_cast<ALshort>(std::lround(Clamp(sample, -1, 1) * 32767));
            });
            alBufferData(buffer.id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, shorts.data(), bytes(shorts),
                         clip->SampleRate());
        }
        return buffer.id;
    }

    /// Forgets the buffers of clips that nothing holds any more.
    void SweepBuffers(float deltaSeconds) {
        // Runs once per kSweepSeconds of accumulated time, since it walks the whole map. A
        // playback holds its clip, so an expired clip has no voice left that uses its buffer.
        if ((sinceSweep += deltaSeconds) < kSweepSeconds) return;
        sinceSweep = 0;
        std::erase_if(buffers, [](const auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.id);
            return true;
        });
    }

    // Returns -1 when all voices are busy. The voice is loaded but not started, so that Apply can
    // set it up before Start.
    int Acquire(const AudioClipRef& clip) {
        const auto free = std::ranges::find(voices, false, &Voice::busy);
        if (free == voices.end()) return -1;
        free->busy = true;
        alSourcei(free->source, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
        // Sends stereo straight to the output's two channels. It is set for mono too, because the
        // voice may have played stereo before.
        if (directChannels) alSourcei(free->source, AL_DIRECT_CHANNELS_SOFT, clip->Channels() == 2);
        return static_cast<int>(free - voices.begin());
    }

    void Release(int index) {
        Voice& voice = voices[index];
        // A playing source doesn't accept another buffer, so it stops first. Detaching the buffer
        // lets BufferOf or the sweep delete it later.
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        voice.busy = false;
    }

    void Start(int index, double time) {
        alSourcef(voices[index].source, AL_SEC_OFFSET, static_cast<float>(time));
        alSourcePlay(voices[index].source);
    }

    void Place(const Voice& voice, const Candidate& sound) const {
        // The sound sits one metre away in its direction, and its radius widens it to `spread`; one on the
        // listener, or spread all round, fills every direction.
        const bool everywhere = sound.direction == kZero || sound.spread >= kFullSpread - 1e-3f;
        const Vec3 at = everywhere ? kZero : sound.direction;
        // A sphere of radius r one metre away is seen under the angle 2 * asin(r), so a spread of
        // a third of pi needs radius 0.5. Beyond pi the listener is inside the sphere and the
        // second form applies: 1.5 pi gives radius 2. Both give 1 at pi, so the width doesn't
        // jump, and the margin in `everywhere` keeps the divisor off zero.
        float radius = 1;
        if (!everywhere) {
            radius = sound.spread <= kPi ? std::sin(sound.spread / 2) : kPi / (kFullSpread - sound.spread);
        }
        alSource3f(voice.source, AL_POSITION, at.x, at.y, at.z);
        if (sourceRadius) alSourcef(voice.source, AL_SOURCE_RADIUS, radius);
    }

    void Filter(const Voice& voice, const LowPassFilter* low, const HighPassFilter* high) const {
        if (!HasFilters()) return;
        // Taking the filter off matters for a reused voice, which would otherwise keep the one of
        // its previous sound.
        if (!low && !high) {
            alSourcei(voice.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
            return;
        }
        const float highs = low ? LowPassResponse(kLowPassCorner, low->cutoffFrequency, low->resonance) : 1;
        const float lows = high ? HighPassResponse(kHighPassCorner, high->cutoffFrequency, high->resonance) : 1;
        // A source has room for one direct filter, so a low-pass and a high-pass together are
        // merged into a band-pass with both gains.
        if (low && high) {
            filteri(voice.filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
            filterf(voice.filter, AL_BANDPASS_GAINHF, highs);
            filterf(voice.filter, AL_BANDPASS_GAINLF, lows);
        } else if (low) {
            filteri(voice.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            filterf(voice.filter, AL_LOWPASS_GAINHF, highs);
        } else {
            filteri(voice.filter, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
            filterf(voice.filter, AL_HIGHPASS_GAINLF, lows);
        }
        // A source copies its filter's settings when it is given the filter.
        alSourcei(voice.source, AL_DIRECT_FILTER, static_cast<ALint>(voice.filter));
    }

    // Called each frame for a sound with a voice, and before Start for a new one, so that it
    // doesn't begin with the settings of the voice's last sound. Stereo isn't placed: OpenAL plays
    // multichannel buffers without a position.
    void Apply(int index, const Candidate& sound, bool loop) const {
        const Voice& voice = voices[index];
        alSourcef(voice.source, AL_GAIN, std::min(sound.gain, kMaxGain));
        alSourcef(voice.source, AL_PITCH, sound.pitch);
        alSourcei(voice.source, AL_LOOPING, loop);
        if (!sound.stereo) Place(voice, sound);
        const Object& object = sound.source->object;
        Filter(voice, Working(object.Get<LowPassFilter>()), Working(object.Get<HighPassFilter>()));
    }

    /// Reads where a voice has got to. False when it has stopped.
    bool Follow(int index, double& time) const {
        ALint state = AL_STOPPED;
        alGetSourcei(voices[index].source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) return false;
        ALfloat seconds = 0;
        alGetSourcef(voices[index].source, AL_SEC_OFFSET, &seconds);
        time = seconds;
        return true;
    }

    /// Mixes this frame's share of samples, for the loopback output only; a device mixes by itself.
    void Mix(float deltaSeconds, SoundMeter& meter, std::vector<float>& mixed) {
        if (!render) return;
        // Carries the fraction of a frame over, so that the total stays in step with time. At
        // 48000 Hz, 0.0101 s is 484.8 frames: 484 are mixed and 0.8 is owed, which makes the next
        // such step 485.
        renderDebt += static_cast<double>(deltaSeconds) * sampleRate;
        const auto frames = static_cast<ALCsizei>(std::floor(renderDebt));
        renderDebt -= frames;
        if (frames <= 0) return;
        chunk.resize(static_cast<std::size_t>(frames) * 2);
        render(device, chunk.data(), frames);
        // Both channels are added up here, before any trimming, so the meter covers sound that
        // `mixed` has since dropped.
        for (const float sample : chunk) meter.sumOfSquares += static_cast<double>(sample) * sample;
        meter.samples += static_cast<std::int64_t>(chunk.size());

        // Counted in samples, 20 s of stereo at 48000 Hz being 1,920,000. Cutting moves everything
        // that is kept, so it waits until twice that has piled up and then goes back to 20 s.
        const auto kept = static_cast<std::size_t>(kKeptSeconds * sampleRate * 2);
        if (mixed.size() > 2 * kept) mixed.erase(mixed.begin(), mixed.end() - static_cast<std::ptrdiff_t>(kept));
        mixed.insert(mixed.end(), chunk.begin(), chunk.end());
    }
};

// The kind of output is chosen once, here. If opening fails, output_ stays null, which the other
// methods treat as silence.
AudioSystem::AudioSystem() : master_(Mixer::Master()) {
    switch (Host().sound) {
        case SoundOutput::None: break;
        case SoundOutput::Device: output_ = Output::OpenDevice(); break;
        case SoundOutput::Loopback: output_ = Output::OpenLoopback(); break;
    }
    if (output_) output_->SetVoiceCount(voiceLimit_);
}

// Output is complete only from its definition above, and destroying output_ needs the complete
// type.
AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioSystem::Output> AudioSystem::Output::OpenDevice() {
    ALCdevice* const device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Info("No sound device: the game is silent");
        return nullptr;
    }
    ALCcontext* const context = alcCreateContext(device, nullptr);
    if (!context) {
        Log::Info("The sound device refused a context: the game is silent");
        // Until an Output exists, nothing else closes the device, so each failing path has to do
        // it.
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<Output>(device, context);
}

std::unique_ptr<AudioSystem::Output> AudioSystem::Output::OpenLoopback() {
    // These belong to an extension and are looked up at run time. If any is missing, no device is
    // opened and the game stays silent.
    const auto open =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    const auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* const device = open && render && supported ? open(nullptr) : nullptr;
    if (!device || !supported(device, kLoopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        Log::Info("No loopback sound output: the game is silent");
        if (device) alcCloseDevice(device);
        return nullptr;
    }
    // Plain stereo panning, so that what is measured doesn't hang on the machine's settings.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kLoopbackRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* const context = alcCreateContext(device, attributes);
    if (!context) {
        Log::Info("No loopback sound output: the game is silent");
        alcCloseDevice(device);
        return nullptr;
    }
    auto output = std::make_unique<Output>(device, context);
    // Setting render is what marks the output as loopback for Mix. Mix sizes its chunk for two
    // float channels, so it relies on the format asked for above.
    output->render = render;
    return output;
}

void AudioSystem::Update() {
    // Real time, so that sounds keep their pace when the game's time is scaled. The order below is
    // needed: gains depend on the ear, and the candidates refer to playbacks by index, which
    // AdvanceTime makes stale when it erases ended ones. Mix runs before it because a loopback
    // voice moves on only when samples are rendered.
    const float delta = Time::RealDelta();
    if (output_) output_->Use();
    const Ear ear = Listen(delta);
    Gather(ear, delta);
    GiveVoices();
    if (output_) output_->Mix(delta, meter_, mixed_);
    AdvanceTime(delta);
    if (output_) output_->SweepBuffers(delta);
}

AudioSystem::Ear AudioSystem::Listen(float deltaSeconds) {
    // Drops the handles whose listener no longer exists; the search below dereferences the rest.
    // Without a working listener a default Ear is returned.
    std::erase(listeners_, nullptr);
    const auto working = std::ranges::find_if(
        listeners_, [](const Ref<AudioListener>& listener) { return listener->IsActiveAndEnabled(); });
    if (working == listeners_.end()) return {};

    AudioListener& listener = **working;
    // Velocity is the movement since the last frame: 1 m in 0.02 s is 50 m/s. A listener just
    // enabled has no earlier place and counts as still, as does any listener when no time has
    // passed.
    const Ear ear{listener.object.Position(), listener.object.Rotation(),
                  listener.placed_ && deltaSeconds > 0
                      ? (listener.object.Position() - listener.lastPosition_) / deltaSeconds
                      : kZero};
    listener.lastPosition_ = ear.position;
    listener.placed_ = true;
    return ear;
}

bool AudioSystem::IsHeld(const AudioSource& source) const {
    return source.paused_ || (listenerPaused && !source.ignoreListenerPause);
}

// Positions and velocities are kept up even for paused sources, so that movement during a pause
// doesn't show up as one burst of Doppler at the end.
void AudioSystem::Gather(const Ear& ear, float deltaSeconds) {
    candidates_.clear();
    std::erase(sources_, nullptr);
    for (const Ref<AudioSource>& handle : sources_) {
        AudioSource& source = *handle;
        const Vec3 position = source.object.Position();
        source.velocity_ =
            source.placed_ && deltaSeconds > 0 ? (position - source.lastPosition_) / deltaSeconds : kZero;
        source.lastPosition_ = position;
        source.placed_ = true;

        for (std::size_t index = 0; index < source.playbacks_.size(); ++index) {
            AudioSource::Playback& playback = source.playbacks_[index];
            const std::size_t before = candidates_.size();
            if (IsHeld(source)) {
                playback.rate = 0;
            } else {
                Measure(ear, source, playback, index);
            }
            // No new candidate means that the sound is paused, inaudible or standing still. Its
            // voice goes back now; playback.time stays, and a later voice starts from there.
            if (candidates_.size() == before) source.ReleaseVoice(playback);
        }
    }
}

void AudioSystem::Measure(const Ear& ear, AudioSource& source, AudioSource::Playback& playback, std::size_t index) {
    const float blend = Clamp01(source.spatialBlend);
    const Vec3 position = source.object.Position();
    // Turned into the listener's own axes, as the voices are placed relative to the listener.
    const Vec3 offset = Inverse(ear.rotation) * (position - ear.position);
    const float doppler =
        Lerp(1.f, DopplerShift(position, source.velocity_, ear.position, ear.velocity, source.dopplerLevel), blend);
    // Set before the early return below, because AdvanceTime needs it to keep time for sounds that
    // are too quiet to mix. A pitch of 2 with a shift of 3 would be 6 and is held to 4.
    playback.rate = source.pitch > 0 ? std::min(source.pitch * doppler, kMaxPitch) : 0;

    const bool stereo = playback.clip->Channels() == 2;
    const MixerGroup& group = source.mixerGroup ? *source.mixerGroup : *master_;
    // A mono sound in 2D is spread all round and loses about 0.707 on the way to each ear, so it
    // is lifted by 1 / 0.707, about 1.41. The lift fades to none as the blend reaches 3D.
    const float gain = (source.mute ? 0 : std::max(source.volume, 0.f)) * playback.volumeScale *
                       group.EffectiveVolume() * (source.ignoreListenerVolume ? 1 : std::max(listenerVolume, 0.f)) *
                       Lerp(1.f, Attenuation(source, Length(offset)), blend) *
                       (stereo ? 1 : Lerp(1 / kSpreadLoss, 1, blend));
    if (gain < kInaudible || playback.rate <= 0) return;

    const float rank = playback.voice >= 0 ? gain * kKeepVoiceBonus : gain;
    // The spread goes from the full circle at blend 0 through pi at 0.5 to a point at 1. The
    // list's size before the push serves as the order that settles ties.
    candidates_.push_back({&source, index, candidates_.size(),
                           std::clamp(source.priority, AudioSource::kHighestPriority, AudioSource::kLowestPriority),
                           rank, gain, playback.rate, ToOutputSpace(Normalized(offset)), (1 - blend) * kFullSpread,
                           stereo});
}

void AudioSystem::GiveVoices() {
    const std::size_t voices = output_ ? output_->voices.size() : 0;
    // Priority outweighs loudness altogether: a sound of priority 0 at gain 0.01 goes before one
    // of priority 128 at gain 1. The order decides the rest, since the sort isn't stable and equal
    // sounds could otherwise trade places between frames.
    std::ranges::sort(candidates_, [](const Candidate& a, const Candidate& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.rank != b.rank) return a.rank > b.rank;
        return a.order < b.order;
    });
    const std::size_t chosen = std::min(voices, candidates_.size());
    // First hand back the voices of those that lost, so that the winners find them free.
    for (std::size_t rank = chosen; rank < candidates_.size(); ++rank) {
        const Candidate& loser = candidates_[rank];
        loser.source->ReleaseVoice(loser.source->playbacks_[loser.playback]);
    }
    for (std::size_t rank = 0; rank < chosen; ++rank) {
        const Candidate& winner = candidates_[rank];
        AudioSource::Playback& playback = winner.source->playbacks_[winner.playback];
        const bool fresh = playback.voice < 0;
        if (fresh) playback.voice = output_->Acquire(playback.clip);
        // Acquire found no free voice; the sound stays silent and tries again next frame.
        if (playback.voice < 0) continue;
        // A one-shot doesn't loop, whatever the source's setting.
        output_->Apply(playback.voice, winner, playback.main && winner.source->loop);
        if (fresh) output_->Start(playback.voice, playback.time);
    }
}

// A voiced playback takes its time from the mixer, an unvoiced one adds the frame's time
// multiplied by its rate. A voice that stopped by itself means the end, unless the sound loops;
// then it gives up the voice and is moved on by hand.
void AudioSystem::AdvanceTime(float deltaSeconds) {
    for (const Ref<AudioSource>& handle : sources_) {
        if (!handle) continue;
        AudioSource& source = *handle;
        if (IsHeld(source)) continue;
        auto& playbacks = source.playbacks_;
        for (std::size_t index = 0; index < playbacks.size();) {
            AudioSource::Playback& playback = playbacks[index];
            const bool looping = playback.main && source.loop;
            bool ended = false;
            // A voice index of 0 or above comes only from an output's Acquire, so output_ is there
            // whenever Follow is called.
            if (playback.voice < 0 || !output_->Follow(playback.voice, playback.time)) {
                const bool wasVoiced = playback.voice >= 0;
                source.ReleaseVoice(playback);
                if (wasVoiced && !looping) {
                    ended = true;
                } else {
                    const double length = playback.clip->Length();
                    playback.time += static_cast<double>(deltaSeconds) * playback.rate;
                    if (playback.time >= length) {
                        ended = !looping;
                        // In a clip of 2 s, 1.9 s plus 0.2 s gives 2.1 and wraps to 0.1; fmod also
                        // covers a step longer than the clip.
                        if (looping) playback.time = std::fmod(playback.time, length);
                    }
                }
            }
            if (ended) {
                // The next playback moves into this index, so it isn't raised. An ended one no
                // longer holds a voice at this point.
                playbacks.erase(playbacks.begin() + static_cast<std::ptrdiff_t>(index));
            } else {
                ++index;
            }
        }
    }
}

void AudioSystem::Register(AudioSource& source) {
    // A source listed twice would be measured twice and its time would run at double speed.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::Register(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.emplace_back(listener);
}

void AudioSystem::Unregister(AudioListener& listener) { std::erase(listeners_, &listener); }

// An index that is out of range, or any index without an output, is ignored. Components call this
// outside Update too, when another output's context may be current, hence Use.
void AudioSystem::ReleaseVoice(int voice) {
    if (!output_ || voice < 0 || voice >= static_cast<int>(output_->voices.size())) return;
    output_->Use();
    output_->Release(voice);
}

bool AudioSystem::HasOutput() const { return output_ != nullptr; }

int AudioSystem::SampleRate() const { return output_ ? output_->sampleRate : 0; }

void AudioSystem::SetVoiceLimit(int voices) {
    voiceLimit_ = std::max(voices, 0);
    if (!output_) return;
    // Shrinking deletes voices from the back whether busy or not, so all are handed back first;
    // otherwise playbacks would keep indices past the end. The next update gives them out again at
    // each sound's own time.
    for (const Ref<AudioSource>& source : sources_) {
        if (!source) continue;
        for (AudioSource::Playback& playback : source->playbacks_) source->ReleaseVoice(playback);
    }
    output_->Use();
    output_->SetVoiceCount(static_cast<std::size_t>(voiceLimit_));
}

int AudioSystem::VoicesInUse() const {
    return output_ ? static_cast<int>(std::ranges::count(output_->voices, true, &Output::Voice::busy)) : 0;
}

// The exchange leaves mixed_ empty, so the following call returns just what is mixed after this
// one.
MixedSound AudioSystem::TakeMixed() { return {SampleRate(), std::exchange(mixed_, {})}; }

// The components' and the host's way in.

float MixedSound::Rms() const {
    if (samples.empty()) return 0;
    // Summed in double, because small squares would get lost when added to a large float total.
    double sum = 0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float MixedSound::Rms(int channel) const {
    // An unknown channel gives 0, like an empty recording.
    if (Frames() == 0 || channel < 0 || channel > 1) return 0;
    double sum = 0;
    for (std::size_t frame = 0; frame < Frames(); ++frame) {
        const float sample = samples[frame * 2 + static_cast<std::size_t>(channel)];
        sum += static_cast<double>(sample) * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(Frames())));
}

float SoundMeter::RmsSince(const SoundMeter& earlier) const {
    // `earlier` has to be a reading taken before this one; otherwise the count isn't positive and
    // the result is 0. From sums 10 and 14 over 100 and 116 samples it is sqrt(4 / 16) = 0.5. The
    // max keeps a negative difference out of the root.
    const std::int64_t count = samples - earlier.samples;
    return count > 0 ? static_cast<float>(std::sqrt(std::max(0.0, sumOfSquares - earlier.sumOfSquares) / count)) : 0;
}

namespace Audio {

// These reach the same shared AudioSystem that sources and listeners register with.
void Update() { Shared<AudioSystem>().Update(); }
bool HasOutput() { return Shared<AudioSystem>().HasOutput(); }
int SampleRate() { return Shared<AudioSystem>().SampleRate(); }
int VoiceLimit() { return Shared<AudioSystem>().VoiceLimit(); }
void SetVoiceLimit(int voices) { Shared<AudioSystem>().SetVoiceLimit(voices); }
int VoicesInUse() { return Shared<AudioSystem>().VoicesInUse(); }
MixedSound TakeMixed() { return Shared<AudioSystem>().TakeMixed(); }
SoundMeter Meter() { return Shared<AudioSystem>().Meter(); }

}  // namespace Audio

}  // namespace slipline
