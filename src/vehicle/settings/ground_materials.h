#pragma once

#include <vector>

#include "platform/physics/physics_material.h"
#include "platform/scene/template.h"

namespace slipline {

/// The table of surfaces that tyres tell apart by their physics material, and how each one grips. Content registers
/// it as the resource "QVX_GroundMaterials".
struct QVX_GroundMaterials {
    /// One surface. Row 0 is the default surface.
    struct GroundMaterialFrictions {
        PhysicsMaterialRef groundMaterial;  ///< Identifies the surface.
        float forwardStiffness = 1;
        float sidewaysStiffness = 1;
        float slip = 0.25f;        ///< Total slip above which a wheel skids.
        float damp = 1;            ///< Wheel damping rate while little torque drives the wheel.
        float volume = 1;          ///< Skid sound volume.
        Template groundParticles;  ///< The smoke or dust that a skidding wheel throws up here.
        Template skidmark;         ///< The mesh that holds this surface's tyre marks.
    };

    struct SplatmapIndexes {
        int index = 0;  ///< Row of `frictions`.
    };

    /// A terrain material: its splat layers, in order, each counted as a row of `frictions`.
    struct TerrainFrictions {
        PhysicsMaterialRef groundMaterial;
        std::vector<SplatmapIndexes> splatmapIndexes;
    };

    std::vector<GroundMaterialFrictions> frictions;
    std::vector<TerrainFrictions> terrainFrictions;

    static QVX_GroundMaterials* Instance();

    /// Row `index`, or row 0 for an index outside the table; null only for an empty table.
    const GroundMaterialFrictions* Row(int index) const;
};

}  // namespace slipline
