#pragma once

#include "content/cars/car_design.h"
#include "content/cars/car_model.h"
#include "content/cars/custom_looks.h"
#include "platform/scene/object.h"

namespace slipline::content {

/// The car's customizer, as a direct child "Customizer" of the root, with all eight managers under it: the paint on the
/// body's paint slot, the changeable wheels, the four upgrade paths, three spoilers and two sirens fitted to this body,
/// the setup with limits that keep the car on its wheels, four decal slots on bonnet, boot and doors, and the neon.
/// The spoilers, sirens and decal slots follow the body as it leans.
void AddCustomization(Object& root, Object& body, const CarModel& model, const CarDesign& design);

}  // namespace slipline::content
