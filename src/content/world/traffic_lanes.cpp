#include "content/world/traffic_lanes.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "content/world/streets.h"
#include "traffic/core/gnv.h"
#include "traffic/lanes/lane.h"
#include "traffic/lanes/waypoint.h"

namespace slipline::content {
namespace {

constexpr float kSpacing = 20;          ///< m, longest gap between waypoints on a straight.
constexpr float kApproach = 8;          ///< m before a junction's stop, where a car may still choose to turn left.
constexpr float kStopShort = 1;         ///< m that the stop lies short of a junction's crossing.
constexpr float kRingClearance = 0.5f;  ///< m outside a roundabout's ring that the roads' lanes end and start.
constexpr float kRingStep = 15;         ///< Degrees between the waypoints of a ring.
constexpr float kRingEntryAhead = 20;   ///< Degrees round the ring from where a lane comes in to where it joins.
constexpr float kRingExitBefore = 12;   ///< Degrees round the ring before an exit where a car may leave.
constexpr float kConnectorStep = 5;     ///< m between the waypoints of a way across a junction.
constexpr float kStraightAngle = 30;    ///< Degrees of heading change below which a way across counts as straight on.
constexpr float kSideAccel = 2.2f;      ///< m/s² of cornering that the speeds of turns allow.
constexpr float kStopSpeed = 30;        ///< km/h at a junction's stop.
constexpr float kApproachSpeed = 40;    ///< km/h just before it.
constexpr float kRingSpeed = 30;        ///< km/h round a roundabout.
constexpr float kSlowestTurn = 14;      ///< km/h.
constexpr float kFastestCrossing = 40;  ///< km/h.

Vec3 Ground(Vec2 point) { return {point.x, 0, point.y}; }
Vec2 Across(Vec2 direction) { return {direction.y, -direction.x}; }  // to the right of travel
float YawOf(Vec2 direction) { return std::atan2(direction.x, direction.y) * kRadToDeg; }

/// km/h on a lane's straights: the wide roads are quicker.
float CruiseSpeed(const Road& road) {
    if (road.name.starts_with("Coast") || road.name.starts_with("Quay")) return 60;
    return road.lanes >= 4 ? 55 : 45;
}

/// The polyline moved sideways by `offset` m to the right of its direction, its corners mitred.
std::vector<Vec2> Offset(const std::vector<Vec2>& line, float offset) {
    std::vector<Vec2> moved;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Vec2 before = Normalized(i > 0 ? line[i] - line[i - 1] : line[1] - line[0]);
        const Vec2 after = Normalized(i + 1 < line.size() ? line[i + 1] - line[i] : before);
        Vec2 mean = Normalized(before + after);
        if (LengthSquared(mean) == 0) mean = before;
        const float stretch = 1 / std::max(Dot(Across(mean), Across(before)), 0.5f);
        moved.push_back(line[i] + Across(mean) * (offset * stretch));
    }
    return moved;
}

/// The points of a lane at most kSpacing apart, with one kApproach short of its end when it leads into a junction.
std::vector<Vec3> Resampled(const std::vector<Vec2>& line, bool approach) {
    std::vector<Vec2> points{line.front()};
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const float length = Distance(line[i], line[i + 1]);
        const bool last = i + 2 == line.size();
        const float end = last && approach && length > 1.5f * kApproach ? length - kApproach : length;
        const int steps = std::max(1, static_cast<int>(std::ceil(end / kSpacing)));
        for (int s = 1; s <= steps; ++s) {
            points.push_back(line[i] + Normalized(line[i + 1] - line[i]) * (end * s / steps));
        }
        if (end < length) points.push_back(line[i + 1]);
    }
    std::vector<Vec3> ground;
    for (const Vec2& point : points) ground.push_back(Ground(point));
    return ground;
}

/// One lane along a road, one way.
struct RoadLane {
    int road;
    int fromNode, toNode;
    int slot;   ///< 0 is next to the centre line.
    int slots;  ///< Lanes that run this way.
    Vec2 startDirection, endDirection;
    Ref<GNV_Lane> lane;

    GNV_Waypoint& First() const { return *lane->waypoints.front(); }
    GNV_Waypoint& Last() const { return *lane->waypoints.back(); }
    /// The waypoint before the last: where a car may still pick the left turn.
    GNV_Waypoint& BeforeLast() const { return *lane->waypoints[lane->waypoints.size() - 2]; }
    Vec2 FirstPoint() const { return {First().object.Position().x, First().object.Position().z}; }
    Vec2 LastPoint() const { return {Last().object.Position().x, Last().object.Position().z}; }
};

void SetSpeeds(GNV_Lane& lane, float speed) {
    for (const Ref<GNV_Waypoint>& waypoint : lane.waypoints) waypoint->targetSpeed = speed;
}

class LaneLayer {
public:
    LaneLayer(Object& container, const RoadTable& table) : container_(container), table_(table) {}

