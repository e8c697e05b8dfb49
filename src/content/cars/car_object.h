#pragma once

#include "content/cars/car_model.h"
#include "platform/scene/object.h"

namespace slipline::content {

/// Hangs a car's model below `root`, which stands on the ground under the middle of the wheelbase:
///
///     root
///     ├─ Body                      the shell's renderer and the blob shadow
///     │  ├─ Bonnet, Boot, DoorLeft, DoorRight, (DoorRearLeft, DoorRearRight), BumperFront, BumperRear
///     │  │                         at their hinges, each with its renderer
///     │  ├─ Cabin, SteeringWheel   the wheel at its hub, turning about its local z
///     │  ├─ Lamps                  HeadLampLeft, TailLampRight... (on a panel when the lens sits on one)
///     │  └─ Mounts                 BonnetCamera, BumperCamera, CockpitCamera, ChaseTarget, exhaust tips
///     └─ Wheels                    at the root's origin
///        └─ WheelFrontLeft...      at the wheel's centre
///           ├─ Model               tyre and rim, which spins; mirrored in x on the right
///           └─ Caliper             which doesn't
///
/// Holders sit at the origin of what holds them, so that a wheel's position tells its side and its axle. Returns Body.
Object& PlaceCarModel(const CarModel& model, Object& root);

}  // namespace slipline::content
