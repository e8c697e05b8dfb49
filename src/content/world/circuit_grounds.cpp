/*
 * Lays out what stands around the track: the ground and its grass, the floodlight towers, the
 * stand, the pits and the pines. Positions come either from samples of the centre line or from the
 * fixed footprints beside the main straight, and those footprints also keep towers and pines out
 * of the buildings. Most still geometry takes one path: shapes are collected in a QuadMesh, drawn
 * in world coordinates into an AreaMeshes, and built under a root object once everything has been
 * added. The grass is instead split into sections along the lap, each with a renderer of its own.
 */
#include "content/world/circuit_grounds.h"

#include <cmath>

#include <fmt/format.h>

#include "content/builders/mesh_builders.h"
#include "content/world/area_meshes.h"
#include "content/world/circuit_plan.h"
#include "platform/physics/collider.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace slipline::content {
namespace {

using namespace circuit;
using namespace circuit_palette;

// The collider is far wider than the lap, whose control points lie within 180 m of the origin on
// either axis.
constexpr float kFieldSize = 1000;     ///< m along each side of the field's collider.
constexpr float kFarFieldDrop = 0.3f;  ///< m below the collider's top that the dark field is drawn, out of the way.
constexpr float kGrassRise = 0.02f;
constexpr float kGrassReach = 28;  ///< m from the centre line that the floodlit grass reaches.
constexpr float kGrassTile = 6;    ///< m of grass that its texture covers.
constexpr float kAreaSize = 64;    ///< m: still geometry is gathered by area of this size.
// Distance from the centre line to the outer face of a barrier. Grass starts here, and towers and
// buildings are set back from it, so widening the track moves them all outwards together.
constexpr float kBarrierBack = kHalfWidth + kBarrierGap + kBarrierThickness;

/// The ground plan of a building, which nothing else is put inside.
struct Footprint {
    // Corners on the ground plane, where y holds the world's z.
    Vec2 min, max;
    // The margin widens the plan on all four sides, and height is ignored. The comparisons are
    // strict, so a point exactly on the widened edge counts as outside.
    bool Holds(Vec3 point, float margin) const {
        return point.x > min.x - margin && point.x < max.x + margin && point.z > min.y - margin &&
               point.z < max.y + margin;
    }
};

// Along the main straight, which runs east at z = -100: the stand on its south side, the pits on its north.
constexpr float kStraightZ = -100;
// The stand lies south of the track, so its front is max.y, 4 m behind the barrier. The plan is 96
// m long and 13 m deep.
constexpr Footprint kStand{{-118, kStraightZ - kBarrierBack - 17}, {-22, kStraightZ - kBarrierBack - 4}};
// The pits lie north of the track, so here the front is min.y, the reverse of the stand. The plan
// is 100 m by 14 m.
constexpr Footprint kPits{{-112, kStraightZ + kBarrierBack + 4}, {-12, kStraightZ + kBarrierBack + 18}};
// Leaves 8 m between the tower's east side at -120 and the pits' west end at -112.
constexpr Footprint kTower{{-128, kStraightZ + kBarrierBack + 6}, {-120, kStraightZ + kBarrierBack + 14}};
constexpr Footprint kBuildings[] = {kStand, kPits, kTower};

bool InBuilding(Vec3 point, float margin) {
    for (const Footprint& footprint : kBuildings) {
        if (footprint.Holds(point, margin)) return true;
    }
    return false;
}

/// m from a point to the nearest sample of the centre line.
float DistanceToTrack(Vec3 point) {
    // Goes through the whole lap for each query and measures on the flat. The result is to a
    // sample and not to the line between two, so it can come out slightly too long.
    float nearest = 1e9f;
    for (const TrackPoint& sample : Centreline()) {
        nearest = std::min(nearest, Length(Vec2{sample.position.x - point.x, sample.position.z - point.z}));
    }
    return nearest;
}

void AddRenderer(Object& holder, Mesh mesh, const MaterialRef& look, bool isStatic, bool castsShadow) {
    // The dark field's positions are moved after its mesh was built, so the bounds have to be
    // refreshed here, before the mesh is moved into shared ownership.
    mesh.Changed();
    MeshRenderer& renderer = holder.Add<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), look);
    renderer.isStatic = isStatic;
    renderer.castShadows = castsShadow;
}

