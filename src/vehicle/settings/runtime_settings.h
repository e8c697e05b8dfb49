#pragma once

#include <memory>

#include "vehicle/settings/changable_wheels.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/settings/settings.h"

namespace slipline {

/// The copies of the settings assets that parts read and write during a run, so that no change reaches an asset.
/// Each is made on first use and shared by every reader; empty when its asset is missing.
class QVX_RuntimeSettings {
public:
    static std::shared_ptr<QVX_Settings> QVXSettingsInstance();
    static std::shared_ptr<QVX_GroundMaterials> QVXGroundMaterialsInstance();
    static std::shared_ptr<QVX_ChangableWheels> QVXChangableWheelsInstance();

    /// The next reads copy the assets again.
    static void Clear();
};

}  // namespace slipline
