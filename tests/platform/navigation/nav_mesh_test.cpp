#include "platform/navigation/nav_mesh.h"

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/rigidbody.h"
#include "support/test_app.h"

namespace slipline {
namespace {

constexpr float kRadius = 0.5f;

/// A 30 m square floor whose top is at 0, with a wall 2 m thick across its middle that leaves a gap of 6 m at the
/// +x end: going from z = -10 to z = +10 means going round the wall's end.
struct WalledFloor {
    Object& root = Object::Create("Ground");

    WalledFloor() {
        Box("Floor", {0, -0.5f, 0}, {30, 1, 30});
        Box("Wall", {-3, 1.5f, 0}, {24, 3, 2});
    }

    BoxCollider& Box(std::string name, Vec3 center, Vec3 size) {
        BoxCollider& box = root.AddChild(std::move(name), center).Add<BoxCollider>();
        box.size = size;
        return box;
    }

    NavMeshSurface& Surface() {
        NavMeshSurface& surface = root.Add<NavMeshSurface>();
        surface.settings.agentRadius = kRadius;
        surface.Bake();
        return surface;
    }
};

/// Whether the straight line from a to b crosses the box of the wall (as seen from above), grown by `margin`.
bool CrossesWall(Vec3 a, Vec3 b, float margin) {
    const Vec2 low{-15 - margin, -1 - margin};
    const Vec2 high{9 + margin, 1 + margin};
    for (int step = 0; step <= 100; ++step) {
        const Vec3 p = a + (b - a) * (step / 100.f);
        if (p.x > low.x && p.x < high.x && p.z > low.y && p.z < high.y) return true;
    }
    return false;
}

TEST(NavMesh, APathGoesRoundAnObstacleAndKeepsTheAgentsRadiusFromIt) {
    TestApp app;
    WalledFloor ground;
    NavMeshSurface& surface = ground.Surface();
    ASSERT_TRUE(surface.Data());

    NavMeshPath path;
    ASSERT_TRUE(Navigation::CalculatePath({-5, 0, -10}, {-5, 0, 10}, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_THAT(path.corners.front(), IsNear(Vec3(-5, 0, -10), 0.3f));
    EXPECT_THAT(path.corners.back(), IsNear(Vec3(-5, 0, 10), 0.3f));
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i], kRadius - 0.2f)) << "leg " << i;
    }
    // Round the end of the wall at x = 9: at least 14 m out and back on top of the 20 m across.
    EXPECT_GT(path.Length(), 30);
    EXPECT_LT(path.Length(), 40);
}

TEST(NavMesh, SamplingFindsTheNearestWalkablePointWithinTheRadiusOnly) {
    TestApp app;
    WalledFloor ground;
    ground.Surface();
    struct Case {
        const char* name;
        Vec3 point;
        float radius;
        bool found;
        Vec3 expected;
    };
    const Case cases[] = {
        {"just above the floor", {5, 0.6f, 5}, 1, true, {5, 0, 5}},
        {"too high above it", {5, 4, 5}, 1, false, {}},
        {"on top of the wall, a strip 1 m wide once shrunk", {-3, 3.4f, 0.9f}, 1, true, {-3, 3, 0.5f}},
        {"beside the wall, pushed out by the radius", {-3, 0.2f, 1.2f}, 1, true, {-3, 0, 1 + kRadius}},
        {"off the edge of the floor", {18, 0, 0}, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NavMeshHit> hit = Navigation::SamplePosition(c.point, c.radius);
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit) continue;
        // The mesh lies within a cell of the ground, across and up.
        EXPECT_THAT(hit->position, IsNear(c.expected, 0.45f));
        EXPECT_THAT(hit->normal, IsNear(kUp, 1e-3f));
        EXPECT_NEAR(hit->distance, Distance(c.point, hit->position), 1e-4f);
    }
}

