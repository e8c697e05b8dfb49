/*
 * Divides the ground within the ring road into blocks and lays pavement, buildings and lawns on
 * them. CityBlocks() sets each kerb rectangle back from the road centre lines and has CutCorners()
 * round it; BuildBlocks() then adds the geometry to an AreaMeshes, which shows nothing until its
 * own Build(). One random stream with a fixed seed runs through the blocks in order, so the same
 * input gives the same city, and one draw more or less changes the buildings after it. Ground
 * points are Vec2, whose y is the world's z.
 */
#include "content/world/blocks.h"

#include "content/builders/mesh_builders.h"
#include "platform/core/random.h"

namespace slipline::content {
namespace {

constexpr float kSlabFoot = -0.3f;    ///< m; the pavement slab reaches below the ground around it.
constexpr float kLotSize = 22;        ///< m a building's plot aims for along the street.
constexpr float kGroundFloor = 4.2f;  ///< m; shops are taller than the floors above.
// m; the top of the lawns, in parks and courtyards alike.
constexpr float kLawnTop = 0.32f;

// The road is looked up at the edge's midpoint and its width is taken for the whole edge. With no
// road found there the result is 0, and the kerb lies on the grid line itself.
float HalfWidthAtEdge(const RoadTable& table, Vec2 from, Vec2 to) {
    // The road whose centre line runs along this edge of the block.
    const Vec2 middle = (from + to) * 0.5f;
    const std::optional<RoadHit> hit = table.Nearest(middle, 5);
    return hit ? table.roads[hit->road].Width() / 2 : 0;
}

/// Points of an arc round `centre` from one point to another, the short way, without the first.
void AppendArc(std::vector<Vec2>& into, Vec2 centre, Vec2 from, Vec2 to, int steps) {
    // The two ends should be equally far from the centre; the mean evens out small differences.
    const float radius = (Distance(centre, from) + Distance(centre, to)) / 2;
    const float a = std::atan2(from.y - centre.y, from.x - centre.x);
    // atan2 jumps from 180 to -180 degrees, so b is shifted by full turns until it lies within
    // half a turn of a. From 170 to -170 degrees, b becomes 190 and the arc spans 20 degrees, not
    // 340.
    float b = std::atan2(to.y - centre.y, to.x - centre.x);
    while (b - a > kPi) b -= 2 * kPi;
    while (a - b > kPi) b += 2 * kPi;
    for (int i = 1; i <= steps; ++i) {
        const float angle = LerpUnclamped(a, b, static_cast<float>(i) / steps);
        into.push_back(centre + radius * Vec2(std::cos(angle), std::sin(angle)));
    }
}

/// Where the edge from a to b first enters a circle, as a share of the edge; -1 if it doesn't.
float CircleCrossing(Vec2 a, Vec2 b, Vec2 centre, float radius, bool fromInside) {
    const Vec2 d = b - a, f = a - centre;
    // The terms of |f + t * d| = radius, squared and sorted by powers of t.
    const float qa = Dot(d, d), qb = 2 * Dot(f, d), qc = Dot(f, f) - radius * radius;
    const float disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return -1;
    const float root = std::sqrt(disc);
    // From inside, the smaller root lies behind the start, so the larger one is the way out. From
    // (0, 0) to (10, 0) with a radius of 4 round (0, 0): qa = 100, qb = 0, qc = -16, root = 80,
    // and t = 80 / 200 = 0.4.
    const float t = fromInside ? (-qb + root) / (2 * qa) : (-qb - root) / (2 * qa);
    return t >= 0 && t <= 1 ? t : -1;
}

std::vector<Vec2> CutCorners(const RoadTable& table, const plan::Area& kerb) {
    using namespace plan;
    // The corners go round the block from the minimum by way of greater x, so even k are the
    // minimum and maximum corners. The choice of enter and leave at the ring's bends depends on
    // this order.
    const std::array<Vec2, 4> corners{kerb.min, Vec2{kerb.max.x, kerb.min.y}, kerb.max, Vec2{kerb.min.x, kerb.max.y}};
    std::vector<Vec2> outline;
    for (int k = 0; k < 4; ++k) {
        const Vec2 p = corners[k], previous = corners[(k + 3) % 4], next = corners[(k + 1) % 4];
        bool cut = false;
        for (const RoadNode& node : table.nodes) {
            if (!node.IsRoundabout()) continue;
            const float radius = node.RingOuterRadius();
            if (Distance(p, node.position) >= radius) continue;
            // The kerb follows the ring round the corner.
            const float t0 = CircleCrossing(p, previous, node.position, radius, true);
            const float t1 = CircleCrossing(p, next, node.position, radius, true);
            // An edge that ends before it gets out of the circle has no point for the arc to start
            // or stop at, so this roundabout leaves the corner as it is.
            if (t0 < 0 || t1 < 0) continue;
            const Vec2 enter = Lerp(p, previous, t0), leave = Lerp(p, next, t1);
            // AppendArc() leaves out its first point, so it is added here. The arc then replaces
            // the corner p, which lies on the roundabout.
            outline.push_back(enter);
            AppendArc(outline, node.position, enter, leave, 8);
            cut = true;
            break;
        }
        if (cut) continue;
        // The ring road's bends: a corner block ends in a quarter circle.
        const Vec2 bend{Sign(p.x) * (kRingX - kRingCorner),
                        p.y > 0 ? kRingNorth - kRingCorner : kRingSouth + kRingCorner};
        // True for a corner that lies beyond the bend's centre on both axes; a block beside a
        // straight stretch of the ring passes on one axis at most.
        const bool outer =
            std::abs(p.x) > kRingX - kRingCorner && (p.y > kRingNorth - kRingCorner || p.y < kRingSouth + kRingCorner);
        if (outer) {
            // The outline reaches even corners along x = p.x and odd ones along y = p.y, so the
            // arc's ends swap with k. Mixed up, the outline would cross itself. The radius is less
            // than kRingCorner by the kerb's setback from the ring's centre line.
            const Vec2 enter = k % 2 == 0 ? Vec2{p.x, bend.y} : Vec2{bend.x, p.y};
            const Vec2 leave = k % 2 == 0 ? Vec2{bend.x, p.y} : Vec2{p.x, bend.y};
            outline.push_back(enter);
            AppendArc(outline, bend, enter, leave, 8);
            continue;
        }
        outline.push_back(p);
    }
    return outline;
}

/// The placement that lays an extrusion's outline flat on the ground, its depth upright, centred at `y`.
Mat4 FlatOutline(float y) {
    Mat4 m(1);
    // The outline's y becomes the world's z and its depth the world's y: (2, 5, 0.1) lands at (2,
    // y + 0.1, 5). Swapping two axes mirrors the part, which AppendPart() makes up for when it is
    // drawn.
    m[1] = Vec4(0, 0, 1, 0);
    m[2] = Vec4(0, 1, 0, 0);
    m[3] = Vec4(0, y, 0, 1);
    return m;
}

std::uint32_t Vertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    mesh.colors.push_back(kWhite);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Takes the corners in order round the quad, in either direction. If the first three turn their
// face away from `facing`, both triangles are wound the other way, so callers needn't care about
// the direction.
void OutwardQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 facing) {
    auto& list = mesh.SubMesh(0);
    const Vec3 face = Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (Dot(face, facing) >= 0) {
        list.insert(list.end(), {a, b, c, a, c, d});
    } else {
        list.insert(list.end(), {a, c, b, a, d, c});
    }
}

/// How a block's inner rectangle is divided into lots.
struct Lots {
    plan::Area inner;
    // Lots along x and along z, at least 1 each.
    int across, deep;
    Vec2 size;
};

// Rounds to whole lots, then stretches them to fill the rectangle: 100 m gives 5 lots of 20 m, 30
// m a single lot of 30 m. BuildBlockBuildings() and Courtyard() both divide by this, which keeps
// the lawn behind the buildings.
Lots LotsOf(const Block& block) {
    const plan::Area inner{block.kerb.min + kPavementWidth, block.kerb.max - kPavementWidth};
    const Vec2 size = inner.Size();
    const int across = std::max(1, static_cast<int>(std::round(size.x / kLotSize)));
    const int deep = std::max(1, static_cast<int>(std::round(size.y / kLotSize)));
    return {inner, across, deep, size / Vec2(across, deep)};
}

/// One building: a box of floors with a facade band for each, a cornice and a roof.
struct Building {
    Vec2 centre;
    Vec2 size;
    float base = plan::kKerbHeight;  ///< m where its ground floor starts.
    int floors = 3;
    int band = 0;       ///< Of the facade atlas, for the upper floors.
    int shopBand = -1;  ///< For the ground floor; -1 repeats the upper floors' band.
    Color roof;
};

// AddBuilding() picks the ground floor's band by the same test; change both together, or shop
// fronts are stretched to the wrong height.
float FloorHeight(const Building& b, int floor) {
    return floor == 0 && b.shopBand >= 0 ? kGroundFloor : facade_atlas::kFloorHeight;
}

void AddBuilding(const Building& b, const CityLooks& looks, AreaMeshes& statics, RandomStream& dice) {
    Mesh walls;
    const Vec2 half = b.size / 2.f;
    const std::array<Vec2, 4> corners{b.centre + Vec2(-half.x, -half.y), b.centre + Vec2(half.x, -half.y),
                                      b.centre + Vec2(half.x, half.y), b.centre + Vec2(-half.x, half.y)};
    float top = b.base;
    for (int floor = 0; floor < b.floors; ++floor) {
        const float height = FloorHeight(b, floor);
        const int band = floor == 0 && b.shopBand >= 0 ? b.shopBand : b.band;
        for (int side = 0; side < 4; ++side) {
            const Vec2 from = corners[side], to = corners[(side + 1) % 4];
            const Vec2 along = to - from;
            const Vec2 middle = (from + to) * 0.5f - b.centre;
            const Vec3 outward = Normalized(Vec3(middle.x, 0, middle.y));
            // A whole number of bays, so that none is cut at a building's corner: a wall 2.6 bays
            // long shows 3, slightly squeezed. A very short wall still gets one.
            const float bays = std::max(1.f, std::round(Length(along) / facade_atlas::kBayWidth));
            const float u = bays / facade_atlas::kBaysPerRepeat;
            const float v0 = facade_atlas::Bottom(band), v1 = facade_atlas::Top(band);
            // Walls share no vertices, as the normals differ at the building's corners and the
            // atlas band may differ between floors.
            const std::uint32_t a = Vertex(walls, {from.x, top, from.y}, outward, {0, v0});
            const std::uint32_t c = Vertex(walls, {to.x, top, to.y}, outward, {u, v0});
            const std::uint32_t d = Vertex(walls, {to.x, top + height, to.y}, outward, {u, v1});
            const std::uint32_t e = Vertex(walls, {from.x, top + height, from.y}, outward, {0, v1});
            OutwardQuad(walls, a, c, d, e, outward);
        }
        top += height;
    }
    statics.Draw(looks.facade, walls);

    const float height = top - b.base;
    // The walls have no lid, so this box closes the building. It is 0.8 m high and stands on the
    // walls' top, reaching 0.25 m past them on each side.
    Mesh cornice = BuildBox({b.size.x + 0.5f, 0.8f, b.size.y + 0.5f}, 0, b.roof);
    statics.Draw(looks.paving, cornice, Placement({b.centre.x, top + 0.4f, b.centre.y}));
    // Cars meet a plain box the size of the walls; the cornice and what stands on the roof have no
    // collider.
    Mesh solid = BuildBox({b.size.x, height, b.size.y});
    statics.Solid(solid, Placement({b.centre.x, b.base + height / 2, b.centre.y}), looks.concrete);

    // What stands on flat roofs: plant rooms, water tanks, a few aerials.
    const Color plant = Color::Hex(0xb9b6ae);
    if (dice.Value() < 0.6f) {
        // The lower limit of 3.5 keeps the range from turning round on narrow buildings: 6 m * 0.4
        // is 2.4, less than the 3 it starts from. At top + 2 the box, 2.4 m high, rests on the
        // cornice's upper face.
        const Vec2 box{dice.Range(3, std::max(3.5f, b.size.x * 0.4f)), dice.Range(3, std::max(3.5f, b.size.y * 0.4f))};
        const Vec2 at = b.centre + Vec2(dice.Range(-0.2f, 0.2f) * b.size.x, dice.Range(-0.2f, 0.2f) * b.size.y);
        statics.Draw(looks.paving, BuildBox({box.x, 2.4f, box.y}, 0, plant), Placement({at.x, top + 2, at.y}));
    }
    if (dice.Value() < 0.3f) {
        const Vec2 at = b.centre + Vec2(dice.Range(-0.3f, 0.3f) * b.size.x, dice.Range(-0.3f, 0.3f) * b.size.y);
        Mesh tank = BuildCylinder(1.4f, 2.2f, 8, true, Color::Hex(0x8d7f6c));
        statics.Draw(looks.painted, Faceted(tank), Placement({at.x, top + 2.3f, at.y}));
    }
}

/// Lots along the edges of a block's inner rectangle, each with a building; the middle stays a courtyard.
void BuildBlockBuildings(const Block& block, const CityLooks& looks, AreaMeshes& statics, RandomStream& dice) {
    const auto [inner, across, deep, lot] = LotsOf(block);
    // Centrality 0.5 gives 8.5, rounded to 9 floors at most, and 3.5, rounded to 4 at least.
    const int maxFloors = static_cast<int>(std::round(LerpUnclamped(4, 13, block.centrality)));
    const int minFloors = static_cast<int>(std::round(LerpUnclamped(2, 5, block.centrality)));
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < deep; ++j) {
            const bool edge = i == 0 || j == 0 || i == across - 1 || j == deep - 1;
            if (!edge) continue;
            Building b;
            const Vec2 low = inner.min + lot * Vec2(i, j);
            // Street walls: a building fills its lot along the street, with a small gap now and then.
            const float gap = dice.Value() < 0.35f ? dice.Range(1.5f, 4) : 0.4f;
            // The gap comes off the whole width and depth, so half of it stays free on each side.
            b.size = lot - gap;
            b.centre = low + lot / 2.f;
            bool clear = true;
            for (const Vec2& corner :
                 {b.centre - b.size / 2.f, b.centre + b.size / 2.f, b.centre + Vec2(b.size.x, -b.size.y) / 2.f,
                  b.centre + Vec2(-b.size.x, b.size.y) / 2.f}) {
                // Each corner keeps a pavement's width inside the kerb, also where the kerb bends.
                for (const Vec2& step : {Vec2(kPavementWidth, 0), Vec2(-kPavementWidth, 0), Vec2(0, kPavementWidth),
                                         Vec2(0, -kPavementWidth)}) {
                    // On a straight kerb a corner stands at least 4.5 + 0.2 m inside, and the
                    // probe reaches 4.05 m, so it passes with 0.65 m to spare. Where the kerb is
                    // cut back for a roundabout or bend, a probe can land outside and the lot
                    // stays bare pavement.
                    if (!InsideOutline(block.outline, corner + step * 0.9f)) clear = false;
                }
            }
            if (!clear) continue;
            b.floors = minFloors + dice.Int(0, std::max(1, maxFloors - minFloors + 1));
            b.band = dice.Int(0, facade_atlas::kUpperStyles);
            // Shop bands follow the upper floors' bands in the atlas, hence the offset.
            b.shopBand = dice.Value() < 0.7f ? facade_atlas::kUpperStyles + dice.Int(0, facade_atlas::kShopStyles) : -1;
            const std::array<Color, 5> roofs{Color::Hex(0x9a948a), Color::Hex(0x8b8f94), Color::Hex(0xa58f7a),
                                             Color::Hex(0x7f8a86), Color::Hex(0xb0a89a)};
            b.roof = roofs[static_cast<std::size_t>(dice.Int(0, static_cast<int>(roofs.size())))];
            AddBuilding(b, looks, statics, dice);
        }
    }
}

