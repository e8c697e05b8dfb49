/*
 * Turns a short list of control points into the closed centre line that the circuit is laid out
 * along. The curve is sampled finely, measured, and resampled at even steps, after which
 * directions and bends are worked out from neighbouring samples. This happens once, on first use,
 * and everything else reads the stored lap. Positions are given as metres along it, and those past
 * either end wrap round.
 */
#include "content/world/circuit_plan.h"

#include <array>
#include <cmath>

namespace slipline::content::circuit {
namespace {

/// The corners of the lap on the ground (x, z), which a smooth curve passes through in this order.
constexpr std::array<Vec2, 18> kControlPoints{{
    {-130, -100},
    {40, -100},
    {130, -95},
    {170, -55},
    {170, 0},
    {140, 40},
    {95, 45},
    {60, 28},
    {25, 38},
    {10, 75},
    {-5, 115},
    {-40, 138},
    {-95, 130},
    {-135, 90},
    {-130, 40},
    {-165, 0},
    {-180, -60},
    {-165, -95},
}};
constexpr int kFineSteps = 64;  ///< Curve points between two control points, before resampling.

/// A centripetal Catmull-Rom curve from b to c, which neither overshoots nor loops at uneven spacing.
Vec2 CurvePoint(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) {
    // Knots are spaced by the square root of the distance, which makes the curve centripetal.
    // Neighbouring control points must differ, or two knots coincide and mix divides by zero.
    const auto knot = [](float previous, Vec2 from, Vec2 to) { return previous + std::sqrt(Distance(from, to)); };
    const float t0 = 0, t1 = knot(t0, a, b), t2 = knot(t1, b, c), t3 = knot(t2, c, d);
    const float u = t1 + (t2 - t1) * t;
    const auto mix = [u](Vec2 p, Vec2 q, float tp, float tq) {
        return p * ((tq - u) / (tq - tp)) + q * ((u - tp) / (tq - tp));
    };
    // Three rounds of blending between knots, from four points to one. At t = 0 the result is b
    // and at t = 1 it is c, so consecutive spans meet.
    const Vec2 a1 = mix(a, b, t0, t1), a2 = mix(b, c, t1, t2), a3 = mix(c, d, t2, t3);
    const Vec2 b1 = mix(a1, a2, t0, t2), b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}

// The samples are evenly spaced and the first is not repeated at the end; the length includes the
// closing stretch.
struct Lap {
    std::vector<TrackPoint> points;
    float length = 0;
};

Lap MakeLap() {
    const int count = static_cast<int>(kControlPoints.size());
    std::vector<Vec2> fine;
    for (int i = 0; i < count; ++i) {
        // Adding count keeps the index from going negative: k = -1 gives the last control point.
        const auto at = [&](int k) { return kControlPoints[(k + count) % count]; };
        // Stops before t = 1, which is the next span's t = 0. A repeated point would make a
        // segment of no length, and the division by segment length below could fail.
        for (int step = 0; step < kFineSteps; ++step) {
            fine.push_back(CurvePoint(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(step) / kFineSteps));
        }
    }
    // One entry more than there are points, because the last holds the distance back to the start,
    // the full lap.
    std::vector<float> distance(fine.size() + 1, 0);
    for (std::size_t i = 1; i <= fine.size(); ++i)
        distance[i] = distance[i - 1] + Distance(fine[i - 1], fine[i % fine.size()]);

    Lap lap;
    lap.length = distance.back();
    // Rounds to a whole number of samples and then adjusts the step, so the closing gap equals the
    // others. If the wanted step were 2 m, a lap of 1001.2 m would get 501 samples about 1.998 m
    // apart.
    const int samples = static_cast<int>(std::round(lap.length / kSampleStep));
    const float step = lap.length / static_cast<float>(samples);
    // Kept between samples, since distances only grow and the search never has to go back.
    std::size_t segment = 0;
    for (int i = 0; i < samples; ++i) {
        const float along = step * static_cast<float>(i);
        while (distance[segment + 1] < along) ++segment;
        const float t = (along - distance[segment]) / (distance[segment + 1] - distance[segment]);
        const Vec2 flat = fine[segment] + (fine[(segment + 1) % fine.size()] - fine[segment]) * t;
        lap.points.push_back({.position = {flat.x, 0, flat.y}, .along = along});
    }
    const std::size_t n = lap.points.size();
    // Needs all positions first, as each direction runs from the previous sample to the next. The
    // bends need all directions, hence a third pass.
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 next = lap.points[(i + 1) % n].position;
        const Vec3 previous = lap.points[(i + n - 1) % n].position;
        lap.points[i].forward = Normalized(next - previous);
        lap.points[i].right = Cross(kUp, lap.points[i].forward);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 bend = lap.points[(i + 1) % n].forward - lap.points[(i + n - 1) % n].forward;
        // Change of direction per metre, measured over two steps: positive to the right, and about
        // 0.02 on a right-hand bend of 50 m radius.
        lap.points[i].turn = Dot(bend, lap.points[i].right) / (2 * step);
    }
    return lap;
}

const Lap& TheLap() {
    // Built on the first call and kept until the program ends, so spans of its points stay valid.
    static const Lap lap = MakeLap();
    return lap;
}

}  // namespace

