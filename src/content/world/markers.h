#pragma once

#include <span>
#include <string_view>

#include "platform/core/math.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

/// The four free-roam challenges, each with its zone and its teleport poses.
enum class Challenge { TopSpeed, Drift, Jump, Destruction };

/// A named object that the game finds in the city: where cars start, where challenges are, where they teleport to,
/// the sea that sends a fallen car to a challenge, and the volume below it.
struct CityMarker {
    enum class Kind {
        Spawn,        ///< A car's starting pose on open road, facing along it.
        Zone,         ///< A challenge's area: a trigger box.
        Teleport,     ///< A pose a challenge's button moves the car to.
        OutOfBounds,  ///< A trigger box under the water.
        Sea,          ///< A trigger box just under the water's surface.
    };

    std::string_view name;
    Kind kind;
    Vec3 position;                              ///< m; for a pose, the car's resting point on the ground.
    float yaw = 0;                              ///< Degrees, 0 facing +z (north), 90 facing +x.
    Vec3 size{0};                               ///< m, for a zone or a volume.
    Challenge challenge = Challenge::TopSpeed;  ///< For zones and teleports.
};

/// Every marker of the city, in one table.
std::span<const CityMarker> CityMarkers();

/// The markers as objects under one root, each named as in the table; zones and volumes carry a trigger box.
Object& AddCityMarkers(Scene& scene);

}  // namespace slipline::content
