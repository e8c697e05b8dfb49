#include "traffic/core/settings.h"

#include "platform/scene/resources.h"
#include "traffic/core/vehicle_types.h"

namespace slipline {

// Resources keeps what it has built for the application's whole life, and answers null until the asset is registered.

GNV_Settings* GNV_Settings::Instance() { return Resources::Load<GNV_Settings>("GNV_Settings"); }

GNV_AssetPaths* GNV_AssetPaths::Instance() { return Resources::Load<GNV_AssetPaths>("GNV_AssetPaths"); }

GNV_VehicleTypes* GNV_VehicleTypes::Instance() { return Resources::Load<GNV_VehicleTypes>("GNV_VehicleTypes"); }

}  // namespace slipline