void BuildLawn(const Block& block, const MaterialRef& lawn, const CityLooks& looks, AreaMeshes& statics) {
    // A raised lawn inside the pavement; its uvs are world metres.
    std::vector<Vec2> inside;
    const Vec2 centre = block.kerb.Center();
    for (const Vec2& point : block.outline) {
        const Vec2 towards = centre - point;
        // Each point moves 4.5 m towards the centre on both axes: with the centre at (50, 50), the
        // corner (0, 0) goes to (4.5, 4.5). Points of one rounded corner move alike, so the curve
        // keeps its shape.
        const Vec2 step{Sign(towards.x) * kPavementWidth, Sign(towards.y) * kPavementWidth};
        inside.push_back(point + step);
    }
    // From -0.3 to 0.32 is 0.62 m, so the bed is centred at 0.01.
    const float depth = kLawnTop - kSlabFoot;
    Mesh bed = BuildExtrusion(inside, depth);
    statics.DrawSolid(lawn, bed, FlatOutline(kSlabFoot + depth / 2), looks.grass, false);
}

}  // namespace

std::optional<plan::Area> Courtyard(const Block& block) {
    if (block.use != Block::Use::Buildings) return std::nullopt;
    const Lots lots = LotsOf(block);
    // With fewer than three lots either way every lot touches an edge and is built on. Three lots
    // need at least 55 m, which leaves 55 / 3 - 6, about 12 m of lawn, so the area is never turned
    // inside out.
    if (lots.across < 3 || lots.deep < 3) return std::nullopt;
    constexpr float kBackYard = 3;  // m between the buildings' backs and the lawn
    return plan::Area{lots.inner.min + lots.size + kBackYard, lots.inner.max - lots.size - kBackYard};
}

