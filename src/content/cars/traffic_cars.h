#pragma once

#include <span>
#include <string>

#include "content/cars/car_design.h"
#include "platform/scene/template.h"
#include "traffic/core/vehicle_types.h"

namespace slipline::content {

/// One kind of the town's ambient traffic: its body, what the traffic package calls it, and how many of it the city's
/// pool keeps.
struct TrafficCarKind {
    const CarDesign* design;
    GNV_VehicleTypes::VehicleType type;
    int poolSize;  ///< Copies in the city's pool.
};

/// The town's traffic: a family saloon, a taxi, a panel van and a city bus.
std::span<const TrafficCarKind> TrafficCars();

/// The resource name of a traffic car's template: "Traffic Cars/" and its name.
std::string TrafficCarResourceName(const TrafficCarKind& kind);

/// A traffic car: its low-poly model on a body with four wheel colliders, driven by the traffic package. Its origin
/// stands half a metre above the ground under the middle of its wheelbase, facing +z, on the traffic layer, with its
/// lamps (head, brake and indicators), its engine and horn, and, unless it wears a livery, a paint slot that the
/// package colours at random.
///
///     root                  body, traffic car
///     ├─ BodyCollider, CabinCollider, COM
///     ├─ Body               one renderer for the shell, its panels and its cabin, with the blob shadow
///     ├─ Lamps              Headlight, BrakeLight, IndicatorLeft, IndicatorRight
///     ├─ Wheels/…/Model     drawn, following the colliders
///     └─ WheelColliders/…   at the top of their travel
Template TrafficCarTemplate(const TrafficCarKind& kind);

/// Registers every traffic car's template under its resource name.
void RegisterTrafficCarTemplates();

/// The registered template of a traffic car.
Template TrafficCarTemplateOf(const TrafficCarKind& kind);

}  // namespace slipline::content
