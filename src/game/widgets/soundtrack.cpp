/*
 * Keeps one music player alive across scene loads and chooses its clip. OnCreate claims the shared
 * slot, OnStart begins the menu music and listens for loaded scenes, and a delayed routine then
 * swaps the clip to suit the scene. PlayNextGameplayTrack steps through the gameplay tracks by
 * hand, apart from the random choice made on a scene load. The settings instance must exist by
 * OnStart, as it is used without a check.
 */
#include "game/widgets/soundtrack.h"

#include "game/profile/settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/ui/image.h"

namespace slipline {
namespace {

constexpr int kMenuScene = 0;
constexpr Color kPlayingIcon{1, 1, 1, 1};
constexpr Color kSilentIcon{1, 0, 0, 1};

}  // namespace

KZ_SoundtrackManager* KZ_SoundtrackManager::Instance() { return InstanceSlot<KZ_SoundtrackManager>(); }

void KZ_SoundtrackManager::OnCreate() {
    Ref<KZ_SoundtrackManager>& slot = InstanceSlot<KZ_SoundtrackManager>();
    // A second manager removes its whole root, so that two soundtracks never play over each other.
    if (slot && slot.Get() != this) {
        object.Root().Destroy();
        return;
    }
    slot = this;
    object.Root().MakePersistent();
}

void KZ_SoundtrackManager::OnStart() {
    // A duplicate may still get here before its destruction takes effect, and must neither
    // subscribe nor play.
    if (InstanceSlot<KZ_SoundtrackManager>().Get() != this) return;
    if (!audioSource) {
        Log::Error("Audiosource is not selected on the {}!", object.name);
        SetEnabled(false);
        return;
    }
    // The music pauses with the game and follows the master volume.
    audioSource->ignoreListenerPause = false;
    audioSource->ignoreListenerVolume = false;
    // The subscription is bound to this component's life, since the callback uses this.
    Scenes().loaded.Subscribe(Life(), [this](int buildIndex) {
        if (audioSource) StartRoutine(PlayWithDelay(buildIndex));
    });
    audioSource->clip = KZ_Settings::Instance()->mainMenuSoundtrack;
    audioSource->Play();
}

Routine KZ_SoundtrackManager::PlayWithDelay(int buildIndex) {
    co_await Seconds(kSceneChangeDelay);
    // Checked again because the source may have gone during the wait.
    if (!audioSource) co_return;
    const KZ_Settings& settings = *KZ_Settings::Instance();
    // Remembered so that music is restarted only if the clip differs: loading the menu from the
    // menu, or picking the same track again, lets it play on. Without gameplay tracks the current
    // clip also stays.
    const AudioClipRef playing = audioSource->clip;
    if (buildIndex == kMenuScene) {
        audioSource->clip = settings.mainMenuSoundtrack;
    } else if (!settings.gameplaySoundtracks.empty()) {
        audioSource->clip = Random().Pick(settings.gameplaySoundtracks);
    }
    if (audioSource->clip != playing) {
        audioSource->Stop();
        audioSource->Play();
    }
}

void KZ_SoundtrackManager::PlayNextGameplayTrack() {
    if (!audioSource) return;
    const auto& tracks = KZ_Settings::Instance()->gameplaySoundtracks;
    audioSource->Stop();
    // With three tracks and the index at -1, successive calls play 0, 1 and 2; the next one falls
    // silent, turns the icon red and returns to -1, so the call after that starts over. An empty
    // list goes straight to silence.
    if (currentTrackIndex < static_cast<int>(tracks.size()) - 1) {
        audioSource->clip = tracks[++currentTrackIndex];
        audioSource->Play();
        if (musicIcon) musicIcon->color = kPlayingIcon;
    } else {
        audioSource->clip = nullptr;
        currentTrackIndex = -1;
        if (musicIcon) musicIcon->color = kSilentIcon;
    }
}

}  // namespace slipline
