/*
 * Turns the vehicle's state into sound, once a frame and on calls for contacts and tyres. Looping
 * sources are made when first needed, kept in their sound's record and then steered by volume and
 * pitch, while one-shots such as shifts and crashes get a new source that removes itself. Both
 * kinds pass through Create, which puts them under one holder below the part's object. That lets
 * switching the part off gather them all, save which were active and restore them later.
 */
#include "vehicle/audio/audio.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/addons/nos.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/audio/audio_source.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/settings/settings.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kVolumeEasing = 80;       ///< Per second.
constexpr float kPitchEasing = 60;        ///< Per second.
constexpr float kFullReverseSpeed = -40;  ///< km/h.
constexpr float kFullWindSpeed = 200;     ///< km/h.
constexpr float kWindShare = 0.2f;        ///< Of the wind's maxVolume, at full speed.
constexpr float kFullBrakeWheelRpm = 50;  ///< A wheel turning slower squeals less.
constexpr float kFlatRumblePerRpm = 0.001f;
constexpr float kFullCrashImpulse = 20000;                    ///< N·s: a 1350 kg car into a wall at about 50 km/h.
constexpr float kFlatMinDistance = 1, kFlatMaxDistance = 15;  ///< m.
constexpr float kTyreHissMinDistance = 5, kTyreHissMaxDistance = 50;  ///< m.

/// Rises from 0 at the ends of a layer's band to 1 in its middle.
float LayerVolume(float rpm, float minRPM, float maxRPM) {
    // Written as a negation so that a NaN rpm also gives 0, and a band with equal ends leaves
    // before the division. In a band of 2000 to 7000, 3000 rpm gives t = 0.2 and a volume of 0.4;
    // 4500 gives 1.
    if (!(rpm > minRPM && rpm < maxRPM)) return 0;
    const float t = (rpm - minRPM) / (maxRPM - minRPM);
    return t <= 0.5f ? 2 * t : 1 - 2 * (t - 0.5f);
}

bool IsPlaying(const AudioSource* source) { return source && source->IsPlaying(); }

}  // namespace

void QVX_Audio::SetUpDefaults(const QVX_Settings* settings) {
    // The clips are named by pointers to members, so the table can be built without settings; the
    // pointers are followed only when there are some.
    struct Layer {
        AudioClipRef QVX_Settings::*on;
        AudioClipRef QVX_Settings::*off;
        float minPitch, maxPitch, minRPM, maxRPM, maxVolume;
    };
    // Neighbouring bands overlap, which makes the crossfade: at 3000 rpm the low layer gives 0.5 *
    // 0.6 = 0.3 and the medium one 0.4 * 0.65 = 0.26, while the high and idle layers are silent.
    const Layer layers[kEngineLayers] = {
        {&QVX_Settings::engineLowClipOn, &QVX_Settings::engineLowClipOff, 0.85f, 1.45f, 0, 4000, 0.6f},
        {&QVX_Settings::engineMedClipOn, &QVX_Settings::engineMedClipOff, 0.85f, 1.75f, 2000, 7000, 0.65f},
        {&QVX_Settings::engineHighClipOn, &QVX_Settings::engineHighClipOff, 0.9f, 1.3f, 5000, 8000, 0.7f},
        {&QVX_Settings::engineIdleClipOn, &QVX_Settings::engineIdleClipOff, 0.55f, 1.55f, 0, 1200, 0.6f},
    };
    constexpr float kLayerMinDistance = 10, kLayerMaxDistance = 120;
    engineSounds.clear();
    for (const Layer& layer : layers) {
        engineSounds.push_back({.audioClipOn = settings ? settings->*layer.on : nullptr,
                                .audioClipOff = settings ? settings->*layer.off : nullptr,
                                .minPitch = layer.minPitch,
                                .maxPitch = layer.maxPitch,
                                .minRPM = layer.minRPM,
                                .maxRPM = layer.maxRPM,
                                .minDistance = kLayerMinDistance,
                                .maxDistance = kLayerMaxDistance,
                                .maxVolume = layer.maxVolume});
    }
    // Set before the early return, so the rumble's record exists even without settings, and
    // because the list below dereferences the optional to take its address.
    wheelFlatSound = FlatSound{};
    if (!settings) return;
    audioMixer = settings->audioMixer;
    // A clip is taken only where the settings hold one.
    for (auto [into, from] : {std::pair{&gearboxSound, &settings->gearClips},
                              {&crashSound, &settings->crashClips},
                              {&exhaustFlameSound, &settings->exhaustFlameClips},
                              {&blowSound, &settings->blowoutClip}}) {
        if (!from->empty()) into->audioClips = *from;
    }
    // The pairs hold the records' addresses, so the clips land in the members themselves. A clip
    // missing from the settings leaves the record's own in place.
    for (auto [into, from] : {std::pair{&engineStart, settings->engineStartClip},
                              {&reverseSound, settings->reversingClip},
                              {&windSound, settings->windClip},
                              {&brakeSound, settings->brakeClip},
                              {&nosSound, settings->NOSClip},
                              {&turboSound, settings->turboClip},
                              {&wheelDeflateSound, settings->wheelDeflateClip},
                              {&wheelInflateSound, settings->wheelInflateClip},
                              {&*wheelFlatSound, settings->wheelFlatClip}}) {
        if (from) into->audioClips = from;
    }
}

