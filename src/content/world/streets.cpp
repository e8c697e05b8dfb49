#include "content/world/streets.h"

#include "content/builders/mesh_builders.h"
#include "content/world/city_plan.h"

namespace slipline::content {
namespace {

constexpr float kSkirt = 0.45f;      ///< m the edges of a carriageway reach down, hiding the ground below.
constexpr int kRingSegments = 48;    ///< Around a roundabout.
constexpr float kIslandKerb = 0.2f;  ///< m a roundabout's island stands above the ring.

Vec3 Ground(Vec2 point, float y = 0) { return {point.x, y, point.y}; }
Vec2 Across(Vec2 direction) { return {direction.y, -direction.x}; }

std::uint32_t Vertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    mesh.colors.push_back(kWhite);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

/// Two triangles a, b, c and a, c, d, turned so that they face along `facing`.
void Quad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 facing) {
    auto& list = mesh.SubMesh(0);
    const Vec3 face = Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (Dot(face, facing) >= 0) {
        list.insert(list.end(), {a, b, c, a, c, d});
    } else {
        list.insert(list.end(), {a, c, b, a, d, c});
    }
}

/// A flat ribbon along a centre line, with skirts down its two edges. u runs across the strip, v along the road.
Mesh Ribbon(const std::vector<Vec2>& line, float width, const RoadStrip& strip, float startAlong = 0) {
    Mesh mesh;
    if (line.size() < 2) return mesh;
    const float half = width / 2;
    std::vector<Vec2> offsets;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Vec2 before = i > 0 ? Normalized(line[i] - line[i - 1]) : Normalized(line[1] - line[0]);
        const Vec2 after = i + 1 < line.size() ? Normalized(line[i + 1] - line[i]) : before;
        const Vec2 mean = Normalized(before + after);
        const Vec2 side = Across(mean == Vec2{} ? before : mean);
        // Mitred, so the edges keep their width round bends.
        const float stretch = 1 / std::max(Dot(side, Across(before)), 0.5f);
        offsets.push_back(side * (half * stretch));
    }
    float along = startAlong;
    std::vector<std::uint32_t> left, right, leftFoot, rightFoot;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) along += Distance(line[i - 1], line[i]);
        const float v = road_atlas::V(strip, along, width);
        const Vec2 l = line[i] - offsets[i], r = line[i] + offsets[i];
        left.push_back(Vertex(mesh, Ground(l), kUp, {strip.u0, v}));
        right.push_back(Vertex(mesh, Ground(r), kUp, {strip.u1, v}));
        const Vec3 outward = Normalized(Ground(offsets[i]));
        leftFoot.push_back(Vertex(mesh, Ground(l, -kSkirt), -outward, {strip.u0, v}));
        rightFoot.push_back(Vertex(mesh, Ground(r, -kSkirt), outward, {strip.u1, v}));
    }
    // The skirts' tops need their own vertices, facing out.
    std::vector<std::uint32_t> leftTop, rightTop;
    for (std::size_t i = 0; i < line.size(); ++i) {
        leftTop.push_back(Vertex(mesh, mesh.positions[left[i]], mesh.normals[leftFoot[i]], mesh.uvs[left[i]]));
        rightTop.push_back(Vertex(mesh, mesh.positions[right[i]], mesh.normals[rightFoot[i]], mesh.uvs[right[i]]));
    }
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        Quad(mesh, left[i], left[i + 1], right[i + 1], right[i], kUp);
        const Vec3 out = Normalized(Ground(offsets[i]));
        Quad(mesh, leftTop[i], leftTop[i + 1], leftFoot[i + 1], leftFoot[i], -out);
        Quad(mesh, rightTop[i], rightTop[i + 1], rightFoot[i + 1], rightFoot[i], out);
    }
    return mesh;
}

/// A flat ring from `inner` to `outer` m round a centre, u across it and v round it.
Mesh Ring(Vec2 centre, float inner, float outer, const RoadStrip& strip, float y = 0) {
    Mesh mesh;
    const float circumference = 2 * kPi * (inner + outer) / 2;
    for (int i = 0; i <= kRingSegments; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / kRingSegments;
        const Vec2 direction{std::cos(angle), std::sin(angle)};
        const float v = road_atlas::V(strip, circumference * static_cast<float>(i) / kRingSegments, outer - inner);
        Vertex(mesh, Ground(centre + direction * inner, y), kUp, {strip.u0, v});
        Vertex(mesh, Ground(centre + direction * outer, y), kUp, {strip.u1, v});
    }
    for (std::uint32_t i = 0; i < kRingSegments; ++i) {
        Quad(mesh, 2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1, kUp);
    }
    return mesh;
}

