#pragma once

#include "platform/scene/object.h"

namespace slipline {

class AudioSource;
class Image;

/// The game's one music player, kept across scene loads: the menu tune in the menu, a driving tune picked at random in
/// every other scene, and the next driving tune (then silence, then the first again) at the press of a button.
class KZ_SoundtrackManager : public Component {
public:
    static constexpr float kSceneChangeDelay = 1;  ///< s after a scene change before the music follows it.

    Ref<AudioSource> audioSource;
    /// The driving tune chosen by stepping through them; -1 for none.
    int currentTrackIndex = -1;
    /// The music button's icon of the scene, white while a stepped tune plays and red once stepping reached silence.
    Ref<Image> musicIcon;

    /// The music player that came first; null before any.
    static KZ_SoundtrackManager* Instance();

    void PlayNextGameplayTrack();
    /// Waits a moment, then plays what belongs to that scene, unless it plays already.
    Routine PlayWithDelay(int buildIndex);

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace slipline
