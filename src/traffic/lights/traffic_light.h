#pragma once

#include "platform/scene/object.h"

namespace slipline {

class BoxCollider;
class Light;
class MeshRenderer;

/// A timed three-phase traffic light: red, then green, then yellow. While it shows red or yellow it switches on a
/// trigger box across the road, on the traffic-light layer, that the traffic cars' forward rays stop for. Paired with
/// another, it shows the opposite of it while that one is red or green.
class GNV_TrafficLight : public Component {
public:
    enum class LightState { Red = 0, Yellow = 1, Green = 2 };

    Ref<BoxCollider> triggerCollider;        ///< The stop box.
    Ref<BoxCollider> triggerIgnoreCollider;  ///< Put on "Ignore Raycast".
    Ref<MeshRenderer> redLight;
    Ref<MeshRenderer> yellowLight;
    Ref<MeshRenderer> greenLight;
    Ref<slipline::Light> redLightSource;
    Ref<slipline::Light> yellowLightSource;
    Ref<slipline::Light> greenLightSource;
    LightState lightState = LightState::Red;
    float redTimer = 30;    ///< s.
    float yellowTimer = 2;  ///< s.
    float greenTimer = 20;  ///< s.
    float timer = 0;        ///< s into the cycle.
    /// The paired light.
    Ref<GNV_TrafficLight> waitForThisLight;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void ShowLamps();
    void AdvanceTimer();
};

}  // namespace slipline
