#pragma once

#include "platform/core/color.h"
#include "platform/physics/physics_material.h"
#include "platform/render/material.h"

namespace slipline::content {

/// A strip of the road atlas: where it lies across u, and how many metres of road one repeat along v covers for a
/// road as wide as the strip is meant for.
struct RoadStrip {
    float u0, u1;
    float repeatPerWidth;  ///< One repeat along v covers this many road widths, keeping the markings in proportion.
};

/// The strips of the road atlas, side by side across it; each repeats along v.
namespace road_atlas {
inline constexpr RoadStrip kTwoLane{0.008f, 0.242f, 4.27f};   ///< Edge lines and a dashed centre line.
inline constexpr RoadStrip kFourLane{0.258f, 0.492f, 4.27f};  ///< Edge lines, lane dashes and a solid centre pair.
inline constexpr RoadStrip kPlain{0.51f, 0.615f, 4};          ///< Bare asphalt, for junctions and rings.
inline constexpr RoadStrip kZebra{0.635f, 0.865f, 4};         ///< Bars along the road: a pedestrian crossing.
inline constexpr RoadStrip kRing{0.885f, 0.99f, 4};           ///< A ring's carriageway: edge lines, no centre.
/// v at `along` m of a road `width` m wide, so the markings keep their proportions whatever the width.
inline float V(const RoadStrip& strip, float along, float width) { return along / (width * strip.repeatPerWidth); }
}  // namespace road_atlas

/// The bands of the facade atlas: each is one floor, four bays wide, repeating along u. Upper-floor bands come first,
/// then the shopfronts of ground floors.
namespace facade_atlas {
inline constexpr int kUpperStyles = 7;
inline constexpr int kShopStyles = 3;
inline constexpr int kBands = kUpperStyles + kShopStyles;
inline constexpr float kBayWidth = 4;  ///< m of wall that one bay covers.
inline constexpr float kFloorHeight = 3.3f;
inline constexpr int kBaysPerRepeat = 4;
/// v of the top and bottom of a band's floor, a little inside it so that neighbours don't bleed in.
float Top(int band);
float Bottom(int band);
}  // namespace facade_atlas

/// The few materials that the whole city is drawn with, so that an area costs a draw for each; variety comes from
/// vertex colours and atlases. Surfaces are the physics materials that tyres tell apart.
struct CityLooks {
    MaterialRef road;        ///< The road atlas.
    MaterialRef paving;      ///< Concrete slabs, tinted by vertex colour: pavements, kerbs, roofs, the docks.
    MaterialRef facade;      ///< The facade atlas.
    MaterialRef painted;     ///< Plain colours from the vertices: props, trees, cranes.
    MaterialRef corrugated;  ///< Ribbed steel in the vertices' colours, ribs upright: the containers' walls.
    MaterialRef sea;

    PhysicsMaterialRef asphalt;
    PhysicsMaterialRef concrete;
    PhysicsMaterialRef grass;
    PhysicsMaterialRef sand;
    PhysicsMaterialRef dirt;
    PhysicsMaterialRef rock;
};

CityLooks MakeCityLooks();
/// Grass for lawns and the terrain.
Texture BuildCalmGrass(int size, std::uint32_t seed);

/// The city's colours, named once.
namespace palette {
inline const Color kPavement = Color::Hex(0xc4beb4);
inline const Color kKerb = Color::Hex(0xe2ddd2);
inline const Color kDock = Color::Hex(0xa3a7a8);
inline const Color kQuayWall = Color::Hex(0x8f8a80);
inline const Color kLot = Color::Hex(0xa9abab);
inline const Color kPoleGrey = Color::Hex(0x5b6066);
inline const Color kDarkMetal = Color::Hex(0x33373c);
inline const Color kLampGlass = Color::Hex(0xfff1cf);
inline const Color kTrunk = Color::Hex(0x6b4f3a);
inline const Color kLeaves = Color::Hex(0x557c3c);
inline const Color kLeavesDark = Color::Hex(0x416536);
inline const Color kLeavesWarm = Color::Hex(0x667f42);
inline const Color kWood = Color::Hex(0x9b6b43);
inline const Color kCraneYellow = Color::Hex(0xb99348);
inline const Color kCraneRed = Color::Hex(0xb05a45);
inline const Color kHedge = Color::Hex(0x557f3a);
}  // namespace palette

}  // namespace slipline::content
