/*
 * Holds six car designs as constant data and hands them out as one read-only list. Each design
 * points into the tables declared above it, so a copy shares them and they must live as long as
 * the program. The figures have to agree with the sections: length is the first z minus the last,
 * height the tallest roof, rideHeight the lowest bottom, and width twice the widest halfWidth plus
 * twice archFlare where one is set. A section that stops at its fifth value leaves the roof at its
 * default and lies outside the cabin.
 */
#include "content/cars/player_cars.h"

namespace slipline::content {
namespace {

// Sections run from the nose back: {z, halfWidth, bottom, belt, deck, roof, roofHalfWidth}.

// Finch: a small, light front-engined coupé with a long roof that slopes into a short tail. The first car.
const BodySection kCoupeSections[] = {
    {2.075f, 0.70f, 0.24f, 0.60f, 0.62f},
    {2.00f, 0.80f, 0.19f, 0.68f, 0.71f},
    {1.80f, 0.855f, 0.16f, 0.74f, 0.78f},
    {1.40f, 0.87f, 0.15f, 0.78f, 0.83f},
    {0.90f, 0.87f, 0.14f, 0.84f, 0.88f},
    {0.18f, 0.87f, 0.14f, 0.88f, 0.90f, 1.28f, 0.62f},
    {-0.35f, 0.87f, 0.14f, 0.90f, 0.92f, 1.30f, 0.63f},
    {-0.80f, 0.87f, 0.15f, 0.92f, 0.94f, 1.23f, 0.60f},
    {-1.45f, 0.865f, 0.16f, 0.93f, 0.96f},
    {-1.80f, 0.85f, 0.18f, 0.92f, 0.95f},
    {-1.98f, 0.80f, 0.24f, 0.88f, 0.90f},
    {-2.025f, 0.72f, 0.30f, 0.84f, 0.86f},
};
// Ratios fall from first gear to top. Changing up from first at 7200 rpm drops the engine to 7200
// * 2.13 / 3.25 = 4719 rpm, close to its torque peak at 4800.
const float kCoupeGears[] = {3.25f, 2.13f, 1.52f, 1.16f, 0.93f};
// An entry without `centred` stands for a pair, one on each side of the car. Sizes are full widths
// and heights, so before its tilt this lens covers x from 0.42 to 0.72 and y from 0.495 to 0.605.
const Lamp kCoupeHeadLamps[] = {{.center = {0.57f, 0.55f}, .size = {0.30f, 0.11f}, .roundness = 3, .tilt = 8}};
const Lamp kCoupeTailLamps[] = {{.center = {0.60f, 0.76f}, .size = {0.32f, 0.09f}, .roundness = 5}};
const Lamp kCoupeIndicators[] = {{.center = {0.68f, 0.44f}, .size = {0.08f, 0.04f}}};
// Level with the tail lamp and inboard of it: this lens ends at x = 0.40 and the tail lamp starts
// at 0.44, which leaves 0.04 m of bodywork between them.
const Lamp kCoupeReverseLamps[] = {{.center = {0.36f, 0.76f}, .size = {0.08f, 0.05f}}};
// A centred entry is a single piece across the middle, here from x = -0.31 to 0.31.
const Lamp kCoupeGrilles[] = {{.center = {0, 0.40f}, .size = {0.62f, 0.12f}, .centred = true}};
const Exhaust kCoupeExhausts[] = {{.center = {0.45f, 0.30f}, .radius = 0.035f}};

// Length 4.10 is 2.075 + 2.025 from the end sections, and width 1.74 is twice 0.87. The tyres
// reach 1.50 + 0.195 = 1.695 m across, so they stay inside the body without a flare. In top gear
// 7200 rpm gives about 214 km/h, a little over topSpeedKmh. Designated initialisers must follow
// the order in which CarDesign declares its members, and a member left out, such as bPillar here,
// takes its default.
const CarDesign kCoupe{
    .name = "Finch",
    .price = 0,
    .length = 4.10f,
    .width = 1.74f,
    .height = 1.30f,
    .wheelbase = 2.45f,
    .track = 1.50f,
    .wheelRadius = 0.30f,
    .wheelWidth = 0.195f,
    .rideHeight = 0.14f,
    .massKg = 1180,
    .torqueNm = 236,
    .peakTorqueRpm = 4800,
    .maxRpm = 7200,
    .gearRatios = kCoupeGears,
    .finalDrive = 4.1f,
    .drive = DriveLayout::Rear,
    .topSpeedKmh = 205,
    .body = kCoupeSections,
    .panels = {.frontBumper = 1.60f,
               .rearBumper = -1.62f,
               .bumperTop = 0.42f,
               .bonnetRear = 0.92f,
               .bootFront = -1.45f,
               .doorFront = 0.85f,
               .doorRear = -0.45f},
    .paint = Color::Hex(0xff6a13),
    .sideWindowRear = -0.55f,
    .headLamps = kCoupeHeadLamps,
    .tailLamps = kCoupeTailLamps,
    .indicators = kCoupeIndicators,
    .reverseLamps = kCoupeReverseLamps,
    .grilles = kCoupeGrilles,
    .exhausts = kCoupeExhausts,
    .wheels = {.spokes = 6, .spokeWidth = 0.05f},
    .mirrorZ = 0.72f,
};

// Scamp: a short, tall, all-wheel-drive hot hatch with a steep tailgate and a big mouth.
const BodySection kHatchSections[] = {
    {2.15f, 0.74f, 0.22f, 0.62f, 0.66f},
    {2.06f, 0.84f, 0.17f, 0.72f, 0.76f},
    {1.80f, 0.89f, 0.15f, 0.80f, 0.86f},
    {1.30f, 0.90f, 0.14f, 0.86f, 0.93f},
    {0.75f, 0.90f, 0.13f, 0.92f, 0.98f},
    {0.05f, 0.90f, 0.13f, 0.96f, 1.00f, 1.42f, 0.66f},
    {-0.80f, 0.90f, 0.13f, 0.99f, 1.02f, 1.44f, 0.68f},
    {-1.55f, 0.89f, 0.15f, 1.00f, 1.03f, 1.40f, 0.64f},
    {-1.84f, 0.87f, 0.21f, 0.98f, 1.00f},
    {-1.90f, 0.80f, 0.30f, 0.92f, 0.95f},
};
// Changing up from first at 6800 rpm lands at 6800 * 2.13 / 3.31 = 4376 rpm, well above the torque
// peak at 3200, so the engine stays past its peak through that change.
const float kHatchGears[] = {3.31f, 2.13f, 1.55f, 1.23f, 0.98f, 0.82f};
const Lamp kHatchHeadLamps[] = {{.center = {0.60f, 0.66f}, .size = {0.32f, 0.13f}, .roundness = 3, .tilt = 6}};
// Taller than it is wide, unlike the other cars' tail lamps: it runs from y = 0.79 to 1.01 up the
// steep tail.
const Lamp kHatchTailLamps[] = {{.center = {0.70f, 0.90f}, .size = {0.15f, 0.22f}, .roundness = 4}};
const Lamp kHatchIndicators[] = {{.center = {0.74f, 0.52f}, .size = {0.07f, 0.04f}}};
// Set low, away from the tail lamps. Its lower edge at y = 0.455 just clears the bumper's top at
// 0.45, so moving either one means checking the other.
const Lamp kHatchReverseLamps[] = {{.center = {0.32f, 0.48f}, .size = {0.07f, 0.05f}}};
// The lower opening spans y = 0.31 to 0.49 and the upper slot 0.605 to 0.655, so a band of
// bodywork 0.115 m high stays between them.
const Lamp kHatchGrilles[] = {{.center = {0, 0.40f}, .size = {0.9f, 0.18f}, .roundness = 5, .centred = true},
                              {.center = {0, 0.63f}, .size = {0.5f, 0.05f}, .roundness = 6, .centred = true}};
const Exhaust kHatchExhausts[] = {{.center = {0.10f, 0.30f}, .radius = 0.045f}};

// The tyres reach 1.55 + 0.225 = 1.775 m across against a width of 1.80, which leaves 0.0125 m a
// side; a wider track or tyre would soon stand proud of the body. The pillar lies 0.02 m behind
// the door's rear edge, and the side glass ends at z = -1.32, ahead of the last roofed section at
// -1.55. Top gear gives about 252 km/h at 6800 rpm.
const CarDesign kHatch{
    .name = "Scamp",
    .price = 18000,
    .length = 4.05f,
    .width = 1.80f,
    .height = 1.44f,
    .wheelbase = 2.60f,
    .track = 1.55f,
    .wheelRadius = 0.315f,
    .wheelWidth = 0.225f,
    .rideHeight = 0.13f,
    .massKg = 1320,
    .torqueNm = 300,
    .peakTorqueRpm = 3200,
    .maxRpm = 6800,
    .gearRatios = kHatchGears,
    .finalDrive = 3.9f,
    .drive = DriveLayout::All,
    .topSpeedKmh = 245,
    .body = kHatchSections,
    .panels = {.frontBumper = 1.68f,
               .rearBumper = -1.68f,
               .bumperTop = 0.45f,
               .bonnetRear = 0.78f,
               .bootFront = -1.50f,
               .doorFront = 0.90f,
               .doorRear = -0.36f},
    .paint = Color::Hex(0xf6c417),
    .bPillar = -0.38f,
    .sideWindowRear = -1.32f,
    .headLamps = kHatchHeadLamps,
    .tailLamps = kHatchTailLamps,
    .indicators = kHatchIndicators,
    .reverseLamps = kHatchReverseLamps,
    .grilles = kHatchGrilles,
    .exhausts = kHatchExhausts,
    .wheels = {.spokes = 10, .spokeWidth = 0.026f, .rim = Color::Hex(0x2b2d31), .caliper = Color::Hex(0xe01e26)},
    .rearSeats = true,
    .mirrorZ = 0.62f,
};

// Heron: a four-door sports saloon, three boxes long and low, rear-driven.
const BodySection kSaloonSections[] = {
    {2.275f, 0.76f, 0.22f, 0.64f, 0.67f},
    {2.18f, 0.88f, 0.17f, 0.72f, 0.76f},
    {1.90f, 0.92f, 0.15f, 0.78f, 0.83f},
    {1.40f, 0.93f, 0.14f, 0.82f, 0.88f},
    {0.95f, 0.93f, 0.13f, 0.88f, 0.93f},
    {0.30f, 0.93f, 0.13f, 0.92f, 0.95f, 1.40f, 0.68f},
    {-0.55f, 0.93f, 0.13f, 0.94f, 0.97f, 1.44f, 0.69f},
    {-1.15f, 0.93f, 0.14f, 0.96f, 0.99f, 1.39f, 0.67f},
    {-1.62f, 0.925f, 0.15f, 0.98f, 1.03f},
    {-2.20f, 0.91f, 0.17f, 0.99f, 1.03f},
    {-2.38f, 0.86f, 0.22f, 0.96f, 1.00f},
    {-2.425f, 0.78f, 0.30f, 0.91f, 0.94f},
};
// First is short for a heavy car, so the step to second is wide: 7000 rpm falls to 7000 * 2.32 /
// 4.11 = 3951 rpm, still above the torque peak at 3500.
const float kSaloonGears[] = {4.11f, 2.32f, 1.54f, 1.18f, 1.0f, 0.85f};
const Lamp kSaloonHeadLamps[] = {{.center = {0.62f, 0.60f}, .size = {0.36f, 0.10f}, .roundness = 5, .tilt = 10}};
const Lamp kSaloonTailLamps[] = {{.center = {0.66f, 0.84f}, .size = {0.34f, 0.10f}, .roundness = 6}};
const Lamp kSaloonIndicators[] = {{.center = {0.74f, 0.46f}, .size = {0.09f, 0.035f}}};
// Fits inboard of the tail lamp, ending at x = 0.305 where the tail lamp begins at 0.49.
const Lamp kSaloonReverseLamps[] = {{.center = {0.26f, 0.82f}, .size = {0.09f, 0.05f}}};
const Lamp kSaloonGrilles[] = {{.center = {0, 0.52f}, .size = {0.55f, 0.15f}, .roundness = 4, .centred = true},
                               {.center = {0, 0.30f}, .size = {0.9f, 0.08f}, .roundness = 6, .centred = true}};
const Exhaust kSaloonExhausts[] = {{.center = {0.50f, 0.28f}, .radius = 0.038f},
                                   {.center = {0.60f, 0.28f}, .radius = 0.038f}};

const CarDesign kSaloon{
    .name = "Heron",
    .price = 36000,
    .length = 4.70f,
    .width = 1.86f,
    .height = 1.44f,
    .wheelbase = 2.85f,
    .track = 1.58f,
    .wheelRadius = 0.33f,
    .wheelWidth = 0.245f,
    .rideHeight = 0.13f,
    .massKg = 1620,
    .torqueNm = 460,
    .peakTorqueRpm = 3500,
    .maxRpm = 7000,
    .gearRatios = kSaloonGears,
    .finalDrive = 3.46f,
    .drive = DriveLayout::Rear,
    .topSpeedKmh = 265,
    .body = kSaloonSections,
    .panels = {.frontBumper = 1.82f,
               .rearBumper = -1.82f,
               .bumperTop = 0.44f,
               .bonnetRear = 0.97f,
               .bootFront = -1.60f,
               .doorFront = 1.00f,
               .doorRear = -1.00f,
               .rearDoorSplit = -0.15f},
    .paint = Color::Hex(0x1f5fd6),
    .bPillar = -0.17f,
    .sideWindowRear = -1.06f,
    .headLamps = kSaloonHeadLamps,
    .tailLamps = kSaloonTailLamps,
    .indicators = kSaloonIndicators,
    .reverseLamps = kSaloonReverseLamps,
    .grilles = kSaloonGrilles,
    .exhausts = kSaloonExhausts,
    .wheels = {.spokes = 5, .spokeWidth = 0.06f, .caliper = Color::Hex(0xf2c21b)},
    .rearSeats = true,
    .mirrorZ = 0.80f,
};

// Brawler: a muscle car with a long bonnet, a blunt nose, a fastback and flared haunches.
const BodySection kMuscleSections[] = {
    {2.40f, 0.84f, 0.24f, 0.74f, 0.78f},
    {2.33f, 0.91f, 0.18f, 0.80f, 0.86f},
    {2.00f, 0.93f, 0.16f, 0.83f, 0.90f},
    {1.20f, 0.935f, 0.15f, 0.86f, 0.95f},
    {0.50f, 0.935f, 0.14f, 0.90f, 0.96f},
    {-0.02f, 0.935f, 0.14f, 0.93f, 0.97f, 1.28f, 0.60f},
    {-0.60f, 0.935f, 0.14f, 0.95f, 0.98f, 1.30f, 0.60f},
    {-1.15f, 0.935f, 0.15f, 0.96f, 0.99f, 1.19f, 0.58f},
    {-1.95f, 0.935f, 0.16f, 0.97f, 1.01f},
    {-2.30f, 0.925f, 0.17f, 0.98f, 1.03f},
    {-2.45f, 0.88f, 0.26f, 0.97f, 1.02f},
};
// Fourth is direct and sixth a long overdrive. Fifth already gives about 290 km/h at 6500 rpm,
// while sixth turns the engine at only about 4630 rpm at the car's 280 km/h.
const float kMuscleGears[] = {2.97f, 2.07f, 1.43f, 1.0f, 0.84f, 0.62f};
// Two lamps a side. Equal width and height with roundness 2 make each one a circle, since the
// outline is then a plain ellipse. The gap between them runs from x = 0.545 to 0.585.
const Lamp kMuscleHeadLamps[] = {{.center = {0.66f, 0.62f}, .size = {0.15f, 0.15f}, .roundness = 2},
                                 {.center = {0.48f, 0.62f}, .size = {0.13f, 0.13f}, .roundness = 2}};
const Lamp kMuscleTailLamps[] = {{.center = {0.55f, 0.86f}, .size = {0.52f, 0.09f}, .roundness = 8}};
const Lamp kMuscleIndicators[] = {{.center = {0.80f, 0.45f}, .size = {0.10f, 0.04f}, .roundness = 6}};
// One centred lamp that fills the space between the tail lamps: it ends at x = 0.15 and they begin
// at 0.29.
const Lamp kMuscleReverseLamps[] = {{.center = {0, 0.86f}, .size = {0.30f, 0.06f}, .roundness = 8, .centred = true}};
// Its edge at x = 0.38 stops 0.035 m short of the inner head lamp, so a wider grille would run
// into the lamp.
const Lamp kMuscleGrilles[] = {{.center = {0, 0.60f}, .size = {0.76f, 0.17f}, .roundness = 8, .centred = true}};
const Exhaust kMuscleExhausts[] = {{.center = {0.55f, 0.27f}, .radius = 0.05f}};

// The sections give 2 * 0.935 = 1.87 m, but the tyres reach 1.60 + 0.275 = 1.875 m. The arch flare
// adds 0.025 m a side and makes up the width of 1.92, so dropping it would leave the tyres outside
// the body.
const CarDesign kMuscle{
    .name = "Brawler",
    .price = 54000,
    .length = 4.85f,
    .width = 1.92f,
    .height = 1.30f,
    .wheelbase = 2.80f,
    .track = 1.60f,
    .wheelRadius = 0.34f,
    .wheelWidth = 0.275f,
    .rideHeight = 0.14f,
    .massKg = 1720,
    .torqueNm = 610,
    .peakTorqueRpm = 4200,
    .maxRpm = 6500,
    .gearRatios = kMuscleGears,
    .finalDrive = 3.42f,
    .drive = DriveLayout::Rear,
    .topSpeedKmh = 280,
    .body = kMuscleSections,
    .panels = {.frontBumper = 1.82f,
               .rearBumper = -1.82f,
               .bumperTop = 0.40f,
               .bonnetRear = 0.58f,
               .bootFront = -1.95f,
               .doorFront = 0.98f,
               .doorRear = -0.55f},
    .paint = Color::Hex(0xd4231b),
    .archFlare = 0.025f,
    .sideWindowRear = -0.92f,
    .headLamps = kMuscleHeadLamps,
    .tailLamps = kMuscleTailLamps,
    .indicators = kMuscleIndicators,
    .reverseLamps = kMuscleReverseLamps,
    .grilles = kMuscleGrilles,
    .exhausts = kMuscleExhausts,
    .wheels = {.spokes = 5, .spokeWidth = 0.075f, .rim = Color::Hex(0xb9bec6), .caliper = Color::Hex(0x2c2d31)},
    .mirrorZ = 0.40f,
};

// Wedgetail: a mid-engined GT drawn as a wedge, a knife-edge nose rising to a high, cut-off tail, the front wheels
// under blistered wings.
const BodySection kWedgeSections[] = {
    {2.30f, 0.74f, 0.20f, 0.32f, 0.33f},
    {2.22f, 0.88f, 0.16f, 0.40f, 0.41f},
    {1.80f, 0.94f, 0.13f, 0.60f, 0.52f},
    {1.30f, 0.955f, 0.12f, 0.76f, 0.62f},
    {0.85f, 0.955f, 0.12f, 0.80f, 0.72f},
    {0.05f, 0.955f, 0.12f, 0.86f, 0.86f, 1.15f, 0.62f},
    {-0.75f, 0.955f, 0.12f, 0.92f, 0.92f, 1.15f, 0.62f},
    {-1.05f, 0.955f, 0.13f, 0.95f, 0.96f, 1.12f, 0.60f},
    {-1.35f, 0.955f, 0.14f, 0.98f, 1.01f},
    {-2.00f, 0.95f, 0.16f, 1.00f, 1.03f},
    {-2.15f, 0.90f, 0.30f, 0.99f, 1.02f},
};
// Close ratios: from first at 8200 rpm the engine falls to 8200 * 2.19 / 3.10 = 5793 rpm, just
// above the torque peak at 5500.
const float kWedgeGears[] = {3.10f, 2.19f, 1.63f, 1.28f, 1.03f, 0.84f};
// The nose is too thin for a taller lens. This one spans y = 0.3475 to 0.3925, above the tip's
// deck at 0.33 and just under the belt of the next section at 0.40.
const Lamp kWedgeHeadLamps[] = {{.center = {0.62f, 0.37f}, .size = {0.36f, 0.045f}, .roundness = 8, .tilt = 4}};
// Nearly the full half of the tail: from x = 0.08 to 0.92, so the pair reads as one bar with a gap
// of 0.16 m in the middle.
const Lamp kWedgeTailLamps[] = {{.center = {0.50f, 0.86f}, .size = {0.84f, 0.06f}, .roundness = 8}};
const Lamp kWedgeIndicators[] = {{.center = {0.82f, 0.31f}, .size = {0.12f, 0.025f}, .roundness = 8}};
const Lamp kWedgeReverseLamps[] = {{.center = {0.30f, 0.70f}, .size = {0.10f, 0.04f}, .roundness = 6}};
// Lies between the foremost section's bottom at 0.20 and its belt at 0.32, covering y = 0.205 to
// 0.275.
const Lamp kWedgeGrilles[] = {{.center = {0, 0.24f}, .size = {1.2f, 0.07f}, .roundness = 8, .centred = true}};
const Exhaust kWedgeExhausts[] = {{.center = {0.25f, 0.30f}, .radius = 0.045f}};

// Over the front wheels the sections put the belt above the deck, 0.76 against 0.62 at z = 1.30. A
// wheel stands 0.68 m tall, so it is the raised wing that covers it and not the low bonnet; larger
// wheels need higher belts there.
const CarDesign kWedge{
    .name = "Wedgetail",
    .price = 82000,
    .length = 4.45f,
    .width = 1.95f,
    .height = 1.15f,
    .wheelbase = 2.60f,
    .track = 1.62f,
    .wheelRadius = 0.34f,
    .wheelWidth = 0.265f,
    .rideHeight = 0.12f,
    .massKg = 1450,
    .torqueNm = 520,
    .peakTorqueRpm = 5500,
    .maxRpm = 8200,
    .gearRatios = kWedgeGears,
    .finalDrive = 3.4f,
    .drive = DriveLayout::Rear,
    .topSpeedKmh = 305,
    .body = kWedgeSections,
    .panels = {.frontBumper = 1.72f,
               .rearBumper = -1.72f,
               .bumperTop = 0.30f,
               .bonnetRear = 0.88f,
               .bootFront = -1.10f,
               .doorFront = 0.86f,
               .doorRear = -0.45f},
    .paint = Color::Hex(0x10b8a8),
    .archFlare = 0.02f,
    .sideWindowRear = -0.92f,
    .headLamps = kWedgeHeadLamps,
    .tailLamps = kWedgeTailLamps,
    .indicators = kWedgeIndicators,
    .reverseLamps = kWedgeReverseLamps,
    .grilles = kWedgeGrilles,
    .exhausts = kWedgeExhausts,
    .wheels = {.spokes = 8, .spokeWidth = 0.035f, .rim = Color::Hex(0xe6e8eb), .caliper = Color::Hex(0xf2c21b)},
    .mirrorZ = 0.55f,
};

// Halcyon: a low, wide all-wheel-drive supercar, its cabin a bubble between swollen wings.
const BodySection kSupercarSections[] = {
    {2.40f, 0.78f, 0.15f, 0.34f, 0.36f},
    {2.32f, 0.90f, 0.11f, 0.42f, 0.44f},
    {1.95f, 0.97f, 0.10f, 0.66f, 0.53f},
    {1.35f, 0.985f, 0.10f, 0.79f, 0.60f},
    {0.95f, 0.985f, 0.10f, 0.78f, 0.68f},
    {0.25f, 0.985f, 0.10f, 0.80f, 0.80f, 1.10f, 0.50f},
    {-0.40f, 0.985f, 0.10f, 0.84f, 0.84f, 1.09f, 0.50f},
    {-0.95f, 0.985f, 0.11f, 0.86f, 0.86f, 0.98f, 0.48f},
    {-1.50f, 0.985f, 0.12f, 0.88f, 0.88f},
    {-1.95f, 0.97f, 0.15f, 0.86f, 0.86f},
    {-2.20f, 0.90f, 0.26f, 0.80f, 0.82f},
};
// Changing up from first at 8800 rpm lands at 8800 * 2.44 / 3.55 = 6048 rpm, just past the torque
// peak at 6000.
const float kSupercarGears[] = {3.55f, 2.44f, 1.85f, 1.43f, 1.14f, 0.93f, 0.76f};
const Lamp kSupercarHeadLamps[] = {{.center = {0.70f, 0.50f}, .size = {0.30f, 0.06f}, .roundness = 6, .tilt = 12}};
const Lamp kSupercarTailLamps[] = {{.center = {0.70f, 0.68f}, .size = {0.28f, 0.07f}, .roundness = 6, .tilt = -6}};
const Lamp kSupercarIndicators[] = {{.center = {0.86f, 0.38f}, .size = {0.10f, 0.03f}, .roundness = 6}};
const Lamp kSupercarReverseLamps[] = {{.center = {0.30f, 0.66f}, .size = {0.08f, 0.04f}, .roundness = 6}};
// The second entry is not centred, so it gives an intake on each side, starting at x = 0.66 where
// the middle one ends at 0.55.
const Lamp kSupercarGrilles[] = {{.center = {0, 0.22f}, .size = {1.1f, 0.10f}, .roundness = 6, .centred = true},
                                 {.center = {0.78f, 0.26f}, .size = {0.24f, 0.12f}, .roundness = 5}};
const Exhaust kSupercarExhausts[] = {{.center = {0.09f, 0.42f}, .radius = 0.05f}};

// The tyres reach 1.70 + 0.30 = 2.00 m across, beyond the sections' 1.97, so the flare of 0.03 m a
// side is needed to cover them and brings the width to 2.03. Sixth gives about 367 km/h at 8800
// rpm, enough for the 340 of topSpeedKmh, which leaves seventh as an overdrive.
const CarDesign kSupercar{
    .name = "Halcyon",
    .price = 125000,
    .length = 4.60f,
    .width = 2.03f,
    .height = 1.10f,
    .wheelbase = 2.70f,
    .track = 1.70f,
    .wheelRadius = 0.35f,
    .wheelWidth = 0.30f,
    .rideHeight = 0.10f,
    .massKg = 1480,
    .torqueNm = 720,
    .peakTorqueRpm = 6000,
    .maxRpm = 8800,
    .gearRatios = kSupercarGears,
    .finalDrive = 3.4f,
    .drive = DriveLayout::All,
    .topSpeedKmh = 340,
    .body = kSupercarSections,
    .panels = {.frontBumper = 1.78f,
               .rearBumper = -1.78f,
               .bumperTop = 0.30f,
               .bonnetRear = 0.98f,
               .bootFront = -1.0f,
               .doorFront = 0.92f,
               .doorRear = -0.55f},
    .paint = Color::Hex(0x5b2be0),
    .archFlare = 0.03f,
    .sideWindowRear = -0.68f,
    .headLamps = kSupercarHeadLamps,
    .tailLamps = kSupercarTailLamps,
    .indicators = kSupercarIndicators,
    .reverseLamps = kSupercarReverseLamps,
    .grilles = kSupercarGrilles,
    .exhausts = kSupercarExhausts,
    .wheels = {.spokes = 10, .spokeWidth = 0.03f, .rim = Color::Hex(0x2a2c30), .caliper = Color::Hex(0xd8ff3a)},
    .mirrorZ = 0.72f,
};

// Holds copies, so an element's address differs from that of kCoupe or its siblings. It must stay
// below the designs, because objects in one source file are initialised from top to bottom. A new
// car belongs where both price and top speed keep rising.
const CarDesign kPlayerCars[] = {kCoupe, kHatch, kSaloon, kMuscle, kWedge, kSupercar};

}  // namespace

// The span refers to static storage, so callers may keep it, and the pointers into it, for as long
// as the program runs.
std::span<const CarDesign> PlayerCars() { return kPlayerCars; }

}  // namespace slipline::content
