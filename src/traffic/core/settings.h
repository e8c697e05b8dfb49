#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/scene/template.h"

namespace slipline {

/// The traffic package's settings asset, resource "GNV_Settings", which content registers. At run time only
/// `trafficLightsLayer` is read; the rest serves the lane-building tools and the demo.
struct GNV_Settings {
    Template trafficSpawner;  ///< A GNV_TrafficSpawner.
    Template demoCamera;      ///< A GNV_DemoCamera.
    Template demoUICanvas;    ///< A GNV_Demo.
    Color unselectedWaypointColor{1, 0.92f, 0.016f, 1};
    Color selectedWaypointColor{1, 0, 0, 1};
    Color firstWaypointColor{0, 1, 0, 1};
    Color lastWaypointColor{0, 0, 1, 1};
    Color arrowColor{0, 1, 0, 1};
    Color textColor{0, 0, 1, 1};
    Color unselectedLaneColor{1, 0.92f, 0.016f, 1};
    Color selectedLaneColor{0, 0, 1, 1};
    float textDistance = 100;  ///< m.
    bool layerChildren = true;
    /// A name that no run-time code applies.
    std::string trafficVehiclesLayer = "GNV_TrafficVehicle";
    /// Traffic lights put themselves and all below them on this layer; empty leaves layers as they are.
    std::string trafficLightsLayer = "GNV_TrafficLight";
    Template hdrpVolumeProfilePrefab;
    std::string lensFlareData;  ///< Name of the flare asset that the tools give new lamps.

    /// The asset, once it has loaded; null while none is registered, and a later call tries again.
    static GNV_Settings* Instance();
};

/// Templates that the lane-building tools and the demo offer; resource "GNV_AssetPaths".
struct GNV_AssetPaths {
    std::vector<Template> demoVehicles;
    Template trafficLight;

    static GNV_AssetPaths* Instance();
};

}  // namespace slipline
