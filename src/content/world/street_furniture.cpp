/*
 * Sets out lamps, traffic lights, trees, palms and benches from the road table, the blocks and the
 * terrain. Each kind's mesh is built once in a kit, and every piece goes through Place, which
 * makes a child object that draws the shared mesh and, if asked, gives it a capsule to collide
 * with. Spots are worked out on the ground plane, tested against junctions or block outlines where
 * needed, and then lifted to a height. The models are built to face +z, and the yaw given to each
 * piece relies on that.
 */
#include "content/world/street_furniture.h"

#include "content/builders/mesh_builders.h"
#include "content/builders/texture_builders.h"
#include "content/world/area_meshes.h"
#include "content/world/city_plan.h"
#include "content/world/island.h"
#include "content/world/streets.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"

namespace slipline::content {
namespace {

constexpr float kLampSpacing = 36;  ///< m between lamps on one side of a road.
constexpr float kLampSetBack = 1.1f;
constexpr float kLampHeight = 8;
constexpr float kTreeSpacing = 18;
constexpr float kOpenGroundSpacing = 30;  ///< m of the grid that scatters trees on open grass.

// The plane's y is the world's z; height is put between them.
Vec3 Ground(Vec2 point, float y) { return {point.x, y, point.y}; }
// Degrees clockwise from north seen from above: (0, 1) gives 0 and (1, 0) gives 90, which turns a
// model's +z side towards the direction.
float YawTowards(Vec2 direction) { return std::atan2(direction.x, direction.y) * kRadToDeg; }

/// One mesh built from parts, each in its own colour.
class Model {
public:
    // The colour goes in with the part, so that one mesh with one material can show several.
    // Returns the model itself to let calls be chained.
    Model& Add(const Mesh& part, Vec3 at, Color color, Quat turn = kIdentity, Vec3 scale = kOne) {
        AppendPart(mesh_, part, Placement(at, turn, scale), &color);
        return *this;
    }
    // Moves the mesh out, so a model can be finished only once. The name and the call to Changed
    // come first because the shared mesh is const afterwards.
    MeshRef Done(std::string name) {
        mesh_.name = std::move(name);
        mesh_.Changed();
        return std::make_shared<const Mesh>(std::move(mesh_));
    }

private:
    Mesh mesh_;
};

/// The furniture's shared meshes.
struct Kit {
    MeshRef lamp, trafficLight, bench, broadleaf, roundTree, pine, palm;
};

Kit MakeKit() {
    using namespace palette;
    Kit kit;
    // One metre long and centred on its origin, so a pole of height h is scaled by h and raised by
    // h / 2: the lamp's 8 m pole sits at 4 and spans 0 to 8.
    const Mesh pole = BuildCylinder(0.1f, 1, 8);
    // The arm and the head reach out along +z, to a head centred 2.2 m from the pole, so whoever
    // places a lamp must turn +z towards the road.
    kit.lamp = Model()
                   .Add(BuildCylinder(0.22f, 0.9f, 8), {0, 0.45f, 0}, kDarkMetal)
                   .Add(pole, {0, kLampHeight / 2, 0}, kPoleGrey, kIdentity, {1, kLampHeight, 1})
                   .Add(BuildBox({0.12f, 0.12f, 2.2f}), {0, kLampHeight - 0.1f, 1.05f}, kPoleGrey)
                   .Add(BuildBox({0.45f, 0.2f, 0.95f}, 0.04f), {0, kLampHeight - 0.16f, 2.2f}, kDarkMetal)
                   .Add(BuildBox({0.36f, 0.05f, 0.8f}), {0, kLampHeight - 0.28f, 2.2f}, kLampGlass)
                   .Done("Street lamp");
    const Mesh lens = BuildSphere(0.12f, 6, 3);
    // The lenses are centred at z = 0.27, just in front of the housing's face at 0.1 + 0.15 =
    // 0.25, so they stand out of it on the +z side, which must face the drivers.
    kit.trafficLight = Model()
                           .Add(BuildCylinder(0.2f, 0.6f, 8), {0, 0.3f, 0}, kDarkMetal)
                           .Add(pole, {0, 1.8f, 0}, kPoleGrey, kIdentity, {1, 3.6f, 1})
                           .Add(BuildBox({0.4f, 1.1f, 0.3f}, 0.03f), {0, 3.35f, 0.1f}, Color::Hex(0x25282c))
                           .Add(lens, {0, 3.7f, 0.27f}, Color::Hex(0xe0402f))
                           .Add(lens, {0, 3.35f, 0.27f}, Color::Hex(0x6b4b18))
                           .Add(lens, {0, 3.0f, 0.27f}, Color::Hex(0x1c5a34))
                           .Add(BuildBox({0.3f, 0.55f, 0.22f}, 0.02f), {0.28f, 1.9f, 0.05f}, Color::Hex(0x25282c))
                           .Done("Traffic light");
    // The backrest is at negative z, so someone sitting here looks along +z.
    kit.bench = Model()
                    .Add(BuildBox({1.8f, 0.08f, 0.45f}), {0, 0.45f, 0}, kWood)
                    .Add(BuildBox({1.8f, 0.4f, 0.06f}), {0, 0.8f, -0.22f}, kWood)
                    .Add(BuildBox({0.08f, 0.45f, 0.45f}), {-0.75f, 0.22f, 0}, kDarkMetal)
                    .Add(BuildBox({0.08f, 0.45f, 0.45f}), {0.75f, 0.22f, 0}, kDarkMetal)
                    .Done("Bench");
    const Mesh trunk = BuildCylinder(0.22f, 1, 6);
    // A ball of radius 1, so the scale given with each use is the crown's half width, half height
    // and half depth in metres.
    const Mesh canopy = Faceted(BuildSphere(1, 6, 4));
    kit.broadleaf = Model()
                        .Add(trunk, {0, 1.6f, 0}, kTrunk, kIdentity, {1, 3.2f, 1})
                        .Add(canopy, {0, 4.4f, 0}, kLeaves, kIdentity, {2.6f, 2.2f, 2.6f})
                        .Add(canopy, {0.9f, 5.4f, 0.5f}, kLeavesWarm, kIdentity, {1.6f, 1.5f, 1.6f})
                        .Add(canopy, {-0.8f, 4.9f, -0.7f}, kLeavesDark, kIdentity, {1.5f, 1.3f, 1.5f})
                        .Done("Broadleaf tree");
    kit.roundTree = Model()
                        .Add(trunk, {0, 1.3f, 0}, kTrunk, kIdentity, {0.8f, 2.6f, 0.8f})
                        .Add(canopy, {0, 3.6f, 0}, kLeavesWarm, kIdentity, {1.9f, 2, 1.9f})
                        .Done("Round tree");
    // A cone of needles: a cylinder drawn in to a point at its top.
    Mesh layer = BuildCylinder(1, 1, 7);
    // Heights run from -0.5 to 0.5, so the factor is 1 at the foot, 0.5 halfway up and 0 at the
    // tip. This comes before Faceted, which must work from the final shape.
    for (Vec3& p : layer.positions) {
        const float shrink = 0.5f - p.y;
        p.x *= shrink;
        p.z *= shrink;
    }
    layer = Faceted(layer);
    kit.pine = Model()
                   .Add(trunk, {0, 1, 0}, kTrunk, kIdentity, {0.9f, 2, 0.9f})
                   .Add(layer, {0, 2.8f, 0}, kLeavesDark, kIdentity, {2.4f, 3, 2.4f})
                   .Add(layer, {0, 4.4f, 0}, kLeavesDark, kIdentity, {1.9f, 2.6f, 1.9f})
                   .Add(layer, {0, 5.9f, 0}, kLeaves, kIdentity, {1.4f, 2.2f, 1.4f})
                   .Done("Pine");
    Model palm;
    // Pieces 1.4 m long stand 1.35 m apart and so overlap by about 5 cm, which hides the joints as
    // the trunk leans. The sideways shift grows with the square of i, from 0 to 0.2 m at the last
    // piece, where the crown starts close by.
    for (int i = 0; i < 6; ++i) {
        // A trunk that leans a little more at each ring.
        palm.Add(BuildCylinder(0.2f - 0.015f * i, 1.4f, 6), {0.08f * i * i * 0.1f, 0.7f + 1.35f * i, 0}, kTrunk,
                 AngleAxis(-2.f * i, kForward));
    }
    const Vec3 crown{0.3f, 8.3f, 0};
    // Seven fronds 51 degrees apart make 357, near enough a full circle. Each is tilted first and
    // turned about the trunk second; the other order would tilt them all about the same axis.
    // Centred 1.6 m out at a length of 3.4 m, they overlap slightly at the crown.
    for (int i = 0; i < 7; ++i) {
        const Quat turn = Yaw(51.f * i) * AngleAxis(28, kRight);
        palm.Add(BuildBox({0.7f, 0.06f, 3.4f}), crown + turn * Vec3(0, 0, 1.6f), i % 2 ? kLeaves : kLeavesDark, turn);
    }
    kit.palm = palm.Done("Palm");
    return kit;
}

/// One piece of furniture: it shares its kind's mesh, is culled on its own and may stand in the way.
Object& Place(Object& parent, std::string name, const MeshRef& mesh, const CityLooks& looks, Vec3 at, float yaw,
              float poleRadius = 0, float poleHeight = 0, float cullDistance = kFurnitureCullDistance) {
    Object& piece = parent.AddChild(std::move(name), at, Yaw(yaw));
    MeshRenderer& renderer = piece.Add<MeshRenderer>(mesh, looks.painted);
    renderer.cullDistance = cullDistance;
    // A radius of 0, the default, leaves the piece without a collider; the benches are placed that
    // way.
    if (poleRadius > 0) {
        auto& pole = piece.Add<CapsuleCollider>();
        pole.radius = poleRadius;
        pole.height = poleHeight;
        // The capsule is centred on its middle, so it is raised by half its height to stand on the
        // piece's foot.
        pole.center = {0, poleHeight / 2, 0};
        pole.material = looks.concrete;
    }
    return piece;
}

// A line of fewer than two points has length 0, so the loops that step along a road place nothing
// there.
float RoadLength(const std::vector<Vec2>& line) {
    float total = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) total += Distance(line[i], line[i + 1]);
    return total;
}

/// The point and direction at `along` m of a polyline.
std::pair<Vec2, Vec2> PointAlong(const std::vector<Vec2>& line, float along) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const float length = Distance(line[i], line[i + 1]);
        // Distance is used up segment by segment, and the last segment takes whatever is left,
        // clamped to its end. On segments of 30 and 20 m, 35 gives a point 5 m into the second and
        // 60 gives the line's end.
        if (along <= length || i + 2 == line.size()) {
            const Vec2 direction = Normalized(line[i + 1] - line[i]);
            return {line[i] + direction * std::min(along, length), direction};
        }
        along -= length;
    }
    // Reached only by a line without segments. The line needs at least one point, since front() of
    // an empty vector is undefined.
    return {line.front(), {0, 1}};
}

