#pragma once

#include <span>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace slipline::content {

// A car as its designer and its tuner would describe it. Lengths are metres in the car's own space: x to the right, y
// up from the ground the car stands on, z forward from the middle of the wheelbase. Everything that comes in pairs is
// given for the right-hand side (x > 0) and mirrored.

/// One cross-section of the body, where the loft passes through it. Between sections the shape eases smoothly.
struct BodySection {
    float z;                  ///< m, forward of the wheelbase's middle.
    float halfWidth;          ///< m, from the centreline to the widest point of the side.
    float bottom;             ///< m above the ground: the underside.
    float belt;               ///< m: the shoulder crease, where the side turns into the bonnet, boot or windows.
    float deck;               ///< m: the top on the centreline, as the bonnet or boot crowns above the belt.
    float roof = 0;           ///< m: the cabin's top on the centreline; 0 where the section has no cabin.
    float roofHalfWidth = 0;  ///< m: where the roof turns down into the side windows; 0 picks 70% of halfWidth.
};

/// Which wheels the engine drives.
enum class DriveLayout { Front, Rear, All };

/// A lens on the body: a rounded rectangle that faces out of the surface it sits on.
struct Lamp {
    Vec2 center;           ///< m: x out from the centreline (mirrored to the left), y above the ground.
    Vec2 size;             ///< m: width and height.
    float roundness = 4;   ///< 2 is an ellipse; larger is squarer.
    float tilt = 0;        ///< Degrees about its facing axis, outer end up when positive.
    bool centred = false;  ///< One lens on the centreline instead of a pair (a third brake lamp, a single grille).
};

/// An exhaust tip under the tail, pointing backwards.
struct Exhaust {
    Vec2 center;  ///< m: x out from the centreline (mirrored), y above the ground.
    float radius;
};

/// The rims and brakes that show through them.
struct WheelStyle {
    int spokes = 5;
    float spokeWidth = 0.045f;  ///< m, across a spoke at the rim.
    float rimShare = 0.68f;     ///< Rim radius as a share of the tyre's.
    Color rim = Color::Hex(0xc8ccd2);
    Color caliper = Color::Hex(0xd8261c);
};

/// Where the panels part from the body, as z of their seams.
struct PanelLines {
    float frontBumper;        ///< Bumper in front of this, below the lamps.
    float rearBumper;         ///< Bumper behind this, below the tail lamps.
    float bumperTop;          ///< m: height of the bumpers' top edges.
    float bonnetRear;         ///< The bonnet's hinge, at the foot of the windscreen.
    float bootFront;          ///< The boot lid's (or hatch's) hinge.
    float doorFront;          ///< The doors' hinges.
    float doorRear;           ///< The doors' trailing edges.
    float rearDoorSplit = 0;  ///< Four doors: where the front doors end and the rear doors hang. 0: two doors.
};

/// A player car: how it looks, what it costs, and the figures that the vehicle's parts are tuned from.
struct CarDesign {
    std::string_view name;
    int price = 0;  ///< Coins in the garage; the first car is free.

    // Size
    float length;       ///< m, bumper to bumper.
    float width;        ///< m, body without mirrors.
    float height;       ///< m, ground to roof.
    float wheelbase;    ///< m, between the axles.
    float track;        ///< m, between the centres of the tyres' treads, left to right.
    float wheelRadius;  ///< m, the tyre's outer radius.
    float wheelWidth;   ///< m, the tyre's tread.
    float rideHeight;   ///< m, ground to the lowest point of the body at rest.

    // What the tuner needs
    float massKg;
    float torqueNm;  ///< Peak torque at the crank.
    float peakTorqueRpm;
    float maxRpm;  ///< The limiter.
    float idleRpm = 900;
    std::span<const float> gearRatios;  ///< Forward gears, first first.
    float reverseRatio = 3.2f;
    float finalDrive;
    DriveLayout drive;
    float topSpeedKmh;

    // Look
    std::span<const BodySection> body;  ///< From the nose backwards.
    PanelLines panels;
    Color paint;
    Color interior = Color::Hex(0x2a2b30);
    float archFlare = 0;   ///< m that the wheel arches stand out of the side.
    float bPillar = 0;     ///< z of the pillar between the side windows; 0 for none.
    float sideWindowRear;  ///< z where the side glass ends and the rear pillar begins.
    std::span<const Lamp> headLamps;
    std::span<const Lamp> tailLamps;
    std::span<const Lamp> indicators;  ///< On the front corners.
    std::span<const Lamp> reverseLamps;
    std::span<const Lamp> grilles;  ///< Dark openings in the nose.
    std::span<const Exhaust> exhausts;
    WheelStyle wheels;
    bool rearSeats = false;
    float mirrorZ;  ///< z of the door mirrors.
};

}  // namespace slipline::content
