#pragma once

#include <vector>

#include "platform/scene/template.h"

namespace slipline::content {

/// The wheels that the garage offers on every car, after their look: "Mesh", "Star", "Turbine", "Split" and "Dish".
/// Each is a tyre on a rim with its own spokes, of one size that every body's arches take; like the cars' own wheels,
/// it faces -x (out of a left-hand arch) and the wheel manager mirrors it on the right.
std::vector<Template> CustomWheelTemplates();

/// m: the size of all of them.
inline constexpr float kCustomWheelRadius = 0.32f;
inline constexpr float kCustomWheelWidth = 0.23f;

}  // namespace slipline::content
