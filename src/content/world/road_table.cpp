/*
 * Lays out the town's streets as one table of nodes and roads, and answers questions about the
 * shape and connections of such a table. The builder adds nodes first and keeps the index that
 * each one gets, because a road names its two ends by index. The queries keep no cache: each scans
 * the vectors afresh, so they follow a changed table but cost more as it grows. Nearest walks the
 * lines that CentreLine joins up, IsConnected and Clearance go through RoadsAt, and OnRoad
 * combines Clearance with Nearest. The finished table is built on the first request and shared
 * from then on.
 */
#include "content/world/road_table.h"

#include <deque>

#include "content/world/city_plan.h"

namespace slipline::content {
namespace {

// Lanes count across the whole carriageway, so a street is 2 x 3.75 = 7.5 m wide, a boulevard 14
// m, the ring 15 m and the quay road, which takes the street's lane count, 9 m.
constexpr int kStreetLanes = 2;
constexpr float kStreetLaneWidth = 3.75f;
constexpr int kBoulevardLanes = 4;
constexpr float kBoulevardLaneWidth = 3.5f;
constexpr int kRingLanes = 4;
constexpr float kRingLaneWidth = 3.75f;
constexpr float kQuayLaneWidth = 4.5f;  ///< Wide enough for lorries.
// Measured to the middle of the circling carriageway. With RoadNode's default of two 4.5 m lanes
// the outer edges lie at 30.5 m here and 28.5 m at the harbour.
constexpr float kCentralRoundabout = 26;
constexpr float kHarbourRoundabout = 24;

/// Points on a circular arc, without its first point, in `steps` equal turns.
std::vector<Vec2> Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, int steps = 8) {
    std::vector<Vec2> points;
    for (int i = 1; i <= steps; ++i) {
        // Angles count from east towards north, so a falling angle turns clockwise. From 90 to 0
        // in 8 steps the first point is at 78.75 degrees and the last exactly at 0; the caller
        // supplies the one at 90 itself.
        const float angle = LerpUnclamped(fromDegrees, toDegrees, static_cast<float>(i) / steps) * kDegToRad;
        points.push_back(centre + radius * Vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

void Append(std::vector<Vec2>& into, const std::vector<Vec2>& more) {
    into.insert(into.end(), more.begin(), more.end());
}

// Projects the point on the segment and leaves in t how far along it lies, from 0 at a to 1 at b.
// The clamp makes points past an end measure to that end: for a (0, 0), b (10, 0) and the point
// (13, 4), t goes from 1.3 to 1 and the distance is 5. A segment of no length gives t = 0 instead
// of dividing by zero.
float DistanceToSegment(Vec2 point, Vec2 a, Vec2 b, float& t) {
    const Vec2 ab = b - a;
    const float lengthSquared = LengthSquared(ab);
    t = lengthSquared > 0 ? Clamp01(Dot(point - a, ab) / lengthSquared) : 0;
    return Distance(point, a + ab * t);
}

RoadTable BuildCityRoads() {
    using namespace plan;
    RoadTable table;
    // Returns the new node's index, which stays right because nodes are only ever appended here.
    const auto node = [&](std::string name, Vec2 at, float roundabout = 0) {
        table.nodes.push_back({.name = std::move(name), .position = at, .roundaboutRadius = roundabout});
        return static_cast<int>(table.nodes.size() - 1);
    };
    const auto road = [&](std::string name, int from, int to, int lanes, float laneWidth,
                          std::vector<Vec2> bends = {}) {
        table.roads.push_back({.name = std::move(name),
                               .from = from,
                               .to = to,
                               .bends = std::move(bends),
                               .lanes = lanes,
                               .laneWidth = laneWidth});
    };
    const auto avenueLanes = [](std::size_t i) { return i == kBoulevardAvenue ? kBoulevardLanes : kStreetLanes; };
    const auto avenueWidth = [](std::size_t i) {
        return i == kBoulevardAvenue ? kBoulevardLaneWidth : kStreetLaneWidth;
    };
    const auto streetLanes = [](std::size_t j) { return j == kBoulevardStreet ? kBoulevardLanes : kStreetLanes; };
    const auto streetWidth = [](std::size_t j) {
        return j == kBoulevardStreet ? kBoulevardLaneWidth : kStreetLaneWidth;
    };

    // The grid's junctions, the centre one a roundabout.
    std::array<std::array<int, kStreetZ.size()>, kAvenueX.size()> grid{};
    // The first index counts avenues from west to east, the second streets from south to north.
    // The road loops and the ring below rely on that order when they take front() and back() as
    // the outermost ones.
    for (std::size_t i = 0; i < kAvenueX.size(); ++i) {
        for (std::size_t j = 0; j < kStreetZ.size(); ++j) {
            const bool centre = i == kBoulevardAvenue && j == kBoulevardStreet;
            grid[i][j] = node(fmt::format("Avenue {} at Street {}", i, j), {kAvenueX[i], kStreetZ[j]},
                              centre ? kCentralRoundabout : 0);
        }
    }
    // Where the grid meets the ring road; the boulevard's south end is the harbour roundabout.
    std::array<int, kAvenueX.size()> south{}, north{};
    std::array<int, kStreetZ.size()> west{}, east{};
    // The ring has nodes only where an avenue or a street meets it. Its four corners are bends
    // within a road, not nodes.
    for (std::size_t i = 0; i < kAvenueX.size(); ++i) {
        south[i] = node(fmt::format("Ring South {}", i), {kAvenueX[i], kRingSouth},
                        i == kBoulevardAvenue ? kHarbourRoundabout : 0);
        north[i] = node(fmt::format("Ring North {}", i), {kAvenueX[i], kRingNorth});
    }
    for (std::size_t j = 0; j < kStreetZ.size(); ++j) {
        west[j] = node(fmt::format("Ring West {}", j), {-kRingX, kStreetZ[j]});
        east[j] = node(fmt::format("Ring East {}", j), {kRingX, kStreetZ[j]});
    }
    const int quayWest = node("Quay West", {kAvenueX.front(), kQuayRoadZ});
    const int quayMiddle = node("Quay Middle", {0, kQuayRoadZ});
    const int quayEast = node("Quay East", {kAvenueX.back(), kQuayRoadZ});

    // Each avenue becomes a chain from the south ring to the north ring: with n streets, n - 1
    // blocks and two ends, n + 1 roads in all. Splitting at every crossing gives each junction its
    // own road ends.
    for (std::size_t i = 0; i < kAvenueX.size(); ++i) {
        const int lanes = avenueLanes(i);
        const float width = avenueWidth(i);
        road(fmt::format("Avenue {} South End", i), south[i], grid[i][0], lanes, width);
        for (std::size_t j = 0; j + 1 < kStreetZ.size(); ++j) {
            road(fmt::format("Avenue {} Block {}", i, j), grid[i][j], grid[i][j + 1], lanes, width);
        }
        road(fmt::format("Avenue {} North End", i), grid[i].back(), north[i], lanes, width);
    }
    for (std::size_t j = 0; j < kStreetZ.size(); ++j) {
        const int lanes = streetLanes(j);
        const float width = streetWidth(j);
        road(fmt::format("Street {} West End", j), west[j], grid[0][j], lanes, width);
        for (std::size_t i = 0; i + 1 < kAvenueX.size(); ++i) {
            road(fmt::format("Street {} Block {}", j, i), grid[i][j], grid[i + 1][j], lanes, width);
        }
        road(fmt::format("Street {} East End", j), grid.back()[j], east[j], lanes, width);
    }

    // The ring, clockwise seen from above: along the north side, down the east, back along the south, up the west.
    const float c = kRingCorner;
    for (std::size_t i = 0; i + 1 < kAvenueX.size(); ++i)
        road(fmt::format("Ring North Side {}", i), north[i], north[i + 1], kRingLanes, kRingLaneWidth);
    // The first bend is where the straight stops and the curve begins, the point that Arc leaves
    // out. The arc ends at (kRingX, kRingNorth - c), in line with the east side, so the road runs
    // straight on to its node.
    std::vector<Vec2> corner{{kRingX - c, kRingNorth}};
    Append(corner, Arc({kRingX - c, kRingNorth - c}, c, 90, 0));
    road("Ring North-East Corner", north.back(), east.back(), kRingLanes, kRingLaneWidth, corner);
    // Counts down to follow the ring clockwise, and stops above 0 because j is unsigned and j - 1
    // must stay a valid index. A side is numbered after the lower of its two nodes.
    for (std::size_t j = kStreetZ.size() - 1; j > 0; --j)
        road(fmt::format("Ring East Side {}", j - 1), east[j], east[j - 1], kRingLanes, kRingLaneWidth);
    corner = {{kRingX, kRingSouth + c}};
    Append(corner, Arc({kRingX - c, kRingSouth + c}, c, 0, -90));
    road("Ring South-East Corner", east.front(), south.back(), kRingLanes, kRingLaneWidth, corner);
    for (std::size_t i = kAvenueX.size() - 1; i > 0; --i)
        road(fmt::format("Ring South Side {}", i - 1), south[i], south[i - 1], kRingLanes, kRingLaneWidth);
    corner = {{-kRingX + c, kRingSouth}};
    Append(corner, Arc({-kRingX + c, kRingSouth + c}, c, -90, -180));
    road("Ring South-West Corner", south.front(), west.front(), kRingLanes, kRingLaneWidth, corner);
    for (std::size_t j = 0; j + 1 < kStreetZ.size(); ++j)
        road(fmt::format("Ring West Side {}", j), west[j], west[j + 1], kRingLanes, kRingLaneWidth);
    corner = {{-kRingX, kRingNorth - c}};
    Append(corner, Arc({-kRingX + c, kRingNorth - c}, c, 180, 90));
    road("Ring North-West Corner", west.back(), north.front(), kRingLanes, kRingLaneWidth, corner);

    // The coast road leaves the ring westwards at the top street, turns north, runs the whole north shore and comes
    // back into the ring from the east: a kilometre of straight for top speed.
    const float t = kCoastTurn, top = kStreetZ.back();
    // Every turn's centre lies kCoastTurn inside both straights that it joins, so the arcs meet
    // them without a kink. The first starts at (-kCoastX + t, top) and ends at (-kCoastX, top +
    // t), heading north.
    std::vector<Vec2> coast{{-kCoastX + t, top}};
    Append(coast, Arc({-kCoastX + t, top + t}, t, -90, -180));
    coast.push_back({-kCoastX, kCoastZ - t});
    Append(coast, Arc({-kCoastX + t, kCoastZ - t}, t, 180, 90));
    coast.push_back({kCoastX - t, kCoastZ});
    Append(coast, Arc({kCoastX - t, kCoastZ - t}, t, 90, 0));
    coast.push_back({kCoastX, top + t});
    Append(coast, Arc({kCoastX - t, top + t}, t, 0, -90));
    road("Coast Road", west.back(), east.back(), kRingLanes, kRingLaneWidth, coast);

    // The quay road along the docks, joined to the ring at both ends and to the harbour roundabout in the middle.
    road("Quay Road West Link", south.front(), quayWest, kStreetLanes, kQuayLaneWidth);
    road("Quay Road West", quayWest, quayMiddle, kStreetLanes, kQuayLaneWidth);
    road("Quay Road East", quayMiddle, quayEast, kStreetLanes, kQuayLaneWidth);
    road("Quay Road East Link", quayEast, south.back(), kStreetLanes, kQuayLaneWidth);
    road("Harbour Road", quayMiddle, south[kBoulevardAvenue], kStreetLanes, kQuayLaneWidth);
    return table;
}

}  // namespace

// An end that names no node is left out, so the line of a broken road may have fewer than two
// points. Loops over its segments then simply find none.
std::vector<Vec2> RoadTable::CentreLine(const Road& road) const {
    std::vector<Vec2> line;
    const int count = static_cast<int>(nodes.size());
    if (road.from >= 0 && road.from < count) line.push_back(nodes[road.from].position);
    line.insert(line.end(), road.bends.begin(), road.bends.end());
    if (road.to >= 0 && road.to < count) line.push_back(nodes[road.to].position);
    return line;
}

// A road that starts and ends at the same node is listed once.
std::vector<int> RoadTable::RoadsAt(int node) const {
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(roads.size()); ++i) {
        if (roads[i].from == node || roads[i].to == node) found.push_back(i);
    }
    return found;
}

// Counts road ends, not roads, so a loop that returns to its own node counts twice there and does
// not leave it a dead end. A node without roads has none and is reported.
std::vector<int> RoadTable::DeadEnds() const {
    std::vector<int> ends(nodes.size(), 0);
    for (const Road& road : roads) {
        for (const int node : {road.from, road.to}) {
            if (node >= 0 && node < static_cast<int>(nodes.size())) ++ends[node];
        }
    }
    std::vector<int> dead;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        if (ends[i] < 2) dead.push_back(i);
    }
    return dead;
}

// Spreads out from node 0 and then looks for nodes it never touched. Roads are followed from
// either end whatever their direction, and an empty table counts as connected.
bool RoadTable::IsConnected() const {
    if (nodes.empty()) return true;
    std::vector<bool> reached(nodes.size(), false);
    std::deque<int> open{0};
    reached[0] = true;
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        for (const int index : RoadsAt(at)) {
            const int other = roads[index].from == at ? roads[index].to : roads[index].from;
            if (other < 0 || other >= static_cast<int>(nodes.size()) || reached[other]) continue;
            // Marked when queued, not when taken out, so that a node reached by several roads
            // enters the queue once.
            reached[other] = true;
            open.push_back(other);
        }
    }
    return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

std::vector<int> RoadTable::BrokenRoads() const {
    std::vector<int> broken;
    const int count = static_cast<int>(nodes.size());
    for (int i = 0; i < static_cast<int>(roads.size()); ++i) {
        const Road& road = roads[i];
        const bool outside = road.from < 0 || road.from >= count || road.to < 0 || road.to >= count;
        // A road back to its own node is accepted if it has a bend, since without one it would
        // have no length.
        if (outside || (road.from == road.to && road.bends.empty()) || road.lanes < 1) broken.push_back(i);
    }
    return broken;
}

float RoadTable::Clearance(int node) const {
    if (node < 0 || node >= static_cast<int>(nodes.size())) return 0;
    if (nodes[node].IsRoundabout()) return nodes[node].RingOuterRadius();
    // Half the widest road that meets here: where a 14 m boulevard crosses a 7.5 m street it is 7
    // m. A node without roads keeps 0.
    float widest = 0;
    for (const int index : RoadsAt(node)) widest = std::max(widest, roads[index].Width());
    return widest / 2;
}

std::optional<RoadHit> RoadTable::Nearest(Vec2 point, float reach) const {
    std::optional<RoadHit> best;
    for (int index = 0; index < static_cast<int>(roads.size()); ++index) {
        const std::vector<Vec2> line = CentreLine(roads[index]);
        float along = 0;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            float t = 0;
            const float distance = DistanceToSegment(point, line[i], line[i + 1], t);
            const float length = Distance(line[i], line[i + 1]);
            // The strict comparison keeps the earlier road on a tie, which happens at nodes where
            // several centre lines meet.
            if (distance <= reach && (!best || distance < best->distance)) {
                // Adds the part of this segment to the lengths already passed: a quarter of the
                // way along a 20 m segment that follows one of 30 m gives 35 m.
                best = RoadHit{index, distance, along + t * length, Normalized(line[i + 1] - line[i])};
            }
            along += length;
        }
    }
    return best;
}