std::span<const TrackPoint> Centreline() { return TheLap().points; }

float LapLength() { return TheLap().length; }

TrackPoint At(float along) {
    const Lap& lap = TheLap();
    const float wrapped = Repeat(along, lap.length);
    const float step = lap.length / static_cast<float>(lap.points.size());
    // Rounding could bring the quotient up to the number of samples, so the index is held at the
    // last one.
    const std::size_t i = std::min(static_cast<std::size_t>(wrapped / step), lap.points.size() - 1);
    const TrackPoint& a = lap.points[i];
    const TrackPoint& b = lap.points[(i + 1) % lap.points.size()];
    const float t = Clamp01((wrapped - a.along) / step);
    TrackPoint point = a;
    point.position = Lerp(a.position, b.position, t);
    // A blend of two unit vectors is shorter than 1, so it is normalised before the right vector
    // is derived from it.
    point.forward = Normalized(Lerp(a.forward, b.forward, t));
    point.right = Cross(kUp, point.forward);
    point.turn = LerpUnclamped(a.turn, b.turn, t);
    point.along = wrapped;
    return point;
}

Pose SlotPose(float along, float across) {
    // A positive offset across lies to the right of the direction of travel.
    const TrackPoint point = At(along);
    return {point.position + point.right * across + kUp * kTrackTop, LookRotation(point.forward)};
}

std::vector<Pose> GridSlots() {
    constexpr float kFirstRow = 8;  ///< m behind the start line.
    constexpr float kSlotGap = 7;   ///< m between a slot and the next, staggered across the files.
    constexpr float kFile = 3.2f;   ///< m either side of the centre line.
    std::vector<Pose> slots;
    // Slot 0 is 8 m back on the left, slot 1 is 15 m back on the right and slot 2 is 22 m back on
    // the left, so cars in one file are 14 m apart. Distances below zero wrap in At.
    for (int slot = 0; slot < kGridSlots; ++slot) {
        slots.push_back(
            SlotPose(kStartAlong - kFirstRow - kSlotGap * static_cast<float>(slot), slot % 2 ? kFile : -kFile));
    }
    return slots;
}

float CheckpointAlong(int index) {
    // The index becomes part of a float product before the division, so fractions of a lap
    // survive. An index equal to the number of checkpoints wraps back to the first.
    return Repeat(kStartAlong + LapLength() * static_cast<float>(index) / kCheckpoints, LapLength());
}

float ClearOffset(const TrackPoint& point, float wanted, bool rightSide) {
    constexpr float kShare = 0.85f;  ///< Of the corner's radius that the inside may fill.
    const bool inside = rightSide ? point.turn > 0 : point.turn < 0;
    if (!inside || point.turn == 0) return wanted;
    // The radius is 1 / |turn|, so a turn of 0.1 allows at most 8.5 m, while the outside of a bend
    // keeps the wanted offset.
    return std::min(wanted, kShare / std::abs(point.turn));
}

}  // namespace slipline::content::circuit