bool NearAJunction(const RoadTable& table, Vec2 point, float margin) {
    for (int i = 0; i < static_cast<int>(table.nodes.size()); ++i) {
        // A circle round the node, even where the junction is square. With a clearance of 7 m and
        // a margin of 6, everything closer than 13 m is near.
        if (Distance(point, table.nodes[i].position) < table.Clearance(i) + margin) return true;
    }
    return false;
}

bool InsideAnyBlock(const std::vector<Block>& blocks, Vec2 point, float margin) {
    for (const Block& block : blocks) {
        if (block.kerb.Contains(point, margin)) return true;
    }
    return false;
}

/// Open ground: not a road, a block, the docks or the jump lot.
bool OnOpenGround(const RoadTable& table, const std::vector<Block>& blocks, Vec2 point, float margin) {
    if (InsideAnyBlock(blocks, point, margin)) return false;
    if (plan::kDockApron.Contains(point, margin) || plan::kJumpLot.Contains(point, margin)) return false;
    // The reach must exceed half a road plus the margin, or a road too close would go unseen. For
    // the 15 m ring and the trees' margin of 10 that is 17.5 m, well within 40.
    const std::optional<RoadHit> hit = table.Nearest(point, 40);
    if (hit && hit->distance < table.roads[hit->road].Width() / 2 + margin) return false;
    // Needed besides the road test because a roundabout spreads much farther from its node than
    // half the width of the roads that enter it.
    return !NearAJunction(table, point, margin);
}

