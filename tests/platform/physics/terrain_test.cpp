/*
 * Checks that a small height grid describes one surface both to direct height reads and to physics
 * raycasts, and that its splat weights pick the expected layer and material. A shared helper
 * builds the grid, each test hands it to a TerrainCollider, and the expected values follow by hand
 * from its heights and shares. Heights are compared in the grid's local space and again in world
 * space through the object's pose.
 */
#include "platform/physics/terrain.h"

#include "scene.h"

namespace slipline::physics_test {
namespace {

/// A 40 m square of 4 by 4 cells, rising along x and with one raised sample, and an alphamap split into a grass
/// half and a sand half along x.
std::shared_ptr<TerrainData> SmallTerrain() {
    // Five samples a side span four cells, so neighbouring samples lie 10 m apart and the plain
    // slope climbs 1 m in 10. The 8 by 8 weights are spread over the same 40 m.
    auto data = std::make_shared<TerrainData>(IVec2{5, 5}, Vec2{40, 40}, 8, 2);
    for (int z = 0; z < 5; ++z) {
        for (int x = 0; x < 5; ++x) data->SetHeight(x, z, static_cast<float>(x));
    }
    data->SetHeight(2, 2, 6);
    for (int z = 0; z < 8; ++z) {
        for (int x = 0; x < 8; ++x) {
            const std::array<float, 2> shares{x < 4 ? 3.f : 1.f, x < 4 ? 1.f : 3.f};
            data->SetWeights(x, z, shares);
        }
    }
    return data;
}

TEST(Terrain, ReadsHeightsOnTheSameTrianglesThatItCollidesWith) {
    TestApp app;
    const std::shared_ptr<TerrainData> data = SmallTerrain();
    Object& object = Object::Create("Terrain", {{-20, 1, -20}, kIdentity});
    TerrainCollider& terrain = object.Add<TerrainCollider>();
    terrain.SetData(data);

    struct Case {
        const char* name;
        Vec2 local;
        float height;  ///< Above the terrain's object.
    };
    // At (18, 12) the cell's near edge climbs from 1 to 2 and its far corner is 6, so the height
    // is 1 + 0.8 * 1 + 0.2 * 4 = 2.6. At (12, 18) the other triangle starts from two samples at 1,
    // which gives 1 + 0.2 * 5 = 2.
    const Case cases[] = {
        {"on a sample", {10, 0}, 1},
        {"between samples along x", {15, 0}, 1.5f},
        {"the raised sample", {20, 20}, 6},
        {"half way up its diagonal", {15, 15}, 3.5f},
        // Off the diagonal, each triangle of the cell leans its own way.
        {"below the diagonal", {18, 12}, 1 + 0.8f + (6 - 2) * 0.2f},
        {"above the diagonal", {12, 18}, 1 + (6 - 1) * 0.2f},
        {"clamped past the edge", {60, 10}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(data->HeightAt(c.local), c.height, 1e-4f);
        // The object stands at (-20, 1, -20), so local (15, 15) is world (-5, -5) and a world
        // height is the local one plus 1.
        const Vec3 world{c.local.x - 20, 0, c.local.y - 20};
        EXPECT_NEAR(terrain.HeightAt(world), c.height + 1, 1e-4f);
        // A height read clamps past the edge, so it still has an answer there; the ray is cast
        // only where the grid really lies.
        if (!data->Covers(c.local)) continue;
        const std::optional<RaycastHit> hit = Physics::Raycast(world + Vec3(0, 50, 0), -kUp, 100);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider.Get(), &terrain);
        EXPECT_NEAR(hit->point.y, c.height + 1, 1e-3f);
    }
    EXPECT_GT(data->NormalAt({5, 5}).y, 0.99f * std::cos(std::atan(0.1f)));
    EXPECT_LT(data->NormalAt({5, 5}).x, 0) << "it faces away from the rise";
}

TEST(Terrain, ReadsTheSplatWeightsAndTheDominantLayer) {
    TestApp app;
    const std::shared_ptr<TerrainData> data = SmallTerrain();
    const auto grass = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.name = "Grass"});
    const auto sand = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.name = "Sand"});
    TerrainCollider& terrain = Object::Create("Terrain").Add<TerrainCollider>();
    terrain.layerMaterials = {grass, sand};
    terrain.material = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.name = "Ground"});
    terrain.SetData(data);

    EXPECT_FLOAT_EQ(data->Weight(1, 1, 0), 0.75f) << "shares are scaled to add up to one";
    EXPECT_FLOAT_EQ(data->Weight(6, 1, 1), 0.75f);
    std::array<float, 2> shares{};
    // The seam is at 20 m, between a grass share of 0.75 and one of 0.25, so the blend is their
    // mean.
    data->WeightsAt({20, 20}, shares);
    EXPECT_NEAR(shares[0], 0.5f, 1e-4f) << "blended half way across the seam";
    EXPECT_NEAR(shares[0] + shares[1], 1, 1e-4f);

    // The y of the point, here 3 and then -2, has no say in the lookup; only x and z choose the
    // layer.
    EXPECT_EQ(terrain.DominantLayerAt({5, 3, 20}), 0);
    EXPECT_EQ(terrain.DominantLayerAt({35, -2, 20}), 1);
    EXPECT_EQ(terrain.MaterialAt({5, 0, 20}), grass);
    EXPECT_EQ(terrain.MaterialAt({35, 0, 20}), sand);
    EXPECT_EQ(terrain.DominantLayerAt({-1, 0, 20}), -1) << "off the grid";
    EXPECT_EQ(terrain.MaterialAt({-1, 0, 20}), terrain.material);

    data->SetWeights(0, 0, std::array<float, 2>{0, 0});
    EXPECT_FLOAT_EQ(data->Weight(0, 0, 0), 1) << "no share at all falls back to the first layer";
}

}  // namespace
}  // namespace slipline::physics_test