    LaidLanes Lay() {
        for (int road = 0; road < static_cast<int>(table_.roads.size()); ++road) AlongRoad(road);
        for (int node = 0; node < static_cast<int>(table_.nodes.size()); ++node) {
            if (table_.nodes[node].IsRoundabout()) {
                Roundabout(node);
            } else {
                Junction(node);
            }
        }
        // Twice: a lane's first waypoint turns towards its successor only once it knows that it is first.
        for (int pass = 0; pass < 2; ++pass) {
            for (const Ref<GNV_Lane>& lane : all_) lane->UpdateLane();
        }
        return laid_;
    }

private:
    GNV_Lane& NewLane(const std::vector<Vec3>& points, float speed) {
        GNV_Lane& lane = GNV::CreateNewLaneWithWaypoints(container_, points);
        SetSpeeds(lane, speed);
        all_.push_back(lane);
        return lane;
    }

    void AlongRoad(int index) {
        const Road& road = table_.roads[index];
        const int slots = std::max(1, road.lanes / 2);
        for (const bool forward : {true, false}) {
            std::vector<Vec2> line = table_.CentreLine(road);
            if (!forward) std::reverse(line.begin(), line.end());
            const int from = forward ? road.from : road.to;
            const int to = forward ? road.to : road.from;
            const std::vector<Vec2> trimmed = Trimmed(line, StopDistance(table_, from), StopDistance(table_, to));
            if (trimmed.size() < 2) continue;
            const bool intoJunction = !table_.nodes[to].IsRoundabout();
            for (int slot = 0; slot < slots; ++slot) {
                const std::vector<Vec2> path = Offset(trimmed, (static_cast<float>(slot) + 0.5f) * road.laneWidth);
                GNV_Lane& lane = NewLane(Resampled(path, intoJunction), CruiseSpeed(road));
                if (intoJunction && lane.waypoints.size() >= 2) {
                    lane.waypoints.back()->targetSpeed = kStopSpeed;
                    lane.waypoints[lane.waypoints.size() - 2]->targetSpeed = kApproachSpeed;
                }
                roadLanes_.push_back({index, from, to, slot, slots, Normalized(path[1] - path[0]),
                                      Normalized(path.back() - path[path.size() - 2]), lane});
                ++laid_.lanes;
            }
            if (slots == 2) ChangesOfLane(roadLanes_[roadLanes_.size() - 2], roadLanes_.back());
        }
    }

    /// On a road of two lanes each way, a car may move over once from the outer lane to the inner one, a third of
    /// the way along, and back again two thirds of the way along; otherwise it keeps to its lane. Ahead of the end,
    /// the waypoints offer the turns.
    void ChangesOfLane(const RoadLane& inner, const RoadLane& outer) {
        const auto changeOver = [](const RoadLane& from, const RoadLane& to, float share) {
            const std::size_t count = std::min(from.lane->waypoints.size(), to.lane->waypoints.size());
            if (count < 6) return;
            const std::size_t at = std::clamp<std::size_t>(static_cast<std::size_t>(share * count), 1, count - 4);
            from.lane->waypoints[at]->interConnectionWaypoint = to.lane->waypoints[at + 1];
        };
        changeOver(outer, inner, 1.f / 3);
        changeOver(inner, outer, 2.f / 3);
    }

