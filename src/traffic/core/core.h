#pragma once

#include <vector>

#include "platform/scene/object.h"

namespace slipline {

class GNV_CarController;
class GNV_SceneManager;

/// What traffic cars and the spawner share: the way to the registry, and the car's drivetrain queries and resets,
/// which act on `carController`.
class GNV_Core : public Component {
public:
    /// The car these operations act on; a car sets it to itself when it is created.
    Ref<GNV_CarController> carController;
    Ref<GNV_SceneManager> sceneManager;  ///< Cache of GNVSceneManager.

    /// The scene's registry, made when there is none.
    GNV_SceneManager& GNVSceneManager();

    /// dot(cross(fwd, targetDir), up): for unit vectors the sine of the turn, positive to the right about `up`.
    static float AngleDir(Vec3 fwd, Vec3 targetDir, Vec3 up);

    /// km/h: the upshift speed of each gear of the car.
    std::vector<float> FindTargetSpeed() const;
    /// km/h: the upshift speed of one gear; what FindTargetSpeed lists, without making the list.
    float TargetSpeed(int gear) const;
    /// The first gear whose upshift speed lies above the car's speed; 0 when none does.
    int FindEligibleGear() const;

    /// Back to a car that has just been taken from the pool: inputs, timers, flags and the drivetrain at rest, the
    /// body still. Its route stays.
    void ResetVehicle();
    void ResetVehicleOnEnable() { ResetVehicle(); }
    void ResetVehicleOnDisable() { ResetVehicle(); }
    /// Destroys the engine sounds' objects.
    void DestroyAllAudioSources();
    void DisableAllAudioSources() { DestroyAllAudioSources(); }
};

}  // namespace slipline
