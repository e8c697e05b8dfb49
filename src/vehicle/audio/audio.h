#pragma once

#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/physics/contact.h"
#include "platform/scene/routine.h"
#include "vehicle/core/component.h"

namespace slipline {

/// The vehicle part that makes the car's sounds: engine layers crossfaded by rpm and split between throttle on and off,
/// the start, gear shifts, crashes, the reversing whine, wind, brakes, nitrous, turbo and blow-off, exhaust pops and
/// the tyre's deflate, inflate and flat rumble. Each sound's source is made the first frame it is needed, below the
/// part's object; the part reads the vehicle's public state each frame, and the vehicle calls it for contacts and
/// tyres.
class QVX_Audio : public QVX_SinglePart<QVX_Audio> {
public:
    /// One engine layer: loops of the engine on and off throttle, recorded near one rpm. It is heard between `minRPM`
    /// and `maxRPM`, loudest halfway, and its pitch follows the rpm from `minPitch` to `maxPitch`.
    struct EngineSound {
        AudioClipRef audioClipOn, audioClipOff;
        Ref<AudioSource> audioSourceOn, audioSourceOff;
        Vec3 localPosition{0, 0, 1.5f};  ///< m, in the vehicle's space.
        float minPitch = 0.1f;
        float maxPitch = 1;
        float minRPM = 600;
        float maxRPM = 8000;
        float minDistance = 10;   ///< m.
        float maxDistance = 200;  ///< m.
        float maxVolume = 1;
    };

    /// Any other sound: its clip (or clips to pick from), where on the car it sounds, how far it carries, and how loud
    /// it may get. Pitches are used by the sounds that bend theirs.
    template <class Clips>
    struct Sound {
        Clips audioClips;
        Ref<AudioSource> audioSource;
        Vec3 localPosition;       ///< m, in the vehicle's space.
        float minDistance = 10;   ///< m.
        float maxDistance = 100;  ///< m.
        float minPitch = 1;
        float maxPitch = 1;
        float maxVolume = 1;
    };
    using OneClip = Sound<AudioClipRef>;
    using ManyClips = Sound<std::vector<AudioClipRef>>;
    using EngineStart = OneClip;
    using GearboxSound = ManyClips;
    using CrashSound = ManyClips;
    using ReverseSound = OneClip;
    using WindSound = OneClip;
    using BrakeSound = OneClip;
    using NosSound = OneClip;
    using TurboSound = OneClip;
    using ExhaustFlameSound = ManyClips;
    using BlowSound = ManyClips;
    using DeflateSound = OneClip;
    using InflateSound = OneClip;
    using FlatSound = OneClip;

    static constexpr int kEngineLayers = 4;  ///< Low, medium, high and idle.

    MixerGroupRef audioMixer;  ///< Empty: straight to the master group.
    std::vector<EngineSound> engineSounds = std::vector<EngineSound>(kEngineLayers);
    EngineStart engineStart{.localPosition = {0, 0, 1.5f}};
    GearboxSound gearboxSound{.minDistance = 1, .maxDistance = 10};
    int lastGear = 0;
    CrashSound crashSound;
    ReverseSound reverseSound{.minPitch = 0.8f, .maxPitch = 1};
    WindSound windSound{.maxVolume = 0.1f};
    BrakeSound brakeSound{.maxVolume = 0.25f};
    NosSound nosSound;
    TurboSound turboSound{.localPosition = {0, 0, 1.5f}};
    ExhaustFlameSound exhaustFlameSound{.localPosition = {0, -0.5f, -2}};
    BlowSound blowSound{.localPosition = {0, 0, -1.5f}, .minDistance = 1, .maxDistance = 20, .maxVolume = 0.2f};
    DeflateSound wheelDeflateSound{.localPosition = {0, 0, 1}, .maxDistance = 20};
    InflateSound wheelInflateSound;
    /// Absent unless set up: the rumble of a flat tyre.
    std::optional<FlatSound> wheelFlatSound;
    /// Every source below the part, taken one physics step after start and again when the part is switched off; they
    /// are switched off with it, and back to what they were when it is switched on.
    std::vector<Ref<AudioSource>> allAudioSources;
    std::vector<bool> audioStatesBeforeDisabling;

    /// What a part gets when it is first put on a vehicle: the settings' mixer group and clips, four engine layers
    /// (low, medium, high, idle) over the rpm bands that suit most engines, and a flat-tyre rumble.
    void SetUpDefaults(const QVX_Settings* settings);

    /// A crash, as loud as the impact was hard. Called by the vehicle for each contact that begins.
    void OnCollision(const Contact& collision);
    /// The hiss of a tyre going flat, and of one pumped up again. Called by the vehicle.
    void DeflateWheel();
    void InflateWheel();
    /// Removes the engine layers' sources, and the layers.
    void DisableEngineSounds();
    void Reload() override {}

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Engine();
    void Gearbox();
    void Wheel();
    void Exhaust();
    /// Pops while the first exhaust is popping.
    void ExhaustPops(bool popping);
    void Others();
    Routine TakeAllAudioSources();
    void GatherAudioSources();

    /// A source for a sound at its place on the car.
    template <class Record>
    AudioSource& Create(const Record& sound, const AudioClipRef& clip, float volume, bool loop, bool playNow,
                        bool destroyAfterFinished);
    AudioSource& Create(const AudioClipRef& clip, Vec3 localPosition, float minDistance, float maxDistance,
                        float volume, bool loop, bool playNow, bool destroyAfterFinished);
    /// Eases a source towards a volume and pitch.
    static void LerpSource(AudioSource* source, float targetVolume, float targetPitch);
};

}  // namespace slipline
