#pragma once

#include <span>
#include <string>

#include "content/cars/car_design.h"
#include "content/cars/car_model.h"
#include "platform/scene/template.h"

namespace slipline::content {

/// How a car drives, beyond the figures of its design: where its weight sits, how it is sprung, how hard it brakes and
/// steers, and how far its aids let it slide. Lengths are metres in the car's space, as in CarDesign.
struct CarTuning {
    // Weight
    float comHeight;            ///< m above the ground: the centre of mass.
    float comForward;           ///< m forward of the wheelbase's middle; more puts more weight on the front tyres.
    float yawInertiaShare = 1;  ///< Of the body box's own moment about the vertical; less turns in more readily.

    // Suspension, per wheel
    float rideHz = 1.5f;         ///< Bounce frequency of the body on its springs.
    float dampingRatio = 0.35f;  ///< Of the critical damping of that bounce.
    float travel = 0.2f;         ///< m from the top of travel to full droop.
    float antiRollFront = 4000;  ///< N per unit of travel difference.
    float antiRollRear = 2500;   ///< N per unit of travel difference.

    // Brakes and steering
    /// Deceleration that full brakes ask of the tyres, in g: less than they give, so that the brake upgrade's stronger
    /// brakes still stop the car shorter.
    float brakeG = 0.8f;
    float frontBrakeShare = 0.62f;  ///< Of the brake torque, at the front; the handbrake pulls the rear's share.
    float handbrakeStrength = 2;    ///< The handbrake's pull, as a multiple of the rear brakes': enough to lock them.
    float maxSteerAngle = 38;       ///< Degrees of lock at rest.
    float steerSpeed = 1;           ///< Steering rate factor.

    // Tyres: the drift rules keep sideways grip between these shares of the preset's curve.
    float driftGripLowest = 0.55f;
    float driftGripHighest = 1;
    /// Added to the rear tyres' lowest share: a tail that holds a little more than the nose lets a held slide settle
    /// short of the limiter, on an arc, with the throttle setting its angle.
    float driftGripRearExtra = 0.07f;

    // Aids and air
    float tractionHelperStrength = 0.05f;  ///< Stock; the handling upgrade raises it.
    float steerHelperStrength = 0.01f;     ///< Gentle: it takes a slide out, and a handbrake turn must still swing.
    float maxDriftAngle = 35;              ///< Degrees of body slip beyond which the limiter takes the yaw out.
    float driftAngleCorrection = 4;
    float downForce = 3;          ///< N per (m/s)², light enough that a car at 250 km/h keeps its travel.
    float limitedSlipRatio = 60;  ///< Percent.
};

/// A player car's handling, looked up by its design's name. Every player car has one.
const CarTuning& TuningOf(const CarDesign& design);

/// The resource name that a player car's template is registered under: "Player Cars/" and its name.
std::string PlayerCarResourceName(const CarDesign& design);

/// The model of a design, built once for each application and shared by everything made of it.
const CarModel& CarModelOf(const CarDesign& design);

/// A drivable car: its model on a body with the vehicle's parts, wired and tuned. The root stands on the ground under
/// the middle of the wheelbase, facing +z, and carries the tag "Player"; so do its body colliders.
///
///     root                         body, vehicle root, drift assist
///     ├─ Input, Engine, Addons (nitrous, limiter), Clutch, Gearbox, Differential(s)   along the torque's path
///     ├─ Axles                     at the origin
///     │  └─ Axle Front, Axle Rear  at the origin, each with its two wheel colliders at the top of their travel
///     ├─ Stability, Aerodynamics   the latter holding COM
///     ├─ BodyCollider, CabinCollider
///     ├─ Body, Wheels              the model
Template CarTemplate(const CarDesign& design, const CarTuning& tuning);
/// What CarTemplate builds, into a root of the caller's, for templates that add to a car.
void BuildCar(Object& root, const CarDesign& design, const CarTuning& tuning);

/// One of the design's wheels on its own, for the wheel customization: tyre and rim, facing -x.
Template CarWheelTemplate(const CarDesign& design);

/// Registers every player car's template under its resource name.
void RegisterPlayerCarTemplates();

/// The registered template of a player car by its place in the catalogue; empty past the last one.
Template PlayerCarTemplate(std::size_t index);

}  // namespace slipline::content