void Lamps(Object& parent, const RoadTable& table, const Kit& kit, const CityLooks& looks) {
    int count = 0;
    for (const Road& road : table.roads) {
        const std::vector<Vec2> line = table.CentreLine(road);
        const float length = RoadLength(line);
        const float reach = road.Width() / 2 + kLampSetBack;
        for (const float side : {-1.f, 1.f}) {
            // The two sides are staggered by half a spacing: lamps stand at 18, 54, 90 m on the
            // right and at 36, 72, 108 m on the left.
            for (float along = side > 0 ? kLampSpacing / 2 : kLampSpacing; along < length; along += kLampSpacing) {
                const auto [centre, direction] = PointAlong(line, along);
                // (y, -x) points to the right of the direction: heading north, (0, 1), gives (1,
                // 0), east. A side of -1 mirrors it to the left.
                const Vec2 at = centre + Vec2(direction.y, -direction.x) * (reach * side);
                // Skipped before the counter moves on, so the lamps' numbers have no gaps.
                if (NearAJunction(table, at, 6)) continue;
                Place(parent, fmt::format("Lamp {}", count++), kit.lamp, looks, Ground(at, plan::kKerbHeight),
                      YawTowards(centre - at), 0.2f, kLampHeight, kPoleCullDistance);
            }
        }
    }
}

