#pragma once

#include "content/world/circuit_looks.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// The field the track lies in: its collider, floodlit grass along both sides of the track, and a dark field beyond
/// the lights.
void BuildCircuitField(Scene& scene, const CircuitLooks& looks);

/// Floodlight towers round the lap, each throwing a wide beam across the track, with lamps on the roofs of the stand
/// and the pits over the main straight.
void BuildFloodlights(Scene& scene, const CircuitLooks& looks);

/// What stands around the track: the grandstand along the main straight, the pit building across from it with its
/// control tower, and pines in the dark beyond.
void BuildCircuitBuildings(Scene& scene, const CircuitLooks& looks);

}  // namespace slipline::content
