#pragma once

#include <string_view>

namespace slipline {

class Camera;

/// The scene's main camera, looked up once a frame however many traffic parts ask.
Camera* GNV_MainCamera();

/// The layer "GNV_TrafficLight" that the cars' forward rays stop for, made when no layer has that name yet.
int GNV_TrafficLightLayer();

/// The material property that a traffic part names: "_EmissionColor" is the emissive shader's glow colour, "_Color"
/// and "_BaseColor" the base colour; any other name is taken as it stands.
std::string_view GNV_MaterialProperty(std::string_view name);

}  // namespace slipline
