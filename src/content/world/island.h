#pragma once

#include <memory>

#include "content/world/city_looks.h"
#include "platform/physics/terrain.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// The island's splat layers, in order.
enum class IslandLayer { Grass, Sand, Dirt, Rock };

/// Where the terrain's grid starts, in world space, and how far it reaches.
inline constexpr Vec3 kTerrainOrigin{-800, 0, -700};
inline constexpr Vec2 kTerrainSize{1600, 1400};

/// m inland from the coast at a ground point: positive on land, negative at sea.
float InlandDistance(Vec2 point);

/// The island's ground: flat under the town, sand beaches into the sea, low hills to the east; grass, sand, dirt and
/// rock by where they lie.
std::shared_ptr<TerrainData> BuildIslandTerrain();

/// The terrain with its collider and its drawing, and the calm sea round it to the horizon.
void BuildIslandAndSea(Scene& scene, const CityLooks& looks);

}  // namespace slipline::content
