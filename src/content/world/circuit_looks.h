#pragma once

#include "platform/core/color.h"
#include "platform/physics/physics_material.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace slipline::content {

/// The few materials that the night circuit is drawn with; variety comes from vertex colours, so that a stretch of the
/// track costs a draw for each. The surfaces are the physics materials that tyres tell apart.
struct CircuitLooks {
    MaterialRef asphalt;   ///< The track's surface, white edge lines along both sides; u across, v along.
    MaterialRef painted;   ///< Plain colours from the vertices: kerbs, barriers, stands, towers, trees.
    MaterialRef grass;     ///< Floodlit grass beside the track.
    MaterialRef farGrass;  ///< The dark field beyond the lights, which no lamp reaches.
    MaterialRef lamp;      ///< The floodlights' faces and lit windows: cold white light of its own.
    MaterialRef accent;    ///< The barriers' light strips and the gantries' bars, in the game's accent colour.
    MaterialRef warm;      ///< Lit garages and the stands' roof lights.
    MaterialRef chevrons;  ///< Back-lit corner boards: chevrons pointing along u on a dark face, lit by themselves.

    PhysicsMaterialRef asphaltSurface;  ///< The track, its kerbs and run-off, and the barriers.
    PhysicsMaterialRef grassSurface;
};

CircuitLooks MakeCircuitLooks();

/// The circuit's colours, named once.
namespace circuit_palette {
inline const Color kKerbRed = Color::Hex(0xc42a2a);
inline const Color kKerbWhite = Color::Hex(0xe6e3dc);
inline const Color kRunOff = Color::Hex(0x4a4b4f);
inline const Color kConcrete = Color::Hex(0x9d9b95);
inline const Color kBarrierBand = Color::Hex(0x2a5fa8);
inline const Color kSteel = Color::Hex(0x3a3f46);
inline const Color kDarkSteel = Color::Hex(0x23262b);
inline const Color kRoof = Color::Hex(0x2e3138);
inline const Color kSeatA = Color::Hex(0x1f4f8f);
inline const Color kSeatB = Color::Hex(0x8f2330);
inline const Color kPitWall = Color::Hex(0x8d9096);
inline const Color kPine = Color::Hex(0x1d3324);
inline const Color kPineDark = Color::Hex(0x15261b);
inline const Color kTrunk = Color::Hex(0x3b2d22);
inline const Color kLampLight = Color::Hex(0xe9f0ff);  ///< Of the floodlights' beams.
}  // namespace circuit_palette

/// Builds flat-shaded meshes out of quads whose fronts face a given way, for the circuit's builders.
class QuadMesh {
public:
    /// Corners in order round the quad; the winding is worked out so that its front faces `outward`.
    QuadMesh& Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color, Vec2 uvA = {0, 0}, Vec2 uvB = {1, 0},
                   Vec2 uvC = {1, 1}, Vec2 uvD = {0, 1});
    /// A box from its centre, size and turn, each face its own colour-flat quad.
    QuadMesh& Box(Vec3 center, Vec3 size, Quat turn, Color color);
    /// Any other mesh, placed and painted one colour.
    QuadMesh& Part(const Mesh& part, const Mat4& placement, Color color);
    bool Empty() const { return mesh_.positions.empty(); }
    const Mesh& Peek() const { return mesh_; }
    /// Hands the mesh over, bounds refreshed, and starts a new one.
    Mesh Take();

private:
    Mesh mesh_;
};

}  // namespace slipline::content
