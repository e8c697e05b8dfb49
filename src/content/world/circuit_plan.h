#pragma once

// Where the night circuit's parts lie, shared by the builders of its track, its grounds and its race. Metres; the lap
// runs anticlockwise seen from above, east along the main straight in the south first.

#include <span>
#include <vector>

#include "platform/core/math.h"

namespace slipline::content::circuit {

inline constexpr float kHalfWidth = 7;      ///< Of the asphalt, from the centre line.
inline constexpr float kKerbWidth = 1.2f;   ///< Outside the asphalt, at the corners.
inline constexpr float kBarrierGap = 3.2f;  ///< From the asphalt's edge to the barrier's face: kerb and run-off.
inline constexpr float kBarrierThickness = 0.6f;
inline constexpr float kBarrierHeight = 1.05f;
inline constexpr float kTrackTop = 0.06f;  ///< The asphalt stands this far above the grass.
inline constexpr float kSampleStep = 2;    ///< Between the centre line's samples.
/// Where the start line is, along the lap from its first sample.
inline constexpr float kStartAlong = 96;
inline constexpr int kCheckpoints = 8;
inline constexpr int kGridSlots = 7;

/// A sample of the centre line, on the ground.
struct TrackPoint {
    Vec3 position;
    Vec3 forward;     ///< Along the race direction, level.
    Vec3 right;       ///< Level, to the driver's right.
    float along = 0;  ///< m from the first sample.
    float turn = 0;   ///< 1/m, positive turning right.
};

/// The lap's centre line every kSampleStep, closing on itself: the last sample comes just before the first.
std::span<const TrackPoint> Centreline();
float LapLength();
/// The centre line at any distance along the lap, wrapping round.
TrackPoint At(float along);
/// The pose of a car at `along` with its centre `across` m to the right of the centre line, facing the race's way.
Pose SlotPose(float along, float across);
/// The start grid: two files behind the start line, the first slot on the left at the front.
std::vector<Pose> GridSlots();
/// Where the checkpoints lie along the lap, in lap order, the first on the start line.
float CheckpointAlong(int index);
/// m from the centre line to the edge of what may be built on this side here: less than `wanted` on the inside of
/// a corner tighter than that.
float ClearOffset(const TrackPoint& point, float wanted, bool rightSide);

}  // namespace slipline::content::circuit
