#pragma once

#include <string_view>

#include "platform/physics/physics_material.h"
#include "vehicle/settings/changable_wheels.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/settings/settings.h"

namespace slipline::content {

/// The behaviour presets, by their index in the settings asset. A new player starts on kGrip.
enum BehaviorPreset : int { kBalanced = 0, kDrift = 1, kGrip = 2, kBehaviorPresetCount };

/// The vehicle package's settings asset as the game ships it: its three behaviour presets, the physics step and the
/// layers that vehicles are put on.
QVX_Settings VehicleSettings();

/// The surfaces that tyres tell apart, each with its own grip: asphalt (row 0, also whatever no row names), grass and
/// sand. A row is found by the very physics material that the ground's collider carries, so a scene lays its surfaces
/// with GroundMaterial(). The island's terrain, whose collider carries GroundMaterial("Terrain"), grips by the splat
/// layer under each wheel instead.
QVX_GroundMaterials GroundMaterials();

/// The physics material of a surface by its name ("Asphalt", "Grass", "Sand", "Terrain"): one for each name and
/// application, shared by the ground table and the colliders that are made of it.
PhysicsMaterialRef GroundMaterial(std::string_view name);

/// The wheels that the wheel customization offers on every car.
QVX_ChangableWheels ChangableWheels();

/// Defines the vehicle layers and registers the assets "QVX_Settings", "QVX_GroundMaterials", "QVX_ChangableWheels"
/// and the empty records of the recorders, "QVX_Records".
void RegisterVehicleSettings();

}  // namespace slipline::content
