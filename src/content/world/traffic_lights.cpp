#include "content/world/traffic_lights.h"

#include "content/builders/mesh_builders.h"
#include "content/world/city_plan.h"
#include "content/world/streets.h"
#include "content/world/traffic_lanes.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "traffic/lights/traffic_light.h"

namespace slipline::content {
namespace {

// Where the street furniture stands a signal's pole, and where on it the three lenses are.
constexpr float kPoleBeyondCrossing = 1.2f;  ///< m past the crossing, away from the junction.
constexpr float kPoleOutsideKerb = 0.9f;     ///< m beyond the carriageway's edge.
constexpr float kLensForward = 0.27f;        ///< m in front of the pole, towards the cars it faces.
constexpr float kLensRadius = 0.13f;         ///< A little larger than the pole's own lenses, which it covers.
constexpr float kRedHeight = 3.7f, kYellowHeight = 3.35f, kGreenHeight = 3.0f;  ///< m above the pole's foot.
constexpr float kLensGlow = 2.4f;

// The stop box across the lanes that come in.
constexpr float kBoxHeight = 3;
constexpr float kBoxDepth = 0.6f;
constexpr float kBoxShort = 0.8f;  ///< m short of the lanes' end, so that the first car waits with its nose at it.

// The cycle: red, then green, then yellow; the crossing road shows the opposite of its partner.
// Yellow is long enough for a car that is already across the stop line to clear the junction before the crossing
// road turns green.
constexpr float kRed = 30, kYellow = 4, kGreen = 20;
constexpr float kStagger = 7;  ///< s of the cycle by which each junction starts later than the one before.

Vec3 Ground(Vec2 point, float y = 0) { return {point.x, y, point.y}; }
float YawTowards(Vec2 direction) { return std::atan2(direction.x, direction.y) * kRadToDeg; }

MeshRenderer& Lens(Object& signal, const MeshRef& mesh, std::string name, float height, Color unlit) {
    auto material = std::make_shared<Material>(Material::Shader::Emissive, unlit, name);
    material->SetColor(MaterialProperty::kEmission, kBlack);
    material->SetFloat(MaterialProperty::kEmissionStrength, kLensGlow);
    material->SetFloat(MaterialProperty::kSmoothness, 0.9f);
    return signal.AddChild(std::move(name), {0, height, kLensForward}).Add<MeshRenderer>(mesh, material);
}

}  // namespace

int AddTrafficLights(Object& parent, const RoadTable& table) {
    const MeshRef lens = std::make_shared<const Mesh>(BuildSphere(kLensRadius, 10, 6));
    int count = 0;
    for (int node = 0; node < static_cast<int>(table.nodes.size()); ++node) {
        if (!IsSignalledJunction(table, node)) continue;
        const Vec2 middle = table.nodes[node].position;
        struct Approach {
            Vec2 out;
            GNV_TrafficLight* light;
        };
        std::vector<Approach> approaches;
        for (const int index : table.RoadsAt(node)) {
            const Road& road = table.roads[index];
            std::vector<Vec2> line = table.CentreLine(road);
            if (road.to == node) std::reverse(line.begin(), line.end());
            const Vec2 out = Normalized(line[1] - line[0]);
            const Vec2 right{-out.y, out.x};  // of the cars that come in along this road
            const Vec2 pole = middle + out * (table.Clearance(node) + kCrossingLength + kPoleBeyondCrossing) +
                              right * (road.Width() / 2 + kPoleOutsideKerb);
            Object& signal = parent.AddChild(fmt::format("Signal {}", count++), Ground(pole, plan::kKerbHeight),
                                             Yaw(YawTowards(out)));
            GNV_TrafficLight& light = signal.Add<GNV_TrafficLight>();
            light.redLight = Lens(signal, lens, "Red", kRedHeight, Color::Hex(0x5a1410));
            light.yellowLight = Lens(signal, lens, "Yellow", kYellowHeight, Color::Hex(0x5a4010));
            light.greenLight = Lens(signal, lens, "Green", kGreenHeight, Color::Hex(0x10402a));

            // Across the incoming half of the carriageway, at its lanes' end, in the pole's space.
            const float stop = StopDistance(table, node) - kBoxShort;
            const Vec2 boxCentre = middle + out * stop + right * (road.Width() / 4);
            Object& box = signal.AddChild("StopBox");
            box.SetPosition(Ground(boxCentre, kBoxHeight / 2));
            BoxCollider& trigger = box.Add<BoxCollider>();
            trigger.isTrigger = true;
            trigger.size = {road.Width() / 2 - 0.2f, kBoxHeight, kBoxDepth};
            light.triggerCollider = trigger;
            light.redTimer = kRed;
            light.yellowTimer = kYellow;
            light.greenTimer = kGreen;
            light.timer = std::fmod(kStagger * static_cast<float>(node), kRed + kYellow + kGreen);
            approaches.push_back({out, &light});
        }
        // The first road leads; the roads across it show its opposite, and the one facing it the opposite of those.
        GNV_TrafficLight* const lead = approaches.front().light;
        GNV_TrafficLight* across = nullptr;
        for (Approach& approach : approaches) {
            if (approach.light == lead) continue;
            if (std::abs(Dot(approach.out, approaches.front().out)) < 0.7f) {
                approach.light->waitForThisLight = *lead;
                if (!across) across = approach.light;
            }
        }
        for (Approach& approach : approaches) {
            if (approach.light == lead || approach.light->waitForThisLight || !across) continue;
            approach.light->waitForThisLight = *across;
        }
    }
    return count;
}

}  // namespace slipline::content
