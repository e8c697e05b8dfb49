#include "content/world/island.h"

#include "content/builders/mesh_builders.h"
#include "content/builders/texture_builders.h"
#include "content/settings/vehicle_settings.h"
#include "content/world/city_plan.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"

namespace slipline::content {
namespace {

constexpr IVec2 kSamples{129, 113};  ///< 12.5 m cells.
constexpr int kAlphamapSize = 512;
constexpr float kTownGround = -0.15f;  ///< m: just below the roads and lots, which lie on it.
constexpr float kBeachWidth = 45;      ///< m from the waterline to where the town's flat ground begins.
constexpr float kSeabed = -6.5f;
constexpr float kHillHeight = 22;
constexpr float kSeaSize = 16000;  ///< m across the sea plane: past the fog in every direction.

float Noise(Vec2 point, float scale, std::uint32_t seed) { return FractalNoise(point / scale, 64, 3, seed); }

float HillHeight(Vec2 point) {
    const plan::Area& hills = plan::kHills;
    const float margin = 60;
    const float fade = std::min({InverseLerp(hills.min.x, hills.min.x + margin, point.x),
                                 InverseLerp(hills.max.y, hills.max.y - margin, point.y),
                                 InverseLerp(hills.min.y, hills.min.y + margin, point.y)});
    if (fade <= 0) return 0;
    const float rolling = Noise(point, 90, 77) * 0.8f + Noise(point, 30, 78) * 0.2f;
    return kHillHeight * SmoothStep(0, 1, fade) * SmoothStep(0.25f, 1, rolling + 0.15f) *
           SmoothStep(0, 1, InverseLerp(40, 140, InlandDistance(point)));
}

float GroundHeight(Vec2 point) {
    const float inland = InlandDistance(point);
    if (inland < 0) return LerpUnclamped(plan::kSeaLevel + 0.05f, kSeabed, SmoothStep(0, 1, -inland / 45));
    const float beach = SmoothStep(0, 1, inland / kBeachWidth);
    return LerpUnclamped(plan::kSeaLevel + 0.05f, kTownGround, beach) + HillHeight(point);
}

/// Whether a stretch of ground lies wholly under the town's streets and blocks, the dock apron or the jump lot's pad,
/// where the terrain would only be drawn to be covered.
bool UnderTheTown(Vec2 low, Vec2 high) {
    using namespace plan;
    const auto within = [&](const Area& area) { return area.Contains(low) && area.Contains(high); };
    if (within(kDockApron) || within(kJumpLot)) return true;
    // Inside the ring road's centre line all is carriageway or pavement, but for the bends that round its corners.
    if (!within({{-kRingX, kRingSouth}, {kRingX, kRingNorth}})) return false;
    for (const Vec2& corner : {low, high, Vec2{low.x, high.y}, Vec2{high.x, low.y}}) {
        const bool bendX = std::abs(corner.x) > kRingX - kRingCorner;
        const bool bendZ = corner.y > kRingNorth - kRingCorner || corner.y < kRingSouth + kRingCorner;
        const Vec2 bend{Sign(corner.x) * (kRingX - kRingCorner),
                        corner.y > 0 ? kRingNorth - kRingCorner : kRingSouth + kRingCorner};
        if (bendX && bendZ && Distance(corner, bend) > kRingCorner) return false;
    }
    return true;
}

}  // namespace

float InlandDistance(Vec2 point) {
    using namespace plan;
    // The quay wall drops straight into deep water.
    if (point.y < kQuayEdgeZ && point.x > kDockApron.min.x - 30 && point.x < kDockApron.max.x + 30)
        return point.y - kQuayEdgeZ - 40;
    const float halfHeight = point.y > 0 ? kIslandNorth : -kQuayEdgeZ + 25;
    const Vec2 scaled = glm::abs(point) / Vec2(kIslandHalfWidth, halfHeight);
    const float radius = std::pow(std::pow(scaled.x, 4.f) + std::pow(scaled.y, 4.f), 0.25f);
    // Coves and headlands along the beaches.
    const float wobble = (Noise(point, 160, 91) - 0.5f) * 70;
    return (1 - radius) * std::min(kIslandHalfWidth, halfHeight) + wobble;
}

std::shared_ptr<TerrainData> BuildIslandTerrain() {
    auto data = std::make_shared<TerrainData>(kSamples, kTerrainSize, kAlphamapSize, 4);
    const Vec2 origin{kTerrainOrigin.x, kTerrainOrigin.z};
    const Vec2 cell = data->CellSize();
    for (int z = 0; z < kSamples.y; ++z) {
        for (int x = 0; x < kSamples.x; ++x) {
            data->SetHeight(x, z, GroundHeight(origin + cell * Vec2(x, z)));
        }
    }
    const float texel = kTerrainSize.x / kAlphamapSize;
    const float texelZ = kTerrainSize.y / kAlphamapSize;
    for (int z = 0; z < kAlphamapSize; ++z) {
        for (int x = 0; x < kAlphamapSize; ++x) {
            const Vec2 local{(static_cast<float>(x) + 0.5f) * texel, (static_cast<float>(z) + 0.5f) * texelZ};
            const Vec2 world = origin + local;
            const float inland = InlandDistance(world);
            const float slope = 1 - data->NormalAt(local).y;
            std::array<float, 4> share{};
            const float sand = 1 - SmoothStep(0, 1, InverseLerp(22, 34, inland));
            const float rock = SmoothStep(0, 1, InverseLerp(0.12f, 0.22f, slope));
            const float dirt = SmoothStep(0, 1, InverseLerp(0.55f, 0.75f, Noise(world, 40, 55))) * 0.8f;
            share[static_cast<int>(IslandLayer::Sand)] = sand;
            share[static_cast<int>(IslandLayer::Rock)] = rock * (1 - sand);
            share[static_cast<int>(IslandLayer::Dirt)] = dirt * (1 - sand) * (1 - rock);
            share[static_cast<int>(IslandLayer::Grass)] = (1 - sand) * (1 - rock) * (1 - dirt);
            data->SetWeights(x, z, share);
        }
    }
    return data;
}

void BuildIslandAndSea(Scene& scene, const CityLooks& looks) {
    const std::shared_ptr<TerrainData> data = BuildIslandTerrain();
    Object& terrain = scene.Add("Terrain", {kTerrainOrigin, kIdentity});
    auto& collider = terrain.Add<TerrainCollider>();
    collider.layerMaterials = {looks.grass, looks.sand, looks.dirt, looks.rock};
    // Tyres find the surface by the splat layer under them; bodies slide on it as on grass.
    collider.material = GroundMaterial("Terrain");
    collider.SetData(data);

    const std::array<TerrainLayerLook, 4> layers{{
        {std::make_shared<Texture>(BuildCalmGrass(256, 3)), 7},
        {std::make_shared<Texture>(BuildSand(256, 5)), 6},
        {std::make_shared<Texture>(BuildNoiseTexture(256, 12, Color::Hex(0x7a6248), Color::Hex(0x9b8062), 61)), 6},
        {std::make_shared<Texture>(BuildNoiseTexture(256, 10, Color::Hex(0x8a8580), Color::Hex(0xb3aca2), 62)), 9},
    }};
    const Vec2 origin{kTerrainOrigin.x, kTerrainOrigin.z};
    AddTerrainDrawing(terrain, *data, BuildTerrainMaterial(*data, layers), 32,
                      [&](Vec2 low, Vec2 high) { return UnderTheTown(origin + low, origin + high); });

    Object& sea = scene.Add("Sea", {{0, plan::kSeaLevel, 0}, kIdentity});
    auto mesh = std::make_shared<Mesh>(BuildPlane({kSeaSize, kSeaSize}, {8, 8}));
    // Ripples about 40 m across, however far the plane reaches.
    for (Vec2& uv : mesh->uvs) uv *= kSeaSize / 40;
    auto& renderer = sea.Add<MeshRenderer>(std::move(mesh), looks.sea);
    renderer.castShadows = false;
}

}  // namespace slipline::content