/// A square of bare asphalt over a junction, with skirts.
Mesh JunctionSquare(Vec2 centre, float half) {
    const std::vector<Vec2> line{centre - Vec2(half, 0), centre + Vec2(half, 0)};
    return Ribbon(line, 2 * half, road_atlas::kPlain);
}

/// The raised island of a roundabout: a kerb round a lawn, with a monument in the middle.
void RoundaboutIsland(const RoadNode& node, const CityLooks& looks, AreaMeshes& statics) {
    const float radius = node.roundaboutRadius - node.roundaboutLanes * node.roundaboutLaneWidth / 2;
    const Vec3 centre = Ground(node.position);
    Mesh kerb = BuildCylinder(radius, kIslandKerb + kSkirt, kRingSegments, true, palette::kKerb);
    statics.DrawSolid(looks.paving, kerb, Placement(centre + Vec3(0, (kIslandKerb - kSkirt) / 2, 0)), looks.concrete);
    Mesh lawn = BuildCylinder(radius - 0.5f, 0.08f, kRingSegments, true, Color::Hex(0x63804a));
    statics.Draw(looks.painted, lawn, Placement(centre + Vec3(0, kIslandKerb + 0.04f, 0)));
    // A plinth and an obelisk, the town's landmark, with a ring of flower beds.
    Mesh plinth = BuildBox({5, 1.2f, 5}, 0.1f, Color::Hex(0xd8d0c0));
    statics.DrawSolid(looks.paving, plinth, Placement(centre + Vec3(0, kIslandKerb + 0.6f, 0)), looks.concrete);
    Mesh column = BuildCylinder(1.1f, 14, 6, true, Color::Hex(0xe9e2d3));
    Mesh obelisk = Faceted(column);
    for (Vec3& p : obelisk.positions) p.x *= 1 - 0.045f * (p.y + 7), p.z *= 1 - 0.045f * (p.y + 7);
    statics.Draw(looks.paving, obelisk, Placement(centre + Vec3(0, kIslandKerb + 8.2f, 0)));
    Mesh top = BuildCylinder(0.9f, 1.4f, 6, true, Color::Hex(0xd6a640));
    for (Vec3& p : top.positions) p.x *= 0.5f - 0.35f * p.y, p.z *= 0.5f - 0.35f * p.y;
    statics.Draw(looks.painted, Faceted(top), Placement(centre + Vec3(0, kIslandKerb + 15.9f, 0)));
    for (int i = 0; i < 8; ++i) {
        const float angle = kPi / 4 * static_cast<float>(i);
        const Vec3 at = centre + Vec3(std::cos(angle), 0, std::sin(angle)) * (radius * 0.62f);
        const Color bloom = i % 2 ? Color::Hex(0xc0605a) : Color::Hex(0xd9b25a);
        Mesh bed = BuildCylinder(2.2f, 0.5f, 10, true, bloom);
        statics.Draw(looks.painted, Faceted(bed), Placement(at + Vec3(0, kIslandKerb + 0.3f, 0)));
    }
}

/// m from a node's middle to where a road's own surface starts. At a roundabout the road reaches just under the
/// ring's edge, which lies a little higher, so that no gap opens beside it.
float EndCut(const RoadTable& table, int node, const Road& road) {
    const RoadNode& at = table.nodes[node];
    if (!at.IsRoundabout()) return table.Clearance(node);
    const float outer = at.RingOuterRadius();
    return std::sqrt(std::max(outer * outer - Square(road.Width() / 2), 0.f)) - 0.3f;
}

