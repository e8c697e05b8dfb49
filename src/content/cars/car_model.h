#pragma once

#include <string>
#include <vector>

#include "content/cars/car_design.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace slipline::content {

/// The material slots of the body and its panels: sub-mesh i of each is drawn with `CarModel::bodyMaterials[i]`.
/// Paint customisation recolours kPaint; the lights brighten the lamp slots.
enum CarSlot : std::size_t {
    kPaint,
    kGlass,
    kTrim,    ///< Black plastic: grilles, arch liners, mirror stalks.
    kChrome,  ///< Exhaust tips, grille bars.
    kHeadLamp,
    kTailLamp,  ///< Brake and tail lights share the lens.
    kIndicator,
    kReverseLamp,
    kCarSlotCount
};

/// Sub-meshes of a wheel.
enum WheelSlot : std::size_t { kTyre, kRim, kDisc, kWheelSlotCount };

/// Sub-meshes of the cabin.
enum CabinSlot : std::size_t { kCabinShell, kSeat, kDial, kCabinSlotCount };

/// A piece of the body that opens or comes away: its mesh lies in the space of its hinge.
struct CarPanel {
    enum class Kind { Bonnet, Boot, Door, FrontBumper, RearBumper };

    std::string name;  ///< Object name: "Bonnet", "Boot", "DoorLeft", "DoorRearRight", "BumperFront"...
    Kind kind;
    MeshRef mesh;
    Vec3 pivot;       ///< m, body space: the hinge point, and the panel object's position.
    Vec3 axis;        ///< Body space, unit: the hinge line.
    float openAngle;  ///< Degrees about `axis` (AngleAxis) that open the panel fully.
};

/// One road wheel. Its models are built for the left side; a right-hand wheel is drawn mirrored in x.
struct CarWheel {
    std::string name;  ///< "WheelFrontLeft", "WheelRearRight"...
    Vec3 center;       ///< m, body space, at rest.
    bool front;
    bool left;
    bool steered;
    bool driven;
};

/// A light source's place: the lens is drawn in the body's lamp slots, a light can be hung here.
struct CarLampPoint {
    enum class Kind { Head, Tail, Indicator, Reverse };

    std::string name;  ///< "HeadLampLeft", "TailLampRight"...
    Kind kind;
    Vec3 position;      ///< m, body space, on the lens.
    Vec3 direction;     ///< Unit, where the lens faces.
    std::string panel;  ///< The panel it sits on, or empty for the body itself.
};

/// A named point with a heading, for cameras and effects.
struct CarMount {
    std::string name;  ///< "BonnetCamera", "BumperCamera", "CockpitCamera", "ChaseTarget", "ExhaustLeft"...
    Vec3 position;     ///< m, body space.
    Vec3 forward = kForward;
};

/// A design made into meshes, ready to be put into an object tree: what a vehicle template hangs its parts on.
struct CarModel {
    std::string name;

    /// The shell without its panels, with lamps, grilles, mirrors and exhausts; slots by CarSlot.
    MeshRef body;
    std::vector<MaterialRef> bodyMaterials;
    std::vector<CarPanel> panels;

    std::vector<CarWheel> wheels;  ///< Front left, front right, rear left, rear right.
    MeshRef wheel;                 ///< Tyre, rim with spokes and disc, centred, axle along x, face towards -x.
    std::vector<MaterialRef> wheelMaterials;
    MeshRef caliper;  ///< In the wheel's space; stays put while the wheel spins.
    MaterialRef caliperMaterial;
    float wheelRadius;
    float wheelWidth;

    MeshRef cabin;  ///< Floor, dashboard, seats and dials; slots by CabinSlot.
    std::vector<MaterialRef> cabinMaterials;
    MeshRef steeringWheel;  ///< In the space of its hub; turns about its local z.
    Vec3 steeringWheelPivot;
    Quat steeringWheelRotation;  ///< Its local z runs up the column towards the driver.

    std::vector<CarLampPoint> lamps;
    std::vector<CarMount> mounts;  ///< Cameras and exhaust tips.
    float chaseHeight;             ///< m above the ground that the chase camera looks at.
    float chaseDistance;           ///< m behind the car that the chase camera keeps.
};

/// Builds the meshes and materials of a design. Every call makes new meshes; the same design gives the same model.
CarModel BuildCarModel(const CarDesign& design);

}  // namespace slipline::content