/// A light of a floodlight's beam from `head` onto `target`, with a flare seen from inside the beam.
void AddBeam(Object& parent, std::string name, Vec3 head, Vec3 target, float range) {
    // The lamp's direction is the line between the two points, so they must not coincide.
    Object& lamp = parent.AddChild(std::move(name), head, LookRotation(target - head));
    Light& light = lamp.Add<Light>(Light::Type::Spot, kLampLight, 2.6f, range);
    light.spotAngle = 112;
    LensFlare& flare = lamp.Add<LensFlare>();
    flare.color = kLampLight;
    flare.intensity = 0.55f;
    flare.scale = 0.1f;
}

}  // namespace

void BuildCircuitField(Scene& scene, const CircuitLooks& looks) {
    Object& field = scene.Add("Field");
    // A slab 1 m thick centred at -0.5, which puts its top at y = 0, the height of the centre
    // line.
    BoxCollider& ground = field.AddChild("Ground", {0, -0.5f, 0}).Add<BoxCollider>();
    ground.size = {kFieldSize, 1, kFieldSize};
    ground.material = looks.grassSurface;

    Mesh far = BuildPlane({kFieldSize, kFieldSize}, {1, 1});
    // Only the drawn plane is lowered. The collider's top stays at 0, so nothing rests on the
    // visible dark field.
    for (Vec3& position : far.positions) position.y -= kFarFieldDrop;
    // Multiplies the texture's repeats by 1000 / 40 = 25, since one stretched copy would show no
    // grain.
    for (Vec2& uv : far.uvs) uv *= kFieldSize / 40;
    AddRenderer(field.AddChild("Dark Field"), std::move(far), looks.farGrass, false, false);

    // Floodlit grass from the barriers' backs outwards, a section at a time, kept off the inside of tight corners.
    const std::span<const TrackPoint> line = Centreline();
    const int count = static_cast<int>(line.size());
    constexpr int kSection = 24;
    // Each section becomes its own object of at most 24 samples, and the last one takes whatever
    // remains.
    for (int first = 0; first < count; first += kSection) {
        QuadMesh grass;
        for (int i = first; i < std::min(first + kSection, count); ++i) {
            const TrackPoint& a = line[i];
            // The index wraps, so the last quad joins the final sample to the first and closes the
            // ring of grass.
            const TrackPoint& b = line[(i + 1) % count];
            for (const bool right : {false, true}) {
                const float sign = right ? 1.f : -1.f;
                // On the inside of a bend the reach is cut to a share of the radius, because edges
                // running further in would cross one another. With a turn of 0.05 the radius is 20
                // m and the grass stops at 17 m instead of 28 m.
                const float reachA = ClearOffset(a, kGrassReach, right), reachB = ClearOffset(b, kGrassReach, right);
                const Vec3 corners[] = {a.position + a.right * (sign * kBarrierBack),
                                        b.position + b.right * (sign * kBarrierBack),
                                        b.position + b.right * (sign * reachB), a.position + a.right * (sign * reachA)};
                Vec2 uvs[4];
                // Taken from world position, so the texture runs on unbroken across quads,
                // sections and both sides of the track. A corner at (12, 18) gets (2, 3).
                for (int k = 0; k < 4; ++k) uvs[k] = Vec2{corners[k].x, corners[k].z} / kGrassTile;
                // Lifted 2 cm above the centre line's height, which also keeps it over the lowered
                // dark field.
                const Vec3 up = kUp * kGrassRise;
                // Fainter towards its outer edge, where it meets the dark field.
                grass.Quad(corners[0] + up, corners[1] + up, corners[2] + up, corners[3] + up, kUp, kWhite, uvs[0],
                           uvs[1], uvs[2], uvs[3]);
            }
        }
        AddRenderer(field.AddChild(fmt::format("Grass {}", first / kSection)), grass.Take(), looks.grass, true, false);
    }
}

