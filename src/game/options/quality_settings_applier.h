#pragma once

#include "platform/scene/object.h"

namespace slipline {

/// Puts the saved options into effect in its scene: draw distance, volumes, the chase camera's behaviour,
/// post-processing and shadows. It sits on the scene's camera rig, applies everything when the scene starts, and again
/// whenever the options screen announces a change, so options carry over between the menu and a race.
class KZ_QualitySettingsApplier : public Component {
public:
    /// The first applier of the running scenes, or null.
    static KZ_QualitySettingsApplier* Instance();

    void Check();

protected:
    void OnEnable() override;
    void OnStart() override;
};

}  // namespace slipline
