#pragma once

#include "content/cars/car_design.h"
#include "content/cars/car_template.h"
#include "platform/scene/template.h"

namespace slipline::content {

/// A short cab-over tractor unit for the samples: drivable like a player car, with a recorder and a hitch on the
/// fifth wheel behind the cab.
const CarDesign& TruckDesign();
const CarTuning& TruckTuning();
Template TruckTemplate();

/// A box semi-trailer on two rear axles and a pair of legs, its kingpin at the height of the truck's fifth wheel.
Template TrailerTemplate();

/// Registers the two under "Sample Vehicles/Truck" and "Sample Vehicles/Trailer".
void RegisterTruckTemplates();

}  // namespace slipline::content