void BuildFloodlights(Scene& scene, const CircuitLooks& looks) {
    constexpr float kSpacing = 64;
    constexpr float kTowerHeight = 17;
    constexpr float kStraight = 1 / 250.f;  ///< 1/m: gentler than this, a tower may stand on either side.
    constexpr float kBeamRange = 50;
    Object& root = scene.Add("Floodlights");
    AreaMeshes towers(kAreaSize);
    const Mesh pole = BuildCylinder(0.28f, kTowerHeight, 8);
    // Rounded down, so no tower passes the end of the lap. The gap between the last tower and the
    // first takes up the remainder and is from 64 m to just under 128 m.
    const int count = static_cast<int>(LapLength() / kSpacing);
    for (int index = 0; index < count; ++index) {
        const TrackPoint at = At(20 + kSpacing * static_cast<float>(index));
        // A positive turn bends to the right, so its outside is the left. On straights the side
        // alternates, even indices standing on the right.
        const bool right = std::abs(at.turn) < kStraight ? index % 2 == 0 : at.turn < 0;  // the outside of a corner
        const float sign = right ? 1.f : -1.f;
        const Vec3 base = at.position + at.right * (sign * (kBarrierBack + 2.5f));
        // The base is 2.5 m behind the barrier and the stand and pits start 4 m behind it, so with
        // a margin of 4 m towers alongside them are dropped. The index still advances, so the beam
        // names skip a number there.
        if (InBuilding(base, 4)) continue;
        // Points from the tower towards the track, whichever side it stands on.
        const Vec3 inwards = -sign * at.right;
        const Quat facing = LookRotation(inwards);
        QuadMesh frame, faces;
        frame.Box(base + kUp * 0.4f, {1.4f, 0.8f, 1.4f}, facing, kDarkSteel);
        // The pole is placed by its middle, hence half the height.
        frame.Part(pole, Placement(base + kUp * (kTowerHeight / 2)), kSteel);
        const Vec3 head = base + kUp * kTowerHeight;
        frame.Box(head + inwards * 0.2f, {4.2f, 2.2f, 0.35f}, facing * AngleAxis(28, kRight), kDarkSteel);
        // Two rows of three: lamps 0 to 2 above, 3 to 5 below. Lamp 4 gets the offset (0, -0.5),
        // the middle of the lower row. Offsets are turned with the panel so that the lamps lie in
        // its plane.
        for (int lamp = 0; lamp < 6; ++lamp) {
            const Vec3 offset{(static_cast<float>(lamp % 3) - 1) * 1.3f, (lamp < 3 ? 0.5f : -0.5f), 0};
            const Quat tilt = facing * AngleAxis(28, kRight);
            // Set 0.42 m inwards against the panel's 0.2 m, so the faces stand out from its front
            // and are not buried in it.
            faces.Box(head + inwards * 0.42f + tilt * offset, {1.1f, 0.8f, 0.08f}, tilt, kWhite);
        }
        towers.Draw(looks.painted, frame.Take(), Mat4(1), false);
        towers.Draw(looks.lamp, faces.Take(), Mat4(1), false);
        // One light stands for all six faces. It starts in front of them and aims 2 m beyond the
        // centre line, towards the far side.
        AddBeam(root, fmt::format("Beam {}", index), head + inwards * 0.6f, at.position + inwards * 2.f, kBeamRange);
    }
    // Over the main straight, the stand's roof and the pits' roof carry the lamps.
    for (const float x : {-95.f, -45.f}) {
        // Hangs half a metre below the roof's underside at 13.5 m and aims 8 m further along the
        // straight.
        AddBeam(root, "Stand Beam", {x, 13, kStand.max.y - 1}, {x + 8, 0, kStraightZ}, kBeamRange);
        // Sits above the pit roof, whose top is at 4.6 + 3.6 + 0.5 = 8.7 m.
        AddBeam(root, "Pit Beam", {x - 10, 9, kPits.min.y + 1}, {x - 2, 0, kStraightZ}, kBeamRange);
    }
    // Must follow the last Draw, so that every tower is included.
    towers.Build(root);
}

