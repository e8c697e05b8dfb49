#include "content/world/city.h"

#include "content/builders/texture_builders.h"
#include "content/world/area_meshes.h"
#include "content/world/blocks.h"
#include "content/world/city_looks.h"
#include "content/world/island.h"
#include "content/world/road_table.h"
#include "content/world/street_furniture.h"
#include "content/world/streets.h"
#include "content/world/waterfront.h"
#include "platform/physics/terrain.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"

namespace slipline::content {
namespace {

/// Late afternoon: a warm, low sun, cool shade, a sky graded from deep blue to a hazy peach horizon that the fog
/// shares.
void SetTheAir() {
    Environment& air = Shared<Environment>();
    air = {};
    air.skyZenith = Color::Hex(0x3d6fb8);
    air.skyHorizon = Color::Hex(0xf2d2ae);
    air.ground = Color::Hex(0x7f98a0);  // the far sea, under the horizon
    air.sunDirection = Normalized(Vec3{-0.62f, 0.36f, 0.7f});
    air.sunColor = Color::Hex(0xffd6a0);
    air.sunIntensity = 2.35f;
    air.ambientSky = Color::Hex(0x86a3d4);
    air.ambientGround = Color::Hex(0x8f8270);
    air.ambientIntensity = 0.8f;
    air.fogStart = 220;
    air.fogEnd = 1100;
}

MaterialRef LawnLook() {
    auto lawn = std::make_shared<Material>(Material::Shader::Lit, kWhite, "Lawn");
    lawn->SetTexture(MaterialProperty::kMainTexture, std::make_shared<Texture>(BuildCalmGrass(256, 8)));
    lawn->SetFloat(MaterialProperty::kTiling, 1.f / 6);
    lawn->SetFloat(MaterialProperty::kSmoothness, 0.05f);
    return lawn;
}

}  // namespace

void BuildCityWorld(Scene& scene) {
    SetTheAir();
    const CityLooks looks = MakeCityLooks();
    const RoadTable& roads = CityRoads();
    const std::vector<Block> blocks = CityBlocks(roads);

    AreaMeshes statics(kCityAreaSize);
    BuildStreets(roads, looks, statics);
    BuildBlocks(blocks, looks, LawnLook(), statics);
    BuildDocks(looks, statics);
    BuildJumpLot(looks, statics);
    statics.Build(scene.Add("City"));

    BuildIslandAndSea(scene, looks);
    const TerrainCollider* ground = scene.Get<TerrainCollider>();
    BuildStreetFurniture(scene, roads, blocks, *ground, looks);

    Object& sun = scene.Add("Sun", {{}, LookRotation(-Shared<Environment>().sunDirection)});
    sun.Add<Light>(Light::Type::Directional, Shared<Environment>().sunColor, Shared<Environment>().sunIntensity);
}

void AddCityGrade(Object& cameraRig) {
    // A gentle grade: the town stays calm, so the cars' paint is what catches the eye.
    PostProcessVolume& grading = cameraRig.AddChild("Grading").Add<PostProcessVolume>();
    grading.saturation = 0.96f;
    grading.contrast = 1.06f;
}

}  // namespace slipline::content
