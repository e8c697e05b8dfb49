/*
 * Loads the traffic demo scene and works its panel by widget name, checking what a control changes
 * in the spawner, the cars or the clock. The fixture loads the scene before each test and waits
 * for traffic, then keeps raw pointers to the demo and the spawner. Those pointers belong to the
 * loaded scene, so after the Reset button the last test asks the scene manager again instead of
 * using them.
 */
#include "content/content.h"
#include "platform/core/time.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/test_app.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/scene_manager.h"
#include "traffic/demo/demo.h"
#include "traffic/demo/demo_camera.h"
#include "traffic/spawner/traffic_spawner.h"

namespace slipline::content {
namespace {

class TrafficDemo : public testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        ASSERT_TRUE(Scenes().Load("traffic-demo"));
        // Waiting for six cars matters: with an empty list there may be no car on show, and the
        // loop over allVehicles below would check nothing.
        ASSERT_TRUE(app.RunUntil([] { return GNV_SceneManager::Instance().allVehicles.size() >= 6; }, 10));
        demo = Find<GNV_Demo>();
        spawner = GNV_SceneManager::Instance().spawner;
        ASSERT_TRUE(demo && spawner);
    }

    template <class T>
    static T& Widget(std::string_view name) {
        Object* const object = FindObject(name);
        // A fatal googletest assertion needs a function returning void, so a missing object or
        // component throws here, and googletest reports the exception as the test's failure.
        if (!object || !object->Get<T>()) throw std::logic_error("no widget " + std::string(name));
        return *object->Get<T>();
    }

    TestApp app;
    GNV_Demo* demo = nullptr;
    GNV_TrafficSpawner* spawner = nullptr;
};

// The panel shows the car on show, which the camera follows, and the count of cars; "Next car" picks another.
TEST_F(TrafficDemo, ShowsACarAndCountsThemAndTheNextCarButtonPicksAnother) {
    app.Run(0.5f);
    ASSERT_TRUE(demo->carController);
    const GNV_DemoCamera& camera = *Find<GNV_DemoCamera>();
    EXPECT_EQ(camera.targetVehicle.Get(), &demo->carController->object);
    EXPECT_EQ(demo->trafficCounter->text,
              "Vehicles: " + std::to_string(GNV_SceneManager::Instance().allVehicles.size()));
    const GNV_CarController* const before = demo->carController;
    Widget<Button>("Change").Press();
    EXPECT_NE(demo->carController.Get(), before);
    EXPECT_EQ(camera.targetVehicle.Get(), &demo->carController->object);
}

// Every slider, toggle and button of the spawner's panel reaches the spawner, the cars or the clock.
TEST_F(TrafficDemo, EveryControlActsOnTheTraffic) {
    Slider& intensity = Widget<Slider>("Intensity");
    intensity.SetValue(7);
    EXPECT_EQ(spawner->maximumActiveVehicles, 7);
    EXPECT_FALSE(demo->stressButton->IsActive());
    // The stress button is active at the slider's top end and inactive at 7. Pressing it works as
    // a switch: the limit goes to 200, then to 20.
    intensity.SetValue(intensity.maxValue);
    EXPECT_TRUE(demo->stressButton->IsActive());
    Widget<Button>("StressTest").Press();
    EXPECT_EQ(spawner->maximumActiveVehicles, 200);
    Widget<Button>("StressTest").Press();
    EXPECT_EQ(spawner->maximumActiveVehicles, 20);

    Widget<Slider>("Radius").SetValue(150);
    EXPECT_EQ(spawner->radius, 150);
    Widget<Toggle>("SpawnBehind").SetIsOn(true);
    EXPECT_TRUE(spawner->dontSpawnBehindCamera);
    Widget<Toggle>("DisableBehind").SetIsOn(true);
    EXPECT_TRUE(spawner->disableVehiclesBehindCamera);
    Widget<Toggle>("Optimization").SetIsOn(false);
    for (const Ref<GNV_CarController>& car : GNV_SceneManager::Instance().allVehicles) EXPECT_FALSE(car->optimization);
    Widget<Slider>("TimeScale").SetValue(0.5f);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.5f);
    // Back to normal speed before the run below, so that it covers a full second of game time.
    Widget<Slider>("TimeScale").SetValue(1);

    // The pedal bars follow the car on show.
    app.Run(1);
    EXPECT_FLOAT_EQ(Widget<Slider>("Throttle").Value(), demo->carController->throttleInput);
    EXPECT_FLOAT_EQ(Widget<Slider>("Brake").Value(), demo->carController->brakeInput);

    // Kept as an address to compare with; after the reload it must not be dereferenced.
    const GNV_TrafficSpawner* const old = spawner;
    Widget<Button>("Reset").Press();
    app.RunFrames(3);
    EXPECT_EQ(Scenes().ActiveName(), "traffic-demo");
    EXPECT_NE(GNV_SceneManager::Instance().spawner.Get(), old);
    EXPECT_THAT(app.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace slipline::content
