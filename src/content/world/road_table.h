#pragma once

// The city's streets as data: where they meet, where their centre lines run, how many lanes each carries and which
// way. The road meshes, kerbs, crossings, lamps and traffic-light poles are laid from this table, and so will the
// traffic's lanes be. Positions are metres on the ground plane: x east, y (here) north, which is world z.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace slipline::content {

/// A place where roads meet, or where one bends.
struct RoadNode {
    std::string name;
    Vec2 position;
    /// m from the middle to the centre of the ring's carriageway; 0 is a plain junction.
    float roundaboutRadius = 0;
    int roundaboutLanes = 2;  ///< Lanes of the ring, all running one way round.
    float roundaboutLaneWidth = 4.5f;

    bool IsRoundabout() const { return roundaboutRadius > 0; }
    /// m from the middle to the ring's outer edge; 0 for a plain junction.
    float RingOuterRadius() const {
        return IsRoundabout() ? roundaboutRadius + roundaboutLanes * roundaboutLaneWidth / 2 : 0;
    }
};

/// One stretch of carriageway between two nodes.
struct Road {
    enum class Direction {
        TwoWay,  ///< Half the lanes run from `from` to `to`, on the right-hand side of that direction.
        OneWay,  ///< Every lane runs from `from` to `to`.
    };

    std::string name;
    int from = 0;  ///< Index into RoadTable::nodes.
    int to = 0;
    /// Points of the centre line between the two nodes, in order from `from`.
    std::vector<Vec2> bends;
    int lanes = 2;  ///< Across the whole carriageway.
    float laneWidth = 3.75f;
    Direction direction = Direction::TwoWay;

    float Width() const { return static_cast<float>(lanes) * laneWidth; }
};

/// Where a point lies relative to the nearest road.
struct RoadHit {
    int road = -1;
    float distance = 0;  ///< m from the centre line.
    float along = 0;     ///< m along the centre line from `from`.
    Vec2 direction;      ///< Of the centre line there, from `from` towards `to`.
};

/// Nodes and the roads between them, with the checks the city needs: no dead ends, one connected network.
struct RoadTable {
    std::vector<RoadNode> nodes;
    std::vector<Road> roads;

    /// From the `from` node through the bends to the `to` node.
    std::vector<Vec2> CentreLine(const Road& road) const;
    /// Every road that starts or ends at the node.
    std::vector<int> RoadsAt(int node) const;
    /// Nodes where fewer than two road ends meet: a car there could only turn back.
    std::vector<int> DeadEnds() const;
    /// Whether every node can be reached from every other along the roads.
    bool IsConnected() const;
    /// Roads whose ends name a node outside the table, or the same node twice without a bend.
    std::vector<int> BrokenRoads() const;
    /// m from a node's middle to where a road's own surface starts: the junction's square or the ring's edge.
    float Clearance(int node) const;

    /// The nearest road to a ground point, on its carriageway or at a roundabout's ring, if any lies within `reach`.
    std::optional<RoadHit> Nearest(Vec2 point, float reach = 1e9f) const;
    /// On a carriageway, a junction's square or a roundabout's ring, `margin` m inside its edge.
    bool OnRoad(Vec2 point, float margin = 0) const;
};

/// The port town's streets: a grid of blocks inside a ring road, two roundabouts, the coast road along the north
/// shore and the quay road along the docks.
const RoadTable& CityRoads();

}  // namespace slipline::content
