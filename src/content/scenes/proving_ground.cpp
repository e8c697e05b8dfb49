#include "content/scenes/proving_ground.h"

#include "content/builders/mesh_builders.h"
#include "content/builders/texture_builders.h"
#include "content/cars/car_template.h"
#include "content/cars/truck.h"
#include "content/screens/mobile_controls.h"
#include "content/screens/theme.h"
#include "content/screens/widgets.h"
#include "content/settings/camera_rig.h"
#include "content/settings/vehicle_settings.h"
#include "platform/core/setup.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/resources.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline::content {
namespace {

constexpr float kClearRadius = 2000;  ///< m of flat asphalt around the origin.
constexpr float kWallZ = 2200;
constexpr float kGroundSize = 2 * kWallZ + 600;
constexpr float kGridCell = 10;  ///< m between the grid lines that show speed.
constexpr float kSlopeDegrees = 10;
constexpr float kSlopeLength = 200;
constexpr float kStripLength = 300;
constexpr float kStripWidth = 40;
/// Where the truck stands, facing +z, with its trailer 12 m behind it.
constexpr Vec3 kTruckYard{0, 0, -kClearRadius - 188};

MaterialRef TexturedMaterial(std::string name, Texture texture, float metresPerTile, float smoothness = 0.1f) {
    auto material = std::make_shared<Material>(Material::Shader::Lit, kWhite, std::move(name));
    material->SetTexture(MaterialProperty::kMainTexture, std::make_shared<Texture>(std::move(texture)));
    material->SetFloat(MaterialProperty::kTiling, 1 / metresPerTile);
    material->SetFloat(MaterialProperty::kSmoothness, smoothness);
    return material;
}

/// Fine asphalt with a light line along two edges of each tile, so that the tiles make a grid.
Texture GridAsphalt() {
    Texture texture = BuildAsphalt(256, {.edgeLines = false, .centreDashes = false});
    const Color line = Color::Hex(0xc9c4b6);
    for (int along = 0; along < 256; ++along) {
        for (int across = 0; across < 3; ++across) {
            texture.SetPixel(along, across, line);
            texture.SetPixel(across, along, line);
        }
    }
    return texture;
}

/// A box with a collider of a ground's physics material, drawn with one material; uvs run one unit a metre.
Object& AddSlab(Scene& scene, std::string name, const Pose& pose, Vec3 size, MaterialRef material,
                std::string_view ground = "Asphalt") {
    Object& slab = scene.Add(std::move(name), pose);
    BoxCollider& collider = slab.Add<BoxCollider>();
    collider.size = size;
    collider.material = GroundMaterial(ground);
    MeshRenderer& renderer = slab.Add<MeshRenderer>(std::make_shared<Mesh>(BuildBox(size)), std::move(material));
    renderer.isStatic = true;
    return slab;
}

/// A flat strip of some surface, laid just above the asphalt, made of the ground of its name.
void AddSurfaceStrip(Scene& scene, const std::string& name, float x, MaterialRef look) {
    constexpr float kThickness = 0.1f;
    AddSlab(scene, name, {{x, kThickness / 2, kClearRadius - kStripLength / 2}, kIdentity},
            {kStripWidth, kThickness, kStripLength}, std::move(look), name);
}

/// A quiet card in the top left that says where this is and how to drive, and the on-screen controls.
void AddScreens(Scene& scene) {
    Object& screen = AddScreen(scene.Add("Proving Ground Canvas"));
    Object& panel = AddPanel(screen, "Sign", {0, 1}, {40, -40}, {980, 230});
    AddColumn(panel);
    AddTitle(panel, "Proving ground");
    AddLabel(panel, "Keys",
             Host().touch ? "Hold GAS and steer with the arrows; HAND slides the tail"
                          : "W A S D or arrows drive, Space handbrake, C camera");

    const MobileControlsStyle style{.font = ThemeFont(Weight::Bold), .accent = kTheme.accent};
    BuildMobileControls(screen, style);
    BuildInformer(screen, style);
}

/// The chase camera with its fixed and cinematic companions.
void AddCameras(Scene& scene) {
    BuildVehicleCamera(scene.Add("Vehicle Camera"));
    BuildFixedCamera(scene.Add("Fixed Camera"));
    BuildCinematicCamera(scene.Add("Cinematic Camera"));
}

void SetTheAir() {
    Environment& air = Shared<Environment>();
    air = {};
    air.fogStart = 150;
    air.fogEnd = 1600;
}

/// A truck parked ahead of its trailer, beyond the clear area to the south, ready to back onto it and hitch.
void AddTruckYard(Scene& scene) {
    Object& trailer = scene.Add(TrailerTemplate(), {{kTruckYard.x, 0, kTruckYard.z - 12}, kIdentity});
    trailer.name = "Trailer";
    Object& truck = scene.Add(TruckTemplate(), {kTruckYard, kIdentity});
    truck.name = "Truck";
    // Parked: the keys drive it only once it is made the player's vehicle.
    if (QVX_CarController* const vehicle = truck.Get<QVX_CarController>()) vehicle->canControl = false;
}

}  // namespace

void BuildProvingGround(Scene& scene) {
    SetTheAir();
    scene.Add("Scene Manager").Add<QVX_SceneManager>();
    const MaterialRef asphalt = TexturedMaterial("Grid asphalt", GridAsphalt(), kGridCell, 0.15f);
    const MaterialRef concrete = TexturedMaterial("Concrete", BuildConcrete(256), 8, 0.2f);

    // The ground's top is at y = 0.
    AddSlab(scene, "Asphalt", {{0, -0.5f, 0}, kIdentity}, {kGroundSize, 1, kGroundSize}, asphalt);
    AddSlab(scene, "Wall", {{0, 3, kWallZ}, kIdentity}, {600, 6, 2}, concrete);

    // The slope rises along +x, east of the clear area, and ends in a flat top.
    const Quat tilt = AngleAxis(-kSlopeDegrees, kForward);
    const float rise = kSlopeLength * std::sin(kSlopeDegrees * kDegToRad);
    const float run = kSlopeLength * std::cos(kSlopeDegrees * kDegToRad);
    const Vec3 slopeMiddle{kClearRadius + 20 + run / 2, rise / 2, 0};
    AddSlab(scene, "Slope", {slopeMiddle + tilt * Vec3{0, -0.5f, 0}, tilt}, {kSlopeLength, 1, 60}, concrete);
    AddSlab(scene, "Slope Top", {{kClearRadius + 20 + run + 30, rise - 0.5f, 0}, kIdentity}, {60, 1, 60}, concrete);

    // A ramp for jumps, to the west, facing +z.
    const Quat rampTilt = AngleAxis(-12, kRight);
    AddSlab(scene, "Ramp", {{-kClearRadius - 60, 1.1f, 0}, rampTilt}, {12, 0.4f, 12}, concrete);

    AddSurfaceStrip(scene, "Grass", -120, TexturedMaterial("Grass", BuildGrass(256), 6));
    AddSurfaceStrip(scene, "Sand", 120, TexturedMaterial("Sand", BuildSand(256), 6));

    Object& sun = scene.Add("Sun", {{}, LookRotation(-Shared<Environment>().sunDirection)});
    sun.Add<Light>(Light::Type::Directional, Shared<Environment>().sunColor, Shared<Environment>().sunIntensity);

    AddCameras(scene);
    AddScreens(scene);

    AddTruckYard(scene);

    // The player's car, ready at the origin and facing the long straight. It comes last, so that it is the player's.
    if (const Template car = PlayerCarTemplate(0)) scene.Add(car, {{0, 0, 0}, kIdentity});
}

}  // namespace slipline::content
