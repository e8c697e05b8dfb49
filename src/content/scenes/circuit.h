#pragma once

#include "platform/scene/scenes.h"

namespace slipline::content {

/// The night circuit: the floodlit track with its race, the waypoint path that the drift stabiliser follows, the
/// vehicle cameras and the on-screen controls.
void BuildCircuit(Scene& scene);

}  // namespace slipline::content
