#include "content/scenes/city.h"

#include "content/screens/challenge_screen.h"
#include "content/screens/race_screen.h"
#include "content/settings/camera_rig.h"
#include "content/world/city.h"
#include "content/world/city_plan.h"
#include "content/world/city_traffic.h"
#include "content/world/road_table.h"
#include "content/world/markers.h"
#include "content/world/prop_yard.h"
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

/// The race on the city's spawn points, with its screens, controls and music, and the four challenges with their
/// zones' teleports, the prop yard and the sea.
void AddCityRace(Scene& scene, Object& markers, QVX_SceneManager& sceneManager) {
    RaceSetup setup{.seaLevel = plan::kSeaLevel};
    ChallengeSetup challenges{.props = BuildPropYard(scene), .sceneManager = &sceneManager};
    for (const CityMarker& marker : CityMarkers()) {
        Object* const object = markers.FindChild(marker.name);
        switch (marker.kind) {
            case CityMarker::Kind::Spawn: setup.spawnPoints.push_back({marker.position, Yaw(marker.yaw)}); break;
            case CityMarker::Kind::Teleport:
                challenges.teleports[static_cast<std::size_t>(marker.challenge)].push_back(object);
                break;
            case CityMarker::Kind::Sea: challenges.sea = object; break;
            default: break;
        }
    }
    AddChallenges(AddRace(scene, setup), challenges);
}

}  // namespace

void BuildCity(Scene& scene) {
    QVX_SceneManager& sceneManager = scene.Add("Scene Manager").Add<QVX_SceneManager>();
    BuildCityWorld(scene);
    Object& markers = AddCityMarkers(scene);
    AddCameras(scene);
    AddTraffic(scene, CityRoads(), true);
    AddCityRace(scene, markers, sceneManager);
}

}  // namespace slipline::content
