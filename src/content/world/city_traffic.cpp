/*
 * Populates a town scene with traffic and registers the assets that configure the traffic package.
 * Lanes and signals are both built from one road table, and the spawner is added after them from a
 * template. That same template function also supplies the spawner held by the registered settings,
 * and the car list behind its pool fills the demo vehicle list too, so a kind added there reaches
 * both.
 */
#include "content/world/city_traffic.h"

#include "content/cars/traffic_cars.h"
#include "content/scenes/traffic_demo.h"
#include "content/world/markers.h"
#include "content/world/traffic_lanes.h"
#include "content/world/traffic_lights.h"
#include "content/world/traffic_zones.h"
#include "platform/scene/layers.h"
#include "platform/scene/resources.h"
#include "traffic/core/scene_manager.h"
#include "traffic/core/settings.h"
#include "traffic/spawner/traffic_spawner.h"

namespace slipline::content {

Template TrafficSpawnerTemplate(int maximumActive, float radius) {
    // Captured by value, because the returned template outlives these parameters.
    return Template("GNV_TrafficSpawner", [maximumActive, radius](Object& root) {
        GNV_TrafficSpawner& spawner = root.Add<GNV_TrafficSpawner>();
        for (const TrafficCarKind& kind : TrafficCars()) {
            spawner.trafficVehicles.push_back({TrafficCarTemplateOf(kind), kind.poolSize});
        }
        // Caps the cars driving at once without resizing the pool, whose counts come from each
        // kind's poolSize.
        spawner.maximumActiveVehicles = maximumActive;
        spawner.radius = radius;
        spawner.checkMainCameraRuntime = true;
        spawner.followType = GNV_TrafficSpawner::FollowType::FollowCamera;
    });
}

void AddTraffic(Scene& scene, const RoadTable& roads, bool markers, int maximumActive, float radius) {
    scene.Add("GNV_SceneManager").Add<GNV_SceneManager>();
    LayTrafficLanes(scene.Add("GNV_Lanes"), roads);
    AddTrafficLights(scene.Add("Traffic Signals"), roads);
    if (markers) AddNoSpawnZones(scene.Add("No Spawn Zones"), CityMarkers());
    scene.Add(TrafficSpawnerTemplate(maximumActive, radius));
}

void RegisterTrafficAssets() {
    RegisterTrafficCarTemplates();
    // Read only for its layer names; the factory below leaves those fields at the same defaults.
    const GNV_Settings defaults;
    Layers::Define(defaults.trafficVehiclesLayer);
    Layers::Define(defaults.trafficLightsLayer);
    Resources::Register("GNV_Settings", [] {
        GNV_Settings settings;
        // Uses the default 20 cars within 260 m, whatever AddTraffic was given.
        settings.trafficSpawner = TrafficSpawnerTemplate();
        settings.demoCamera = DemoCameraTemplate();
        settings.demoUICanvas = DemoPanelTemplate();
        return settings;
    });
    Resources::Register("GNV_AssetPaths", [] {
        GNV_AssetPaths paths;
        for (const TrafficCarKind& kind : TrafficCars()) paths.demoVehicles.push_back(TrafficCarTemplateOf(kind));
        return paths;
    });
    Resources::Register("GNV_VehicleTypes", [] { return GNV_VehicleTypes{}; });
}

}  // namespace slipline::content