bool InsideOutline(const std::vector<Vec2>& outline, Vec2 point) {
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vec2 a = outline[i], b = outline[j];
        // Counts the edges crossed by a ray towards greater x; an odd count is inside. Testing one
        // end with > and the other against it counts a shared corner once and skips level edges,
        // which would divide by zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::vector<Block> CityBlocks(const RoadTable& table) {
    using namespace plan;
    // Grid lines from west to east and from south to north. The avenues and streets must be in
    // ascending order between the ring's sides, as each neighbouring pair bounds a row of blocks.
    std::vector<float> xs{-kRingX}, zs{kRingSouth};
    xs.insert(xs.end(), kAvenueX.begin(), kAvenueX.end());
    zs.insert(zs.end(), kStreetZ.begin(), kStreetZ.end());
    xs.push_back(kRingX);
    zs.push_back(kRingNorth);
    std::vector<Block> blocks;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
            const Vec2 low{xs[i], zs[j]}, high{xs[i + 1], zs[j + 1]};
            const float west = HalfWidthAtEdge(table, low, {low.x, high.y});
            const float east = HalfWidthAtEdge(table, {high.x, low.y}, high);
            const float south = HalfWidthAtEdge(table, low, {high.x, low.y});
            const float north = HalfWidthAtEdge(table, {low.x, high.y}, high);
            Block block;
            block.kerb = {{low.x + west, low.y + south}, {high.x - east, high.y - north}};
            block.outline = CutCorners(table, block.kerb);
            const Vec2 middle = block.kerb.Center();
            // Distance is measured in shares of the ring's half size: a block in the middle gets
            // 1, one halfway out along x gets 1 - 0.5 * 0.85 = 0.575.
            block.centrality = Clamp01(1 - Length(middle / Vec2(kRingX, kRingNorth)) * 0.85f);
            // Parks are picked by grid position, counted from the south-west corner, so a new
            // avenue or street moves them.
            const bool park = (i == 1 && j == 3) || (i == 4 && j == 1) || (i == 0 && j == 0);
            block.use = park ? Block::Use::Park : Block::Use::Buildings;
            blocks.push_back(std::move(block));
        }
    }
    return blocks;
}

