#include "content/world/circuit_track.h"

#include <fmt/format.h>

#include "content/world/circuit_plan.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace slipline::content {
namespace {

using namespace circuit;
using namespace circuit_palette;

constexpr int kSectionSamples = 24;                   ///< Samples of the centre line in one section of the track.
constexpr float kLinesRepeat = 14;                    ///< m of track that one repeat of the asphalt's texture covers.
constexpr float kKerbTurn = 1 / 90.f;                 ///< 1/m: corners tighter than this have kerbs.
constexpr float kKerbRise = 0.04f;                    ///< m above the asphalt.
constexpr float kPaintRise = 0.012f;                  ///< m: the start line's paint, over the asphalt.
constexpr float kBandFrom = 0.62f;                    ///< m up the barrier's face where its painted band begins.
constexpr float kStripLow = 0.8f, kStripHigh = 0.9f;  ///< m: the light strip along the barrier's face.
constexpr float kBarrierFace = kHalfWidth + kBarrierGap;
constexpr float kFenceHeight = 2.8f;  ///< m: the catch fence on the barrier, which no car clears.
constexpr float kFenceInset = 0.3f;   ///< m behind the barrier's face.

Vec3 Across(const TrackPoint& point, float offset, float height) {
    return point.position + point.right * offset + kUp * height;
}

/// A renderer of a mesh under `parent`; static, so that it is merged with its neighbours. Under a faint moon a still
/// thing's shadow isn't worth its draw in the shadow pass, so none casts one.
void Draw(Object& parent, std::string name, Mesh mesh, const MaterialRef& look) {
    if (mesh.positions.empty()) return;
    Object& holder = parent.AddChild(std::move(name));
    MeshRenderer& renderer = holder.Add<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), look);
    renderer.isStatic = true;
    renderer.castShadows = false;
}

/// Gathers triangles into one collider for the whole lap: a seam between two colliders would catch a sphere swept
/// along the road, as the chase camera's is.
class LapCollider {
public:
    void Add(const Mesh& mesh) {
        const auto first = static_cast<std::uint32_t>(mesh_->vertices.size());
        mesh_->vertices.insert(mesh_->vertices.end(), mesh.positions.begin(), mesh.positions.end());
        for (const std::uint32_t index : mesh.subMeshes.front()) mesh_->indices.push_back(first + index);
    }
    void Build(Object& parent, std::string name, const PhysicsMaterialRef& surface) {
        MeshCollider& collider = parent.AddChild(std::move(name)).Add<MeshCollider>();
        collider.mesh = std::move(mesh_);
        collider.material = surface;
    }

private:
    std::shared_ptr<CollisionMesh> mesh_ = std::make_shared<CollisionMesh>();
};

/// One stretch between two samples of the centre line, on one side (-1 left, +1 right) of it.
struct Side {
    const TrackPoint& from;
    const TrackPoint& to;
    float sign;

    Vec3 From(float offset, float height) const { return Across(from, sign * offset, height); }
    Vec3 To(float offset, float height) const { return Across(to, sign * offset, height); }
    /// A flat strip between two offsets at one height, facing up.
    void Flat(QuadMesh& mesh, float inner, float outer, float height, Color color) const {
        mesh.Quad(From(inner, height), To(inner, height), To(outer, height), From(outer, height), kUp, color);
    }
    /// An upright face at one offset between two heights, facing towards the centre line (`inwards`) or away.
    void Upright(QuadMesh& mesh, float offset, float low, float high, bool inwards, Color color) const {
        const Vec3 facing = (inwards ? -sign : sign) * from.right;
        mesh.Quad(From(offset, low), To(offset, low), To(offset, high), From(offset, high), facing, color);
    }
};

/// What one section is made of, by look and by surface.
struct SectionMeshes {
    QuadMesh asphalt, ground, barrier, strip;
    QuadMesh fence;       ///< Drawn: its posts and rails.
    QuadMesh fenceSolid;  ///< Touched: a sheer face up to its top.
};

