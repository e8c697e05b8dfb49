#pragma once

#include "vehicle/core/singleton.h"

namespace slipline {

/// The rig of the vehicle camera's cinematic view: it keeps ahead of the player's car, facing it, while the authored
/// animation of its pivot moves the view around. Markers on the pivot set its field of view as they are enabled.
class QVX_CinematicCamera : public QVX_Singleton<QVX_CinematicCamera> {
public:
    Ref<Object> pivot;  ///< Made when the rig has none.
    Vec3 targetPosition{0, 0, 0};
    float targetFOV = 60;  ///< Degrees; the vehicle camera eases to it.

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// Sets the cinematic camera's field of view while it is enabled; an animated pivot enables several in turn.
class QVX_FOVForCinematicCamera : public QVX_GenericComponent {
public:
    float FOV = 30;                            ///< Degrees.
    Ref<QVX_CinematicCamera> cinematicCamera;  ///< The one above it, found when created.

protected:
    void OnCreate() override { cinematicCamera = object.GetInParents<QVX_CinematicCamera>(); }
    void OnFrame() override {
        if (cinematicCamera) cinematicCamera->targetFOV = FOV;
    }
};

}  // namespace slipline
