#include "content/world/showroom.h"

#include "content/builders/mesh_builders.h"
#include "content/builders/texture_builders.h"
#include "platform/physics/collider.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scenes.h"

namespace slipline::content {
namespace {

constexpr float kTurntableRadius = 3.6f;   ///< m.
constexpr float kTurntableHeight = 0.12f;  ///< m; the cars stand on its top.
constexpr float kRimWidth = 0.12f;         ///< m of glowing ring around it.
constexpr float kBackdropRadius = 16;      ///< m.
constexpr float kBackdropHeight = 9;
constexpr float kBandHeight = 2.3f;  ///< m.

const Color kAccent = Color::Hex(0xff7a1f);
const Color kCool = Color::Hex(0x5fa8ff);

MaterialRef Surface(std::string name, Color color, float smoothness, Material::Shader shader = Material::Shader::Lit) {
    auto material = std::make_shared<Material>(shader, color, std::move(name));
    material->SetFloat(MaterialProperty::kSmoothness, smoothness);
    return material;
}

MaterialRef Glow(std::string name, Color color, float strength) {
    auto material = std::make_shared<Material>(Material::Shader::Emissive, color, std::move(name));
    // Rings are seen from inside as well as out.
    material->doubleSided = true;
    material->SetColor(MaterialProperty::kEmission, color);
    material->SetFloat(MaterialProperty::kEmissionStrength, strength);
    return material;
}

MeshRenderer& Draw(Object& object, Mesh mesh, MaterialRef material) {
    MeshRenderer& renderer = object.Add<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(material));
    renderer.isStatic = true;
    return renderer;
}

/// The studio's air: no sun to speak of, a deep blue-grey all round, fog that hides where the floor ends.
void SetTheAir() {
    Environment& air = Shared<Environment>();
    air = {};
    // Bright enough above the horizon that the paint has something to mirror.
    air.skyZenith = Color::Hex(0x1a2130);
    air.skyHorizon = Color::Hex(0x4a5368);
    air.ground = Color::Hex(0x0b0d12);
    air.sunDirection = Normalized(Vec3{-0.3f, 0.85f, -0.4f});
    air.sunColor = Color::Hex(0xdfe6ff);
    air.sunIntensity = 1.6f;
    air.ambientSky = Color::Hex(0x6f7c99);
    air.ambientGround = Color::Hex(0x2a2420);
    air.ambientIntensity = 0.7f;
    air.fogStart = 26;
    air.fogEnd = 90;
}

void AddFloor(Scene& scene) {
    Object& floor = scene.Add("Floor", {{0, -0.05f, 0}, kIdentity});
    floor.Add<BoxCollider>().size = {60, 0.1f, 60};
    Texture tiles = BuildConcrete(256, 4, 21);
    auto polished = std::make_shared<Material>(Material::Shader::Lit, Color::Hex(0x2a2e37), "Showroom floor");
    polished->SetTexture(MaterialProperty::kMainTexture, std::make_shared<Texture>(std::move(tiles)));
    polished->SetFloat(MaterialProperty::kTiling, 1 / 6.f);
    polished->SetFloat(MaterialProperty::kSmoothness, 0.75f);
    Draw(floor.AddChild("Surface", {0, 0.05f, 0}), BuildPlane({60, 60}, {8, 8}), polished);
}

void AddTurntable(Scene& scene) {
    Object& turntable = scene.Add("Turntable");
    // Cars only ever stand in its middle, so a box under them serves as its top.
    BoxCollider& top = turntable.Add<BoxCollider>();
    top.center = {0, kTurntableHeight / 2, 0};
    top.size = {2 * kTurntableRadius * 0.8f, kTurntableHeight, 2 * kTurntableRadius * 0.8f};

    Draw(turntable.AddChild("Rim", {0, kTurntableHeight / 2 - 0.02f, 0}),
         BuildCylinder(kTurntableRadius + kRimWidth, kTurntableHeight - 0.04f, 96),
         Glow("Turntable rim", Color::Hex(0xe0560f), 1.3f));
    Draw(turntable.AddChild("Plate", {0, kTurntableHeight / 2, 0}),
         BuildCylinder(kTurntableRadius, kTurntableHeight, 96),
         Surface("Turntable plate", Color::Hex(0x20242c), 0.85f));
    Draw(turntable.AddChild("Inlay", {0, kTurntableHeight + 0.002f, 0}),
         BuildCylinder(kTurntableRadius * 0.72f, 0.004f, 96), Surface("Turntable inlay", Color::Hex(0x2c313b), 0.9f));

    Object& glow = scene.Add("Turntable Glow", {{0, 0.35f, 0}, kIdentity});
    glow.Add<Light>(Light::Type::Point, kAccent, 1.4f, 7);
}

/// A curved wall around the back of the room, open towards the camera's side, with upright light strips.
void AddBackdrop(Scene& scene) {
    Object& backdrop = scene.Add("Backdrop");
    Mesh wall = BuildCylinder(kBackdropRadius, kBackdropHeight, 64, false);
    // Its own glow fades from a lit blue-grey at the floor to the dark of the ceiling, as if the cove lights washed it.
    auto wallLook = std::make_shared<Material>(Material::Shader::Unlit, kWhite, "Backdrop");
    wallLook->doubleSided = true;
    wallLook->SetTexture(MaterialProperty::kMainTexture, std::make_shared<Texture>(BuildGradient(
                                                             {4, 128}, Color::Hex(0x07080c), Color::Hex(0x2b3347))));
    Draw(backdrop.AddChild("Wall", {0, kBackdropHeight / 2, 0}), std::move(wall), wallLook);

    // A band of light around the wall at head height, as a studio's cove lights draw a horizon behind the car.
    Draw(backdrop.AddChild("Band", {0, kBandHeight, 0}), BuildCylinder(kBackdropRadius - 0.2f, 0.14f, 96, false),
         Glow("Light band", Color::Hex(0xf4efe6), 1.6f));
    Draw(backdrop.AddChild("Accent Band", {0, kBandHeight - 0.45f, 0}),
         BuildCylinder(kBackdropRadius - 0.2f, 0.05f, 96, false), Glow("Accent band", kAccent, 1.6f));
    // A line of light where the wall meets the floor.
    Draw(backdrop.AddChild("Cove", {0, 0.04f, 0}), BuildCylinder(kBackdropRadius - 0.3f, 0.05f, 64, false),
         Glow("Cove light", kCool, 0.9f));
}

/// A soft box over the car and the lights that model it: a key from above, warm and cool rims from the sides.
void AddLights(Scene& scene) {
    Object& softBox = scene.Add("Soft Box", {{0, 6.5f, 0}, kIdentity});
    Draw(softBox, BuildBox({6.5f, 0.08f, 3.2f}, 0.04f), Glow("Soft box", Color::Hex(0xfff5e6), 2.4f));

    Object& sun = scene.Add("Key Light", {{}, LookRotation(-Shared<Environment>().sunDirection)});
    sun.Add<Light>(Light::Type::Directional, Shared<Environment>().sunColor, Shared<Environment>().sunIntensity);

    struct Lamp {
        const char* name;
        Vec3 position;
        Color color;
        float intensity;
        float range;
    };
    const Lamp lamps[] = {
        {"Top Light", {0, 5.6f, 0.5f}, Color::Hex(0xfff1dc), 2.6f, 12},
        {"Warm Rim", {-5.5f, 2.2f, -3.5f}, Color::Hex(0xff9a4a), 2.4f, 11},
        {"Cool Rim", {5.5f, 2.4f, 3.5f}, kCool, 2.2f, 11},
        {"Front Fill", {0, 1.8f, 6.5f}, Color::Hex(0xdfe6f5), 1.1f, 10},
    };
    for (const Lamp& lamp : lamps) {
        scene.Add(lamp.name, {lamp.position, kIdentity})
            .Add<Light>(Light::Type::Point, lamp.color, lamp.intensity, lamp.range);
    }
}

}  // namespace

Showroom BuildShowroom(Scene& scene) {
    SetTheAir();
    AddFloor(scene);
    AddTurntable(scene);
    AddBackdrop(scene);
    AddLights(scene);
    Object& spawnPoint = scene.Add("Showroom Spawn Point", {{0, kTurntableHeight + 0.02f, 0}, Yaw(-25)});
    Object& cameraTarget = scene.Add("Showroom Camera Target", {{0, 0.55f, 0}, kIdentity});
    return {spawnPoint, cameraTarget};
}

}  // namespace slipline::content