void AddStretch(const TrackPoint& from, const TrackPoint& to, float toAlong, int index, SectionMeshes& out) {
    // The asphalt, its texture running on along the lap.
    const float v0 = from.along / kLinesRepeat, v1 = toAlong / kLinesRepeat;
    out.asphalt.Quad(Across(from, -kHalfWidth, kTrackTop), Across(to, -kHalfWidth, kTrackTop),
                     Across(to, kHalfWidth, kTrackTop), Across(from, kHalfWidth, kTrackTop), kUp, kWhite, {0, v0},
                     {0, v1}, {1, v1}, {1, v0});
    const bool corner = std::max(std::abs(from.turn), std::abs(to.turn)) > kKerbTurn;
    for (const float sign : {-1.f, 1.f}) {
        const Side side{from, to, sign};
        side.Flat(out.ground, kHalfWidth, kBarrierFace, kTrackTop, kRunOff);
        if (corner)
            side.Flat(out.ground, kHalfWidth, kHalfWidth + kKerbWidth, kTrackTop + kKerbRise,
                      index % 2 ? kKerbRed : kKerbWhite);
        // The barrier: a concrete wall with a painted band, a light strip along its face, and a top and a back.
        const Color band = (index / 2) % 2 ? kBarrierBand : kKerbWhite;
        side.Upright(out.barrier, kBarrierFace, 0, kBandFrom, true, kConcrete);
        side.Upright(out.barrier, kBarrierFace, kBandFrom, kBarrierHeight, true, band);
        side.Flat(out.barrier, kBarrierFace, kBarrierFace + kBarrierThickness, kBarrierHeight, kConcrete);
        side.Upright(out.barrier, kBarrierFace + kBarrierThickness, 0, kBarrierHeight, false, kConcrete);
        side.Upright(out.strip, kBarrierFace - 0.01f, kStripLow, kStripHigh, true, kWhite);
        // The catch fence: a post every other sample and two rails, and a face that stops a car that climbs the wall.
        const float fence = kBarrierFace + kFenceInset;
        if (index % 2 == 0) {
            out.fence.Box(side.From(fence, (kBarrierHeight + kFenceHeight) / 2),
                          {0.08f, kFenceHeight - kBarrierHeight, 0.08f}, LookRotation(from.forward), kSteel);
        }
        for (const float rail : {kFenceHeight - 0.06f, (kBarrierHeight + kFenceHeight) / 2}) {
            side.Upright(out.fence, fence, rail - 0.04f, rail + 0.04f, true, kSteel);
            side.Upright(out.fence, fence + 0.005f, rail - 0.04f, rail + 0.04f, false, kSteel);
        }
        side.Upright(out.fenceSolid, fence, kBarrierHeight, kFenceHeight, true, kSteel);
    }
}

/// Chequers across the track at the start line, and a white bar in front of each slot of the grid.
Mesh StartMarkings() {
    QuadMesh paint;
    constexpr float kSquare = 0.7f;
    constexpr int kRows = 2;
    const int columns = static_cast<int>(2 * kHalfWidth / kSquare);
    for (int row = 0; row < kRows; ++row) {
        const TrackPoint from = At(kStartAlong + kSquare * static_cast<float>(row));
        const TrackPoint to = At(kStartAlong + kSquare * static_cast<float>(row + 1));
        for (int column = 0; column < columns; ++column) {
            const float a = -kHalfWidth + kSquare * static_cast<float>(column), b = a + kSquare;
            const Color color = (row + column) % 2 ? kKerbWhite : Color::Hex(0x111214);
            paint.Quad(Across(from, a, kTrackTop + kPaintRise), Across(to, a, kTrackTop + kPaintRise),
                       Across(to, b, kTrackTop + kPaintRise), Across(from, b, kTrackTop + kPaintRise), kUp, color);
        }
    }
    constexpr float kBarWidth = 2.6f, kBarLength = 0.25f, kNoseGap = 2.6f;
    for (const Pose& slot : GridSlots()) {
        const Vec3 forward = slot.rotation * kForward;
        const Vec3 right = slot.rotation * kRight;
        const Vec3 centre = slot.position + forward * kNoseGap + kUp * kPaintRise;
        const Vec3 half = right * (kBarWidth / 2);
        paint.Quad(centre - half, centre - half + forward * kBarLength, centre + half + forward * kBarLength,
                   centre + half, kUp, kKerbWhite);
    }
    return paint.Take();
}

}  // namespace

void BuildTrack(Object& root, const CircuitLooks& looks) {
    const std::span<const TrackPoint> line = Centreline();
    const int count = static_cast<int>(line.size());
    LapCollider surface, barriers;
    for (int first = 0, section = 0; first < count; first += kSectionSamples, ++section) {
        SectionMeshes meshes;
        for (int i = first; i < std::min(first + kSectionSamples, count); ++i) {
            const bool closing = i + 1 == count;
            AddStretch(line[i], line[(i + 1) % count], closing ? LapLength() : line[i + 1].along, i, meshes);
        }
        surface.Add(meshes.asphalt.Peek());
        surface.Add(meshes.ground.Peek());
        barriers.Add(meshes.barrier.Peek());
        barriers.Add(meshes.fenceSolid.Peek());
        Object& holder = root.AddChild(fmt::format("Section {}", section));
        Draw(holder, "Asphalt", meshes.asphalt.Take(), looks.asphalt);
        Draw(holder, "Run-off", meshes.ground.Take(), looks.painted);
        Draw(holder, "Barriers", meshes.barrier.Take(), looks.painted);
        Draw(holder, "Light Strips", meshes.strip.Take(), looks.accent);
        Draw(holder, "Catch Fence", meshes.fence.Take(), looks.painted);
    }
    surface.Build(root, "Track Surface", looks.asphaltSurface);
    barriers.Build(root, "Barrier Surface", looks.asphaltSurface);
    Draw(root, "Start Markings", StartMarkings(), looks.painted);
}

