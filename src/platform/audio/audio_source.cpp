/*
 * Keeps a source's list of playbacks, which the AudioSystem reads and advances each frame. Playing
 * only adds or resets an entry; the mixer voice is handed out at the next update, and any code
 * that drops or moves an entry must release its voice first.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace slipline {

void AudioSource::OnEnable() {
    Shared<AudioSystem>().Register(*this);
    if (playOnAwake) Play();
}

// Stop comes first, so the voices are back before the system forgets the source.
void AudioSource::OnDisable() {
    Stop();
    Shared<AudioSystem>().Unregister(*this);
    placed_ = false;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !clip || clip->Frames() == 0) return;
    paused_ = false;
    if (Playback* const playing = Main()) {
        // The entry is reused, so there is at most one main playback; one-shots beside it play on.
        ReleaseVoice(*playing);
        *playing = {clip, 0, 1, true};
        return;
    }
    playbacks_.push_back({clip, 0, 1, true});
}

void AudioSource::PlayOneShot(AudioClipRef shot, float volumeScale) {
    if (!IsActiveAndEnabled() || !shot || shot->Frames() == 0) return;
    // Leaves paused_ alone: on a paused source the shot waits for UnPause.
    playbacks_.push_back({std::move(shot), 0, std::max(volumeScale, 0.f), false});
}

void AudioSource::Stop() {
    for (Playback& playback : playbacks_) ReleaseVoice(playback);
    playbacks_.clear();
    paused_ = false;
}

double AudioSource::PlaybackTime() const {
    const auto main = std::ranges::find(playbacks_, true, &Playback::main);
    return main == playbacks_.end() ? 0 : main->time;
}

void AudioSource::SetPlaybackTime(double seconds) {
    Playback* const playing = Main();
    if (!playing) return;
    // The voice is given back and found again at the next mix, starting at the new place.
    ReleaseVoice(*playing);
    playing->time = std::clamp(seconds, 0.0, playing->clip->Length());
}

bool AudioSource::HasVoice() const {
    return std::ranges::any_of(playbacks_, [](const Playback& playback) { return playback.voice >= 0; });
}

void AudioSource::ReleaseVoice(Playback& playback) {
    if (playback.voice < 0) return;
    Shared<AudioSystem>().ReleaseVoice(std::exchange(playback.voice, -1));
}

AudioSource::Playback* AudioSource::Main() {
    const auto main = std::ranges::find(playbacks_, true, &Playback::main);
    return main == playbacks_.end() ? nullptr : &*main;
}

}  // namespace slipline
