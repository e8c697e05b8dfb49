#include "content/world/markers.h"

#include "content/world/city_plan.h"
#include "platform/physics/collider.h"

namespace slipline::content {
namespace {

using Kind = CityMarker::Kind;
using enum Challenge;

// The boulevard's eastbound lanes, west of the first avenue: players start side by side, looking down the street to
// the central roundabout.
constexpr float kBoulevardZ = 60;
constexpr float kInnerLane = kBoulevardZ - 1.75f;
constexpr float kOuterLane = kBoulevardZ - 5.25f;
constexpr float kEast = 90;
constexpr float kWest = 270;
constexpr float kNorth = 0;
constexpr float kUnderSurface = 0.4f;  ///< m below the sea's surface, where a car counts as in the water.
constexpr float kSeaDepth = 2;         ///< m of the sea's volume, above the out-of-bounds one.

constexpr CityMarker kMarkers[] = {
    {"Spawn 0", Kind::Spawn, {-300, 0, kInnerLane}, kEast},
    {"Spawn 1", Kind::Spawn, {-308, 0, kOuterLane}, kEast},
    {"Spawn 2", Kind::Spawn, {-316, 0, kInnerLane}, kEast},
    {"Spawn 3", Kind::Spawn, {-324, 0, kOuterLane}, kEast},
    {"Spawn 4", Kind::Spawn, {-332, 0, kInnerLane}, kEast},
    {"Spawn 5", Kind::Spawn, {-340, 0, kOuterLane}, kEast},
    {"Spawn 6", Kind::Spawn, {-348, 0, kInnerLane}, kEast},

    // Top speed: the coast road's kilometre straight, from either end.
    {"Speed Zone", Kind::Zone, {0, 2, plan::kCoastZ}, 0, {1000, 6, 20}, TopSpeed},
    {"Speed Teleport 0", Kind::Teleport, {-440, 0, plan::kCoastZ - 5.6f}, kEast, {}, TopSpeed},
    {"Speed Teleport 1", Kind::Teleport, {440, 0, plan::kCoastZ + 5.6f}, kWest, {}, TopSpeed},

    // Drift: the open middle of the dock apron, between its stacks and the loose rows of containers.
    {"Drift Zone", Kind::Zone, {-90, 2, -440}, 0, {420, 6, 100}, Drift},
    {"Drift Teleport 0", Kind::Teleport, {-290, 0, -440}, kEast, {}, Drift},
    {"Drift Teleport 1", Kind::Teleport, {100, 0, -480}, kWest, {}, Drift},
    {"Drift Teleport 2", Kind::Teleport, {-130, 0, -425}, kEast, {}, Drift},

    // Jump: the three lanes of ramps in the lot, run up from the south.
    {"Jump Zone", Kind::Zone, {-512, 3, -70}, 0, {145, 12, 360}, Jump},
    {"Jump Teleport 0", Kind::Teleport, {-512, 0, -245}, kNorth, {}, Jump},
    {"Jump Teleport 1", Kind::Teleport, {-462, 0, -245}, kNorth, {}, Jump},
    {"Jump Teleport 2", Kind::Teleport, {-562, 0, -245}, kNorth, {}, Jump},

    // Destruction: the prop yard, approached from the west along the apron.
    {"Destruction Zone", Kind::Zone, {280, 2, -460}, 0, {170, 6, 90}, Destruction},
    {"Destruction Teleport 0", Kind::Teleport, {195, 0, -428}, kEast, {}, Destruction},
    {"Destruction Teleport 1", Kind::Teleport, {195, 0, -470}, kEast, {}, Destruction},

    // The sea, from a little under its surface: a car that drives or falls in is sent to a challenge from here.
    {"Sea", Kind::Sea, {0, plan::kSeaLevel - kUnderSurface - kSeaDepth / 2, 0}, 0, {8000, kSeaDepth, 8000}},
    // Under the sea: a car that falls in lands here, below every beach and the quay's foot.
    {"Out Of Bounds", Kind::OutOfBounds, {0, -28, 0}, 0, {8000, 50, 8000}},
};

}  // namespace

std::span<const CityMarker> CityMarkers() { return kMarkers; }

Object& AddCityMarkers(Scene& scene) {
    Object& root = scene.Add("Markers");
    for (const CityMarker& marker : kMarkers) {
        Object& object = root.AddChild(std::string(marker.name), marker.position, Yaw(marker.yaw));
        if (marker.kind == Kind::Zone || marker.kind == Kind::OutOfBounds || marker.kind == Kind::Sea) {
            auto& box = object.Add<BoxCollider>();
            box.size = marker.size;
            box.isTrigger = true;
        }
    }
    return root;
}

}  // namespace slipline::content
