#pragma once

#include "platform/scene/object.h"

namespace slipline {

/// The demo's chase camera: behind and above a traffic car, looking at it.
class GNV_DemoCamera : public Component {
public:
    Ref<Object> targetVehicle;
    float distance = 5;                          ///< m behind.
    float height = 1.5f;                         ///< m above.
    bool autoCalculateDistanceAndHeight = true;  ///< From the size of the target.
    bool pickRandomVehicleOnStart = false;

    void SetTarget(Object& target);
    /// A random active listed car becomes the target.
    void PickRandom();

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    Routine WaitForVehicles();
};

}  // namespace slipline
