#include "content/world/traffic_zones.h"

#include "traffic/lanes/dont_spawn_around.h"

namespace slipline::content {
namespace {

constexpr float kAroundPose = 20;   ///< m round a spawn point or a teleport pose.
constexpr float kLargestCell = 40;  ///< m: a challenge zone is covered by round zones over cells at most this wide.

}  // namespace

int AddNoSpawnZones(Object& parent, std::span<const CityMarker> markers) {
    int count = 0;
    const auto zone = [&](Vec3 at, float radius) {
        parent.AddChild(fmt::format("No Spawn {}", count++), at).Add<GNV_DontSpawnAround>().radius = radius;
    };
    for (const CityMarker& marker : markers) {
        switch (marker.kind) {
            case CityMarker::Kind::Spawn:
            case CityMarker::Kind::Teleport: zone(marker.position, kAroundPose); break;
            case CityMarker::Kind::Zone: {
                // Cells as square as the box allows; each round zone reaches the corners of its cell.
                const Vec2 size{marker.size.x, marker.size.z};
                const float cell = std::min({size.x, size.y, kLargestCell});
                const int across = std::max(1, static_cast<int>(std::ceil(size.x / cell)));
                const int along = std::max(1, static_cast<int>(std::ceil(size.y / cell)));
                const Vec2 step{size.x / static_cast<float>(across), size.y / static_cast<float>(along)};
                const float radius = Length(step) / 2;
                const Quat turn = Yaw(marker.yaw);
                for (int i = 0; i < across; ++i) {
                    for (int j = 0; j < along; ++j) {
                        const Vec2 local = -size / 2.f + step * Vec2(i + 0.5f, j + 0.5f);
                        zone(marker.position + turn * Vec3(local.x, 0, local.y), radius);
                    }
                }
                break;
            }
            case CityMarker::Kind::OutOfBounds:
            case CityMarker::Kind::Sea: break;
        }
    }
    return count;
}

}  // namespace slipline::content
