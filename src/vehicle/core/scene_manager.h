#pragma once

#include <memory>
#include <vector>

#include "platform/physics/physics_material.h"
#include "vehicle/core/singleton.h"
#include "vehicle/settings/settings.h"

namespace slipline {

class QVX_CarController;
class QVX_Camera;
class QVX_UIManager;
class Camera;
class TerrainCollider;
class TerrainData;
class Rigidbody;

/// The vehicle simulation's hub in a scene: which vehicles there are and which one the player drives. When the scene
/// starts it applies the frame-rate and physics-step settings and finds out whether worker threads can be used.
///
/// Vehicles announce themselves through QVX_Events, so the manager must be awake before they are; it wakes before
/// everything else in its scene, and asking for its Instance makes one when the scene has none.
class QVX_SceneManager : public QVX_Singleton<QVX_SceneManager> {
public:
    /// What the wheels need to know of one terrain to find the surface under them.
    struct Terrains {
        Ref<TerrainCollider> terrain;
        std::shared_ptr<const TerrainData> mTerrainData;
        PhysicsMaterialRef terrainCollider;  ///< The material that its collider carries.
        int alphamapWidth = 0;
        int alphamapHeight = 0;
        /// Layer shares texel by texel: [row * alphamapWidth + column] * layers + layer.
        std::vector<float> mSplatmapData;
        float mNumTextures = 0;  ///< Layers.

        /// The share of a layer at a texel; a texel outside the map reads the nearest one inside.
        float Weight(int row, int column, int layer) const;
    };

    Ref<QVX_CarController> activePlayerVehicle;      ///< Empty when the player drives none.
    Ref<QVX_Camera> activePlayerCamera;              ///< The scene's vehicle camera.
    Ref<QVX_UIManager> activePlayerCanvas;           ///< The scene's vehicle dashboard.
    Ref<Camera> activeMainCamera;                    ///< The scene's main camera, as of this frame.
    Ref<QVX_CarController> lastActivePlayerVehicle;  ///< As seen in the previous frame.
    bool registerLastVehicleAsPlayer = true;         ///< Every newly announced vehicle becomes the player's.
    bool disableUIWhenNoPlayerVehicle = false;       ///< Kept for scenes that set it; no effect.
    /// Every announced vehicle, the player's and the AI's.
    std::vector<Ref<QVX_CarController>> allVehicles;
    std::vector<Ref<TerrainCollider>> allTerrains;  ///< The scene's active terrains.
    std::vector<Terrains> terrains;                 ///< One for each of `allTerrains`, once complete.
    bool terrainsInitialized = false;               ///< `terrains` is complete.
    bool asyncAttempted = false;
    bool asyncReceived = false;

    /// Whether worker threads answered when the scene started; the same for every scene of the application.
    static bool& mutlithreadingSupported();

    int ExecutionOrder() const override { return kRegistryOrder; }

    void RegisterPlayer(QVX_CarController& playerVehicle);
    void RegisterPlayer(QVX_CarController& playerVehicle, bool isControllable);
    void RegisterPlayer(QVX_CarController& playerVehicle, bool isControllable, bool engineState);
    /// The player's vehicle loses control, and the player has none.
    void DeRegisterPlayer();
    /// Selects a behaviour preset, switches presets on, and tells every vehicle.
    void SetBehavior(int behaviorIndex);
    void SetMobileController(QVX_Settings::MobileController mobileController);
    /// The vehicle camera's next view.
    void ChangeCamera();
    /// Nothing to check yet.
    void CheckCanvas() {}

    /// Moves the player's vehicle, at rest, with its trailer; nothing without one.
    void Transport(Vec3 position, Quat rotation);
    void Transport(QVX_CarController* vehicle, Vec3 position, Quat rotation);
    /// Without `resetVelocity` the vehicle only jumps there and keeps moving.
    void Transport(QVX_CarController* vehicle, Vec3 position, Quat rotation, bool resetVelocity);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void OnVehicleSpawned(QVX_CarController& vehicle);
    void AddVehicle(QVX_CarController& vehicle);
    void RemoveVehicle(QVX_CarController& vehicle);
    /// Zeroes its velocities and the wheels' drive.
    void Halt(QVX_CarController& vehicle, Vec3 position, Quat rotation);
    /// Moves a body's object there with no velocity, and without drawing it on the way.
    static void Halt(Rigidbody& body, Object& object, const Pose& pose);
    /// Two physics steps after the start, when every terrain of the scene is set up.
    Routine GetAllTerrains();
    /// Effects need post-processing on the main camera.
    void CheckURPCamera();
    Routine CheckMT();
    Routine CheckingMT();
};

}  // namespace slipline
