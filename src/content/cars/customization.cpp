#include "content/cars/customization.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "content/builders/mesh_builders.h"
#include "content/cars/car_template.h"
#include "platform/net/network_view.h"
#include "platform/physics/joint.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/decal_projector.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/resources.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/managers.h"
#include "vehicle/settings/settings.h"

namespace slipline::content {
namespace {

using enum Material::Shader;

// The body's outline, where the parts go.

/// Linear between the sections, by z.
float DeckAt(const CarDesign& design, float z, float BodySection::*height) {
    const std::span<const BodySection> body = design.body;
    if (z >= body.front().z) return body.front().*height;
    for (std::size_t i = 1; i < body.size(); ++i) {
        if (z >= body[i].z) {
            const float t = InverseLerp(body[i].z, body[i - 1].z, z);
            return Lerp(body[i].*height, body[i - 1].*height, t);
        }
    }
    return body.back().*height;
}

struct Roof {
    float height = 0, front = 0, rear = 0, halfWidth = 0;
};

Roof RoofOf(const CarDesign& design) {
    Roof roof{0, -1e9f, 1e9f, 0};
    for (const BodySection& section : design.body) {
        if (section.roof <= 0) continue;
        roof.height = std::max(roof.height, section.roof);
        roof.front = std::max(roof.front, section.z);
        roof.rear = std::min(roof.rear, section.z);
        const float half = section.roofHalfWidth > 0 ? section.roofHalfWidth : 0.7f * section.halfWidth;
        roof.halfWidth = std::max(roof.halfWidth, half);
    }
    return roof;
}

MaterialRef PartMaterial(std::string name, Material::Shader shader, Color color, float smoothness, float glow = 0) {
    auto material = std::make_shared<Material>(shader, color, std::move(name));
    material->SetFloat(MaterialProperty::kSmoothness, smoothness);
    if (shader == CarPaint) {
        material->SetColor(MaterialProperty::kHighlight, kWhite);
        material->SetFloat(MaterialProperty::kReflection, 0.35f);
    }
    if (glow > 0) {
        material->SetColor(MaterialProperty::kEmission, color);
        material->SetFloat(MaterialProperty::kEmissionStrength, glow);
    }
    return material;
}

/// An outline in the car's side view (z back to front, y up), pushed out across the car.
Mesh Across(std::span<const Vec2> sideOutline, float width) {
    // The extrusion runs along its z: turn it so that it runs along x, with the outline's x along the car.
    Mesh part;
    MergeInto(part, BuildExtrusion(sideOutline, width), Placement(kZero, AngleAxis(-90, kUp)));
    return part;
}

enum SpoilerSlot : std::size_t { kSpoilerPaint, kSpoilerTrim };

/// The three spoilers: a ducktail lip on the boot's edge, a wing on two posts, and a tall wing with end plates.
void AddSpoilers(Object& holder, const CarDesign& design) {
    // On a boot, near its edge; on a hatch or a fastback whose roof runs almost to the tail, at the roof's end, lower.
    const Roof roof = RoofOf(design);
    const float tail = design.body.back().z;
    const bool onRoof = roof.rear - tail < 0.5f;
    const float z = onRoof ? roof.rear + 0.02f : tail + 0.16f;
    const float deck = DeckAt(design, z, onRoof ? &BodySection::roof : &BodySection::deck);
    const float halfWidth = onRoof ? roof.halfWidth : DeckAt(design, z, &BodySection::halfWidth);
    const float rise = onRoof ? 0.45f : 1;
    const std::vector<MaterialRef> materials{PartMaterial("Spoiler", CarPaint, design.paint, 0.85f),
                                             PartMaterial("Spoiler Trim", Lit, Color::Hex(0x17181b), 0.35f)};
    struct Design {
        std::string_view name;
        std::function<Mesh()> build;
    };
    const float span = 1.7f * halfWidth;
    const auto wing = [&](float chord, float thickness, float height, float postGap, bool plates) {
        Mesh mesh;
        const Vec2 foil[] = {{-chord / 2, 0},
                             {-chord * 0.25f, thickness},
                             {chord * 0.3f, thickness * 0.8f},
                             {chord / 2, thickness * 0.2f},
                             {chord / 2, 0},
                             {0, -thickness * 0.25f}};
        // The outline is counter-clockwise seen from -z, which the turn makes the left side of the car.
        MergeInto(mesh, Across(foil, span), Placement({0, height, 0}, AngleAxis(-6, kRight)), kSpoilerPaint);
        for (const float side : {-1.f, 1.f}) {
            MergeInto(mesh, BuildBox({0.035f, height, 0.09f}, 0.01f), Placement({side * postGap, height / 2, 0}),
                      kSpoilerTrim);
            if (plates) {
                MergeInto(mesh, BuildBox({0.012f, 0.13f, chord * 1.1f}, 0.004f),
                          Placement({side * span / 2, height + 0.02f, 0}), kSpoilerTrim);
            }
        }
        return mesh;
    };
    const Design designs[] = {
        {"Ducktail",
         [&] {
             const Vec2 lip[] = {{0.12f, 0}, {-0.06f, 0.06f}, {-0.1f, 0.065f}, {-0.12f, 0}};
             Mesh mesh;
             MergeInto(mesh, Across(lip, span * 1.02f), Mat4(1), kSpoilerPaint);
             mesh.SubMesh(kSpoilerTrim);
             return mesh;
         }},
        {"Wing", [&] { return wing(0.24f, 0.035f, 0.16f * rise, 0.55f * halfWidth, false); }},
        {"GT Wing", [&] { return wing(0.3f, 0.04f, 0.3f * rise, 0.45f * halfWidth, true); }},
    };
    for (const Design& d : designs) {
        Object& part = holder.AddChild(std::string(d.name), {0, deck - 0.01f, z});
        auto mesh = std::make_shared<Mesh>(d.build());
        mesh->name = std::string(d.name);
        mesh->RecalculateNormals();
        mesh->Changed();
        part.Add<MeshRenderer>(mesh, materials);
        QVX_VehicleUpgrade_Spoiler& spoiler = part.Add<QVX_VehicleUpgrade_Spoiler>();
        spoiler.SetDefaults();
        spoiler.index = kSpoilerPaint;
        spoiler.id = std::string(MaterialProperty::kColor);
        part.SetActive(false);
    }
}

/// A police-style light bar across the roof, and a single amber beacon.
void AddSirens(Object& holder, const CarDesign& design) {
    const Roof roof = RoofOf(design);
    const float z = (roof.front + roof.rear) / 2;
    const MaterialRef base = PartMaterial("Siren Base", Lit, Color::Hex(0x1b1c1f), 0.4f);
    const MaterialRef red = PartMaterial("Siren Red", Emissive, Color::Hex(0xff2a2a), 0.9f, 1.2f);
    const MaterialRef blue = PartMaterial("Siren Blue", Emissive, Color::Hex(0x2a6bff), 0.9f, 1.2f);
    const MaterialRef amber = PartMaterial("Siren Amber", Emissive, Color::Hex(0xffa21a), 0.9f, 1.2f);

    Object& bar = holder.AddChild("Light Bar", {0, roof.height, z});
    const float length = std::min(1.25f, 1.9f * roof.halfWidth);
    Mesh barMesh;
    MergeInto(barMesh, BuildBox({length, 0.05f, 0.26f}, 0.015f), Placement({0, 0.025f, 0}), 0);
    MergeInto(barMesh, BuildBox({length * 0.46f, 0.07f, 0.22f}, 0.025f), Placement({-length * 0.25f, 0.085f, 0}), 1);
    MergeInto(barMesh, BuildBox({length * 0.46f, 0.07f, 0.22f}, 0.025f), Placement({length * 0.25f, 0.085f, 0}), 2);
    barMesh.name = "Light Bar";
    bar.Add<MeshRenderer>(std::make_shared<Mesh>(std::move(barMesh)), std::vector<MaterialRef>{base, red, blue});
    bar.Add<QVX_VehicleUpgrade_Siren>();
    bar.SetActive(false);

    Object& beacon = holder.AddChild("Beacon", {-0.35f * roof.halfWidth, roof.height, z - 0.1f});
    Mesh beaconMesh;
    MergeInto(beaconMesh, BuildCylinder(0.08f, 0.04f, 20), Placement({0, 0.02f, 0}), 0);
    MergeInto(beaconMesh, BuildSphere(0.07f, 20, 10), Placement({0, 0.07f, 0}, kIdentity, {1, 1.3f, 1}), 1);
    beaconMesh.name = "Beacon";
    beacon.Add<MeshRenderer>(std::make_shared<Mesh>(std::move(beaconMesh)), std::vector<MaterialRef>{base, amber});
    beacon.Add<QVX_VehicleUpgrade_Siren>();
    beacon.SetActive(false);
}

/// A decal slot whose projector stands `position` in the car's space, looks along `forward` with `up` as the decal's
/// top, and covers `size` (across, up, deep).
Ref<QVX_VehicleUpgrade_Decal> AddDecalSlot(Object& holder, Object& root, std::string name, Vec3 position, Vec3 forward,
                                           Vec3 up, Vec3 size) {
    Object& slot = holder.AddChild(std::move(name), position, LookRotation(forward, up));
    QVX_VehicleUpgrade_Decal& decal = slot.Add<QVX_VehicleUpgrade_Decal>();
    DecalProjector& projector = slot.AddChild("Projector").Add<DecalProjector>();
    projector.size = size;
    // On the shell and its panels wherever they hang, but not on the spinning wheels, which would have it cut again
    // every frame.
    projector.receiverRoot = root;
    projector.ignoredRoot = root.FindChild("Wheels");
    decal.decalRenderer = projector;
    decal.SetDefaults();
    slot.SetActive(false);
    return decal;
}

void AddDecals(QVX_VehicleUpgrade_DecalManager& decals, Object& root, const CarDesign& design) {
    decals.decals.assign(DecalMaterials().begin(), DecalMaterials().end());
    decals.decal_Null = NullDecalMaterial();
    Object& holder = decals.object;
    const PanelLines& lines = design.panels;
    // Looking down on the bonnet or the boot: deep enough for a hatch that rises to the roof.
    const auto topSlot = [&](std::string name, float front, float rear) {
        const float z = (front + rear) / 2, length = (front - rear) * 0.9f;
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i <= 4; ++i) {
            const float at = Lerp(rear, front, static_cast<float>(i) / 4);
            const float top = std::max(DeckAt(design, at, &BodySection::deck), DeckAt(design, at, &BodySection::roof));
            low = std::min(low, top);
            high = std::max(high, top);
        }
        const float halfWidth = DeckAt(design, z, &BodySection::halfWidth);
        const float side = std::min(length, 1.5f * halfWidth);
        return AddDecalSlot(holder, root, std::move(name), {0, (low + high) / 2, z}, -kUp, kForward,
                            {side, side, high - low + 0.5f});
    };
    decals.decalFront = topSlot("Decal Front", lines.frontBumper, lines.bonnetRear);
    decals.decalBack = topSlot("Decal Back", lines.bootFront, design.body.back().z + 0.12f);
    const float doorFront = lines.doorFront, doorRear = lines.doorRear;
    const float z = (doorFront + doorRear) / 2;
    const float bottom = DeckAt(design, z, &BodySection::bottom) + 0.08f;
    const float top = DeckAt(design, z, &BodySection::belt) - 0.03f;
    const float halfWidth = DeckAt(design, z, &BodySection::halfWidth);
    // Not much longer than it is high, so that a round decal stays nearly round.
    const Vec3 size{std::min((doorFront - doorRear) * 0.85f, 1.7f * (top - bottom)), top - bottom, 0.3f};
    for (const bool left : {true, false}) {
        const float x = (left ? -1.f : 1.f) * halfWidth;
        Ref<QVX_VehicleUpgrade_Decal> slot =
            AddDecalSlot(holder, root, left ? "Decal Left" : "Decal Right", {x, (top + bottom) / 2, z},
                         left ? kRight : -kRight, kUp, size);
        (left ? decals.decalLeft : decals.decalRight) = slot;
    }
}

void AddNeon(QVX_VehicleUpgrade_NeonManager& neons, Object& root, const CarDesign& design) {
    neons.neons.assign(NeonMaterials().begin(), NeonMaterials().end());
    neons.neon_Null = NullNeonMaterial();
    Object& part = neons.object.AddChild("Neon", kZero, LookRotation(-kUp, kForward));
    QVX_VehicleUpgrade_Neon& neon = part.Add<QVX_VehicleUpgrade_Neon>();
    DecalProjector& projector = part.Add<DecalProjector>();
    // A pool a little larger than the car, from just under the body to below the road.
    const float depth = 2 * std::max(design.rideHeight - 0.03f, 0.05f);
    projector.size = {design.width + 0.9f, design.length + 0.6f, depth};
    if (const QVX_Settings* const settings = QVX_Settings::Instance()) {
        projector.receiverLayers =
            ~LayerMask::Named({settings->QVXLayer, settings->QVXWheelColliderLayer, settings->QVXDetachablePartLayer});
    }
    projector.ignoredRoot = root;
    // Over a flat road the cut stays the same however the car turns; it is made again after a kerb or a slope.
    projector.moveTolerance = 0.15f;
    projector.maxTriangles = 3000;
    neon.neonRenderer = projector;
    neon.SetDefaults();
    part.SetActive(false);
}

/// Around the car's own suspension: the lowest travel and rest lower the body by under a quarter of its travel, and
/// the softest spring still carries the car over a kerb.
QVX_SetupLimits LimitsOf(const WheelCollider& stock) {
    const float travel = stock.suspensionDistance;
    const WheelSpring& spring = stock.suspensionSpring;
    QVX_SetupLimits limits;
    limits.suspensionDistance = {0.8f * travel, 1.3f * travel};
    limits.suspensionTarget = {0.35f, 0.65f};
    limits.springForce = {0.7f * spring.spring, 1.5f * spring.spring};
    limits.damper = {0.6f * spring.damper, 1.8f * spring.damper};
    limits.camber = {-6, 3};
    return limits;
}

/// Follows the leaning body.
void FollowBody(Object& holder, Object& body) {
    ParentConstraint& follow = holder.Add<ParentConstraint>();
    follow.sources.push_back({.source = body});
}

}  // namespace

