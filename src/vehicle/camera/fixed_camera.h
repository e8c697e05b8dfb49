#pragma once

#include "vehicle/core/singleton.h"

namespace slipline {

class QVX_Camera;

/// The roadside camera of the vehicle camera's fixed view: it stands by the road ahead of the player's car, watches
/// it pass with a field of view that narrows as the car recedes, and once the car is far enough off, places itself
/// ahead of it again.
class QVX_FixedCamera : public QVX_Singleton<QVX_FixedCamera> {
public:
    float maxDistance = 50;  ///< m from the car at which it moves on.
    float minimumFOV = 20;   ///< Degrees, with the car far off.
    float maximumFOV = 60;   ///< Degrees.

    Vec3 targetPosition{0, 0, 0};  ///< Where it looks: a little ahead of the car.
    float distance = 0;            ///< m to the car.
    bool canTrackNow = false;      ///< Set by the vehicle camera while it sits here.

    /// Stands anew ahead of the car: on the first solid thing within reach, or in the open above the road.
    void ChangePosition();

protected:
    void OnLateFrame() override;

private:
    /// The scene's vehicle camera, when it follows a car.
    QVX_Camera* TrackingCamera();
};

}  // namespace slipline
