#include "content/cars/customization.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "content/builders/mesh_builders.h"
#include "content/builders/texture_builders.h"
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

constexpr NamedPaint kPaints[] = {
    {"Signal Red", Color::Hex(0xd3202a)},  {"Sunset Orange", Color::Hex(0xf07a1a)},
    {"Taxi Yellow", Color::Hex(0xf5c518)}, {"Lime", Color::Hex(0x7cc242)},
    {"Lagoon", Color::Hex(0x11a3a8)},      {"Harbour Blue", Color::Hex(0x1f4fb4)},
    {"Orchid", Color::Hex(0x8b3fc0)},      {"Pearl White", Color::Hex(0xf1f2ee)},
    {"Graphite", Color::Hex(0x2b2d31)},
};

constexpr int kDecalSize = 256;

// Drawing decals: shapes by their signed distance, softened over a pixel and a half.

float Coverage(float distance, float pixel) { return Clamp01(0.5f - distance / (1.5f * pixel)); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
    return glm::length(p - (a + ab * t));
}

bool InsidePolygon(Vec2 p, std::span<const Vec2> polygon) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float PolygonDistance(Vec2 p, std::span<const Vec2> polygon) {
    float d = 1e9f;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        d = std::min(d, SegmentDistance(p, polygon[i], polygon[j]));
    return InsidePolygon(p, polygon) ? -d : d;
}

/// A decal from a function of the point (0..1 across, 0..1 up) that answers its colour there.
Texture DrawDecal(std::string name, const std::function<Color(Vec2 p, float pixel)>& shade) {
    Texture texture(std::move(name), {kDecalSize, kDecalSize}, Texture::Filter::Mipmapped, Texture::Wrap::Clamp);
    const float pixel = 1.f / kDecalSize;
    for (int y = 0; y < kDecalSize; ++y) {
        for (int x = 0; x < kDecalSize; ++x) {
            const Vec2 p{(x + 0.5f) * pixel, 1 - (y + 0.5f) * pixel};
            texture.SetPixel(x, y, shade(p, pixel));
        }
    }
    return texture;
}

/// `over` laid on `under` by its alpha.
Color Over(Color under, Color over) {
    const float a = over.a + under.a * (1 - over.a);
    if (a <= 0) return kClear;
    const auto mix = [&](float u, float o) { return (o * over.a + u * under.a * (1 - over.a)) / a; };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), a};
}

Color Ink(Color color, float coverage) { return color.WithAlpha(color.a * coverage); }

const Color kDecalWhite = Color::Hex(0xf6f6f2);
const Color kDecalBlack = Color::Hex(0x141518);

Texture TwinStripes() {
    return DrawDecal("Twin Stripes", [](Vec2 p, float px) {
        Color c = kClear;
        for (const float centre : {0.36f, 0.64f}) {
            const float d = std::abs(p.x - centre);
            c = Over(c, Ink(kDecalBlack, Coverage(d - 0.085f, px)));
            c = Over(c, Ink(kDecalWhite, Coverage(d - 0.07f, px)));
        }
        return c;
    });
}

Texture Number() {
    return DrawDecal("Number", [](Vec2 p, float px) {
        const float ring = glm::length(p - Vec2(0.5f)) - 0.44f;
        Color c = Ink(kDecalBlack, Coverage(ring, px));
        c = Over(c, Ink(kDecalWhite, Coverage(ring + 0.03f, px)));
        // A seven: its top bar and its slanted stem.
        const float seven = std::min(SegmentDistance(p, {0.32f, 0.72f}, {0.68f, 0.72f}),
                                     SegmentDistance(p, {0.68f, 0.72f}, {0.44f, 0.24f}));
        return Over(c, Ink(kDecalBlack, Coverage(seven - 0.06f, px)));
    });
}

Texture Flames() {
    return DrawDecal("Flames", [](Vec2 p, float px) {
        Color c = kClear;
        // Tongues that rise from the bottom edge, so that they read the same on either side of a car.
        for (int i = 0; i < 6; ++i) {
            const float x0 = 0.1f + 0.16f * static_cast<float>(i);
            const float reach = 0.5f + 0.4f * Square(std::sin(static_cast<float>(i) * 1.9f + 0.6f));
            const Vec2 tongue[] = {{x0 - 0.1f, 0},
                                   {x0 + 0.1f, 0},
                                   {x0 + 0.05f, reach * 0.55f},
                                   {x0 + 0.07f, reach},
                                   {x0 - 0.03f, reach * 0.6f}};
            const float d = PolygonDistance(p, tongue);
            c = Over(c, Ink(Color::Hex(0xd8261c), Coverage(d, px)));
            c = Over(c, Ink(Color::Hex(0xff9a1f), Coverage(d + 0.025f, px)));
            c = Over(c, Ink(Color::Hex(0xffe36a), Coverage(d + 0.05f, px)));
        }
        return c;
    });
}

