#pragma once

#include <cstdint>

namespace slipline {

/// The kinds of traffic car. Every car has one, and every lane says which kinds it admits.
struct GNV_VehicleTypes {
    enum class VehicleType : std::int32_t {
        Light = 0,
        Medium = 1,
        Heavy = 2,
        Sedan = 3,
        Taxi = 4,
        Bus = 5,
        Exotic = 6,
        Van = 7,
        Police = 8,
    };

    /// The asset (resource "GNV_VehicleTypes") carries the enumeration; nothing reads this at run time.
    VehicleType vehicleType = VehicleType::Light;

    /// The asset, once it has loaded; null while none is registered, and a later call tries again.
    static GNV_VehicleTypes* Instance();
};

}  // namespace slipline
