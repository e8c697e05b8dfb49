#pragma once

#include <optional>
#include <vector>

#include "content/world/area_meshes.h"
#include "content/world/city_looks.h"
#include "content/world/city_plan.h"
#include "content/world/road_table.h"

namespace slipline::content {

/// One city block: the ground between roads, behind its kerbs, and what stands on it.
struct Block {
    enum class Use { Buildings, Park };

    /// The kerb line, round the block, on the ground plane; corners are cut round roundabouts and the ring's bends.
    std::vector<Vec2> outline;
    /// The kerb line's rectangle before its corners were cut.
    plan::Area kerb;
    Use use = Use::Buildings;
    /// 0 at the town's edge, 1 in its middle: how tall it builds.
    float centrality = 0;
};

/// m of pavement between the kerb and the buildings.
inline constexpr float kPavementWidth = 4.5f;

/// The blocks between the grid's avenues and streets and the ring road.
std::vector<Block> CityBlocks(const RoadTable& table);
/// The lawn in the middle of a block of buildings, behind the lots along its streets; none for a small block.
std::optional<plan::Area> Courtyard(const Block& block);
/// Whether a ground point lies inside a block's kerb line.
bool InsideOutline(const std::vector<Vec2>& outline, Vec2 point);

/// Pavements behind kerbs, and on each block its buildings or its lawn.
void BuildBlocks(const std::vector<Block>& blocks, const CityLooks& looks, const MaterialRef& lawn,
                 AreaMeshes& statics);

}  // namespace slipline::content
