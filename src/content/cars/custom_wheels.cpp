#include "content/cars/custom_wheels.h"

#include <memory>
#include <string>

#include "content/builders/lathe.h"
#include "content/builders/mesh_builders.h"
#include "content/cars/car_model.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"

namespace slipline::content {
namespace {

/// How one rim looks: its spokes, how deep its face sits in the barrel, and its finish.
struct RimDesign {
    std::string_view name;
    int spokes;
    float spokeWidth;  ///< m at the rim.
    bool split;        ///< Each spoke is a pair.
    float dish;        ///< Share of the width that the face sits back from the outer lip.
    float rimShare;    ///< Rim radius of the tyre's.
    float twist;       ///< Degrees that each spoke turns along its length, as a turbine's vanes.
    Color rim;
    Color lip;  ///< The outer lip, polished or painted.
};

const RimDesign kRims[] = {
    {"Mesh", 12, 0.018f, false, 0.06f, 0.7f, 0, Color::Hex(0xd9dce1), Color::Hex(0xeef0f3)},
    {"Star", 5, 0.07f, false, 0.1f, 0.68f, 0, Color::Hex(0x2d2f34), Color::Hex(0xc9cdd3)},
    {"Turbine", 16, 0.03f, false, 0.04f, 0.66f, 28, Color::Hex(0xe7e9ec), Color::Hex(0xe7e9ec)},
    {"Split", 6, 0.026f, true, 0.14f, 0.7f, 0, Color::Hex(0xb5892e), Color::Hex(0x1f2024)},
    {"Dish", 8, 0.05f, false, 0.26f, 0.69f, 0, Color::Hex(0x9ea3ab), Color::Hex(0xf2f3f5)},
};

MaterialRef WheelMaterial(std::string name, Material::Shader shader, Color color, float smoothness) {
    auto material = std::make_shared<Material>(shader, color, std::move(name));
    material->SetFloat(MaterialProperty::kSmoothness, smoothness);
    if (shader == Material::Shader::CarPaint) {
        material->SetColor(MaterialProperty::kHighlight, kWhite);
        material->SetFloat(MaterialProperty::kReflection, 0.55f);
    }
    return material;
}

/// Tyre, barrel and lip, dished face with spokes, hub and a disc behind; sub-meshes by WheelSlot, the lip in a fourth.
Mesh RimMesh(const RimDesign& design) {
    const float w = kCustomWheelWidth, r = kCustomWheelRadius, rim = design.rimShare * r, wall = r - rim;
    Mesh wheel;
    wheel.name = std::string(design.name) + " Wheel";
    const Vec2 tyre[] = {{-0.42f * w, rim},
                         {-0.49f * w, rim + 0.3f * wall},
                         {-0.5f * w, rim + 0.62f * wall},
                         {-0.47f * w, rim + 0.88f * wall},
                         {-0.38f * w, r},
                         {-0.12f * w, r},
                         {0.12f * w, r},
                         {0.38f * w, r},
                         {0.47f * w, rim + 0.88f * wall},
                         {0.5f * w, rim + 0.62f * wall},
                         {0.49f * w, rim + 0.3f * wall},
                         {0.42f * w, rim}};
    MergeInto(wheel, BuildLathe(tyre, 40), Mat4(1), kTyre);
    // The face sits `dish` back from the outer lip; the barrel's inside shows round it.
    const float face = -0.44f * w + design.dish * w;
    const Vec2 barrel[] = {{0.42f * w, 0.97f * rim}, {face + 0.01f, 0.97f * rim}, {face, 0.93f * rim}};
    MergeInto(wheel, BuildLathe(barrel, 40), Mat4(1), kRim);
    const Vec2 lip[] = {{face, 0.95f * rim},
                        {-0.42f * w, 0.96f * rim},
                        {-0.47f * w, 1.0f * rim},
                        {-0.44f * w, 1.045f * rim},
                        {-0.34f * w, 1.04f * rim}};
    MergeInto(wheel, BuildLathe(lip, 40), Mat4(1), kWheelSlotCount);
    const float hubRadius = 0.22f * rim;
    const Vec2 hub[] = {
        {face - 0.02f, 0}, {face - 0.02f, 0.7f * hubRadius}, {face, hubRadius}, {face + 0.04f, hubRadius}};
    MergeInto(wheel, BuildLathe(hub, 20), Mat4(1), kRim);
    const float inner = 0.9f * hubRadius, outer = 0.94f * rim;
    for (int i = 0; i < design.spokes; ++i) {
        const float angle = 360.f * static_cast<float>(i) / static_cast<float>(design.spokes);
        const int halves = design.split ? 2 : 1;
        for (int half = 0; half < halves; ++half) {
            const float side = design.split ? (half == 0 ? -1.f : 1.f) : 0.f;
            const Quat turn = AngleAxis(angle + side * 6, kRight);
            // Each spoke leans back from the hub to the lip, and a turbine's vanes turn across the face.
            const Quat lean = AngleAxis(design.dish * 40 - 4, kForward) * AngleAxis(design.twist, kUp);
            const Vec3 middle = turn * Vec3{face + 0.005f, (inner + outer) / 2, 0};
            MergeInto(wheel, BuildBox({0.024f, outer - inner, design.spokeWidth}, 0.004f),
                      Placement(middle, turn * lean), kRim);
        }
    }
    const Vec2 disc[] = {{-0.02f, 0.3f * rim}, {-0.02f, 0.82f * rim}, {0.01f, 0.82f * rim}, {0.01f, 0.3f * rim}};
    MergeInto(wheel, BuildLathe(disc, 32), Mat4(1), kDisc);
    wheel.Changed();
    return wheel;
}

struct BuiltRim {
    MeshRef mesh;
    std::vector<MaterialRef> materials;
};

const BuiltRim& Built(const RimDesign& design) {
    return Resources::Cached("Custom Wheels/" + std::string(design.name), [&] {
        using enum Material::Shader;
        BuiltRim built;
        built.mesh = std::make_shared<Mesh>(RimMesh(design));
        built.materials.resize(kWheelSlotCount + 1);
        built.materials[kTyre] = WheelMaterial("Tyre", Lit, Color::Hex(0x1d1e21), 0.15f);
        built.materials[kRim] = WheelMaterial(std::string(design.name) + " Rim", CarPaint, design.rim, 0.9f);
        built.materials[kDisc] = WheelMaterial("Disc", Lit, Color::Hex(0x6c6f74), 0.5f);
        built.materials[kWheelSlotCount] = WheelMaterial("Lip", CarPaint, design.lip, 0.95f);
        return built;
    });
}

}  // namespace

std::vector<Template> CustomWheelTemplates() {
    std::vector<Template> wheels;
    for (const RimDesign& design : kRims) {
        wheels.emplace_back(std::string(design.name) + " Wheel", [&design](Object& root) {
            const BuiltRim& built = Built(design);
            root.AddChild("Model").Add<MeshRenderer>(built.mesh, built.materials);
        });
    }
    return wheels;
}

}  // namespace slipline::content
