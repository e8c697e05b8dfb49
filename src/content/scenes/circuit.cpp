#include "content/scenes/circuit.h"

#include "content/screens/race_screen.h"
#include "content/settings/camera_rig.h"
#include "content/world/circuit.h"
#include "content/world/circuit_plan.h"
#include "game/race/waypoint_manager.h"
#include "vehicle/core/scene_manager.h"

namespace slipline::content {
namespace {

constexpr float kSeaLevel = -3;        ///< m: no sea here, but a car that falls off the field comes back from below it.
constexpr float kFieldHalfSize = 500;  ///< m, as far as the field reaches.

/// The chase camera with its fixed and cinematic companions; until a car is driven, the rig looks along the grid
/// from behind its last slot.
void AddCameras(Scene& scene, const Pose& lastSlot) {
    const Vec3 eye = lastSlot.position + lastSlot.rotation * Vec3(-4, 3.5f, -12);
    BuildVehicleCamera(scene.Add("Vehicle Camera", {eye, LookRotation(lastSlot.rotation * Vec3(0.15f, -0.14f, 1))}));
    BuildFixedCamera(scene.Add("Fixed Camera"));
    BuildCinematicCamera(scene.Add("Cinematic Camera"));
}

/// The lap's waypoint path, laid through the checkpoints when the scene starts.
void AddWaypointPath(Scene& scene, const CircuitWorld& world) {
    KZ_WaypointManager& path = scene.Add("Lap Waypoints").Add<KZ_WaypointManager>();
    for (Object* checkpoint : world.checkpoints) path.trackCheckpoints.emplace_back(checkpoint);
}

}  // namespace

void BuildCircuit(Scene& scene) {
    scene.Add("Scene Manager").Add<QVX_SceneManager>();
    const CircuitWorld world = BuildCircuitWorld(scene);
    // The mesh is baked in a stage of its own, so that a load behind the loading bar shows it coming.
    scene.AddStage([surface = world.navigation](Scene&) { surface->Bake(); });
    AddWaypointPath(scene, world);

    RaceSetup setup{
        .spawnPoints = circuit::GridSlots(), .seaLevel = kSeaLevel, .mapHalfSize = kFieldHalfSize, .isNight = true};
    AddCameras(scene, setup.spawnPoints.back());
    AddRace(scene, setup);
}

}  // namespace slipline::content
