/*
 * Answers small lookups that traffic parts share: the main camera, the traffic-light layer and
 * material property names. The camera is kept in shared state stamped with the frame number.
 */
#include "traffic/core/lookups.h"

#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/scene/layers.h"

namespace slipline {

namespace {

struct MainCameraOfFrame {
    std::int64_t frame = -1;
    Ref<Camera> camera;
};

}  // namespace

Camera* GNV_MainCamera() {
    MainCameraOfFrame& known = Shared<MainCameraOfFrame>();
    if (known.frame != Time::Frame()) {
        known.frame = Time::Frame();
        // A null answer is kept as well, so a camera that appears later in this frame is found on
        // the next one.
        known.camera = Camera::Main();
    }
    return known.camera;
}

int GNV_TrafficLightLayer() { return Layers::Define("GNV_TrafficLight"); }

std::string_view GNV_MaterialProperty(std::string_view name) {
    if (name == "_EmissionColor") return "Emission";
    if (name == "_Color" || name == "_BaseColor") return "Color";
    return name;
}

}  // namespace slipline
