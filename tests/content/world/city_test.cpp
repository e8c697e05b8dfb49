/*
 * Checks the city, first as data and then as a running scene. The road table tests need no scene:
 * they look at the network's connections and at where the blocks lie against the roads. The scene
 * tests load the city through a shared fixture and compare its markers, ground materials, terrain
 * and loose props with what physics queries find there. Most positions are judged through
 * GroundBelow, which casts a ray down to the first solid surface, while Marker leads from a
 * marker's name to its object in the scene.
 */
#include "content/scenes/city.h"

#include "content/content.h"
#include "content/settings/vehicle_settings.h"
#include "content/world/blocks.h"
#include "content/world/island.h"
#include "content/world/markers.h"
#include "content/world/road_table.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "support/test_app.h"
#include "vehicle/core/scene_manager.h"

namespace slipline::content {
namespace {

using Kind = CityMarker::Kind;

TEST(RoadTable, TheCityHasNoDeadEndsAndOneNetwork) {
    const RoadTable& roads = CityRoads();
    EXPECT_THAT(roads.BrokenRoads(), testing::IsEmpty());
    EXPECT_THAT(roads.DeadEnds(), testing::IsEmpty());
    EXPECT_TRUE(roads.IsConnected());
    const auto roundabouts = std::ranges::count_if(roads.nodes, [](const RoadNode& n) { return n.IsRoundabout(); });
    EXPECT_GE(roundabouts, 2);
    // Every road's ends meet the nodes it names, so lanes laid along it join up at its junctions.
    for (const Road& road : roads.roads) {
        const std::vector<Vec2> line = roads.CentreLine(road);
        ASSERT_GE(line.size(), 2u) << road.name;
        // The comparison is exact, with no tolerance: a centre line has to begin and end on the
        // very positions of its nodes. The size check above keeps front and back valid.
        EXPECT_EQ(line.front(), roads.nodes[road.from].position) << road.name;
        EXPECT_EQ(line.back(), roads.nodes[road.to].position) << road.name;
    }
}

TEST(RoadTable, FindsDeadEndsAndSplitNetworks) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> roads;
        std::vector<int> deadEnds;
        bool connected;
    };
    // In the spur case node 3 has a single road, so it is a dead end though the network is still
    // connected. In the last case each node has two road ends, so there are no dead ends, yet
    // nothing joins nodes 0 and 1 to 2 and 3.
    const Case cases[] = {
        {"a loop", {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {}, true},
        {"a spur off the loop", {{0, 1}, {1, 2}, {2, 0}, {2, 3}}, {3}, true},
        {"two loops apart", {{0, 1}, {1, 0}, {2, 3}, {3, 2}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoadTable table;
        // Places the nodes in a zigzag at (0, 0), (100, 50), (200, 0) and (300, 50), so no two
        // coincide. Each case uses all four, as an unused node would bear on the connectivity
        // result.
        for (int i = 0; i < 4; ++i) table.nodes.push_back({.name = "N", .position = {i * 100.f, i % 2 * 50.f}});
        for (const auto& [from, to] : c.roads) {
            // A road back to where it came from needs a bend to be a road at all.
            table.roads.push_back({.name = "R", .from = from, .to = to, .bends = {{from * 10.f, 80}}});
        }
        EXPECT_EQ(table.DeadEnds(), c.deadEnds);
        EXPECT_EQ(table.IsConnected(), c.connected);
    }
    // The table has one node, so the road's end at node 3 does not exist. The result lists indexes
    // of roads, and the bad road is number 0.
    RoadTable broken;
    broken.nodes.push_back({.name = "Only"});
    broken.roads.push_back({.name = "Nowhere", .from = 0, .to = 3});
    EXPECT_THAT(broken.BrokenRoads(), testing::ElementsAre(0));
}

TEST(RoadTable, RoadsAndBlocksDoNotOverlap) {
    const RoadTable& roads = CityRoads();
    for (const Block& block : CityBlocks(roads)) {
        // A block's kerb line lies along the edges of its roads, never on them.
        for (std::size_t i = 0; i < block.outline.size(); ++i) {
            const Vec2 a = block.outline[i], b = block.outline[(i + 1) % block.outline.size()];
            // Samples within each edge and not at its corners, where two roads' edges meet.
            for (const float t : {0.25f, 0.5f, 0.75f}) {
                const Vec2 point = Lerp(a, b, t);
                // Steps 1 m from the kerb line towards the block's centre, so that a point exactly
                // on the shared edge is not left to rounding.
                const Vec2 inward = Normalized(block.kerb.Center() - point) * 1.f;
                EXPECT_FALSE(roads.OnRoad(point + inward, 0)) << point.x << ", " << point.y;
            }
        }
        EXPECT_FALSE(roads.OnRoad(block.kerb.Center()));
    }
}

/// The city, loaded and woken as the game does it.
class CityScene : public testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        ASSERT_TRUE(Scenes().Load("city"));
        app.RunFrames(3);
    }

    /// A marker's object, under the root that holds them all.
    static Object* Marker(std::string_view name) {
        // The root is found through the box named "Out Of Bounds", so that object has to stay a
        // sibling of the other markers under its present name. Without it every lookup gives null.
        for (BoxCollider* box : FindAll<BoxCollider>()) {
            if (box->object.name == "Out Of Bounds" && box->object.Parent())
                return box->object.Parent()->FindChild(name);
        }
        return nullptr;
    }

    /// The nearest solid thing straight below a point.
    std::optional<RaycastHit> GroundBelow(Vec3 point) {
        // The ray starts 40 m above the point and is 200 m long, so it reaches 160 m below it. A
        // solid roof or bridge within those 40 m is returned instead of the ground, which is how
        // covered points are noticed. Taking the first solid hit relies on the hits being ordered
        // nearest first.
        std::vector<RaycastHit> hits = Physics::RaycastAll(point + Vec3(0, 40, 0), -kUp, 200);
        for (const RaycastHit& hit : hits) {
            if (hit.collider && !hit.collider->isTrigger) return hit;
        }
        return std::nullopt;
    }

    TestApp app;
};

TEST_F(CityScene, BuildsAndWakesWithoutErrors) {
    EXPECT_EQ(Scenes().ActiveName(), "city");
    EXPECT_THAT(app.Errors(), testing::IsEmpty());
    for (const CityMarker& marker : CityMarkers()) {
        EXPECT_NE(Marker(marker.name), nullptr) << marker.name;
    }
    EXPECT_NE(Find<TerrainCollider>(), nullptr);
}

// Tyres on the island find their grip by the splat layer under them, so no ground row may claim the terrain's material.
TEST_F(CityScene, TheIslandsGrassAndSandGripByTheirRows) {
    const TerrainCollider* const terrain = Find<TerrainCollider>();
    ASSERT_NE(terrain, nullptr);
    const QVX_GroundMaterials& table = *QVX_GroundMaterials::Instance();
    for (const auto& row : table.frictions)
        EXPECT_NE(row.groundMaterial, terrain->material) << row.groundMaterial->name;
    const auto island = std::ranges::find(table.terrainFrictions, terrain->material,
                                          &QVX_GroundMaterials::TerrainFrictions::groundMaterial);
    ASSERT_NE(island, table.terrainFrictions.end());
    // One entry per splat layer is required, which also keeps the lookups by layer below in range.
    ASSERT_EQ(island->splatmapIndexes.size(), std::size_t(terrain->Data()->LayerCount()));
    for (const auto& [layer, ground] : {std::pair{IslandLayer::Grass, "Grass"}, std::pair{IslandLayer::Sand, "Sand"}}) {
        // The lookup takes two steps: the layer picks an entry in splatmapIndexes, and that
        // entry's index picks the row of frictions whose ground material applies.
        const int row = island->splatmapIndexes[static_cast<int>(layer)].index;
        ASSERT_LT(row, int(table.frictions.size()));
        EXPECT_EQ(table.frictions[row].groundMaterial, GroundMaterial(ground));
    }

    const QVX_SceneManager& manager = QVX_SceneManager::Instance();
    EXPECT_TRUE(manager.terrainsInitialized);
    ASSERT_EQ(manager.terrains.size(), 1u);
    EXPECT_EQ(manager.terrains[0].terrainCollider, terrain->material);
}

TEST_F(CityScene, SpawnPointsStandOnOpenRoadFacingAlongIt) {
    const RoadTable& roads = CityRoads();
    int spawns = 0;
    for (const CityMarker& marker : CityMarkers()) {
        if (marker.kind != Kind::Spawn) continue;
        SCOPED_TRACE(marker.name);
        // The counter goes up with each spawn, so the markers must be listed in order as "Spawn 0"
        // to "Spawn 6", without gaps.
        EXPECT_EQ(marker.name, fmt::format("Spawn {}", spawns++));
        const Vec2 at{marker.position.x, marker.position.z};
        // A car's half width inside the carriageway.
        EXPECT_TRUE(roads.OnRoad(at, 1.1f));
        const std::optional<RoadHit> road = roads.Nearest(at);
        ASSERT_TRUE(road);
        const Vec3 facing = Yaw(marker.yaw) * kForward;
        // The sign is dropped because a car may face either way along the road; 0.98 allows about
        // 11 degrees of skew.
        EXPECT_GT(std::abs(Dot(Vec2(facing.x, facing.z), road->direction)), 0.98f);

        const std::optional<RaycastHit> ground = GroundBelow(marker.position);
        ASSERT_TRUE(ground);
        EXPECT_NEAR(ground->point.y, marker.position.y, 0.05f);
        // Room for a car: nothing solid in a box round it, nor in front of it for a few lengths.
        std::vector<Collider*> near =
            Physics::OverlapBox(marker.position + Vec3(0, 1, 0), {1.2f, 0.8f, 2.6f}, Yaw(marker.yaw));
        // Triggers do not block a car, so they are dropped. The box is centred 1 m above the
        // marker to keep the road surface out of it.
        std::erase_if(near, [](Collider* c) { return c->isTrigger; });
        EXPECT_THAT(near, testing::IsEmpty());
        const std::optional<RaycastHit> ahead = Physics::Raycast(marker.position + Vec3(0, 0.8f, 0), facing, 15);
        EXPECT_TRUE(!ahead || ahead->collider->isTrigger);
    }
    // Also keeps the test from passing when there are no spawn markers for the loop to look at.
    EXPECT_EQ(spawns, 7);
}

TEST_F(CityScene, EveryChallengeHasAZoneAndTeleportsAboveGround) {
    for (const Challenge challenge : {Challenge::TopSpeed, Challenge::Drift, Challenge::Jump, Challenge::Destruction}) {
        int zones = 0, teleports = 0;
        for (const CityMarker& marker : CityMarkers()) {
            // Spawns, the bounds and the sea are passed over whatever their challenge field holds,
            // so what remains is either a zone or a teleport.
            if (marker.challenge != challenge || marker.kind == Kind::Spawn || marker.kind == Kind::OutOfBounds ||
                marker.kind == Kind::Sea)
                continue;
            SCOPED_TRACE(marker.name);
            if (marker.kind == Kind::Zone) {
                ++zones;
                const auto* box = Marker(marker.name)->Get<BoxCollider>();
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isTrigger);
                // A zone is a trigger volume and not a place to put a car, so the ground and
                // clearance checks below apply to teleports alone.
                continue;
            }
            ++teleports;
            const std::optional<RaycastHit> ground = GroundBelow(marker.position);
            ASSERT_TRUE(ground);
            // A teleport may sink 2 cm into the ground at most and must be less than 1 m above it,
            // so a car set down there neither starts inside the road nor drops far.
            EXPECT_GE(marker.position.y, ground->point.y - 0.02f);
            EXPECT_LT(marker.position.y, ground->point.y + 1);
            std::vector<Collider*> near =
                Physics::OverlapBox(marker.position + Vec3(0, 1, 0), {1.2f, 0.8f, 2.6f}, Yaw(marker.yaw));
            std::erase_if(near, [](Collider* c) { return c->isTrigger; });
            EXPECT_THAT(near, testing::IsEmpty());
        }
        EXPECT_EQ(zones, 1);
        EXPECT_GE(teleports, 2);
    }
}

