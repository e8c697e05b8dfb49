#pragma once

#include "platform/scene/object.h"

namespace slipline {

/// Where the game is heard from; the camera carries it. The first one enabled is used. Its volume and pause are the
/// whole application's, and the static accessors reach them whether or not a listener exists.
class AudioListener : public Component {
public:
    /// Linear; multiplies every source that doesn't ignore it.
    static float Volume();
    static void SetVolume(float volume);
    /// Paused sources keep their place and resume with the listener; see AudioSource::ignoreListenerPause.
    static bool IsPaused();
    static void SetPaused(bool paused);

private:
    friend class AudioSystem;

    void OnEnable() override;
    void OnDisable() override;

    Vec3 lastPosition_;
    bool placed_ = false;
};

}  // namespace slipline
