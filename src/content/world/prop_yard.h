#pragma once

#include <vector>

#include "game/challenges/prop.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// The destruction challenge's yard on the east of the docks: traffic cones, oil drums and wooden crates in walls,
/// pyramids and slaloms along the two lanes that its teleports face, and a field of them between. Each is a light
/// rigid body that scatters when a car hits it and counts once towards a streak; its pose is stored as built.
std::vector<Ref<KZ_Prop>> BuildPropYard(Scene& scene);

}  // namespace slipline::content