    /// A short lane across a junction from the end of one lane to the start of another, curving as a quadratic
    /// through the corner where their directions meet; its last waypoint leads on into `to`. Its first waypoint.
    GNV_Waypoint& Connector(const RoadLane& from, const RoadLane& to, float turn) {
        const Vec2 p0 = from.LastPoint(), p2 = to.FirstPoint();
        const Vec2 d0 = from.endDirection, d2 = to.startDirection;
        Vec2 corner = (p0 + p2) * 0.5f;
        const float cross = d0.x * d2.y - d0.y * d2.x;
        if (std::abs(turn) >= kStraightAngle && std::abs(cross) > 1e-3f) {
            // p0 + a d0 = p2 - b d2
            const Vec2 gap = p2 - p0;
            const float a = (gap.x * d2.y - gap.y * d2.x) / cross;
            if (a > 0) corner = p0 + d0 * a;
        }
        const float length = Distance(p0, corner) + Distance(corner, p2);
        const int steps = std::clamp(static_cast<int>(std::round(length / kConnectorStep)), 2, 10);
        std::vector<Vec3> points;
        for (int s = 1; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            points.push_back(Ground((1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * corner + t * t * p2));
        }
        // A turn through `turn` degrees along a chord is an arc of this radius.
        const float chord = Distance(p0, p2);
        const float half = std::max(std::abs(turn), 1.f) * kDegToRad / 2;
        const float radius = chord / (2 * std::sin(half));
        const float speed = std::abs(turn) < kStraightAngle ? kFastestCrossing
                                                            : std::clamp(std::sqrt(kSideAccel * radius) * kMpsToKmh,
                                                                         kSlowestTurn, kFastestCrossing);
        GNV_Lane& lane = NewLane(points, speed);
        lane.waypoints.back()->nextWaypoint = to.First();
        ++laid_.connectors;
        return *lane.waypoints.front();
    }

    void Junction(int node) {
        const bool bend = table_.RoadsAt(node).size() == 2;
        const bool signalled = IsSignalledJunction(table_, node);
        for (const RoadLane& in : roadLanes_) {
            if (in.toNode != node) continue;
            struct Way {
                float turn;
                const RoadLane* to;
            };
            std::optional<Way> left, straight, right;
            for (const RoadLane& out : roadLanes_) {
                if (out.fromNode != node || out.road == in.road) continue;
                const float turn = DeltaAngle(YawOf(in.endDirection), YawOf(out.startDirection));
                // A right turn ends in the outer lane, a left turn in the inner one, straight on in the same.
                const bool isRight = !bend && turn >= kStraightAngle;
                const bool isLeft = !bend && turn <= -kStraightAngle;
                const int wanted = isRight ? out.slots - 1 : isLeft ? 0 : std::min(in.slot, out.slots - 1);
                if (out.slot != wanted) continue;
                const Way way{turn, &out};
                (isRight ? right : isLeft ? left : straight) = way;
            }
            // The inner lane turns left, the outer one right; a lane with no such turn goes where it can.
            const bool inner = in.slot == 0, outer = in.slot == in.slots - 1;
            if (!inner && (straight || right)) left.reset();
            if (!outer && (straight || left)) right.reset();
            // Under lights, a left turn would cut across the oncoming cars, which have green at the same time, and
            // merge with the right turns from the other side: cars turn left at roundabouts instead.
            if (signalled && (straight || right)) left.reset();
            const std::optional<Way> primary = straight ? straight : right ? right : left;
            if (!primary) continue;
            in.Last().nextWaypoint = Connector(in, *primary->to, primary->turn);
            if (right && primary->to != right->to)
                in.Last().interConnectionWaypoint = Connector(in, *right->to, right->turn);
            if (left && primary->to != left->to && in.lane->waypoints.size() >= 2)
                in.BeforeLast().interConnectionWaypoint = Connector(in, *left->to, left->turn);
        }
    }

    void Roundabout(int node) {
        const RoadNode& hub = table_.nodes[node];
        const float radius = hub.roundaboutRadius + hub.roundaboutLaneWidth / 2;  // the outer lane
        const int count = static_cast<int>(std::round(360 / kRingStep));
        std::vector<Vec3> points;
        for (int i = 0; i < count; ++i) {
            const float angle = kRingStep * static_cast<float>(i) * kDegToRad;
            points.push_back(Ground(hub.position + radius * Vec2(std::cos(angle), std::sin(angle))));
        }
        GNV_Lane& ring = NewLane(points, kRingSpeed);
        GNV::CloseCircuit(ring);
        ++laid_.rings;
        // Anticlockwise from +x, as the waypoints run: the ring's waypoint at or after an angle, and before one.
        const auto angleOf = [&](Vec2 point) {
            const Vec2 d = point - hub.position;
            float degrees = std::atan2(d.y, d.x) * kRadToDeg;
            return degrees < 0 ? degrees + 360 : degrees;
        };
        const auto at = [&](float degrees) -> GNV_Waypoint& {
            const float wrapped = std::fmod(std::fmod(degrees, 360.f) + 360.f, 360.f);
            const int index = static_cast<int>(std::ceil(wrapped / kRingStep)) % count;
            return *ring.waypoints[static_cast<std::size_t>(index)];
        };
        // Each road that leaves has its way off for its outer lane just before it, and one a step further back
        // round the ring for each lane nearer the middle.
        std::map<int, GNV_Waypoint*> outerExits;
        for (const RoadLane& lane : roadLanes_) {
            if (lane.toNode == node) lane.Last().nextWaypoint = at(angleOf(lane.LastPoint()) + kRingEntryAhead);
            if (lane.fromNode == node && lane.slot == lane.slots - 1) {
                GNV_Waypoint* const exit = at(angleOf(lane.FirstPoint()) - kRingExitBefore).previousWaypoint;
                exit->interConnectionWaypoint = lane.First();
                outerExits[lane.road] = exit;
            }
        }
        for (const RoadLane& lane : roadLanes_) {
            if (lane.fromNode != node || lane.slot == lane.slots - 1) continue;
            GNV_Waypoint* exit = outerExits[lane.road];
            for (int step = lane.slot; step < lane.slots - 1; ++step) exit = exit->previousWaypoint;
            exit->interConnectionWaypoint = lane.First();
        }
    }

    Object& container_;
    const RoadTable& table_;
    std::vector<RoadLane> roadLanes_;
    std::vector<Ref<GNV_Lane>> all_;
    LaidLanes laid_;
};

}  // namespace

float StopDistance(const RoadTable& table, int node) {
    const RoadNode& at = table.nodes[node];
    if (at.IsRoundabout()) return at.RingOuterRadius() + kRingClearance;
    if (IsSignalledJunction(table, node)) return table.Clearance(node) + kCrossingLength + kStopShort;
    return table.Clearance(node);
}

LaidLanes LayTrafficLanes(Object& container, const RoadTable& table) { return LaneLayer(container, table).Lay(); }

}  // namespace slipline::content
