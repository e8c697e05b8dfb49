/*
 * Checks the measuring of an object's drawn box, the demo camera that uses it, and the demo panel.
 * The first test builds boxes of known size and compares world bounds, camera placement and a
 * car's own bounds with values worked out by hand. The second steps frames so that the counter
 * text, the registered spawner and the car on show can follow the scene.
 */
#include "traffic/demo/demo.h"

#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "traffic/core/get_bounds.h"
#include "traffic/demo/demo_camera.h"
#include "traffic/spawner/traffic_spawner.h"
#include "traffic_scene.h"

namespace slipline::traffic_test {
namespace {

/// A box mesh of that size around the origin.
MeshRef BoxMesh(Vec3 size) {
    Mesh mesh;
    const Vec3 half = size / 2.f;
    // Two opposite corners are enough to span the bounds, the only thing measured here.
    mesh.positions = {-half, half};
    mesh.Changed();
    return std::make_shared<Mesh>(std::move(mesh));
}

TEST(GetBounds, MeasuresTheDrawnBoxAndTheDemoCameraKeepsBackByIt) {
    TestApp app;
    Object& car = Object::Create("Car", {{10, 0, 0}, Yaw(90)});
    car.AddChild("Body").Add<MeshRenderer>(BoxMesh({2, 1, 4}), std::make_shared<Material>());
    // A disabled renderer must not count; with it the box would be 9 m wide.
    car.AddChild("Hidden").Add<MeshRenderer>(BoxMesh({9, 9, 9}), std::make_shared<Material>()).SetEnabled(false);
    // The quarter turn swaps width and length: 2 x 1 x 4 becomes 4 x 1 x 2.
    EXPECT_THAT(GNV_GetBounds::GetBounds(car).Size(), IsNear(Vec3(4, 1, 2), 1e-4f)) << "turned a quarter round";
    // An extent is half a side, so the longest side of 4 gives 2.
    EXPECT_NEAR(GNV_GetBounds::MaxBoundsExtent(car), 2, 1e-4f);
    EXPECT_THAT(GNV_GetBounds::GetBoundsCenter(car), IsNear(Vec3(10, 0, 0), 1e-4f));

    GNV_DemoCamera& camera = Object::Create("Demo Camera").Add<GNV_DemoCamera>();
    camera.SetTarget(car);
    EXPECT_NEAR(camera.distance, 4.58f, 0.01f);
    EXPECT_NEAR(camera.height, 1.60f, 0.01f);
    app.RunFrames();
    EXPECT_NEAR(Distance(Flat(camera.object.Position()), Flat(car.Position())), 4.58f, 0.01f);
    EXPECT_NEAR(camera.object.Position().y, 1.60f, 0.01f);

    const Template carTemplate = BoxCarTemplate();
    GNV_CarController& traffic = *carTemplate.Instantiate({{0, 5, 0}, Yaw(30)}).Get<GNV_CarController>();
    traffic.object.AddChild("Body").Add<MeshRenderer>(BoxMesh({2, 1, 4}), std::make_shared<Material>());
    traffic.CalculateBounds();
    // Along the car's own axes the front is 4 / 2 = 2. A box aligned to the world would reach 2 *
    // cos 30 + 1 * sin 30 = 2.23.
    EXPECT_NEAR(traffic.bounds.front, 2, 1e-4f) << "measured unturned";
    EXPECT_NEAR(traffic.bounds.left, -1, 1e-4f);
    EXPECT_NEAR(traffic.bounds.up, 0.5f, 1e-4f);
}

TEST(Demo, CountsTheCarsAndTogglesTheStressTest) {
    TestApp app;
    Object& panel = Object::Create("Demo");
    Text& counter = panel.AddChild("Counter").Add<Text>();
    GNV_Demo& demo = panel.Add<GNV_Demo>();
    demo.trafficCounter = counter;
    app.RunFrames();
    EXPECT_EQ(counter.text, "Vehicles: 0");

    GNV_TrafficSpawner& spawner = Object::Create("Spawner").Add<GNV_TrafficSpawner>();
    app.RunFrames();
    ASSERT_EQ(GNV_SceneManager::Instance().spawner.Get(), &spawner);
    demo.SetStressTest();
    EXPECT_EQ(spawner.maximumActiveVehicles, 200);
    // The second call undoes the first, so the limit returns to 20.
    demo.SetStressTest();
    EXPECT_EQ(spawner.maximumActiveVehicles, 20);

    const Template carTemplate = BoxCarTemplate();
    carTemplate.Instantiate();
    app.RunFrames(2);
    EXPECT_EQ(counter.text, "Vehicles: 1");
    EXPECT_TRUE(demo.carController) << "the one car is put on show";
}

}  // namespace
}  // namespace slipline::traffic_test
