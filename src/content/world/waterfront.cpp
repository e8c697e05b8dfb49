#include "content/world/waterfront.h"

#include "content/builders/mesh_builders.h"
#include "content/world/city_plan.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace slipline::content {
namespace {

constexpr float kApronDepth = 5;  ///< m from the apron's top down the quay wall, below the seabed there.
constexpr float kContainerHeight = 2.6f;
constexpr Vec3 kLongContainer{12.2f, kContainerHeight, 2.44f};
constexpr float kCraneHeight = 30;

Mat4 ProfileAlongX(Vec3 at) {
    // An outline drawn as (z, y) pushed out along x.
    Mat4 m(1);
    m[0] = Vec4(0, 0, 1, 0);
    m[1] = Vec4(0, 1, 0, 0);
    m[2] = Vec4(1, 0, 0, 0);
    m[3] = Vec4(at, 1);
    return m;
}

void Container(AreaMeshes& statics, const CityLooks& looks, Vec3 foot, float yaw, Color color) {
    const Quat turn = Yaw(yaw);
    const Vec3 middle = foot + Vec3(0, kContainerHeight / 2, 0);
    statics.DrawSolid(looks.corrugated, BuildBox(kLongContainer, 0, color), Placement(middle, turn), looks.concrete);
    // Darker rails top and bottom, and the doors' frame at one end, so that it reads as a box of steel.
    const Color rail = color.Shaded(0.7f);
    for (const float y : {0.08f, kContainerHeight - 0.08f}) {
        statics.Draw(looks.painted, BuildBox({kLongContainer.x + 0.04f, 0.16f, kLongContainer.z + 0.04f}, 0, rail),
                     Placement(foot + turn * Vec3(0, y, 0), turn));
    }
    statics.Draw(looks.painted, BuildBox({0.12f, kContainerHeight - 0.2f, kLongContainer.z + 0.04f}, 0, rail),
                 Placement(middle + turn * Vec3(kLongContainer.x / 2 - 0.03f, 0, 0), turn));
}

/// A gantry crane standing on the quay, its boom reaching out over the water.
void Crane(AreaMeshes& statics, const CityLooks& looks, Vec2 at, Color color) {
    const float gauge = 16;  // m between the rails, across the quay
    const float span = 14;   // m between the legs along the quay
    const auto part = [&](Vec3 size, Vec3 centre, Color c, bool solid = false) {
        const Mat4 placement = Placement({at.x + centre.x, centre.y, at.y + centre.z});
        if (solid) {
            statics.DrawSolid(looks.painted, BuildBox(size, 0, c), placement, looks.concrete);
        } else {
            statics.Draw(looks.painted, BuildBox(size, 0, c), placement);
        }
    };
    for (const float x : {-span / 2, span / 2}) {
        for (const float z : {-gauge / 2, gauge / 2}) {
            part({2.2f, kCraneHeight, 2.2f}, {x, kCraneHeight / 2, z}, color, true);
            part({3, 1.4f, 4}, {x, 0.7f, z}, palette::kDarkMetal, true);
        }
        part({2, 2.4f, gauge}, {x, kCraneHeight - 1.2f, 0}, color);
        part({1.6f, 1.6f, gauge}, {x, 12, 0}, color);
    }
    part({span + 2.2f, 2.4f, 2.2f}, {0, kCraneHeight - 1.2f, -gauge / 2}, color);
    part({span + 2.2f, 2.4f, 2.2f}, {0, kCraneHeight - 1.2f, gauge / 2}, color);
    part({span + 2.2f, 1.6f, 1.6f}, {0, 12, -gauge / 2}, color);
    // The boom, out over the sea to the south, and the back-reach over the apron.
    part({4, 3.6f, 80}, {0, kCraneHeight + 4, -16}, color);
    part({7, 4.5f, 9}, {0, kCraneHeight + 8, 10}, Color::Hex(0xe2ddd3));
    part({4.6f, 2, 5}, {0, kCraneHeight + 1.3f, -30}, palette::kDarkMetal);
    for (const float x : {-span / 2, span / 2}) part({0.9f, 14, 0.9f}, {x * 0.3f, kCraneHeight + 10, 0}, color);
    // Stays from the top of the frame out along the boom.
    const Vec3 stayFoot{0, kCraneHeight + 16, 0};
    for (const float reach : {-48.f, 20.f}) {
        const Vec3 end{0, kCraneHeight + 5.5f, reach};
        const Vec3 middle = (stayFoot + end) * 0.5f;
        const Mat4 placement = Placement({at.x + middle.x, middle.y, at.y + middle.z}, LookRotation(end - stayFoot),
                                         {1, 1, Distance(stayFoot, end)});
        statics.Draw(looks.painted, BuildBox({0.35f, 0.35f, 1}, 0, palette::kDarkMetal), placement);
    }
}

/// The paint of a working quay: crane rails along the edge, the double yellow line of the cranes' reach, the bays of
/// the container stacks, and the rubber that drifting cars have left on the open concrete.
void DockMarkings(AreaMeshes& statics, const CityLooks& looks, const std::vector<std::pair<float, float>>& stackRuns,
                  float stackFront) {
    using namespace plan;
    const Area& apron = kDockApron;
    const Color yellow = Color::Hex(0xd9ae3c), white = Color::Hex(0xe4e1d8), steel = Color::Hex(0x3b3d40);
    const Color rubber = Color::Hex(0x2e2e30);
    const auto line = [&](Vec2 from, Vec2 to, float width, Color color) {
        PaintStripe(statics, looks.painted, from, to, width, color);
    };
    const float railZ = apron.min.y + 9;  // the cranes' middle, between their legs
    for (const float z : {railZ - 8, railZ + 8}) line({apron.min.x + 1, z}, {apron.max.x - 1, z}, 0.3f, steel);
    for (const float z : {railZ + 11, railZ + 11.5f}) line({apron.min.x + 1, z}, {apron.max.x - 1, z}, 0.22f, yellow);
    line({apron.min.x + 1, apron.min.y + 0.9f}, {apron.max.x - 1, apron.min.y + 0.9f}, 0.3f, yellow);

    // A bay line at every gap of the stacks, and a dashed lane in front of them.
    for (const auto& [fromX, toX] : stackRuns) {
        for (float x = fromX - 0.3f; x <= toX + 0.3f; x += kLongContainer.x + 0.6f) {
            line({x, stackFront - 1.5f}, {x, apron.max.y - 2}, 0.15f, white);
        }
        for (float x = fromX; x + 3 < toX; x += 6) line({x, stackFront - 4}, {x + 3, stackFront - 4}, 0.18f, white);
    }

    // Donuts and arcs of tyre marks in the middle of the apron, each two tracks a car's width apart.
    struct Arc {
        Vec2 centre;
        float radius, from, to;  ///< m, and degrees round from +x.
    };
    constexpr Arc kArcs[] = {
        {{-95, -445}, 11, 0, 330},   {{-70, -432}, 16, 150, 300}, {{-130, -452}, 9, -40, 200},
        {{20, -440}, 14, 200, 460},  {{60, -462}, 22, 100, 190},  {{-200, -430}, 13, -90, 120},
        {{-250, -448}, 10, 30, 380}, {{-235, -470}, 17, 90, 210}, {{70, -485}, 12, -60, 250},
        {{-20, -470}, 8, 0, 360},
    };
    for (const Arc& arc : kArcs) {
        for (const float track : {-0.8f, 0.8f}) {
            const float radius = arc.radius + track;
            const float step = 12;  // degrees a segment
            for (float angle = arc.from; angle < arc.to; angle += step) {
                const float a = angle * kDegToRad, b = std::min(angle + step, arc.to) * kDegToRad;
                const Vec2 p = arc.centre + radius * Vec2(std::cos(a), std::sin(a));
                const Vec2 q = arc.centre + radius * Vec2(std::cos(b), std::sin(b));
                line(p, q, 0.34f, rubber);
            }
        }
    }
}

}  // namespace