void TrafficLights(Object& parent, const RoadTable& table, const Kit& kit, const CityLooks& looks) {
    int count = 0;
    for (int node = 0; node < static_cast<int>(table.nodes.size()); ++node) {
        if (!IsSignalledJunction(table, node)) continue;
        const Vec2 middle = table.nodes[node].position;
        for (const int index : table.RoadsAt(node)) {
            const Road& road = table.roads[index];
            std::vector<Vec2> line = table.CentreLine(road);
            // Puts the junction first in the line, so that the step from point 0 to point 1 leads
            // away from it whichever end of the road is here. The line needs two points, so both
            // ends must name real nodes.
            if (road.to == node) std::reverse(line.begin(), line.end());
            const Vec2 out = Normalized(line[1] - line[0]);
            // On the right of the cars that come in along this road, just before their crossing.
            const Vec2 right{-out.y, out.x};
            // For a road leading north, out is (0, 1) and right is (-1, 0), west: the right-hand
            // side of a driver coming in southwards. The clearance and the crossing's length are
            // passed first, and the pole ends up 0.9 m beyond the carriageway's edge.
            const Vec2 at =
                middle + out * (table.Clearance(node) + kCrossingLength + 1.2f) + right * (road.Width() / 2 + 0.9f);
            Place(parent, fmt::format("Traffic Light {}", count++), kit.trafficLight, looks,
                  Ground(at, plan::kKerbHeight), YawTowards(out), 0.18f, 3.6f, kPoleCullDistance);
        }
    }
}

