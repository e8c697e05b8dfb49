/*
 * Puts together the circuit at night: the air, the track with its navigation, the gantries and
 * checkpoints, the surroundings and the lights. One set of looks is made first and handed to the
 * builders. SetTheNight() fills the shared Environment and must run before the moon is added,
 * which reads its direction, colour and strength from there. The CircuitWorld returned holds
 * pointers into the scene's objects, so it is of use only while they exist.
 */
#include "content/world/circuit.h"

#include <fmt/format.h>

#include "content/world/circuit_grounds.h"
#include "content/world/circuit_looks.h"
#include "content/world/circuit_plan.h"
#include "content/world/circuit_track.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"

namespace slipline::content {
namespace {

/// A clear night: a deep blue sky over a faint glow of a town beyond the horizon, a pale moon, and dark air that
/// swallows what the floodlights don't reach.
void SetTheNight() {
    Environment& air = Shared<Environment>();
    // Starts from the defaults, so that no setting of an earlier world's air stays behind.
    air = {};
    air.skyZenith = Color::Hex(0x03050c);
    air.skyHorizon = Color::Hex(0x1d2033);
    air.ground = Color::Hex(0x07080b);
    air.sunDirection = Normalized(Vec3{0.35f, 0.55f, -0.6f});
    air.sunColor = Color::Hex(0x8ea2d8);
    air.sunIntensity = 0.28f;
    air.ambientSky = Color::Hex(0x27324d);
    air.ambientGround = Color::Hex(0x121317);
    air.ambientIntensity = 0.55f;
    air.fogStart = 90;
    air.fogEnd = 620;
}

/// Baked for a car kept well inside the asphalt: paths run along the track, clear of the run-off.
NavMeshBuildSettings TrackNavigation() {
    // Baking trims the walkable ground by this radius, so paths keep 1.5 m more than the barrier
    // gap from its edge.
    return {.agentRadius = circuit::kBarrierGap + 1.5f,
            .agentHeight = 1.5f,
            .agentClimb = 0.3f,
            .agentSlope = 30,
            .cellSize = 0.5f,
            .cellHeight = 0.1f,
            .minRegionArea = 40};
}

}  // namespace

CircuitWorld BuildCircuitWorld(Scene& scene) {
    SetTheNight();
    const CircuitLooks looks = MakeCircuitLooks();

    CircuitWorld world;
    Object& track = scene.Add("Track");
    BuildTrack(track, looks);
    BuildCornerBoards(scene.Add("Corner Boards"), looks);
    world.navigation = &track.Add<NavMeshSurface>();
    world.navigation->settings = TrackNavigation();

    Object& gantries = scene.Add("Gantries");
    BuildGantries(gantries, looks);
    for (int index = 0; index < circuit::kCheckpoints; ++index) {
        const circuit::TrackPoint at = circuit::At(circuit::CheckpointAlong(index));
        // Added in index order, so world.checkpoints[i] is checkpoint i; each stands half a metre
        // above the track and faces along it.
        world.checkpoints.push_back(&gantries.AddChild(fmt::format("Checkpoint {}", index),
                                                       at.position + kUp * (circuit::kTrackTop + 0.5f),
                                                       LookRotation(at.forward)));
    }

    BuildCircuitField(scene, looks);
    BuildFloodlights(scene, looks);
    BuildCircuitBuildings(scene, looks);

    // sunDirection points up towards the moon, while the light shines the other way, hence the
    // minus.
    Object& moon = scene.Add("Moon", {{}, LookRotation(-Shared<Environment>().sunDirection)});
    moon.Add<Light>(Light::Type::Directional, Shared<Environment>().sunColor, Shared<Environment>().sunIntensity);
    PostProcessVolume& grading = scene.Add("Grading").Add<PostProcessVolume>();
    grading.bloomIntensity = 0.85f;
    grading.bloomThreshold = 0.62f;
    grading.contrast = 1.1f;
    grading.saturation = 1.08f;
    grading.vignette = 0.3f;
    return world;
}

}  // namespace slipline::content