namespace {

// Works backwards from the front edge: a low wall, then twelve rows rising away from the track,
// the back wall, and the roof with its posts and lights.
void BuildGrandstand(AreaMeshes& statics, const CircuitLooks& looks) {
    constexpr int kRows = 12;
    constexpr float kRowDepth = 0.85f, kRise = 0.48f, kFront = 1.4f, kRoofHeight = 13.5f;
    const float front = kStand.max.y, length = kStand.max.x - kStand.min.x, middle = (kStand.max.x + kStand.min.x) / 2;
    QuadMesh body, seats, roofLights;
    body.Box({middle, kFront / 2, front - 0.2f}, {length, kFront, 0.4f}, kIdentity, kConcrete);
    for (int row = 0; row < kRows; ++row) {
        const float top = kFront + kRise * static_cast<float>(row);
        const float z = front - 0.4f - kRowDepth * (static_cast<float>(row) + 0.5f);
        // Each row is a solid block from the ground to its tread, so no gap shows beneath. Treads
        // climb from 1.4 m at row 0 to 1.4 + 11 × 0.48 = 6.68 m at row 11.
        body.Box({middle, top / 2, z}, {length, top, kRowDepth}, kIdentity, kConcrete);
        // Seats in blocks of colour along the row.
        constexpr float kBlock = 8;
        // Only whole blocks are placed. Starting at -117.5, eleven fit, and a twelfth would end at
        // -21.5, past the stand's end at -22.
        for (float x = kStand.min.x + 0.5f; x + kBlock <= kStand.max.x; x += kBlock) {
            // The integer division row / 4 shifts the colours by one block every four rows, giving
            // a chequered pattern. The half metre start leaves a fraction of 0.0625 in the
            // quotient, which keeps the cast clear of rounding at whole numbers.
            const bool first = static_cast<int>((x - kStand.min.x) / kBlock + static_cast<float>(row / 4)) % 2 == 0;
            seats.Box({x + kBlock / 2, top + 0.22f, z + 0.12f}, {kBlock - 0.6f, 0.44f, 0.42f}, kIdentity,
                      first ? kSeatA : kSeatB);
        }
    }
    const float back = front - 0.4f - kRowDepth * kRows;
    body.Box({middle, kRoofHeight / 2, back - 0.25f}, {length, kRoofHeight, 0.5f}, kIdentity, kRoof);
    // Reaches from 2.5 m in front of the first row's edge to the outer face of the back wall, 11.1
    // m behind that edge. Changes to the row depth or count carry through by way of back.
    body.Box({middle, kRoofHeight + 0.3f, (front + back) / 2 + 1}, {length + 2, 0.6f, front - back + 3}, kIdentity,
             kRoof);
    for (float x = kStand.min.x + 6; x < kStand.max.x; x += 14) {
        body.Box({x, kRoofHeight / 2, front + 0.8f}, {0.5f, kRoofHeight, 0.5f}, kIdentity, kSteel);
    }
    for (int strip = 0; strip < 3; ++strip) {
        // The strips' tops are at 13.49 m, just under the roof's underside at 13.5 m, so the faces
        // do not coincide.
        roofLights.Box({middle, kRoofHeight - 0.05f, front - 1 - 3.5f * static_cast<float>(strip)},
                       {length - 4, 0.08f, 0.5f}, kIdentity, kWhite);
    }
    statics.Draw(looks.painted, body.Take(), Mat4(1), false);
    statics.Draw(looks.painted, seats.Take(), Mat4(1), false);
    statics.Draw(looks.warm, roofLights.Take(), Mat4(1), false);
}

void BuildPits(AreaMeshes& statics, const CircuitLooks& looks) {
    constexpr float kGround = 4.6f, kUpper = 3.6f;
    constexpr int kGarages = 9;
    const float front = kPits.min.y, back = kPits.max.y, length = kPits.max.x - kPits.min.x;
    const float middle = (kPits.max.x + kPits.min.x) / 2;
    QuadMesh body, garages, glass, accent;
    body.Box({middle, kGround / 2, (front + back) / 2}, {length, kGround, back - front}, kIdentity, kPitWall);
    // The upper floor is 3 m shallower and shifted back by half of that, so its rear lines up with
    // the ground floor's and its front is set back 3 m.
    body.Box({middle, kGround + kUpper / 2, (front + back) / 2 + 1.5f}, {length, kUpper, back - front - 3}, kIdentity,
             kRoof);
    body.Box({middle, kGround + kUpper + 0.25f, (front + back) / 2}, {length + 1, 0.5f, back - front + 1}, kIdentity,
             kDarkSteel);
    const float bay = length / kGarages;
    for (int garage = 0; garage < kGarages; ++garage) {
        const float x = kPits.min.x + bay * (static_cast<float>(garage) + 0.5f);
        // The lit panel stands 6 cm out from the wall. Flush with it, the two faces would flicker
        // against each other.
        garages.Box({x, 1.8f, front - 0.03f}, {bay - 2.2f, 3.4f, 0.06f}, kIdentity, kWhite);
        // One pillar at the east edge of each bay, so the last one closes the row at the pits'
        // east end.
        body.Box({x + bay / 2, kGround / 2, front - 0.2f}, {0.5f, kGround, 0.4f}, kIdentity, kDarkSteel);
    }
    glass.Box({middle, kGround + kUpper / 2, front + 1.45f}, {length - 1, kUpper - 0.9f, 0.06f}, kIdentity, kWhite);
    for (float x = kPits.min.x + 4; x < kPits.max.x; x += 4) {
        // Deeper than the glass and centred close to it, so the bars show on both sides of the
        // pane.
        body.Box({x, kGround + kUpper / 2, front + 1.4f}, {0.18f, kUpper, 0.2f}, kIdentity, kDarkSteel);
    }
    // The roof overhangs the front by 0.5 m, and the strip straddles that edge so that it shows.
    accent.Box({middle, kGround + kUpper + 0.25f, front - 0.52f}, {length + 1, 0.14f, 0.05f}, kIdentity, kWhite);

    // The control tower at the pits' west end: a shaft, a glass room and a lit crown.
    const Vec3 tower{(kTower.min.x + kTower.max.x) / 2, 0, (kTower.min.y + kTower.max.y) / 2};
    // Boxes are placed by their centres and stacked: the shaft from 0 to 16 m, the room from 16 to
    // 19, its roof up to 19.6 and the lit crown just above. A change to one height has to move
    // those over it.
    body.Box(tower + kUp * 8.f, {5, 16, 5}, kIdentity, kPitWall);
    glass.Box(tower + kUp * 17.5f, {7.6f, 3, 7.6f}, kIdentity, kWhite);
    body.Box(tower + kUp * 19.3f, {8.4f, 0.6f, 8.4f}, kIdentity, kRoof);
    accent.Box(tower + kUp * 19.7f, {8.5f, 0.16f, 8.5f}, kIdentity, kWhite);

    statics.Draw(looks.painted, body.Take(), Mat4(1), false);
    statics.Draw(looks.warm, garages.Take(), Mat4(1), false);
    statics.Draw(looks.lamp, glass.Take(), Mat4(1), false);
    statics.Draw(looks.accent, accent.Take(), Mat4(1), false);
}

/// Pines on a jittered grid, in the dark beyond the grass and clear of the buildings.
void BuildPines(AreaMeshes& statics, const CircuitLooks& looks) {
    constexpr float kGrid = 11;
    constexpr float kNearest = 36, kFarthest = 110;  ///< m from the centre line.
    const Mesh crown = Faceted(BuildSphere(1, 7, 5));
    const Mesh trunk = BuildCylinder(0.25f, 1, 6);
    // A fixed seed gives the same wood on every run. All draws share it, so adding, removing or
    // reordering one changes the trees that follow.
    std::uint32_t seed = 20261229;
    const auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
        // always below 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (float x = -300; x <= 300; x += kGrid) {
        for (float z = -260; z <= 260; z += kGrid) {
            // Moves each tree by up to half a cell either way, which hides the grid without
            // letting trees leave their own cells.
            const Vec3 at{x + (random() - 0.5f) * kGrid, 0, z + (random() - 0.5f) * kGrid};
            const float size = 0.75f + 0.6f * random();
            const float distance = DistanceToTrack(at);
            // The nearest distance of 36 m leaves 8 m of dark beyond the grass. The random test
            // comes last and runs only for places that passed the others, thinning them by about a
            // third.
            if (distance < kNearest || distance > kFarthest || InBuilding(at, 8) || random() < 0.35f) continue;
            Mesh tree;
            const Color dark = random() < 0.5f ? kPine : kPineDark;
            // Trunk and crown are already in world coordinates, so the tree is drawn with an
            // identity placement.
            AppendPart(tree, trunk, Placement(at + kUp * size, kIdentity, {size, 2 * size, size}), &kTrunk);
            AppendPart(tree, crown,
                       Placement(at + kUp * (5 * size), Yaw(random() * 360), {2.4f * size, 4.6f * size, 2.4f * size}),
                       &dark);
            statics.Draw(looks.painted, tree, Mat4(1), false);
        }
    }
}

}  // namespace

void BuildCircuitBuildings(Scene& scene, const CircuitLooks& looks) {
    AreaMeshes statics(kAreaSize);
    BuildGrandstand(statics, looks);
    BuildPits(statics, looks);
    BuildPines(statics, looks);
    Object& root = scene.Add("Buildings");
    statics.Build(root);
    // Colliders come straight from the footprints, 4 m high and standing on the ground. They are
    // plain boxes that ignore the drawn shape, so a building that outgrows its footprint is not
    // solid there.
    for (const Footprint& footprint : kBuildings) {
        const Vec2 size = footprint.max - footprint.min;
        BoxCollider& box = root.AddChild("Walls", {(footprint.min.x + footprint.max.x) / 2, 2,
                                                   (footprint.min.y + footprint.max.y) / 2})
                               .Add<BoxCollider>();
        box.size = {size.x, 4, size.y};
    }
}

}  // namespace slipline::content
