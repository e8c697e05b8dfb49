#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace slipline {

/// How a 3D sound fades between its minimum and maximum distance.
enum class RollOff {
    Logarithmic,  ///< As in the open air: minDistance / distance, and no quieter beyond maxDistance.
    Linear,       ///< Straight down to silence at maxDistance.
};

/// Plays clips from its object's place. There are far more sources than voices: each frame only the most important
/// and loudest audible ones are mixed, and the others keep time silently and come back at the right place. Settings
/// are read every frame; a new clip takes effect at the next Play.
class AudioSource : public Component {
public:
    /// Priorities run from the most important to the least; a voice goes first by priority, then by loudness.
    static constexpr int kHighestPriority = 0;
    static constexpr int kLowestPriority = 256;

    AudioClipRef clip;
    /// Empty: straight to Master.
    MixerGroupRef mixerGroup;
    float volume = 1;  ///< Linear, 0..1.
    float pitch = 1;   ///< Playback speed: 2 is an octave up. At 0 or below it stands still, silent.
    bool loop = false;
    /// Plays whenever it is enabled.
    bool playOnAwake = true;
    /// Silent, but it plays on and keeps time.
    bool mute = false;
    /// 0 is 2D: a mono clip reaches both ears at its own level, wherever the source is. 1 is fully 3D: placed around
    /// the listener and fading with distance.
    float spatialBlend = 0;
    float minDistance = 1;    ///< m; nearer than this a 3D sound is at full volume.
    float maxDistance = 500;  ///< m; see RollOff.
    RollOff rollOff = RollOff::Logarithmic;
    /// How much the movement of source and listener bends the pitch; 0 not at all, 1 as in air.
    float dopplerLevel = 1;
    int priority = 128;
    /// Set for sounds that the listener's volume or pause must not reach, such as the pause menu's own.
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;

    /// Starts the clip from its beginning. Nothing when it isn't active and enabled or has no clip.
    void Play();
    /// Plays a clip once beside whatever else this source plays, with its settings and volume times `volumeScale`.
    void PlayOneShot(AudioClipRef shot, float volumeScale = 1);
    /// Ends everything that it plays, the one-shots too.
    void Stop();
    void Pause() { paused_ = true; }
    void UnPause() { paused_ = false; }

    /// Something plays, and it isn't paused. A pause of the listener doesn't count.
    bool IsPlaying() const { return !playbacks_.empty() && !paused_; }
    bool IsPaused() const { return paused_; }
    /// Seconds into the clip that Play started; 0 when that isn't playing.
    double PlaybackTime() const;
    /// Jumps within the clip that Play started; nothing when that isn't playing.
    void SetPlaybackTime(double seconds);
    /// Whether any of it is being mixed this frame.
    bool HasVoice() const;

private:
    friend class AudioSystem;

    /// One clip being played: the main one that Play started, or a one-shot.
    struct Playback {
        AudioClipRef clip;
        double time = 0;  ///< Seconds into the clip where the next stretch of mixing begins.
        float volumeScale = 1;
        bool main = false;
        float rate = 0;  ///< Playback speed of this frame, with the Doppler shift: how fast `time` goes.
        int voice = -1;  ///< The mixer voice it holds, if any.
    };

    void OnEnable() override;
    void OnDisable() override;
    void ReleaseVoice(Playback& playback);
    Playback* Main();

    std::vector<Playback> playbacks_;
    bool paused_ = false;
    Vec3 lastPosition_;
    Vec3 velocity_;  ///< m/s, world space, from the movement of its object.
    bool placed_ = false;
};

}  // namespace slipline