/// The coast road's kilometre straight doubles as the island's runway: piano keys and a threshold bar across its
/// whole width at each end, where a top-speed run starts.
void RunwayMarkings(const Road& coast, const CityLooks& looks, AreaMeshes& statics) {
    using namespace plan;
    const Color white = Color::Hex(0xeae7de);
    const float half = coast.Width() / 2;
    constexpr int kKeys = 6;
    constexpr float kKeyWidth = 1.2f, kKeyLength = 14, kInset = 12;  // m
    const float end = kCoastX - kCoastTurn - kInset;
    for (const float direction : {-1.f, 1.f}) {
        const float threshold = direction * end;
        const float keysTo = threshold - direction * kKeyLength;
        PaintStripe(statics, looks.painted, {threshold, kCoastZ - half + 0.3f}, {threshold, kCoastZ + half - 0.3f},
                    0.9f, white);
        for (int key = 0; key < kKeys; ++key) {
            const float across = (static_cast<float>(key) - (kKeys - 1) / 2.f) * (2 * half - 2.5f) / (kKeys - 1);
            const float from = threshold - direction * 1.5f;
            PaintStripe(statics, looks.painted, {from, kCoastZ + across}, {keysTo, kCoastZ + across}, kKeyWidth, white);
        }
    }
}

}  // namespace

std::vector<Vec2> Trimmed(const std::vector<Vec2>& line, float fromStart, float fromEnd) {
    float total = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) total += Distance(line[i], line[i + 1]);
    const float start = fromStart, end = total - fromEnd;
    std::vector<Vec2> cut;
    if (end <= start) return cut;
    float along = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const float length = Distance(line[i], line[i + 1]);
        if (length <= 0) continue;
        const float next = along + length;
        const auto at = [&](float distance) { return Lerp(line[i], line[i + 1], (distance - along) / length); };
        if (cut.empty() && start < next) cut.push_back(at(start));
        if (!cut.empty() && end <= next) {
            cut.push_back(at(end));
            return cut;
        }
        if (!cut.empty() && next > start) cut.push_back(line[i + 1]);
        along = next;
    }
    return cut;
}

bool IsSignalledJunction(const RoadTable& table, int node) {
    return !table.nodes[node].IsRoundabout() && table.RoadsAt(node).size() >= 3;
}

void BuildStreets(const RoadTable& table, const CityLooks& looks, AreaMeshes& statics) {
    for (const Road& road : table.roads) {
        const std::vector<Vec2> line = table.CentreLine(road);
        const bool crossingAtStart = IsSignalledJunction(table, road.from);
        const bool crossingAtEnd = IsSignalledJunction(table, road.to);
        const float startCut = EndCut(table, road.from, road) + (crossingAtStart ? kCrossingLength : 0);
        const float endCut = EndCut(table, road.to, road) + (crossingAtEnd ? kCrossingLength : 0);
        const RoadStrip& strip = road.lanes >= 4 ? road_atlas::kFourLane : road_atlas::kTwoLane;
        const std::vector<Vec2> surface = Trimmed(line, startCut, endCut);
        statics.DrawSolid(looks.road, Ribbon(surface, road.Width(), strip, startCut), Mat4(1), looks.asphalt, false);

        // The crossings, between the junction's square and the marked carriageway.
        const auto crossing = [&](bool wanted, float from, float to) {
            if (!wanted) return;
            const std::vector<Vec2> band = Trimmed(line, from, to);
            statics.DrawSolid(looks.road, Ribbon(band, road.Width(), road_atlas::kZebra), Mat4(1), looks.asphalt,
                              false);
        };
        float total = 0;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) total += Distance(line[i], line[i + 1]);
        crossing(crossingAtStart, table.Clearance(road.from), total - startCut);
        crossing(crossingAtEnd, total - endCut, table.Clearance(road.to));
    }
    for (const Road& road : table.roads) {
        if (road.name == "Coast Road") RunwayMarkings(road, looks, statics);
    }
    for (int i = 0; i < static_cast<int>(table.nodes.size()); ++i) {
        const RoadNode& node = table.nodes[i];
        if (node.IsRoundabout()) {
            const float half = node.roundaboutLanes * node.roundaboutLaneWidth / 2;
            constexpr float kRingLift = 0.012f;
            Mesh ring = Ring(node.position, node.roundaboutRadius - half, node.roundaboutRadius + half,
                             road_atlas::kRing, kRingLift);
            statics.DrawSolid(looks.road, ring, Mat4(1), looks.asphalt, false);
            RoundaboutIsland(node, looks, statics);
        } else {
            statics.DrawSolid(looks.road, JunctionSquare(node.position, table.Clearance(i)), Mat4(1), looks.asphalt,
                              false);
        }
    }
}

}  // namespace slipline::content