void QVX_Audio::OnStart() { StartRoutine(TakeAllAudioSources()); }

// Runs as a routine, so the list is taken after the first physics step and not during OnStart.
Routine QVX_Audio::TakeAllAudioSources() {
    co_await PhysicsStep();
    GatherAudioSources();
}

void QVX_Audio::GatherAudioSources() {
    allAudioSources.clear();
    // Inactive objects are included, or sources already switched off would be missing from the
    // list and from the saved states.
    for (AudioSource* const source : object.GetAllInChildren<AudioSource>(Inactive::Include)) {
        allAudioSources.emplace_back(*source);
    }
}

void QVX_Audio::OnDisable() {
    QVX_Component::OnDisable();
    // Sources are made as they are first needed, mostly after the list was taken: those are switched off too.
    GatherAudioSources();
    // Entry i belongs to source i of the list just gathered, so the two must keep the same length
    // and order until OnEnable reads them.
    audioStatesBeforeDisabling.assign(allAudioSources.size(), false);
    for (std::size_t i = 0; i < allAudioSources.size(); ++i) {
        if (AudioSource* const source = allAudioSources[i]) {
            // The object's own switch is saved before it is turned off; in the other order every
            // state would read as off.
            audioStatesBeforeDisabling[i] = source->object.IsActiveSelf();
            source->object.SetActive(false);
        }
    }
}

void QVX_Audio::OnEnable() {
    QVX_Component::OnEnable();
    // Before the first switching off there are no saved states, so nothing is touched. A list
    // whose length no longer matches the states is left alone too, since the indices would not
    // pair up.
    if (allAudioSources.empty() || allAudioSources.size() != audioStatesBeforeDisabling.size()) return;
    for (std::size_t i = 0; i < allAudioSources.size(); ++i) {
        if (AudioSource* const source = allAudioSources[i]) source->object.SetActive(audioStatesBeforeDisabling[i]);
    }
}

void QVX_Audio::OnFrame() {
    // The five steps below dereference the vehicle without asking again, so they may run only
    // after this check.
    if (!CarController()) return;
    Engine();
    Gearbox();
    Wheel();
    Exhaust();
    Others();
}

// The clip must not be empty, as its name becomes the source's; callers test for one first. The
// new source starts at the part's pose, and the offset is then applied relative to the holder.
AudioSource& QVX_Audio::Create(const AudioClipRef& clip, Vec3 localPosition, float minDistance, float maxDistance,
                               float volume, bool loop, bool playNow, bool destroyAfterFinished) {
    AudioSource& source = QVX_AudioSource::NewAudioSource(audioMixer, object, clip->Name(), minDistance, maxDistance,
                                                          volume, clip, loop, playNow, destroyAfterFinished);
    source.object.SetLocalPosition(localPosition);
    return source;
}

