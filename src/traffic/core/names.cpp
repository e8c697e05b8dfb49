/*
 * Resolves the traffic-light layer and material property names; an unmapped name is returned as
 * the caller's own view, valid only while its string lives.
 */
#include "traffic/core/names.h"

#include "platform/scene/layers.h"

namespace slipline {

int GNV_TrafficLightLayer() { return Layers::Define("GNV_TrafficLight"); }

std::string_view GNV_MaterialProperty(std::string_view name) {
    if (name == "_EmissionColor") return "Emission";
    if (name == "_Color" || name == "_BaseColor") return "Color";
    return name;
}

}  // namespace slipline
