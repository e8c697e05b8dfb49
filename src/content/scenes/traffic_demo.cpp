/*
 * Builds a small traffic demonstration from a cut of the city: the roads and blocks inside one
 * rectangle, midday light, a camera, spawned cars and two control panels. The shared air is set
 * first, because the sun built with the ground reads its direction, colour and strength from it.
 * One cut-down road table then feeds both the streets and the traffic, so the cars are given just
 * the roads that are drawn. The panels' widgets report to a GNV_Demo component on the panels'
 * root, which in turn holds references to several of them.
 */
#include "content/scenes/traffic_demo.h"

#include "content/builders/mesh_builders.h"
#include "content/builders/texture_builders.h"
#include "content/screens/theme.h"
#include "content/screens/widgets.h"
#include "content/settings/vehicle_settings.h"
#include "content/world/area_meshes.h"
#include "content/world/blocks.h"
#include "content/world/city.h"
#include "content/world/city_looks.h"
#include "content/world/city_traffic.h"
#include "content/world/road_table.h"
#include "content/world/streets.h"
#include "platform/audio/audio_listener.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "traffic/demo/demo.h"
#include "traffic/demo/demo_camera.h"

namespace slipline::content {
namespace {

/// The part of the town that the demo shows: three avenues by three streets, the central roundabout at a corner.
constexpr plan::Area kDemoArea{{-250, -70}, {10, 190}};
// The car count and the radius below are each used twice, for the spawner and for their slider's
// starting position, so the panel opens showing the real settings. Both must stay within the
// slider limits that follow: 12 lies in 1 to 40, and 220 in 60 to 300.
constexpr int kDemoCars = 12;
constexpr float kDemoRadius = 220;
// What the sliders reach.
constexpr float kMostCars = 40;
constexpr float kLeastRadius = 60, kMostRadius = 300;
constexpr float kFastestTime = 2;

/// The roads of the city's table whose two ends lie in the area, with their nodes.
RoadTable DemoRoads() {
    const RoadTable& city = CityRoads();
    RoadTable part;
    // Maps a city node's index to its index in the part, with -1 for a node left out. If nodes 0
    // and 2 lie inside and node 1 outside, it holds 0, -1, 1: a road from 0 to 2 becomes one from
    // 0 to 1, and a road that touches node 1 is dropped.
    std::vector<int> renumbered(city.nodes.size(), -1);
    for (std::size_t i = 0; i < city.nodes.size(); ++i) {
        if (!kDemoArea.Contains(city.nodes[i].position)) continue;
        renumbered[i] = static_cast<int>(part.nodes.size());
        part.nodes.push_back(city.nodes[i]);
    }
    // Each road is taken by value, so renumbering and moving it leaves the city's own table as it
    // was.
    for (Road road : city.roads) {
        if (renumbered[road.from] < 0 || renumbered[road.to] < 0) continue;
        road.from = renumbered[road.from];
        road.to = renumbered[road.to];
        part.roads.push_back(std::move(road));
    }
    return part;
}

/// Midday over the town, clear and bright.
void SetTheAir() {
    Environment& air = Shared<Environment>();
    // The environment is shared, so this clears what an earlier scene set; fields not assigned
    // below return to their defaults.
    air = {};
    air.skyZenith = Color::Hex(0x4a7cc4);
    air.skyHorizon = Color::Hex(0xdfe6ee);
    air.sunDirection = Normalized(Vec3{-0.45f, 0.7f, 0.55f});
    air.sunIntensity = 2.2f;
    air.ambientIntensity = 0.85f;
    air.fogStart = 200;
    air.fogEnd = 700;
}

void BuildGround(Scene& scene, const RoadTable& roads) {
    const CityLooks looks = MakeCityLooks();
    std::vector<Block> blocks;
    // The blocks are worked out from the whole city's roads and then filtered. A block stays only
    // if both corners of its kerb lie inside the area, so one that straddles the edge is left out
    // whole.
    for (const Block& block : CityBlocks(CityRoads())) {
        if (kDemoArea.Contains(block.kerb.min) && kDemoArea.Contains(block.kerb.max)) blocks.push_back(block);
    }
    auto lawn = std::make_shared<Material>(Material::Shader::Lit, kWhite, "Lawn");
    lawn->SetTexture(MaterialProperty::kMainTexture, std::make_shared<Texture>(BuildCalmGrass(256, 8)));
    lawn->SetFloat(MaterialProperty::kTiling, 1.f / 6);
    AreaMeshes statics(kCityAreaSize);
    BuildStreets(roads, looks, statics);
    BuildBlocks(blocks, looks, lawn, statics);
    // Grass round it all, its top just under the roads'.
    const Vec2 middle = kDemoArea.Center();
    const Vec2 size = kDemoArea.Size() + Vec2(400);
    // The area is 260 m square, so the grass is 660 m square and reaches 200 m past it on every
    // side. The box is 1 m thick and centred at -0.52, which puts its top at -0.02; tops at equal
    // height would flicker against each other.
    statics.DrawSolid(lawn, BuildBox({size.x, 1, size.y}), Placement({middle.x, -0.52f, middle.y}),
                      GroundMaterial("Grass"), false);
    statics.Build(scene.Add("Town"));

    // The stored direction points up towards the sun, so it is negated to make the light shine
    // down from there.
    Object& sun = scene.Add("Sun", {{}, LookRotation(-Shared<Environment>().sunDirection)});
    sun.Add<Light>(Light::Type::Directional, Shared<Environment>().sunColor, Shared<Environment>().sunIntensity);
}

/// A read-only bar that shows one of the car's inputs. The panel sets it without notifying anyone, so it shows no
/// number, which would not follow.
Slider& Readout(Object& parent, std::string name, std::string label) {
    Slider& slider = AddSlider(parent, std::move(name), std::move(label), 0, 1, 0, 2);
    slider.interactable = false;
    if (Object* const row = slider.object.Parent()) {
        if (Object* const number = row->FindChild("Value")) number->SetActive(false);
    }
    return slider;
}

void BuildPanels(Object& root) {
    Object& screen = AddScreen(root);
    GNV_Demo& demo = root.Add<GNV_Demo>();

    Object& car = AddPanel(screen, "Car Panel", {0, 0.5f}, {24, 0}, {540, 1000});
    AddColumn(car);
    AddTitle(car, "Traffic", Icon::kCar);
    demo.trafficCounter = AddLabel(car, "Vehicles", "Vehicles: 0");
    AddButton(car, "Change", "Next car", Icon::kRefresh, ButtonStyle::Primary)
        .onClick.Subscribe(demo, &GNV_Demo::Change);
    demo.throttle = Readout(car, "Throttle", "Throttle");
    demo.brake = Readout(car, "Brake", "Brake");
    demo.clutch = Readout(car, "Clutch", "Clutch");
    Slider& time = AddSlider(car, "TimeScale", "Time scale", 0, kFastestTime, 1, 1);
    time.onValueChanged.Subscribe(demo.Life(), [&demo, &time](float) { demo.SetTimescale(time); });
    demo.timeScaleSlider = time;

    Object& spawner = AddPanel(screen, "Spawner Panel", {1, 0.5f}, {-24, 0}, {540, 1000});
    AddColumn(spawner);
    AddTitle(spawner, "Spawner", Icon::kTune);
    Slider& intensity = AddSlider(spawner, "Intensity", "Cars at once", 1, kMostCars, kDemoCars);
    intensity.onValueChanged.Subscribe(demo.Life(), [&demo, &intensity](float) { demo.SetIntensity(intensity); });
    Slider& radius = AddSlider(spawner, "Radius", "Radius (m)", kLeastRadius, kMostRadius, kDemoRadius);
    radius.onValueChanged.Subscribe(demo.Life(), [&demo, &radius](float) { demo.SetRadius(radius); });
    Toggle& behind = AddToggle(spawner, "SpawnBehind", "Spawn ahead only");
    behind.onValueChanged.Subscribe(demo.Life(), [&demo, &behind](bool) { demo.SetSpawnBehindCamera(behind); });
    Toggle& disable = AddToggle(spawner, "DisableBehind", "Recycle behind");
    disable.onValueChanged.Subscribe(demo.Life(), [&demo, &disable](bool) { demo.SetDisableBehindCamera(disable); });
    Toggle& optimise = AddToggle(spawner, "Optimization", "Far cars simpler");
    // Set silently and before the handler is attached, so the switch starts on without a call to
    // SetOptimization.
    optimise.SetIsOnWithoutNotify(true);
    optimise.onValueChanged.Subscribe(demo.Life(), [&demo, &optimise](bool) { demo.SetOptimization(optimise); });
    Button& stress = AddButton(spawner, "StressTest", "Stress test", Icon::kSpeed);
    stress.onClick.Subscribe(demo, &GNV_Demo::SetStressTest);
    // Offered only while the intensity slider stands at its end.
    stress.object.SetActive(false);
    demo.stressButton = stress.object;
    AddButton(spawner, "Reset", "Reset scene", Icon::kBack).onClick.Subscribe(demo, &GNV_Demo::ResetScene);
}

}  // namespace

Template DemoCameraTemplate() {
    return Template("GNV_DemoCamera", [](Object& root) {
        root.tag = "MainCamera";
        Camera& lens = root.Add<Camera>();
        // Farther than the 700 m at which the fog ends, so distant streets fade out before the
        // clip plane can cut them off.
        lens.farClip = 800;
        root.Add<AudioListener>();
        root.Add<GNV_DemoCamera>().pickRandomVehicleOnStart = true;
    });
}

Template DemoPanelTemplate() {
    return Template("GNV_Demo", [](Object& root) { BuildPanels(root); });
}

void BuildTrafficDemo(Scene& scene) {
    SetTheAir();
    const RoadTable roads = DemoRoads();
    BuildGround(scene, roads);
    // The camera starts at the middle of the area's width, since -120 is halfway between -250 and
    // 10, and 30 m inside its edge at z = -70. It looks along +z, about 22° downwards.
    scene.Add(DemoCameraTemplate(), {{-120, 20, -40}, LookRotation({0, -0.4f, 1})});
    AddTraffic(scene, roads, false, kDemoCars, kDemoRadius);
    scene.Add(DemoPanelTemplate());
}

}  // namespace slipline::content
