#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/curve.h"
#include "platform/core/event.h"
#include "platform/core/time.h"
#include "platform/scene/component.h"

namespace slipline {

/// Keys over time for a UI object: where it stands, how large it is, how opaque. A curve without keys leaves its
/// value alone.
struct UiClip {
    std::string name;
    float seconds = 1;
    bool loop = false;
    Curve x, y;   ///< Anchored position, canvas units.
    Curve scale;  ///< Both axes alike.
    Curve alpha;  ///< Of its canvas group, or else of its graphic.
};

/// Plays keyframed clips by name on its object. The message of a clip's name plays it, so Broadcast("Animate")
/// reaches every animator below an object that has an "Animate" clip.
class Animator : public Component {
public:
    std::vector<UiClip> clips;
    std::string playOnEnable;        ///< A clip's name, or empty.
    TimeBase time = TimeBase::Real;  ///< Menus move while the game is paused.
    /// With the clip's name, when one that doesn't loop reaches its end.
    Event<const std::string&> finished;

    /// False when it has no such clip.
    bool Play(std::string_view name);
    void Stop() { playing_ = -1; }
    bool IsPlaying() const { return playing_ >= 0; }
    /// Empty when nothing plays.
    std::string_view Playing() const;
    /// Applies a clip at a time, without playing it.
    void Sample(std::string_view name, float at);

    void OnMessage(std::string_view name) override { Play(name); }

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnFrame() override;
    int IndexOf(std::string_view name) const;
    void Apply(const UiClip& clip, float at);

    int playing_ = -1;
    float elapsed_ = 0;
};

}  // namespace slipline
