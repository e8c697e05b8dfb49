/*
 * Checks the physics queries against small scenes whose distances can be worked out by hand. Each
 * test, or each row of its table, starts a fresh app, places boxes by centre and full size, and
 * compares what rays, swept spheres, overlaps and bounds report with the geometry. Colliders are
 * compared by address, so a hit on the wrong one of two similar boxes fails.
 */
#include "platform/scene/layers.h"
#include "scene.h"

namespace slipline::physics_test {
namespace {

TEST(Casts, SkipTheColliderThatHoldsTheirOrigin) {
    TestApp app;
    BoxCollider& around = StaticBox("Around", {}, {2, 2, 2});
    BoxCollider& ahead = StaticBox("Ahead", {0, 0, 5}, {2, 2, 2});

    const std::optional<RaycastHit> hit = Physics::Raycast({}, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), &ahead);
    // The box is centred at 5 and is 2 deep, so its near face is at 4.
    EXPECT_NEAR(hit->distance, 4, 1e-3f);
    EXPECT_THAT(hit->normal, IsNear(-kForward, 1e-3f));

    // From z = -5 the origin lies outside both boxes, so now the first one counts too.
    const std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, -5}, kForward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider.Get(), &around);
    EXPECT_EQ(all[1].collider.Get(), &ahead);

    const std::optional<RaycastHit> swept = Physics::SphereCast({}, 0.5f, kForward);
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->collider.Get(), &ahead);
    // The centre of the sphere stops one radius short of the face: 4 - 0.5.
    EXPECT_NEAR(swept->distance, 3.5f, 1e-2f);
}

TEST(Casts, ASweptSphereListsEveryColliderItMeetsNearestFirst) {
    TestApp app;
    StaticBox("Around", {}, {2, 2, 2});
    BoxCollider& far = StaticBox("Far", {0, 0, 6}, {1, 1, 1});
    // Beside the line: a ray along it misses, a sphere of 0.5 grazes it.
    BoxCollider& graze = StaticBox("Graze", {0.6f, 0, 3}, {0.4f, 1, 0.4f});

    // Starts past the first box and ends at z = 4.5, before the far one at 5.5, so only the box
    // beside the line could be hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 1.5f}, kForward, 3));
    const std::vector<RaycastHit> all = Physics::SphereCastAll({}, 0.5f, kForward, 10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider.Get(), &graze);
    // The box's near edge is at x = 0.4, z = 2.8. A sphere of 0.5 touches it when its centre is
    // 0.3 short, since 0.3² + 0.4² = 0.5², so at 2.5.
    EXPECT_NEAR(all[0].distance, 2.5f, 5e-2f);  // On its edge, 0.4 m aside.
    EXPECT_EQ(all[1].collider.Get(), &far);
    // The near face is at 5.5, less the radius of 0.5.
    EXPECT_NEAR(all[1].distance, 5, 2e-2f);
    EXPECT_EQ(Physics::SphereCast({}, 0.5f, kForward, 10)->collider.Get(), &graze);
    EXPECT_TRUE(Physics::SphereCastAll({}, 0.5f, kForward, 2).empty());
}

TEST(Casts, SkipIgnoreRaycastUnlessTheMaskNamesIt) {
    struct Case {
        const char* name;
        // A function and not a value, so the mask is made inside the loop, once the row's app
        // exists.
        LayerMask (*mask)();
        bool hits;
    };
    const Case cases[] = {
        {"all layers", [] { return LayerMask::All(); }, true},
        {"default only", [] { return LayerMask::Of(kDefaultLayer); }, false},
        {"named", [] { return LayerMask::Named({"Ignore Raycast"}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        BoxCollider& hidden = StaticBox("Hidden", {0, 0, 5}, {1, 1, 1});
        hidden.object.SetLayer(kIgnoreRaycastLayer);
        EXPECT_EQ(Physics::Raycast({}, kForward, 10, c.mask()).has_value(), c.hits);
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1, c.mask()).size(), c.hits ? 1u : 0u);
    }
}

TEST(Casts, HitTriggersAndBodiesChildren) {
    TestApp app;
    BoxCollider& zone = StaticBox("Zone", {0, 0, 3}, {1, 1, 1});
    zone.isTrigger = true;
    Rigidbody& body = MovingBox("Body", {0, 0, 8}, {1, 1, 1}, 1);
    // Offset from the body at z = 8, so it stands at (3, 0, 8).
    BoxCollider& side = body.object.AddChild("Side", {3, 0, 0}).Add<BoxCollider>();

    EXPECT_EQ(Physics::Raycast({}, kForward)->collider.Get(), &zone);
    const std::optional<RaycastHit> child = Physics::Raycast({3, 0, 0}, kForward);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->collider.Get(), &side);
    // The child has no body of its own, so the hit names its parent's.
    EXPECT_EQ(child->rigidbody.Get(), &body);
    // A box of size 1 at z = 8 has its near face at 7.5.
    EXPECT_NEAR(child->distance, 7.5f, 1e-3f);
    EXPECT_EQ(Physics::OverlapBox({3, 0, 8}, {0.2f, 0.2f, 0.2f}), std::vector<Collider*>{&side});
}

TEST(Casts, BoundsAndClosestPointsFollowTheShapes) {
    TestApp app;
    // Without gravity the body stays at its height during the frame below.
    Physics::SetGravity(kZero);
    Rigidbody& body = MovingBox("Body", {0, 0, 10}, kOne, 1);
    BoxCollider& side = body.object.AddChild("Side", {3, 0, 0}, Yaw(90)).Add<BoxCollider>();
    // The quarter turn lays the long side along z, so the bounds run from 8 to 12 there and only
    // from 2.5 to 3.5 in x.
    side.size = {4, 1, 1};
    app.RunFrames();
    const Bounds bounds = side.WorldBounds();
    EXPECT_THAT(bounds.min, IsNear(Vec3(2.5f, -0.5f, 8), 1e-3f));
    EXPECT_THAT(bounds.max, IsNear(Vec3(3.5f, 0.5f, 12), 1e-3f));
    EXPECT_THAT(side.ClosestPoint({10, 0, 10}), IsNear(Vec3(3.5f, 0, 10), 1e-3f));
    // A point inside the box is its own closest point and isn't pushed out to a face.
    EXPECT_THAT(side.ClosestPoint({3, 0, 11}), IsNear(Vec3(3, 0, 11), 1e-4f)) << "inside";

    WheelCollider& wheel = body.object.AddChild("Wheel", {-3, 0, 0}).Add<WheelCollider>();
    EXPECT_THAT(wheel.WorldBounds().Center(), IsNear(wheel.GetWorldPose().position, 1e-4f));
    EXPECT_NEAR(wheel.WorldBounds().Size().x, 2 * wheel.radius, 1e-4f);
    side.SetEnabled(false);
    // A disabled collider takes up no space, so its bounds are empty.
    EXPECT_TRUE(side.WorldBounds().IsEmpty());
}

}  // namespace
}  // namespace slipline::physics_test
