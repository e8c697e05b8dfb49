// The traffic car's engine sound, on and off throttle, and its horn.

#include "platform/audio/audio_source.h"
#include "traffic/car/car_controller.h"

namespace slipline {
namespace {

// Each frame, mixes two engine sounds by throttle, pitches both by engine speed, and counts the
// wait behind a slow car until the horn is due. The wait lives in waitForHorn between frames and
// stands still while sounding is off.
constexpr float kHornPatience = 10;    // s behind a slow car before the horn sounds
constexpr float kSlowAheadSpeed = 10;  // km/h

void StopIfPlaying(AudioSource* source) {
    if (source && source->IsPlaying()) source->Stop();
}

}  // namespace

void GNV_CarController::Audio() {
    if (!sounding) {
        StopIfPlaying(engineSoundOnSource);
        StopIfPlaying(engineSoundOffSource);
        StopIfPlaying(hornSource);
        return;
    }
    const float throttle = Clamp01(throttleInput);
    // At the default settings, 3500 of 7000 rpm gives 0.6 + 0.6 * 0.5 = 0.9.
    const float pitch = minAudioPitch + (maxAudioPitch - minAudioPitch) * Clamp01(currentEngineRPM / maxEngineRPM);
    const auto drive = [&](AudioSource* source, float volume) {
        if (!source) return;
        source->volume = engineRunning ? volume : 0;
        source->pitch = engineRunning ? pitch : 0;
        if (source->IsActiveAndEnabled() && !source->IsPlaying()) source->Play();
    };
    drive(engineSoundOnSource, minAudioVolume + (maxAudioVolume - minAudioVolume) * throttle);
    // Mirrors the line above: at the default volumes a throttle of 0.25 plays on-throttle at 0.2
    // and off-throttle at 0.4.
    drive(engineSoundOffSource, maxAudioVolume - (maxAudioVolume - minAudioVolume) * throttle);

    const GNV_CarController* const ahead = raycastedVehicle;
    if (ahead && !ahead->stoppedForReason && ahead->currentSpeed < kSlowAheadSpeed) {
        waitForHorn += Time::Delta();
    } else {
        waitForHorn = 0;
    }
    if (AudioSource* const hornPlayer = hornSource;
        hornPlayer && waitForHorn > kHornPatience && !hornPlayer->IsPlaying()) {
        // Starts the count over, so another full wait must pass before the next sounding.
        waitForHorn = 0;
        hornPlayer->Play();
    }
}

}  // namespace slipline