void BuildDocks(const CityLooks& looks, AreaMeshes& statics) {
    using namespace plan;
    const Area& apron = kDockApron;
    const Vec2 size = apron.Size(), centre = apron.Center();
    Mesh slab = BuildBox({size.x, kApronDepth, size.y}, 0, palette::kDock);
    for (std::size_t i = 0; i < slab.positions.size(); ++i) {
        if (slab.normals[i].y < 0.5f) slab.colors[i] = palette::kQuayWall;
    }
    // Slabs of about 3 m, larger than the pavements'.
    for (Vec2& uv : slab.uvs) uv *= 0.3f;
    statics.DrawSolid(looks.paving, slab, Placement({centre.x, -kApronDepth / 2, centre.y}), looks.concrete, false);

    // Bollards along the quay's edge, and a dark fender strip on its face.
    for (float x = apron.min.x + 8; x < apron.max.x - 4; x += 16) {
        statics.Draw(looks.painted, BuildCylinder(0.28f, 0.7f, 8, true, palette::kDarkMetal),
                     Placement({x, 0.35f, apron.min.y + 1.2f}));
    }
    statics.Draw(looks.painted, BuildBox({size.x, 0.7f, 0.4f}, 0, Color::Hex(0x2b2b2b)),
                 Placement({centre.x, -0.9f, apron.min.y - 0.2f}));

    // Faded by years of sun and salt.
    const std::array<Color, 7> colours{Color::Hex(0xa65a4a), Color::Hex(0x4f6f91), Color::Hex(0x5b7f62),
                                       Color::Hex(0xb98a52), Color::Hex(0x8c9196), Color::Hex(0x4f8588),
                                       Color::Hex(0xd8d2c6)};
    RandomStream dice(0xd0c5u);
    // Stacks along the back of the apron, leaving its middle open.
    const auto stacks = [&](float fromX, float toX, float z, int rows) {
        for (float x = fromX; x + kLongContainer.x <= toX; x += kLongContainer.x + 0.6f) {
            for (int row = 0; row < rows; ++row) {
                const int tiers = 1 + dice.Int(0, 3);
                for (int tier = 0; tier < tiers; ++tier) {
                    const Vec3 foot{x + kLongContainer.x / 2, tier * kContainerHeight,
                                    z - row * (kLongContainer.z + 0.3f)};
                    Container(statics, looks, foot, 0, dice.Pick(colours));
                }
            }
        }
    };
    stacks(apron.min.x + 4, -150, apron.max.y - 6, 3);
    stacks(40, 190, apron.max.y - 6, 3);
    const float stackFront = apron.max.y - 6 - 2 * (kLongContainer.z + 0.3f) - kLongContainer.z / 2;
    DockMarkings(statics, looks, {{apron.min.x + 4, -150}, {40, 190}}, stackFront);
    // A loose pair of rows mid-apron to drift round.
    for (int i = 0; i < 4; ++i) {
        Container(statics, looks, {-60 + i * 14.f, 0, -455}, 0, dice.Pick(colours));
    }
    Container(statics, looks, {-160, 0, -470}, 90, dice.Pick(colours));
    Container(statics, looks, {-160, kContainerHeight, -470}, 90, dice.Pick(colours));

    for (const float x : {-250.f, -180.f, -110.f}) {
        Crane(statics, looks, {x, apron.min.y + 9}, palette::kCraneYellow);
    }
    Crane(statics, looks, {120, apron.min.y + 9}, palette::kCraneRed);
}