TEST_F(CityScene, TheSeaIsUnderlainByTheOutOfBoundsVolume) {
    const CityMarker& volume = *std::ranges::find(CityMarkers(), Kind::OutOfBounds, &CityMarker::kind);
    const auto* box = Marker(volume.name)->Get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // The marker's position is the middle of the volume, so half its height is added: a centre at
    // -10 with a height of 12 would give a top at -4.
    const float top = volume.position.y + volume.size.y / 2;
    // Below the waterline, and above the seabed off the quay and off the beaches.
    EXPECT_LT(top, -2);
    // One point off each of the four sides of the island.
    for (const Vec3& sea : {Vec3{0, 0, -560}, Vec3{0, 0, 560}, Vec3{-720, 0, 0}, Vec3{720, 0, 0}}) {
        const std::optional<RaycastHit> floor = GroundBelow(sea);
        ASSERT_TRUE(floor);
        EXPECT_LT(floor->point.y, top) << sea.x << ", " << sea.z;
    }
    // And the town's ground is above it.
    EXPECT_GT(GroundBelow({0, 0, 0})->point.y, top);
}

}  // namespace
}  // namespace slipline::content

namespace slipline::content {
namespace {

// The terrain leaves out the cells that the town covers, to save their triangles; a cell left out anywhere else would
// be a hole down to the sea bed.
TEST_F(CityScene, TheTerrainIsLeftOutOnlyUnderTheTown) {
    const TerrainCollider* const terrain = Find<TerrainCollider>();
    ASSERT_NE(terrain, nullptr);
    const TerrainData& data = *terrain->Data();
    const Vec2 cell = data.CellSize();
    // Samples sit at the corners of cells, so there is one cell fewer than samples each way: 5
    // samples make 4 cells.
    const IVec2 cells = data.Samples() - 1;
    std::vector<bool> drawn(static_cast<std::size_t>(cells.x * cells.y), false);
    for (const Object* block : terrain->object.Children()) {
        const MeshRenderer* const renderer = block->Get<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const Mesh& mesh = *renderer->SharedMesh();
        const auto& triangles = mesh.subMeshes.at(0);
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // The middle of a triangle lies inside its cell, while its corners lie on cell borders
            // and could round into a neighbour. With 4 m cells a middle at x = 9.3 gives column 2.
            // Mesh positions are relative to the terrain's origin, which is why kTerrainOrigin is
            // added only further down.
            const Vec3 middle =
                (mesh.positions[triangles[i]] + mesh.positions[triangles[i + 1]] + mesh.positions[triangles[i + 2]]) /
                3.f;
            const IVec2 at{FloorToInt(middle.x / cell.x), FloorToInt(middle.z / cell.y)};
            // Cells are stored row by row along x, and the loop below has to use the same index.
            // One triangle is enough to mark a cell as drawn.
            drawn[static_cast<std::size_t>(at.y * cells.x + at.x)] = true;
        }
    }
    int leftOut = 0;
    for (int z = 0; z < cells.y; ++z) {
        for (int x = 0; x < cells.x; ++x) {
            if (drawn[static_cast<std::size_t>(z * cells.x + x)]) continue;
            ++leftOut;
            const Vec3 low = kTerrainOrigin + Vec3(cell.x * x, 0, cell.y * z);
            constexpr float kInset = 0.5f;  // m inside the cell's edges
            // Probes the four corners and the middle of the cell. The inset keeps the corner
            // probes off the borders, where the ray could meet a neighbouring cell: in a 4 m cell,
            // shares of 0 and 1 land at 0.5 and 3.5 m.
            for (const Vec2& share : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{0.5f, 0.5f}}) {
                const Vec3 point =
                    low + Vec3(kInset + (cell.x - 2 * kInset) * share.x, 0, kInset + (cell.y - 2 * kInset) * share.y);
                const std::optional<RaycastHit> ground = GroundBelow(point);
                const std::string where = fmt::format("({:.1f}, {:.1f})", point.x, point.z);
                ASSERT_TRUE(ground) << where;
                // The collider may still be there where the triangles are left out, so hitting the
                // terrain first means that nothing visible lies over the gap.
                EXPECT_NE(ground->collider.Get(), terrain) << "nothing covers " << where;
                EXPECT_GT(ground->point.y, -0.5f) << where;
            }
        }
    }
    // Without a lower bound a terrain drawn in full would pass, as the checks above run only for
    // cells left out.
    EXPECT_GT(leftOut, cells.x * cells.y / 6) << "the town covers a good share of the island";
}

TEST_F(CityScene, YardPropsRestUntilHitThenScatter) {
    std::vector<std::pair<Rigidbody*, Vec3>> props;
    // Takes in every rigid body in the scene, so a new one of any kind is held to the same limits
    // on drift and mass. Positions are recorded before time runs, as the reference for both checks
    // below.
    for (Rigidbody* body : FindAll<Rigidbody>()) props.emplace_back(body, body->object.Position());
    ASSERT_GE(props.size(), 60u);
    app.Run(3);
    for (const auto& [body, start] : props) {
        EXPECT_THAT(body->object.Position(), IsNear(start, 0.1f)) << body->object.name;
        EXPECT_LE(body->Mass(), 30) << "light enough for a car to send flying";
    }
    // A car's worth of shove on one crate sends it off.
    Rigidbody& crate = *props.back().first;
    // An impulse changes speed by its size over the mass: at the 30 kg limit, 3000 gives 100 m/s,
    // so half a second is ample to pass 2 m even after knocks and friction.
    crate.AddForce({0, 0, 3000}, ForceMode::Impulse);
    app.Run(0.5f);
    EXPECT_GT(Distance(crate.object.Position(), props.back().second), 2);
}

}  // namespace
}  // namespace slipline::content