// Fits any record with a local position and the two distances. Volume is passed apart, since many
// loops start at 0 and are raised later.
template <class Record>
AudioSource& QVX_Audio::Create(const Record& sound, const AudioClipRef& clip, float volume, bool loop, bool playNow,
                               bool destroyAfterFinished) {
    return Create(clip, sound.localPosition, sound.minDistance, sound.maxDistance, volume, loop, playNow,
                  destroyAfterFinished);
}

void QVX_Audio::LerpSource(AudioSource* source, float targetVolume, float targetPitch) {
    if (!source || !source->clip) return;
    const float dt = Time::Delta();
    // The step is a share of the remaining gap, clamped so that a long frame cannot overshoot. At
    // 200 frames a second the volume closes 80 / 200 = 0.4 of the gap per frame; at 80 or fewer it
    // reaches the target at once.
    source->volume += (targetVolume - source->volume) * Clamp01(dt * kVolumeEasing);
    source->pitch += (targetPitch - source->pitch) * Clamp01(dt * kPitchEasing);
}

void QVX_Audio::Engine() {
    QVX_CarController& vehicle = *CarController();
    const QVX_Engine* const engine = vehicle.Engine();
    if (!engine) return;

    if (engineStart.audioClips) {
        if (!engineStart.audioSource) {
            engineStart.audioSource =
                Create(engineStart, engineStart.audioClips, engineStart.maxVolume, false, false, false);
        }
        // The test for playing keeps the clip from restarting each frame while the engine is still
        // starting. A start that outlasts the clip plays it again.
        if (AudioSource* const start = engineStart.audioSource; start && !start->IsPlaying() && engine->engineStarting)
            start->Play();
    }

    const float rpm = vehicle.engineRPM;
    const float throttle = vehicle.throttleInput_V;
    for (EngineSound& layer : engineSounds) {
        if (layer.audioClipOn && !layer.audioSourceOn) {
            layer.audioSourceOn = Create(layer.audioClipOn, layer.localPosition, layer.minDistance, layer.maxDistance,
                                         0, true, false, false);
        }
        if (layer.audioClipOff && !layer.audioSourceOff) {
            layer.audioSourceOff = Create(layer.audioClipOff, layer.localPosition, layer.minDistance, layer.maxDistance,
                                          0, true, false, false);
        }
        // The layers are made without playing and started here, which also revives one that has
        // stopped. They keep looping at volume 0 outside their band.
        for (AudioSource* const source : {layer.audioSourceOn.Get(), layer.audioSourceOff.Get()}) {
            if (source && !source->IsPlaying()) source->Play();
        }
        const float volume = LayerVolume(rpm, layer.minRPM, layer.maxRPM) * layer.maxVolume;
        // A band of no width would divide by zero, so it takes the lowest pitch. The low layer at
        // 3000 rpm has t = 0.75 and a pitch of 0.85 + 0.6 * 0.75 = 1.3.
        const float t = layer.minRPM == layer.maxRPM ? 0 : (rpm - layer.minRPM) / (layer.maxRPM - layer.minRPM);
        const float pitch = layer.minPitch + (layer.maxPitch - layer.minPitch) * Clamp01(t);
        // The throttle shares the layer's volume between the two loops: at 0.25 throttle and a
        // volume of 0.3, the on loop aims for 0.075 and the off loop for 0.225.
        LerpSource(layer.audioSourceOn, Clamp01(throttle * volume), pitch);
        LerpSource(layer.audioSourceOff, Clamp01((1 - throttle) * volume), pitch);
    }

    if (turboSound.audioClips) {
        if (!turboSound.audioSource) {
            turboSound.audioSource = Create(turboSound, turboSound.audioClips, 0, true, true, false);
        }
        if (AudioSource* const turbo = turboSound.audioSource) {
            turbo->volume = turboSound.maxVolume * Clamp01(engine->turboChargePsi / engine->maxTurboChargePsi);
        }
    }

    if (!blowSound.audioClips.empty()) {
        if (!blowSound.audioSource) {
            // The frame that makes the source does not play it; a blow-off is heard from the next
            // frame on. Each one draws a new clip, and one still sounding is not cut short.
            blowSound.audioSource =
                Create(blowSound, blowSound.audioClips.front(), blowSound.maxVolume, false, false, false);
        } else if (engine->turboBlowOut && !blowSound.audioSource->IsPlaying()) {
            blowSound.audioSource->clip = Random().Pick(blowSound.audioClips);
            blowSound.audioSource->Play();
        }
    }
}

