#pragma once

#include <vector>

#include "platform/navigation/navigation.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// What the night circuit's race needs from its world.
struct CircuitWorld {
    NavMeshSurface* navigation = nullptr;  ///< On the track, baked from its asphalt, kerbs and barriers.
    std::vector<Object*> checkpoints;      ///< In lap order, the first on the start line.
};

/// The floodlit track at night: the sky and air, the track with its barriers and gantries, the field, the lights, the
/// stand and the pits, and a checkpoint object at every gantry.
CircuitWorld BuildCircuitWorld(Scene& scene);

}  // namespace slipline::content
