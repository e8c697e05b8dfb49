#pragma once

#include <cstddef>

#include "platform/scene/object.h"

namespace slipline {

class GNV_CarController;
class GNV_DemoCamera;
class Slider;
class Text;
class Toggle;

/// The demo scene's control panel: shows one traffic car's pedals and the number of cars, and lets its sliders,
/// toggles and buttons change the spawner, the time scale and the car on show.
class GNV_Demo : public Component {
public:
    Ref<GNV_CarController> carController;  ///< The car on show.
    Ref<GNV_DemoCamera> demoCamera;
    Ref<Object> stressButton;
    Ref<Text> trafficCounter;
    Ref<Slider> throttle;
    Ref<Slider> brake;
    Ref<Slider> clutch;
    Ref<Slider> timeScaleSlider;

    void SetIntensity(Slider& slider);
    void SetRadius(Slider& slider);
    /// Another random car is put on show.
    void Change();
    void ResetScene();
    void SetSpawnBehindCamera(Toggle& toggle);
    void SetDisableBehindCamera(Toggle& toggle);
    void SetTimescale(Slider& slider);
    void SetStressTest();
    void SetOptimization(Toggle& toggle);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Routine WaitForVehicles();

    std::size_t shownCount_ = 0;  ///< What `trafficCounter` says.
};

}  // namespace slipline