void BuildCornerBoards(Object& root, const CircuitLooks& looks) {
    constexpr float kTightTurn = 1 / 45.f;  ///< 1/m: corners tighter than this have boards.
    constexpr int kEvery = 4;               ///< Samples between boards along a corner.
    constexpr Vec2 kBoard{4, 1.1f};         ///< m along and up.
    constexpr float kBottom = 1.5f;         ///< m above the ground, clear of the barrier.
    const float offset = kBarrierFace + kBarrierThickness + 0.4f;
    QuadMesh faces, posts;
    const std::span<const TrackPoint> line = Centreline();
    for (std::size_t i = 0; i < line.size(); i += kEvery) {
        const TrackPoint& at = line[i];
        if (std::abs(at.turn) < kTightTurn) continue;
        const float sign = at.turn < 0 ? 1.f : -1.f;  // the outside of the corner
        const Vec3 base = at.position + at.right * (sign * offset);
        const Vec3 half = at.forward * (kBoard.x / 2);
        const Vec3 low = kUp * kBottom, high = kUp * (kBottom + kBoard.y);
        faces.Quad(base - half + low, base + half + low, base + half + high, base - half + high, -sign * at.right,
                   kWhite, {0, 0}, {1, 0}, {1, 1}, {0, 1});
        for (const float end : {-1.f, 1.f}) {
            posts.Box(base + at.forward * (end * (kBoard.x / 2 - 0.3f)) + at.right * (sign * 0.08f) +
                          kUp * ((kBottom + kBoard.y) / 2),
                      {0.1f, kBottom + kBoard.y, 0.1f}, LookRotation(at.forward), kSteel);
        }
    }
    Draw(root, "Corner Boards", faces.Take(), looks.chevrons);
    Draw(root, "Board Posts", posts.Take(), looks.painted);
}

void BuildGantries(Object& root, const CircuitLooks& looks) {
    constexpr float kHeight = 6.5f;
    constexpr float kPost = 0.45f;
    constexpr float kBeamDepth = 0.9f, kBeamHeight = 1.1f;
    const float span = 2 * (kBarrierFace + kBarrierThickness + kPost);
    for (int index = 0; index < kCheckpoints; ++index) {
        const TrackPoint at = At(CheckpointAlong(index));
        const Quat facing = LookRotation(at.forward);
        QuadMesh steel, bars;
        for (const float sign : {-1.f, 1.f}) {
            steel.Box(Across(at, sign * span / 2, kHeight / 2), {kPost, kHeight, kPost}, facing, kSteel);
        }
        const Vec3 beam = at.position + kUp * (kHeight + kBeamHeight / 2);
        steel.Box(beam, {span + kPost, kBeamHeight, kBeamDepth}, facing, kDarkSteel);
        // A light bar along both faces of the beam, seen coming and going.
        for (const float face : {-1.f, 1.f}) {
            bars.Box(beam + at.forward * (face * (kBeamDepth / 2 + 0.02f)), {span - 1, 0.22f, 0.04f}, facing, kWhite);
        }
        if (index == 0) {
            // The start's chequered banner hangs below the beam.
            constexpr float kSquare = 0.6f;
            const int columns = static_cast<int>(span / kSquare) - 2;
            for (int row = 0; row < 2; ++row) {
                for (int column = 0; column < columns; ++column) {
                    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * kSquare;
                    const float y = kHeight - kSquare * (static_cast<float>(row) + 0.5f);
                    const Color color = (row + column) % 2 ? kKerbWhite : Color::Hex(0x111214);
                    steel.Box(Across(at, x, y), {kSquare, kSquare, 0.05f}, facing, color);
                }
            }
        }
        Object& gantry = root.AddChild(fmt::format("Gantry {}", index));
        Draw(gantry, "Frame", steel.Take(), looks.painted);
        Draw(gantry, "Light Bars", bars.Take(), looks.accent);
    }
}

}  // namespace slipline::content