void QVX_Audio::Gearbox() {
    QVX_CarController& vehicle = *CarController();
    if (!vehicle.Gearbox()) return;

    if (!gearboxSound.audioClips.empty()) {
        if (vehicle.currentGear != lastGear) {
            // Each shift gets a source of its own, so quick shifts overlap instead of cutting each
            // other off.
            Create(gearboxSound, Random().Pick(gearboxSound.audioClips), gearboxSound.maxVolume, false, true, true);
        }
        lastGear = vehicle.currentGear;
    }

    if (reverseSound.audioClips) {
        if (!reverseSound.audioSource) {
            reverseSound.audioSource = Create(reverseSound, reverseSound.audioClips, 0, true, true, false);
        }
        if (AudioSource* const reverse = reverseSound.audioSource) {
            // Both numbers are negative in reverse: -20 km/h gives 0.5, so with the default
            // pitches the whine is at 0.9. Driving forward gives a negative ratio, clamped to
            // silence.
            const float r = Clamp01(vehicle.speed / kFullReverseSpeed);
            reverse->volume = r * reverseSound.maxVolume;
            reverse->pitch = reverseSound.minPitch + (reverseSound.maxPitch - reverseSound.minPitch) * r;
        }
    }
}

void QVX_Audio::Wheel() {
    QVX_CarController& vehicle = *CarController();
    const std::vector<Ref<QVX_WheelCollider>>& wheels = vehicle.AllWheelColliders();
    if (wheels.empty()) return;

    if (brakeSound.audioClips) {
        if (!brakeSound.audioSource) {
            brakeSound.audioSource = Create(brakeSound, brakeSound.audioClips, 0, true, true, false);
        }
        const QVX_Axle* const front = vehicle.FrontAxle();
        const WheelCollider* const left =
            front && front->leftWheelCollider ? front->leftWheelCollider->WheelCollider() : nullptr;
        const WheelCollider* const right =
            front && front->rightWheelCollider ? front->rightWheelCollider->WheelCollider() : nullptr;
        // Without both front colliders the volume stays as it last was.
        if (AudioSource* const brake = brakeSound.audioSource; brake && left && right) {
            // Loudness is the product of how hard the front wheels brake and how fast they turn.
            // Half the torque at an average of 25 rpm gives 0.5 * 0.5 = 0.25 of the maximum, and a
            // standing wheel is silent.
            const float b = Clamp01((left->brakeTorque + right->brakeTorque) / (2 * front->maxBrakeTorque));
            const float s = Clamp01((left->Rpm() + right->Rpm()) / 2 / kFullBrakeWheelRpm);
            brake->volume = brakeSound.maxVolume * Clamp01(b * s);
        }
    }

    if (!wheelFlatSound || !wheelFlatSound->audioClips) return;
    FlatSound& flat = *wheelFlatSound;
    const bool anyFlat =
        std::ranges::any_of(wheels, [](const Ref<QVX_WheelCollider>& wheel) { return wheel && wheel->deflated; });
    AudioSource* const rumble = flat.audioSource;
    // With no tyre flat the rumble stops but its source is kept for the next one.
    if (!anyFlat) {
        if (IsPlaying(rumble)) rumble->Stop();
        return;
    }
    // The local pointer is still null after the making, so the frame ends here and the next one
    // sets the volume and starts the loop.
    if (!rumble) {
        flat.audioSource =
            Create(flat.audioClips, flat.localPosition, kFlatMinDistance, kFlatMaxDistance, 0, true, false, false);
        return;
    }
    // A value of 600 gives 0.6, and anything from 1000 up gives full volume. Off the ground only
    // the volume drops, so the loop carries on at landing.
    rumble->volume = std::min(1.f, std::abs(vehicle.tractionWheelRPM2EngineRPM * kFlatRumblePerRpm));
    if (!vehicle.IsGrounded()) rumble->volume = 0;
    if (!rumble->IsPlaying()) rumble->Play();
}

