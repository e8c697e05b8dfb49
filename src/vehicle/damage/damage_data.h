#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vehicle/damage/damage.h"

namespace slipline {

class QVX_CarController;

/// Saves a vehicle's damage (stock and damaged vertices of each deformable mesh, stock and damaged wheel poses, broken
/// lamps) as one JSON text in the saved settings, and loads it back onto the vehicle, which then shows that damage.
/// Each operation comes at once or with its heavy half on a worker thread; the latter runs as a routine of the
/// vehicle's damage part, so it stops when the vehicle goes.
///
/// A snapshot that doesn't fit the vehicle (other meshes, vertex counts or wheels) or holds numbers that aren't finite
/// is refused like unreadable text: an error line, and nothing changes.
struct QVX_DamageData {
    static constexpr std::string_view kKeySuffix = "_DamageData";

    static void SaveDamageRaw(QVX_CarController& carController, const std::string& saveName);
    static void LoadDamageRaw(QVX_CarController& carController, const std::string& saveName);
    static void SaveDamage(QVX_CarController& carController, const std::string& saveName);
    static void LoadDamage(QVX_CarController& carController, const std::string& saveName);

    /// The snapshot as it is written.
    static std::string ToJson(const QVX_Damage::DamageData& data);
    /// What a snapshot must match: a vertex count for each mesh and the number of wheels.
    struct Shape {
        std::vector<std::size_t> vertexCounts;
        std::size_t wheels = 0;
    };
    static Shape ShapeOf(const QVX_Damage& damage, QVX_CarController& carController);
    /// Empty when the text isn't a snapshot of that shape.
    static std::optional<QVX_Damage::DamageData> Parse(const std::string& text, const Shape& shape);
};

}  // namespace slipline
