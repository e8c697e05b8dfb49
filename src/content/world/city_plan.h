#pragma once

// Where the parts of the island lie, shared by the builders of roads, blocks, docks and terrain. Metres; on the ground
// plane y is world z (north).

#include <array>

#include "platform/core/math.h"

namespace slipline::content::plan {

/// An axis-aligned rectangle on the ground plane.
struct Area {
    Vec2 min;
    Vec2 max;

    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    constexpr Vec2 Size() const { return max - min; }
    constexpr bool Contains(Vec2 point, float margin = 0) const {
        return point.x >= min.x - margin && point.x <= max.x + margin && point.y >= min.y - margin &&
               point.y <= max.y + margin;
    }
};

/// The grid: avenues run north-south at these x, streets east-west at these z.
inline constexpr std::array<float, 5> kAvenueX{-240, -120, 0, 120, 240};
inline constexpr std::array<float, 4> kStreetZ{-180, -60, 60, 180};
/// The avenue and street that are boulevards of four lanes, meeting at the central roundabout.
inline constexpr int kBoulevardAvenue = 2;
inline constexpr int kBoulevardStreet = 2;

/// The ring road's sides and the radius of its corners.
inline constexpr float kRingX = 400;
inline constexpr float kRingNorth = 300;
inline constexpr float kRingSouth = -300;
inline constexpr float kRingCorner = 60;

/// The coast road: its straight along the north shore, and the x of its two turns.
inline constexpr float kCoastZ = 380;
inline constexpr float kCoastX = 520;
inline constexpr float kCoastTurn = 60;

/// The quay road along the docks.
inline constexpr float kQuayRoadZ = -380;

/// Roads and open ground are at y = 0; the blocks' pavements stand this high, behind their kerbs.
inline constexpr float kKerbHeight = 0.15f;
/// Where the sea's surface lies.
inline constexpr float kSeaLevel = -1.6f;

/// The open concrete of the docks, between the quay road and the quay's edge.
inline constexpr Area kDockApron{{-330, -520}, {380, -384.5f}};
/// A lot for jumps, west of the ring road.
inline constexpr Area kJumpLot{{-585, -250}, {-440, 110}};
/// Cones, barrels and crates to scatter, on the east of the docks.
inline constexpr Area kPropYard{{200, -500}, {360, -420}};
/// Low hills east of the ring road, clear of every road.
inline constexpr Area kHills{{455, -260}, {700, 130}};

/// The island's coast: a rounded rectangle through these half sizes about the origin, broken by beaches; the south
/// side is the quay wall.
inline constexpr float kIslandHalfWidth = 660;
inline constexpr float kIslandNorth = 470;
inline constexpr float kQuayEdgeZ = -520;

}  // namespace slipline::content::plan
