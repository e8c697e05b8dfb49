#pragma once

#include <vector>

#include "content/world/blocks.h"
#include "content/world/city_looks.h"
#include "content/world/road_table.h"
#include "platform/physics/terrain.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// m beyond which small repeated things (trees, benches) are not drawn.
inline constexpr float kFurnitureCullDistance = 260;
/// m beyond which thin poles (lamps, traffic lights) are not drawn: further off they are a pixel or two wide.
inline constexpr float kPoleCullDistance = 170;

/// Street lamps along every road, traffic-light poles at the mouths of signalled junctions, trees on the boulevards,
/// in the parks, on the open grass and in the hills, palms along the coast road and benches in the parks and on the
/// promenade. Each kind shares one mesh, so that all of it that is in view draws in one instanced call.
void BuildStreetFurniture(Scene& scene, const RoadTable& table, const std::vector<Block>& blocks,
                          const TerrainCollider& ground, const CityLooks& looks);

}  // namespace slipline::content
