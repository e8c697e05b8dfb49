#pragma once

#include "content/cars/car_model.h"
#include "platform/scene/object.h"

namespace slipline {
class QVX_Damage;
}

namespace slipline::content {

/// Makes a car take damage: its body dents and its lamps break where it is struck, its panels work loose on their
/// hinges and come off, and a wheel pushed far enough comes away. Each panel of the model gets a light body, a box
/// around what is drawn of it and a one-way joint to the car, locked until it is knocked loose. `root` is the car's
/// root, with its model placed.
void AddVehicleDamage(Object& root, const CarModel& model);

/// m: the largest shift of any vertex of the car's denting meshes from its stock place.
float LargestDent(const QVX_Damage& damage);

}  // namespace slipline::content