void BuildBlocks(const std::vector<Block>& blocks, const CityLooks& looks, const MaterialRef& lawn,
                 AreaMeshes& statics) {
    RandomStream dice(0x5eed1234u);
    for (const Block& block : blocks) {
        const float depth = plan::kKerbHeight - kSlabFoot;
        Mesh slab = BuildExtrusion(block.outline, depth);
        // The kerb stones' faces are lighter than the pavement's top.
        for (std::size_t i = 0; i < slab.positions.size(); ++i) {
            // The slab is still in the outline's own space here, where z is the way up; after
            // FlatOutline() the test would have to read y.
            slab.colors[i] = std::abs(slab.normals[i].z) > 0.5f ? palette::kPavement : palette::kKerb;
        }
        statics.DrawSolid(looks.paving, slab, FlatOutline(kSlabFoot + depth / 2), looks.concrete, false);
        if (block.use == Block::Use::Park) {
            BuildLawn(block, lawn, looks, statics);
            continue;
        }
        BuildBlockBuildings(block, looks, statics, dice);
        if (const std::optional<plan::Area> yard = Courtyard(block)) {
            const Vec2 size = yard->Size(), middle = yard->Center();
            Mesh bed = BuildBox({size.x, kLawnTop - kSlabFoot, size.y});
            statics.DrawSolid(lawn, bed, Placement({middle.x, (kLawnTop + kSlabFoot) / 2, middle.y}), looks.grass,
                              false);
        }
    }
}

}  // namespace slipline::content