void QVX_Audio::Exhaust() {
    QVX_OtherAddons* const addons = CarController()->OtherAddonsManager();
    if (!addons) return;
    if (const QVX_Nos* const nos = addons->Nos(); nos && nosSound.audioClips) {
        if (!nosSound.audioSource) nosSound.audioSource = Create(nosSound, nosSound.audioClips, 0, true, true, false);
        // The loop runs all the time, and nitrous use merely switches its volume between 0 and the
        // maximum.
        if (AudioSource* const hiss = nosSound.audioSource)
            hiss->volume = (nos->nosInUse ? 1.f : 0.f) * nosSound.maxVolume;
    }
    // The pops follow the first exhaust of the holder's exhausts add-on: ExhaustPops, once a vehicle carries one.
}

void QVX_Audio::ExhaustPops(bool popping) {
    if (exhaustFlameSound.audioClips.empty()) return;
    AudioSource* const pops = exhaustFlameSound.audioSource;
    if (!pops) {
        exhaustFlameSound.audioSource =
            Create(exhaustFlameSound, Random().Pick(exhaustFlameSound.audioClips), 0, true, true, false);
        return;
    }
    // Nothing changes while playing and popping agree; a clip is drawn only when a stopped source
    // starts.
    if (!pops->IsPlaying() && popping) {
        pops->clip = Random().Pick(exhaustFlameSound.audioClips);
        pops->volume = exhaustFlameSound.maxVolume;
        pops->Play();
    } else if (pops->IsPlaying() && !popping) {
        pops->Stop();
    }
}

void QVX_Audio::Others() {
    if (!windSound.audioClips) return;
    if (!windSound.audioSource) windSound.audioSource = Create(windSound, windSound.audioClips, 0, true, true, false);
    if (AudioSource* const wind = windSound.audioSource) {
        // At 100 km/h with the default maximum of 0.1 this gives 0.5 * 0.1 * 0.2 = 0.01.
        wind->volume = Clamp01(CarController()->absoluteSpeed() / kFullWindSpeed) * windSound.maxVolume * kWindShare;
    }
}

void QVX_Audio::OnCollision(const Contact& collision) {
    if (crashSound.audioClips.empty()) return;
    // An impulse of 10000 N·s plays at half the maximum, and anything from 20000 up at the
    // maximum.
    const float volume = std::min(1.f, Length(collision.impulse) / kFullCrashImpulse) * crashSound.maxVolume;
    AudioSource& crash = Create(crashSound, Random().Pick(crashSound.audioClips), volume, false, true, true);
    // A contact without points leaves the sound at its record's place.
    if (!collision.points.empty()) crash.object.SetPosition(collision.points.front().position);
}

void QVX_Audio::DeflateWheel() {
    if (!wheelDeflateSound.audioClips) return;
    // A one-shot per call, so several tyres can hiss at once.
    Create(wheelDeflateSound.audioClips, wheelDeflateSound.localPosition, kTyreHissMinDistance, kTyreHissMaxDistance, 1,
           false, true, true);
}

void QVX_Audio::InflateWheel() {
    if (!wheelInflateSound.audioClips) return;
    Create(wheelInflateSound.audioClips, wheelInflateSound.localPosition, kTyreHissMinDistance, kTyreHissMaxDistance, 1,
           false, true, true);
}

void QVX_Audio::DisableEngineSounds() {
    for (EngineSound& layer : engineSounds) {
        for (AudioSource* const source : {layer.audioSourceOn.Get(), layer.audioSourceOff.Get()}) {
            if (source) source->object.Destroy();
        }
    }
    // The layers must go along with their sources, or the next frame's Engine would make the
    // sources again.
    engineSounds.clear();
}

}  // namespace slipline