void Trees(Object& parent, const RoadTable& table, const std::vector<Block>& blocks, const TerrainCollider& ground,
           const Kit& kit, const CityLooks& looks) {
    // Every choice below draws from this one stream, so adding, removing or moving a draw changes
    // all the trees that follow it.
    RandomStream dice(0x72ee5u);
    int count = 0;
    const auto tree = [&](const MeshRef& mesh, Vec3 at) {
        const float yaw = dice.Range(0, 360);
        Object& placed = Place(parent, fmt::format("Tree {}", count++), mesh, looks, at, yaw, 0.3f, 3);
        const float size = dice.Range(0.85f, 1.2f);
        // The height varies on top of the overall size: 1.2 with a factor of 1.15 makes a tree
        // 1.38 times as tall but only 1.2 times as wide.
        placed.SetLocalScale({size, dice.Range(0.9f, 1.15f) * size, size});
    };
    // Along the boulevards, between the lamps.
    for (const Road& road : table.roads) {
        // Picks out the boulevards by lane count and by name, since the ring and the coast road
        // have four lanes too. Renaming those roads in the table would line them with trees.
        if (road.lanes < 4 || road.name.starts_with("Ring") || road.name.starts_with("Coast")) continue;
        const std::vector<Vec2> line = table.CentreLine(road);
        const float length = RoadLength(line);
        for (const float side : {-1.f, 1.f}) {
            // Trees stand at 9, 27, 45 m, odd multiples of 9, while lamps stand at multiples of
            // 18, so the nearest lamp position is 9 m along the road.
            for (float along = kTreeSpacing / 2; along < length; along += kTreeSpacing) {
                const auto [centre, direction] = PointAlong(line, along);
                const Vec2 at = centre + Vec2(direction.y, -direction.x) * ((road.Width() / 2 + 2.6f) * side);
                if (NearAJunction(table, at, 8)) continue;
                tree(kit.roundTree, Ground(at, plan::kKerbHeight));
            }
        }
    }
    // Parks: loose groves on the lawns.
    for (const Block& block : blocks) {
        if (block.use != Block::Use::Park) continue;
        const plan::Area lawn{block.kerb.min + (kPavementWidth + 4), block.kerb.max - (kPavementWidth + 4)};
        for (float x = lawn.min.x; x < lawn.max.x; x += 13) {
            for (float z = lawn.min.y; z < lawn.max.y; z += 13) {
                // Shifting each point of the 13 m grid by up to 4 m breaks up the rows yet keeps
                // neighbours in a row at least 5 m apart.
                const Vec2 at = Vec2{x, z} + Vec2(dice.Range(-4, 4), dice.Range(-4, 4));
                // The chance is drawn only for points on the lawn, so a changed outline also
                // alters the draws after it. About three in ten of the remaining points stay bare.
                if (!lawn.Contains(at) || !InsideOutline(block.outline, at) || dice.Chance(0.3f)) continue;
                tree(dice.Chance(0.7f) ? kit.broadleaf : kit.pine, Ground(at, 0.3f));
            }
        }
    }
    // A few trees in each courtyard.
    for (const Block& block : blocks) {
        const std::optional<plan::Area> yard = Courtyard(block);
        if (!yard) continue;
        for (int i = 0; i < 5; ++i) {
            // Keeps trunks 4 m from the yard's edges, which takes a yard at least 8 m across each
            // way for the ranges to keep their order.
            const Vec2 at{dice.Range(yard->min.x + 4, yard->max.x - 4), dice.Range(yard->min.y + 4, yard->max.y - 4)};
            tree(dice.Chance(0.5f) ? kit.broadleaf : kit.roundTree, Ground(at, 0.3f));
        }
    }
    // Open grass round the town, in clumps, and pines on the hills.
    const float cell = kOpenGroundSpacing;
    for (float x = -760; x < 760; x += cell) {
        for (float z = -660; z < 660; z += cell) {
            // With a shift of up to 10 m on a 30 m grid, neighbours in a row stay at least 10 m
            // apart.
            const Vec2 at = Vec2{x, z} + Vec2(dice.Range(-10, 10), dice.Range(-10, 10));
            const float inland = InlandDistance(at);
            if (inland < 40 || !OnOpenGround(table, blocks, at, 10)) continue;
            const bool hill = plan::kHills.Contains(at);
            // Points one cell apart are only 30 / 120 = 0.25 apart in the noise, so neighbours
            // tend to pass or fail together and form clumps. The lower threshold on hills lets
            // more trees through there.
            const float clumps = FractalNoise(at / 120.f, 64, 2, 5);
            if (clumps < (hill ? 0.35f : 0.5f)) continue;
            // Sunk 0.1 m into the terrain, so that the trunk's foot does not show a gap on a
            // slope.
            const Vec3 foot = Ground(at, ground.HeightAt(Ground(at, 0)) - 0.1f);
            // On a hill the pine is settled without drawing from the stream; elsewhere three in
            // ten are pines.
            tree(hill || dice.Chance(0.3f) ? kit.pine : kit.broadleaf, foot);
        }
    }
}

