/*
 * Forwards volume and pause to the shared AudioSystem, and enters or removes the listener there as
 * it is enabled or disabled.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace slipline {

float AudioListener::Volume() { return Shared<AudioSystem>().listenerVolume; }

void AudioListener::SetVolume(float volume) { Shared<AudioSystem>().listenerVolume = std::max(volume, 0.f); }

bool AudioListener::IsPaused() { return Shared<AudioSystem>().listenerPaused; }

void AudioListener::SetPaused(bool paused) { Shared<AudioSystem>().listenerPaused = paused; }

void AudioListener::OnEnable() { Shared<AudioSystem>().Register(*this); }

void AudioListener::OnDisable() {
    Shared<AudioSystem>().Unregister(*this);
    // Otherwise a move made while disabled would count as speed in the next Listen.
    placed_ = false;
}

}  // namespace slipline
