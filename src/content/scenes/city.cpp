#include "content/scenes/city.h"

#include "content/screens/race_screen.h"
#include "content/settings/camera_rig.h"
#include "content/world/city.h"
#include "content/world/city_plan.h"
#include "content/world/markers.h"
#include "game/options/quality_settings_applier.h"
#include "vehicle/core/scene_manager.h"

namespace slipline::content {
namespace {

/// The chase camera with its fixed and cinematic companions; until a car is driven, the rig looks down the boulevard
/// from behind the first spawn point.
void AddCameras(Scene& scene) {
    const CityMarker& start = CityMarkers().front();
    const Quat facing = Yaw(start.yaw);
    const Vec3 eye = start.position + facing * Vec3(-3, 3.2f, -11);
    Object& rig = scene.Add("Vehicle Camera", {eye, LookRotation(facing * Vec3(0.1f, -0.12f, 1))});
    BuildVehicleCamera(rig);
    // The player's graphics options reach the city through the rig: draw distance, shadows, post-processing.
    AddCityGrade(rig);
    rig.Add<KZ_QualitySettingsApplier>();
    BuildFixedCamera(scene.Add("Fixed Camera"));
    BuildCinematicCamera(scene.Add("Cinematic Camera"));
}

/// The race on the city's spawn points, with its screens, controls and music.
void AddCityRace(Scene& scene) {
    RaceSetup setup{.seaLevel = plan::kSeaLevel};
    for (const CityMarker& marker : CityMarkers()) {
        if (marker.kind == CityMarker::Kind::Spawn) setup.spawnPoints.push_back({marker.position, Yaw(marker.yaw)});
    }
    AddRace(scene, setup);
}

}  // namespace

void BuildCity(Scene& scene) {
    scene.Add("Scene Manager").Add<QVX_SceneManager>();
    BuildCityWorld(scene);
    AddCameras(scene);
    AddCityRace(scene);
}

}  // namespace slipline::content
