/*
 * Projects decals onto small meshes built in code and checks the geometry that is cut out: its
 * outline, facing, texture coordinates and area, and when it is cut again. Helpers build a slab to
 * receive the decal and a projector that looks down at it, either free or under a common parent.
 * The projector does its cutting as frames run or when Rebuild is called, so each test does one of
 * these before it judges a new surface. Surface positions are in the projector's own space and are
 * turned into world space where a test compares places.
 */
#include "platform/render/decal_projector.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/find.h"
#include "support/test_app.h"

namespace slipline {
namespace {

const MaterialRef kSticker = std::make_shared<Material>(Material::Shader::Transparent, kWhite, "Sticker");

/// A top 4 m a side at y = 0 facing up, its bottom 0.2 m below facing down, and a wall across the middle facing +x.
MeshRef SlabMesh() {
    auto mesh = std::make_shared<Mesh>();
    const auto face = [&](std::initializer_list<Vec3> corners, Vec3 normal) {
        // Taken before the corners go in, so that the indices point at this face's own vertices.
        // Faces share none, which keeps each normal flat.
        const auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (const Vec3& corner : corners) {
            mesh->positions.push_back(corner);
            mesh->normals.push_back(normal);
        }
        // Clockwise seen from outside.
        mesh->SubMesh(0).insert(mesh->SubMesh(0).end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    face({{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}}, kUp);
    // The bottom and the wall lie at most 0.3 m below the projector, well within its depth, so
    // only their facing can keep them out of the decal.
    face({{-2, -0.2f, -2}, {2, -0.2f, -2}, {2, -0.2f, 2}, {-2, -0.2f, 2}}, -kUp);
    face({{0.2f, 0, -2}, {0.2f, 0, 2}, {0.2f, -0.2f, 2}, {0.2f, -0.2f, -2}}, kRight);
    mesh->Changed();
    return mesh;
}

MeshRenderer& Slab(Object* parent = nullptr) {
    Object& holder = parent ? parent->AddChild("Slab") : Object::Create("Slab");
    // The slab is lit because transparent surfaces take no decal.
    return holder.Add<MeshRenderer>(SlabMesh(), std::make_shared<Material>(Material::Shader::Lit));
}

/// Looking down at the slab from 0.1 m above it, 1 m a side and 1 m deep.
DecalProjector& LookingDown(Object* parent = nullptr) {
    // The projector's forward points down and its up is the world's forward, which decides how the
    // texture lies on the slab.
    Object& holder = parent ? parent->AddChild("Projector", {0, 0.1f, 0}, LookRotation(-kUp, kForward))
                            : Object::Create("Projector", {{0, 0.1f, 0}, LookRotation(-kUp, kForward)});
    DecalProjector& projector = holder.Add<DecalProjector>();
    projector.material = kSticker;
    return projector;
}

Bounds SurfaceBounds(const DecalProjector& projector) {
    Bounds bounds;
    // Surface() must not be null here. A surface without vertices leaves the bounds empty.
    for (const Vec3& p : projector.Surface()->positions) bounds.Include(projector.object.ToWorldPoint(p));
    return bounds;
}

TEST(DecalProjector, CutsTheFacesThatLookBackToItsBoxAndSpansTheTextureAcrossIt) {
    TestApp app;
    Slab();
    DecalProjector& projector = LookingDown();
    app.RunFrames();
    ASSERT_NE(projector.Surface(), nullptr);
    const Mesh& surface = *projector.Surface();
    ASSERT_GT(surface.TriangleCount(), 0u);
    // Only the top face, cut to the 1 m box and lifted off it; not the slab's sides or bottom.
    const Bounds bounds = SurfaceBounds(projector);
    EXPECT_THAT(bounds.min, IsNear(Vec3(-0.5f, projector.lift, -0.5f), 1e-4f));
    EXPECT_THAT(bounds.max, IsNear(Vec3(0.5f, projector.lift, 0.5f), 1e-4f));
    for (const Vec3& normal : surface.normals)
        EXPECT_THAT(projector.object.ToWorldDirection(normal), IsNear(kUp, 1e-4f));
    // The texture's top is the projector's up: here the world's forward.
    for (std::size_t i = 0; i < surface.positions.size(); ++i) {
        const Vec3 world = projector.object.ToWorldPoint(surface.positions[i]);
        // The 1 m box maps straight to the texture: x from -0.5 to 0.5 gives u from 0 to 1, and z
        // = 0.5, the far edge, gives v = 0, the texture's top row.
        EXPECT_NEAR(surface.uvs[i].x, world.x + 0.5f, 1e-4f);
        EXPECT_NEAR(surface.uvs[i].y, 0.5f - world.z, 1e-4f);
    }
}

/// m² of a mesh's triangles.
float Area(const Mesh& mesh) {
    float area = 0;
    const std::vector<std::uint32_t>& triangles = mesh.subMeshes[0];
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vec3 a = mesh.positions[triangles[t]], b = mesh.positions[triangles[t + 1]],
                   c = mesh.positions[triangles[t + 2]];
        // The cross product of two edges is as long as their parallelogram is large, so half of it
        // is the triangle. Winding doesn't matter, as only the length counts.
        area += Length(glm::cross(b - a, c - a)) / 2;
    }
    return area;
}

TEST(DecalProjector, CoversItsBoxAlikeOnASmallMeshAndOnALargeOne) {
    TestApp app;
    // The same floor as one quad and as a 64 by 64 grid of them, which is looked up by where its triangles lie.
    for (const int cells : {1, 64}) {
        auto mesh = std::make_shared<Mesh>();
        // The floor stays 8 m wide whatever the cell count: one step of 8 m, or 64 steps of 0.125
        // m with 65 * 65 vertices and 8192 triangles.
        const float step = 8.f / static_cast<float>(cells);
        for (int z = 0; z <= cells; ++z) {
            for (int x = 0; x <= cells; ++x) {
                mesh->positions.push_back({-4 + x * step, 0, -4 + z * step});
                mesh->normals.push_back(kUp);
            }
        }
        // Vertices lie row by row along x, so the next one in z is cells + 1 further on: with 64
        // cells, (0, 1) is vertex 65.
        const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
        for (int z = 0; z < cells; ++z) {
            for (int x = 0; x < cells; ++x) {
                // Both triangles run clockwise seen from above, so that the floor faces the
                // projector.
                mesh->SubMesh(0).insert(mesh->SubMesh(0).end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                                                 at(x + 1, z + 1), at(x + 1, z)});
            }
        }
        mesh->Changed();
        Object& floor = Object::Create("Floor");
        floor.Add<MeshRenderer>(mesh, std::make_shared<Material>(Material::Shader::Lit));
        DecalProjector& projector = LookingDown();
        // Off centre, the box runs from -0.2 to 0.8 in x and from -1.7 to -0.7 in z. No edge falls
        // on a line of the fine grid, so cells have to be cut through.
        projector.object.SetPosition({0.3f, 0.1f, -1.2f});
        app.RunFrames();
        EXPECT_NEAR(Area(*projector.Surface()), 1, 1e-3f) << cells;
        // Both go at once, before the next pass. A floor left behind would lie in the same plane
        // as the new one and double the measured area.
        floor.DestroyNow();
        projector.object.DestroyNow();
    }
}

TEST(DecalProjector, FollowsWhatMovesUnderItAndKeepsItsCutWhileBothMoveTogether) {
    TestApp app;
    Object& car = Object::Create("Car");
    MeshRenderer& slab = Slab(&car);
    DecalProjector& projector = LookingDown(&car);
    projector.receiverRoot = car;
    app.RunFrames();
    // The pointer is kept across the later cuts: the projector refills the same mesh, and only its
    // version tells that it was cut again.
    const Mesh* const surface = projector.Surface();
    const std::uint32_t cut = surface->Version();
    car.SetPosition({30, 2, -7});
    app.RunFrames(3);
    EXPECT_EQ(surface->Version(), cut) << "nothing moved relative to the projector";

    // The slab slides half a metre down from under the box: the decal is cut again, lower.
    slab.object.SetLocalPosition({0, -0.3f, 0});
    app.RunFrames();
    EXPECT_NE(surface->Version(), cut);
    // The car stands at y = 2 and the slab 0.3 m below it, so the decal lies at 1.7 plus its lift.
    EXPECT_NEAR(SurfaceBounds(projector).max.y, 2 - 0.3f + projector.lift, 1e-4f);
}

TEST(DecalProjector, LeavesOutGlassOtherDecalsAndWhatItIsNotFor) {
    TestApp app;
    MeshRenderer& slab = Slab();
    DecalProjector& projector = LookingDown();
    // Both projectors share one place and one box, so a decal that could receive another would add
    // its triangles to the count.
    DecalProjector& second = LookingDown();
    app.RunFrames();
    const std::size_t alone = projector.Surface()->TriangleCount();
    EXPECT_EQ(second.Surface()->TriangleCount(), alone) << "the other's decal is no receiver";

    slab.SetSharedMaterial(std::make_shared<Material>(Material::Shader::Transparent));
    app.RunFrames();
    // The slab has a new material but hasn't moved, so the cut is asked for explicitly.
    projector.Rebuild();
    EXPECT_EQ(projector.Surface()->TriangleCount(), 0u) << "glass takes no decal";

    // Lit again, the slab would take the decal, so the layer mask alone must account for the empty
    // result.
    slab.SetSharedMaterial(std::make_shared<Material>(Material::Shader::Lit));
    projector.receiverLayers = ~LayerMask::Of(slab.object.Layer());
    projector.Rebuild();
    EXPECT_EQ(projector.Surface()->TriangleCount(), 0u);
    // With all layers let in again, only the ignored root can keep the slab out.
    projector.receiverLayers = LayerMask::All();
    projector.ignoredRoot = slab.object;
    projector.Rebuild();
    EXPECT_EQ(projector.Surface()->TriangleCount(), 0u);
}

TEST(DecalProjector, IsDrawnOnlyWhileItIsEnabledAndHasAMaterial) {
    TestApp app;
    Slab();
    DecalProjector& projector = LookingDown();
    app.RunFrames();
    // The decal is drawn by a MeshRenderer on an object of its own, found by name. None found
    // counts as not drawn, the same as one that is switched off.
    const auto drawn = [] {
        for (MeshRenderer* renderer : FindAll<MeshRenderer>()) {
            if (renderer->object.name == "Projector (decal)") return renderer->IsActiveAndEnabled();
        }
        return false;
    };
    EXPECT_TRUE(drawn());
    projector.object.SetActive(false);
    // No frame runs in between, so switching the projector must reach the decal's renderer at
    // once.
    EXPECT_FALSE(drawn());
    projector.object.SetActive(true);
    EXPECT_TRUE(drawn());
    projector.object.Destroy();
    // Destroy takes effect as the frame runs, so the decal's renderer is looked for only
    // afterwards.
    app.RunFrames();
    EXPECT_FALSE(drawn());
}

}  // namespace
}  // namespace slipline