bool RoadTable::OnRoad(Vec2 point, float margin) const {
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        const RoadNode& node = nodes[i];
        const float gap = Distance(point, node.position);
        if (node.IsRoundabout()) {
            const float half = node.roundaboutLanes * node.roundaboutLaneWidth / 2;
            // Inside its outer edge a roundabout decides alone. Centre lines run on to its middle,
            // so the road test below would take the island for carriageway. With radius 26 and
            // half a ring of 4.5 m, gaps from 21.5 to 30.5 m count; a margin of 1 narrows that to
            // 22.5 to 29.5.
            if (gap <= node.RingOuterRadius()) return std::abs(gap - node.roundaboutRadius) <= half - margin;
            continue;
        }
        const Vec2 offset = glm::abs(point - node.position);
        const float clearance = Clearance(i);
        // The square is aligned with the axes, as the grid's roads are.
        if (offset.x <= clearance - margin && offset.y <= clearance - margin) return true;
    }
    // The reach only has to exceed half a road's width, at most 7.5 m in this town.
    const std::optional<RoadHit> hit = Nearest(point, 60);
    return hit && hit->distance <= roads[hit->road].Width() / 2 - margin;
}

const RoadTable& CityRoads() {
    // Built on the first call, once even if threads race for it, and the reference stays valid
    // until the program ends.
    static const RoadTable table = BuildCityRoads();
    return table;
}

}  // namespace slipline::content