Texture Checker() {
    return DrawDecal("Checker", [](Vec2 p, float px) {
        if (p.y < 0.3f || p.y > 0.7f) return kClear;
        const int cell = static_cast<int>(p.x * 10) + static_cast<int>((p.y - 0.3f) * 10);
        const float edge = std::min(p.y - 0.3f, 0.7f - p.y);
        return Ink(cell % 2 ? kDecalBlack : kDecalWhite, Clamp01(edge / px));
    });
}

Texture Bolt() {
    return DrawDecal("Bolt", [](Vec2 p, float px) {
        const Vec2 bolt[] = {{0.58f, 0.96f}, {0.24f, 0.46f}, {0.46f, 0.46f}, {0.36f, 0.04f},
                             {0.78f, 0.58f}, {0.54f, 0.58f}, {0.7f, 0.96f}};
        const float d = PolygonDistance(p, bolt);
        return Over(Ink(kDecalBlack, Coverage(d - 0.02f, px)), Ink(Color::Hex(0xffd21f), Coverage(d, px)));
    });
}

Texture Slash() {
    return DrawDecal("Slash", [](Vec2 p, float px) {
        Color c = kClear;
        // Three bands that lean back, thinner towards the rear.
        for (int i = 0; i < 3; ++i) {
            const float offset = 0.22f + 0.2f * static_cast<float>(i);
            const float d = std::abs((p.x - 0.6f * p.y) - offset + 0.3f) - (0.07f - 0.02f * static_cast<float>(i));
            const float fade = Clamp01((0.95f - std::abs(p.y - 0.5f) * 2) * 4);
            c = Over(c, Ink(i == 1 ? Color::Hex(0x11a3a8) : kDecalWhite, Coverage(d, px) * fade));
        }
        return c;
    });
}

MaterialRef DecalMaterial(Texture texture) {
    auto material = std::make_shared<Material>(Transparent, kWhite, texture.Name());
    material->SetTexture(MaterialProperty::kMainTexture, std::make_shared<const Texture>(std::move(texture)));
    material->SetFloat(MaterialProperty::kSmoothness, 0.7f);
    return material;
}

struct Looks {
    std::vector<MaterialRef> decals;
    MaterialRef nullDecal;
    std::vector<MaterialRef> neons;
    MaterialRef nullNeon;
};

constexpr NamedPaint kNeons[] = {
    {"Cyan", Color::Hex(0x21e6ff)},  {"Magenta", Color::Hex(0xff2bd6)}, {"Lime", Color::Hex(0x8cff2e)},
    {"Amber", Color::Hex(0xffa31a)}, {"Violet", Color::Hex(0x8a4dff)},
};

MaterialRef NeonMaterial(std::string name, Color color, float strength, const TextureRef& glow) {
    auto material = std::make_shared<Material>(Transparent, color.WithAlpha(0.85f), std::move(name));
    material->SetTexture(MaterialProperty::kMainTexture, glow);
    material->SetColor(MaterialProperty::kEmission, color);
    material->SetFloat(MaterialProperty::kEmissionStrength, strength);
    return material;
}

const Looks& SharedLooks() {
    return Resources::Cached("Customization Looks", [] {
        Looks looks;
        for (Texture (*draw)() : {TwinStripes, Number, Flames, Checker, Bolt, Slash})
            looks.decals.push_back(DecalMaterial(draw()));
        looks.nullDecal = ClearDecalMaterial("No Decal");
        const TextureRef glow = std::make_shared<const Texture>(BuildBlob(128, 0.85f));
        for (const NamedPaint& neon : kNeons)
            looks.neons.push_back(NeonMaterial(std::string(neon.name), neon.color, 1.6f, glow));
        looks.nullNeon = ClearDecalMaterial("Neon Off");
        return looks;
    });
}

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
    const Looks& looks = SharedLooks();
    decals.decals = looks.decals;
    decals.decal_Null = looks.nullDecal;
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
    const Looks& looks = SharedLooks();
    neons.neons = looks.neons;
    neons.neon_Null = looks.nullNeon;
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

std::span<const NamedPaint> CustomPaints() { return kPaints; }
MaterialRef ClearDecalMaterial(std::string name) {
    return std::make_shared<const Material>(Transparent, kClear, std::move(name));
}
std::span<const MaterialRef> DecalMaterials() { return SharedLooks().decals; }
MaterialRef NullDecalMaterial() { return SharedLooks().nullDecal; }
std::span<const MaterialRef> NeonMaterials() { return SharedLooks().neons; }
MaterialRef NullNeonMaterial() { return SharedLooks().nullNeon; }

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
