#pragma once

#include "platform/scene/object.h"
#include "platform/scene/task_handle.h"
#include "platform/ui/pointer_events.h"

namespace slipline {

/// The menu's camera around the showroom car: it circles the turntable slowly by itself, turns with the player's
/// drags, and eases out to a wide view and back in when a screen asks for it.
class KZ_ShowroomCamera : public Component {
public:
    Ref<Object> target;  ///< The point it circles.
    float distance = 8;  ///< m from the target.
    bool orbitingNow = true;
    float orbitSpeed = 5;  ///< Degrees of yaw per second while circling by itself.
    bool smooth = true;
    float smoothingFactor = 5;  ///< Kept for the screens that set it; the follow rate is fixed.
    float minY = 5;             ///< Degrees of pitch.
    float maxY = 35;
    float dragSpeed = 10;
    float orbitX = 0;  ///< Degrees of yaw.
    float orbitY = 0;  ///< Degrees of pitch, positive looking down onto the car.

    void ToggleAutoRotation(bool state) { orbitingNow = state; }
    /// Turns the view by a drag: right swings it right, up lowers it.
    void OnDrag(const PointerEvent& pointerData);
    /// Eases `distance` there over that many real seconds, replacing an ease that is still running.
    void SetDistanceSmooth(float targetDistance, float durationSeconds);
    /// Zooms out, to take in the whole showroom ("move the camera away").
    void kameraUzaklastir();
    /// Zooms back in to the car ("bring the camera closer").
    void kameraYakinlastir();
    /// Brings the angle within one turn either way, then within the limits.
    static float ClampAngle(float angle, float min, float max);

protected:
    void OnLateFrame() override;

private:
    TaskHandle distanceTween_;
};

/// A screen area that turns the showroom camera with a finger or the mouse.
class KZ_UIMobileDrag : public Component, public DragHandler {
public:
    Ref<KZ_ShowroomCamera> showroomCamera;

    void OnDrag(const PointerEvent& event) override;

protected:
    void OnCreate() override;
};

}  // namespace slipline
