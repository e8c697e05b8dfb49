/*
 * Drives the demo panel. Once the registry lists a car, a routine picks one to show; after that
 * OnLateFrame copies its pedals and the vehicle count to the widgets each frame. The setters work
 * the other way, writing widget values into the spawner, the listed cars or the time scale.
 * Spawner setters do nothing while the registry knows no spawner.
 */
#include "traffic/demo/demo.h"

#include "platform/core/random.h"
#include "platform/scene/find.h"
#include "platform/scene/scenes.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/scene_manager.h"
#include "traffic/demo/demo_camera.h"
#include "traffic/spawner/traffic_spawner.h"

namespace slipline {
namespace {

constexpr int kStressVehicles = 200;
constexpr int kCalmVehicles = 20;

GNV_TrafficSpawner* KnownSpawner() { return GNV_SceneManager::Instance().spawner; }

// Sets the slider without raising its change event, so showing a value can't call back into the
// panel's setters.
void Show(Slider* slider, float value) {
    if (slider) slider->SetValueWithoutNotify(value);
}

}  // namespace

void GNV_Demo::OnCreate() {
    if (!demoCamera) demoCamera = Find<GNV_DemoCamera>();
}

void GNV_Demo::OnStart() { StartRoutine(WaitForVehicles()); }

Routine GNV_Demo::WaitForVehicles() {
    // Change gives up when no car is listed, so the first pick has to wait for one.
    co_await Until([] { return !GNV_SceneManager::Instance().allVehicles.empty(); });
    Change();
    Show(timeScaleSlider, Time::Scale());
}

void GNV_Demo::OnLateFrame() {
    // Read again each frame: when the car is gone the reference is null and the pedals show 0.
    const GNV_CarController* const shown = carController;
    Show(throttle, shown ? shown->throttleInput : 0);
    Show(brake, shown ? shown->brakeInput : 0);
    Show(clutch, shown ? shown->clutchInput : 0);
    if (Text* const counter = trafficCounter) {
        // Written only when the count changes, so that the text isn't made and laid out again every frame.
        const std::size_t vehicles = GNV_SceneManager::Instance().allVehicles.size();
        // The empty-text test covers the start: shownCount_ is already 0, so a count of 0 would
        // otherwise never be written.
        if (vehicles != shownCount_ || counter->text.empty()) {
            shownCount_ = vehicles;
            counter->text = "Vehicles: " + std::to_string(vehicles);
        }
    }
}

void GNV_Demo::Change() {
    // Looked up again in case the camera did not exist yet in OnCreate. Without one, a car is
    // still chosen for the pedals.
    if (!demoCamera) demoCamera = Find<GNV_DemoCamera>();
    const Object* const currentTarget = demoCamera ? demoCamera->targetVehicle.Get() : nullptr;
    std::vector<GNV_CarController*> candidates;
    for (const Ref<GNV_CarController>& car : GNV_SceneManager::Instance().allVehicles) {
        // Leaves out the car that the camera follows, so that the view really changes; without a
        // camera target every live listed car is a candidate.
        if (car && &car->object != currentTarget) candidates.push_back(car);
    }
    // With a single car that is already followed, the current choice stays.
    if (candidates.empty()) return;
    GNV_CarController& chosen = *Random().Pick(candidates);
    carController = chosen;
    if (demoCamera) demoCamera->SetTarget(chosen.object);
}

void GNV_Demo::SetIntensity(Slider& slider) {
    // The stress button shows only while the slider stands at its maximum.
    if (Object* const button = stressButton) button->SetActive(slider.Value() >= slider.maxValue);
    // The limit is a whole number of cars, so 7.9 becomes 7.
    if (GNV_TrafficSpawner* const spawner = KnownSpawner())
        spawner->maximumActiveVehicles = TruncateToInt(slider.Value());
}

void GNV_Demo::SetRadius(Slider& slider) {
    if (GNV_TrafficSpawner* const spawner = KnownSpawner()) spawner->radius = std::trunc(slider.Value());
}

void GNV_Demo::SetStressTest() {
    // Works as a switch: a limit of 50 goes to 200, and 200 or more goes back to 20.
    if (GNV_TrafficSpawner* const spawner = KnownSpawner())
        spawner->maximumActiveVehicles =
            spawner->maximumActiveVehicles < kStressVehicles ? kStressVehicles : kCalmVehicles;
}

void GNV_Demo::SetSpawnBehindCamera(Toggle& toggle) {
    if (GNV_TrafficSpawner* const spawner = KnownSpawner()) spawner->dontSpawnBehindCamera = toggle.IsOn();
}

void GNV_Demo::SetDisableBehindCamera(Toggle& toggle) {
    if (GNV_TrafficSpawner* const spawner = KnownSpawner()) spawner->disableVehiclesBehindCamera = toggle.IsOn();
}

void GNV_Demo::SetOptimization(Toggle& toggle) {
    // Reaches only the cars listed now; one that is enabled later keeps its own setting.
    for (const Ref<GNV_CarController>& car : GNV_SceneManager::Instance().allVehicles) {
        if (car) car->optimization = toggle.IsOn();
    }
}

void GNV_Demo::SetTimescale(Slider& slider) { Time::SetScale(slider.Value()); }

void GNV_Demo::ResetScene() { Scenes().Load(Scenes().ActiveIndex()); }

}  // namespace slipline
