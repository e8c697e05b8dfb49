#pragma once

#include <vector>

#include "vehicle/addons/other_addons.h"

namespace slipline {

/// The add-on that leans the visible body with the car's pitch and yaw rates. When it starts it moves the tilted
/// parts under a "TiltRoot" and their colliders out of it, as untagged copies, so that physics never tilts. Keep the
/// body's own colliders and the detachable panels out of the targets.
class QVX_BodyTilt : public QVX_Addon<QVX_BodyTilt> {
public:
    std::vector<Ref<Object>> tiltTargets;
    float maxTiltAngle = 7;  ///< Degrees of roll; pitch stays within half of it.
    float forwardTiltMultiplier = 5;
    float sidewaysTiltMultiplier = 5;
    float tiltSmoothSpeed = 5;  ///< Per second; 0 follows at once.
    Vec3 _currentTiltEuler;     ///< Degrees: pitch in x, roll in z.

    /// Made under this object the first time it is asked for.
    Object& tiltRoot();

    /// After the other parts, so that it leans with this frame's motion.
    int ExecutionOrder() const override { return 10; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void TransferColliders(Object& target);
    void SetLayers();

    Ref<Object> _tiltRootInstance;
};

}  // namespace slipline