TEST(NavMesh, AnUnreachableEndGivesAPartialPathToTheNearestPoint) {
    TestApp app;
    Object& root = Object::Create("Ground");
    for (const float x : {-10.f, 10.f}) {
        BoxCollider& island = root.AddChild("Island", {x, -0.5f, 0}).Add<BoxCollider>();
        island.size = {8, 1, 8};
    }
    root.Add<NavMeshSurface>();
    NavMeshPath path;
    ASSERT_TRUE(Navigation::CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::Partial);
    EXPECT_NEAR(path.corners.back().x, -6.5f, 0.4f);                       // the first island's edge, less the radius
    EXPECT_FALSE(Navigation::CalculatePath({0, 0, 0}, {10, 0, 0}, path));  // between them, over nothing
    EXPECT_EQ(path.status, NavMeshPath::Status::Invalid);
    EXPECT_EQ(path.Length(), 0);
}

TEST(NavMesh, TheBakeLeavesOutTriggersMovingBodiesAndOtherTrees) {
    TestApp app;
    WalledFloor ground;
    ground.root.FindChild("Wall")->Get<BoxCollider>()->isTrigger = true;
    Object& crate = ground.root.AddChild("Crate", {-5, 1, 0});
    crate.Add<Rigidbody>();
    crate.Add<BoxCollider>().size = {30, 2, 2};
    BoxCollider& elsewhere = Object::Create("Elsewhere", {Vec3{-5, 1, 0}, kIdentity}).Add<BoxCollider>();
    elsewhere.size = {30, 2, 2};
    ground.Surface();

    NavMeshPath path;
    ASSERT_TRUE(Navigation::CalculatePath({-5, 0, -10}, {-5, 0, 10}, path));
    EXPECT_EQ(path.corners.size(), 2u);  // straight across
    EXPECT_NEAR(path.Length(), 20, 0.3f);
}

TEST(NavMesh, ADisabledSurfaceAnswersNoQueries) {
    TestApp app;
    WalledFloor ground;
    NavMeshSurface& surface = ground.Surface();
    ASSERT_TRUE(Navigation::SamplePosition({0, 0, 5}, 1));
    NavMeshAgent& agent = Object::Create("Agent", {Vec3{-5, 0.3f, -10}, kIdentity}).Add<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({-5, 0, 10}));
    surface.SetEnabled(false);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, 5}, 1));
    NavMeshPath path;
    EXPECT_FALSE(Navigation::CalculatePath({-5, 0, -10}, {-5, 0, 10}, path));
}

TEST(NavMeshAgent, WantsToGoTowardsTheNextCornerAndFollowsItsObject) {
    TestApp app;
    WalledFloor ground;
    ground.Surface();
    NavMeshAgent& agent = Object::Create("Agent", {Vec3{-5, 0.3f, -10}, kIdentity}).Add<NavMeshAgent>();
    agent.speed = 2;
    agent.acceleration = 20;
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({-5, 0, 10}));
    ASSERT_TRUE(agent.HasPath());
    EXPECT_FALSE(agent.IsPathPartial());

    // Round the +x end of the wall: first towards it, at full speed.
    const Vec3 wanted = agent.DesiredVelocity();
    EXPECT_NEAR(Length(wanted), 2, 1e-3f);
    EXPECT_GT(wanted.x, 0.5f);
    const float before = agent.RemainingDistance();
    EXPECT_NEAR(before, agent.Path().Length(), 1e-4f);

    // Carried past the wall's end, it turns towards the destination and has less to go.
    agent.object.SetPosition({11, 0.3f, 2});
    EXPECT_LT(agent.RemainingDistance(), before);
    EXPECT_THAT(agent.Path().corners.front(), IsNear(Vec3(11, 0, 2), 0.3f));
    EXPECT_LT(agent.DesiredVelocity().x, 0);

    // A destination that creeps away a little at a time is followed, though no single step is worth a new search.
    for (int step = 1; step <= 10; ++step) agent.SetDestination({-5 + 0.3f * static_cast<float>(step), 0, 10});
    EXPECT_THAT(agent.Path().corners.back(), IsNear(Vec3(-2, 0, 10), 0.6f));
    agent.SetDestination({-5, 0, 10});

    // At the end it wants to stand still.
    agent.object.SetPosition({-5, 0.3f, 10});
    EXPECT_LT(Length(agent.DesiredVelocity()), 0.5f);

    // Lifted off the mesh, it is off it, and plans nothing.
    agent.object.SetPosition({-5, 6, 10});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({-5, 0, -10}));
    EXPECT_EQ(Length(agent.DesiredVelocity()), 0);
}

}  // namespace
}  // namespace slipline
