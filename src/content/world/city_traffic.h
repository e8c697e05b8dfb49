#pragma once

#include "content/world/road_table.h"
#include "platform/scene/scenes.h"
#include "platform/scene/template.h"

namespace slipline::content {

/// The city's pool: every traffic car it will use, made when the scene loads, and how many drive at once.
inline constexpr int kCityTrafficCars = 20;
/// m round the camera within which traffic is kept; cars appear between half of it and all of it.
inline constexpr float kCityTrafficRadius = 260;

/// A spawner that keeps the town's traffic round the main camera: a pool of each traffic car, made once, up to
/// `maximumActive` of them driving within `radius`.
Template TrafficSpawnerTemplate(int maximumActive = kCityTrafficCars, float radius = kCityTrafficRadius);

/// The traffic in a town: its registry, its lanes laid from the road table, the lights at its signalled junctions,
/// the places where no car appears (when `markers` is set, the city's spawn points and challenge zones), and the
/// spawner round the main camera.
void AddTraffic(Scene& scene, const RoadTable& roads, bool markers, int maximumActive = kCityTrafficCars,
                float radius = kCityTrafficRadius);

/// Registers the traffic package's settings assets, which name the traffic cars and the lights' layer, and the
/// traffic cars' templates.
void RegisterTrafficAssets();

}  // namespace slipline::content