/// Palms and benches along the promenade on the sea side of the coast road's straight.
void Promenade(Object& parent, const TerrainCollider& ground, const Kit& kit, const CityLooks& looks) {
    using namespace plan;
    // The 7.5 m is half the coast road's width, 4 x 3.75 / 2, so this is its seaward edge. It is
    // written out here and must follow if the road's lanes change.
    const float edge = kCoastZ + 7.5f;
    int count = 0;
    // Starts and stops 10 m short of the corner arcs, where the road is straight and its edge
    // keeps one z.
    for (float x = -kCoastX + kCoastTurn + 10; x < kCoastX - kCoastTurn - 10; x += 26) {
        const Vec2 palm{x, edge + 4};
        Place(parent, fmt::format("Palm {}", count), kit.palm, looks,
              Ground(palm, ground.HeightAt(Ground(palm, 0)) - 0.1f), static_cast<float>(count * 47 % 360), 0.3f, 4);
        // Halfway between two palms, which stand 26 m apart.
        const Vec2 bench{x + 13, edge + 3};
        Place(parent, fmt::format("Promenade Bench {}", count), kit.bench, looks,
              Ground(bench, ground.HeightAt(Ground(bench, 0))), 180);
        ++count;
    }
}

void ParkBenches(Object& parent, const std::vector<Block>& blocks, const Kit& kit, const CityLooks& looks) {
    int count = 0;
    for (const Block& block : blocks) {
        if (block.use != Block::Use::Park) continue;
        const plan::Area& kerb = block.kerb;
        // On the pavement, backs to the lawn, looking out at the street.
        for (float x = kerb.min.x + 12; x < kerb.max.x - 12; x += 16) {
            // One row inside the south kerb and one inside the north; the other two sides get
            // none.
            for (const float z : {kerb.min.y + 2.8f, kerb.max.y - 2.8f}) {
                // The kerb is a rectangle, but a block's outline may cut into it, and benches that
                // fall outside are dropped.
                if (!InsideOutline(block.outline, {x, z})) continue;
                // At yaw 0 a bench looks north, so the southern row is turned by 180 to face its
                // own street.
                const float yaw = z < kerb.Center().y ? 180.f : 0.f;
                Place(parent, fmt::format("Bench {}", count++), kit.bench, looks, Ground({x, z}, plan::kKerbHeight),
                      yaw);
            }
        }
    }
}

}  // namespace

// The passes do not depend on one another: each has its own parent and counter, and only Trees
// draws random numbers. The terrain must already give its heights, because trees and the promenade
// ask for them as they are placed.
void BuildStreetFurniture(Scene& scene, const RoadTable& table, const std::vector<Block>& blocks,
                          const TerrainCollider& ground, const CityLooks& looks) {
    const Kit kit = MakeKit();
    Object& furniture = scene.Add("Street Furniture");
    Lamps(furniture.AddChild("Lamps"), table, kit, looks);
    TrafficLights(furniture.AddChild("Traffic Lights"), table, kit, looks);
    Trees(furniture.AddChild("Trees"), table, blocks, ground, kit, looks);
    Promenade(furniture.AddChild("Promenade"), ground, kit, looks);
    ParkBenches(furniture.AddChild("Benches"), blocks, kit, looks);
}

}  // namespace slipline::content
