#pragma once

#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"
#include "vehicle/core/component.h"

namespace slipline {

/// The menu's camera around the showroom car: it circles slowly by itself and turns with the player's drags.
class QVX_ShowroomCamera : public QVX_GenericComponent {
public:
    Ref<Object> target;
    float distance = 8;  ///< m.
    bool orbitingNow = true;
    float orbitSpeed = 5;  ///< Degrees per second while circling by itself.
    bool smooth = true;
    float smoothingFactor = 5;
    float minY = 5, maxY = 35;  ///< Degrees of pitch.
    bool draggingNow = false;
    float dragSpeed = 10;
    float orbitX = 0, orbitY = 0;  ///< Degrees of yaw and pitch.

    void OnDrag(const PointerEvent& data);
    void SetDrag(bool state) { draggingNow = state; }
    void ToggleAutoRotation(bool state) { orbitingNow = state; }
    /// Brings the angle within one turn either way, then within the limits.
    static float ClampAngle(float angle, float min, float max);

protected:
    void OnFrame() override;
    void OnLateFrame() override;
};

/// A car selection camera that circles its target at a constant slow pace.
class QVX_CameraCarSelection : public QVX_GenericComponent {
public:
    Ref<Object> target;
    float distance = 5;  ///< m.
    float speed = 25;    ///< Twice the degrees per second.
    float angle = 10;    ///< Degrees of pitch.
    float x = 0, y = 0;  ///< Degrees of yaw and pitch.

protected:
    void OnEnable() override;
    void OnLateFrame() override;
};

}  // namespace slipline