void BuildJumpLot(const CityLooks& looks, AreaMeshes& statics) {
    using namespace plan;
    const Area& lot = kJumpLot;
    const Vec2 size = lot.Size(), centre = lot.Center();
    Mesh pad = BuildBox({size.x, 0.6f, size.y}, 0, palette::kLot);
    for (Vec2& uv : pad.uvs) uv *= 0.4f;
    statics.DrawSolid(looks.paving, pad, Placement({centre.x, -0.3f, centre.y}), looks.concrete, false);
    const Color ramp = Color::Hex(0xe0b04a), side = Color::Hex(0x9b8f7c);
    const auto wedge = [&](Vec3 at, float length, float height, float width, float flat = 0, float down = 0) {
        // The profile along z: up, across the top, and down again if it has a landing.
        std::vector<Vec2> outline{{0, 0}, {length, height}};
        if (flat > 0) outline.push_back({length + flat, height});
        if (down > 0) {
            outline.push_back({length + flat + down, 0});
        } else {
            outline.push_back({length + flat, 0});
        }
        Mesh mesh = BuildExtrusion(outline, width);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            mesh.colors[i] = std::abs(mesh.normals[i].z) > 0.5f ? side : ramp;
        }
        statics.DrawSolid(looks.paving, mesh, ProfileAlongX(at), looks.concrete);
    };
    // Red and white barriers round the pad, with gaps to drive in by.
    const std::array<Color, 2> stripes{Color::Hex(0xb85a4c), Color::Hex(0xe4e0d8)};
    int barrier = 0;
    const auto barriers = [&](Vec2 from, Vec2 to) {
        const Vec2 step = Normalized(to - from) * 3.1f;
        const float yaw = std::atan2(step.x, step.y) * kRadToDeg;
        for (Vec2 at = from; Dot(to - at, step) > 0; at += step, ++barrier) {
            if (barrier % 24 >= 21) continue;
            statics.DrawSolid(looks.paving, BuildBox({0.6f, 0.85f, 3}, 0, stripes[barrier % 2]),
                              Placement({at.x, 0.42f, at.y}, Yaw(yaw)), looks.concrete);
        }
    };
    barriers({lot.min.x + 1.5f, lot.min.y + 2}, {lot.min.x + 1.5f, lot.max.y - 2});
    barriers({lot.max.x - 1.5f, lot.min.y + 40}, {lot.max.x - 1.5f, lot.max.y - 2});
    barriers({lot.min.x + 3, lot.max.y - 1.5f}, {lot.max.x - 3, lot.max.y - 1.5f});
    const float start = lot.min.y + 90;
    // Each ramp's run-up marked out in white from the lot's south end, with a yellow start bar across all three.
    const Color white = Color::Hex(0xe4e1d8), yellow = Color::Hex(0xd9ae3c);
    constexpr std::array<std::pair<float, float>, 3> kRunUps{{{-562, 8}, {-512, 10}, {-462, 12}}};
    for (int i = 0; i < 3; ++i) {
        const auto [x, width] = kRunUps[i];
        const float foot = start - 10.f * i;
        for (const float side : {-1.f, 1.f}) {
            const float edge = x + side * (width / 2 + 0.4f);
            for (float z = lot.min.y + 8; z + 2 < foot - 2; z += 5) {
                PaintStripe(statics, looks.painted, {edge, z}, {edge, z + 2.5f}, 0.25f, white);
            }
        }
    }
    PaintStripe(statics, looks.painted, {lot.min.x + 4, lot.min.y + 12}, {lot.max.x - 4, lot.min.y + 12}, 0.6f, yellow);
    wedge({-562, 0, start}, 10, 1.6f, 8);
    wedge({-512, 0, start - 10}, 18, 3.4f, 10);
    wedge({-462, 0, start - 20}, 24, 5, 12, 14, 24);
    // Landing wedges past the two single ramps.
    wedge({-562, 0, start + 40}, 2, 0.6f, 10, 0, 8);
    wedge({-512, 0, start + 60}, 3, 1, 12, 0, 14);
}

}  // namespace slipline::content
