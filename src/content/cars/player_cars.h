#pragma once

#include <span>

#include "content/cars/car_design.h"

namespace slipline::content {

/// The cars that a player can own, in the garage's order: cheapest and slowest first, the first one free.
std::span<const CarDesign> PlayerCars();

}  // namespace slipline::content