void AddCustomization(Object& root, Object& body, const CarModel& model, const CarDesign& design) {
    Object& holder = root.AddChild("Customizer");
    QVX_Customizer& customizer = holder.Add<QVX_Customizer>();
    customizer.saveFileName = root.name;

    Object& paints = holder.AddChild("Paint");
    paints.Add<QVX_VehicleUpgrade_PaintManager>();
    QVX_VehicleUpgrade_Paint& painter = paints.AddChild("Body Paint").Add<QVX_VehicleUpgrade_Paint>();
    painter.paintMaterial = model.bodyMaterials[kPaint];
    painter.id = std::string(MaterialProperty::kColor);

    holder.AddChild("Wheels").Add<QVX_VehicleUpgrade_WheelManager>();
    holder.AddChild("Upgrades").Add<QVX_VehicleUpgrade_UpgradeManager>();

    Object& spoilers = holder.AddChild("Spoilers");
    spoilers.Add<QVX_VehicleUpgrade_SpoilerManager>();
    FollowBody(spoilers, body);
    AddSpoilers(spoilers, design);

    Object& sirens = holder.AddChild("Sirens");
    sirens.Add<QVX_VehicleUpgrade_SirenManager>();
    FollowBody(sirens, body);
    AddSirens(sirens, design);

    QVX_VehicleUpgrade_CustomizationManager& setup =
        holder.AddChild("Setup").Add<QVX_VehicleUpgrade_CustomizationManager>();
    if (const WheelCollider* const stock = root.GetInChildren<WheelCollider>(Inactive::Include))
        setup.limits = LimitsOf(*stock);

    Object& decals = holder.AddChild("Decals");
    FollowBody(decals, body);
    AddDecals(decals.Add<QVX_VehicleUpgrade_DecalManager>(), root, design);

    AddNeon(holder.AddChild("Neon").Add<QVX_VehicleUpgrade_NeonManager>(), root, design);

    // Other players see the car's neon, upgrades and setup, streamed after what the car observes already.
    if (NetworkView* const view = root.Get<NetworkView>()) view->Observe(customizer);
}

}  // namespace slipline::content
