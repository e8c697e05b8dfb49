/*
 * Stores tyre marks as linked sections in a fixed ring per ground and turns them into quad strips.
 * The manager routes a wheel's mark to the mesh of its ground; the returned counter goes back in
 * as lastIndex on the next call, which is how sections link up. Adding a mark only changes the
 * ring and sets a flag, and the late frame rebuilds the mesh, directly or through a job. Counters
 * keep growing while slots are reused, so a link must be checked against the counter before its
 * section is read.
 */
#include "vehicle/effects/skidmarks.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/routine.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/settings/ground_materials.h"

namespace slipline {
namespace {

constexpr float kLongestQuad = 10;  ///< m: sections further apart than this are not joined.

// Compares the squared length, so a vector shorter than 0.00001 counts as zero.
bool IsZero(Vec3 v) { return LengthSquared(v) < 1e-10f; }

// Takes the ring by value and shares ownership of the flag, so neither depends on the component
// while the job runs. The flag is read once, before the build starts; a job cancelled by then
// returns empty arrays.
QVX_Skidmarks::MeshArrays BuildJob(std::vector<QVX_Skidmarks::MarkSection> ring, int numMarks, int maxMarks,
                                   std::shared_ptr<std::atomic<bool>> cancelled) {
    if (cancelled && *cancelled) return {};
    return QVX_Skidmarks::BuildArrays(ring, numMarks, maxMarks);
}

}  // namespace

// One mesh

void QVX_Skidmarks::OnCreate() {
    // Sections hold world positions that go into the mesh unchanged, so the object has to sit at
    // the origin, unrotated.
    object.SetPose({});
    // At least one slot is made even if maxMarks is 0 or less, since AddSkidMark divides by the
    // ring size.
    skidmarks.assign(static_cast<std::size_t>(std::max(maxMarks, 1)), MarkSection{});
    meshFilter = object.Get<MeshRenderer>();
    if (MeshRenderer* const renderer = meshFilter) renderer->EditMesh().name = object.name;
    updated = false;
    asyncDrawing = false;
}

void QVX_Skidmarks::OnEnable() {
    // A draw that never reached its end would leave this set, and OnLateFrame would then start no
    // further job.
    asyncDrawing = false;
    updated = false;
}

void QVX_Skidmarks::OnDisable() {
    asyncDrawing = false;
    updated = false;
}

// Ends in one of three ways: -1 for input it rejects, lastIndex unchanged when the wheel has
// barely moved, or the counter of a newly written section. Intensity above 1 is capped, but a
// negative one is rejected.
int QVX_Skidmarks::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, float width, int lastIndex) {
    if (intensity > 1) intensity = 1;
    if (intensity < 0) return -1;
    if (IsZero(pos) || IsZero(normal)) return -1;
    if (skidmarks.empty()) return -1;
    const auto slotOf = [this](int counter) {
        return static_cast<std::size_t>(counter % static_cast<int>(skidmarks.size()));
    };
    // The default 0.04 m² means 0.2 m: a point 0.15 m further on gives about 0.023 and adds
    // nothing, so slow wheels do not use up the ring.
    if (lastIndex > 0 && LengthSquared(pos - skidmarks[slotOf(lastIndex)].pos) < minDistance) return lastIndex;

    // Once the ring is full this overwrites the oldest section: with 1024 slots, counter 1500 goes
    // into slot 476.
    MarkSection& section = skidmarks[slotOf(numMarks)];
    section.pos = pos + normal * groundOffset;
    section.normal = normal;
    section.intensity = intensity;
    section.lastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& previous = skidmarks[slotOf(lastIndex)];
        // The direction of travel crossed with the ground normal points sideways, and half the
        // width goes to each side: a 0.2 m mark has its edges 0.1 m from the centre.
        const Vec3 across = Normalized(Cross(section.pos - previous.pos, normal));
        section.tangent = Vec4(across, 1);
        section.posl = section.pos + across * (width / 2);
        section.posr = section.pos - across * (width / 2);
        if (previous.lastIndex == -1) {
            // A strip's first quad has no length: its start takes the edges of its end.
            previous.tangent = section.tangent;
            previous.posl = section.posl;
            previous.posr = section.posr;
        }
    }
    updated = true;
    return numMarks++;
}

// Counts the quads first and fills them second, so the arrays are allocated once at their final
// size. It reads nothing but its arguments, which is what lets a worker run it.
QVX_Skidmarks::MeshArrays QVX_Skidmarks::BuildArrays(const std::vector<MarkSection>& ring, int numMarks, int maxMarks) {
    MeshArrays arrays;
    const int size = std::min<int>(maxMarks, static_cast<int>(ring.size()));
    if (size <= 0) return arrays;
    const int last = std::min(numMarks, size);
    // A section is joined only while its predecessor is still in the ring. With 1024 slots and
    // numMarks at 1500, lastIndex must be above 476. The separate test for -1 is needed while the
    // ring is filling: at numMarks 1000 the limit is -24, which -1 would pass.
    const auto drawn = [&](const MarkSection& section) {
        return section.lastIndex != -1 && section.lastIndex > numMarks - size;
    };
    std::size_t quads = 0;
    for (int i = 0; i < last; ++i) quads += drawn(ring[static_cast<std::size_t>(i)]) ? 1 : 0;

    arrays.vertices.assign(quads * 4, kZero);
    arrays.normals.assign(quads * 4, kZero);
    arrays.tangents.assign(quads * 4, Vec4(0));
    arrays.colors.assign(quads * 4, Color{0, 0, 0, 0});
    arrays.uvs.assign(quads * 4, Vec2(0));
    arrays.triangles.assign(quads * 6, 0);
    std::size_t b = 0;
    for (int i = 0; i < last; ++i) {
        const MarkSection& current = ring[static_cast<std::size_t>(i)];
        if (!drawn(current)) continue;
        const MarkSection& previous = ring[static_cast<std::size_t>(current.lastIndex % size)];
        const std::size_t g = b * 4, t = b * 6;
        // Advanced before the checks below, because the counting pass included this quad. One
        // skipped there keeps its zeroed indices, and triangles with three equal corners draw
        // nothing.
        ++b;
        if (IsZero(previous.pos) || IsZero(previous.normal) || Distance(current.pos, previous.pos) >= kLongestQuad)
            continue;
        arrays.vertices[g] = previous.posl;
        arrays.vertices[g + 1] = previous.posr;
        arrays.vertices[g + 2] = current.posl;
        arrays.vertices[g + 3] = current.posr;
        arrays.normals[g] = arrays.normals[g + 1] = previous.normal;
        arrays.normals[g + 2] = arrays.normals[g + 3] = current.normal;
        arrays.tangents[g] = arrays.tangents[g + 1] = previous.tangent;
        arrays.tangents[g + 2] = arrays.tangents[g + 3] = current.tangent;
        // Black at both ends with the intensity as alpha, so the mark fades evenly from one
        // section to the next.
        arrays.colors[g] = arrays.colors[g + 1] = Color{0, 0, 0, previous.intensity};
        arrays.colors[g + 2] = arrays.colors[g + 3] = Color{0, 0, 0, current.intensity};
        arrays.uvs[g] = {0, 0};
        arrays.uvs[g + 1] = {1, 0};
        arrays.uvs[g + 2] = {0, 1};
        arrays.uvs[g + 3] = {1, 1};
        const auto v = static_cast<std::uint32_t>(g);
        // Two triangles, 0-2-1 and 2-3-1, share the diagonal and are wound the same way, so both
        // face the same side.
        arrays.triangles[t] = v;
        arrays.triangles[t + 1] = v + 2;
        arrays.triangles[t + 2] = v + 1;
        arrays.triangles[t + 3] = v + 2;
        arrays.triangles[t + 4] = v + 3;
        arrays.triangles[t + 5] = v + 1;
    }
    return arrays;
}

void QVX_Skidmarks::Write(const MeshArrays& arrays) {
    MeshRenderer* const renderer = meshFilter;
    if (!renderer) return;
    Mesh& mesh = renderer->EditMesh();
    mesh.positions = arrays.vertices;
    mesh.normals = arrays.normals;
    mesh.subMeshes.assign(1, arrays.triangles);
    mesh.colors = arrays.colors;
    mesh.uvs = arrays.uvs;
    mesh.Changed();
}

const Mesh* QVX_Skidmarks::CurrentMesh() const {
    const MeshRenderer* const renderer = meshFilter;
    return renderer ? renderer->SharedMesh().get() : nullptr;
}

void QVX_Skidmarks::DrawRaw() { Write(BuildArrays(skidmarks, numMarks, maxMarks)); }

Routine QVX_Skidmarks::Draw() {
    asyncDrawing = true;
    // One flag serves all draws of this component and is made on first use.
    if (!cancellationTokenSource) cancellationTokenSource = std::make_shared<std::atomic<bool>>(false);
    // The job reads a copy of the ring, so marks added meanwhile never tear what it builds.
    std::vector<MarkSection> ring = skidmarks;
    auto job = RunJob(&BuildJob, std::move(ring), numMarks, maxMarks, cancellationTokenSource);
    const MeshArrays arrays = co_await job;
    if (*cancellationTokenSource) co_return;
    Write(arrays);
    asyncDrawing = false;
}

// Draws at most once a frame, however many marks were added, and does nothing when the ring has
// not changed.
void QVX_Skidmarks::OnLateFrame() {
    if (!updated) return;
    updated = false;
    if (!QVX_SceneManager::mutlithreadingSupported()) {
        DrawRaw();
    } else if (!asyncDrawing) {
        StartRoutine(Draw());
    }
}

void QVX_Skidmarks::OnDestroy() {
    // Made here if no draw has run yet, so that the flag is there to be set.
    if (!cancellationTokenSource) cancellationTokenSource = std::make_shared<std::atomic<bool>>(false);
    *cancellationTokenSource = true;
}

// The service

void QVX_SkidmarksManager::OnCreate() {
    const QVX_GroundMaterials* const table = QVXGroundMaterials();
    const std::size_t rows = table ? table->frictions.size() : 0;
    // Both lists get a place for each ground row. A row without a skidmark template keeps a null
    // mesh, so that groundIndex still fits the rows after it.
    skidmarks.assign(rows, {});
    skidmarksIndexes.assign(rows, 0);
    for (std::size_t i = 0; i < rows; ++i) {
        const QVX_GroundMaterials::GroundMaterialFrictions& row = table->frictions[i];
        if (!row.skidmark) continue;
        Object& made = row.skidmark.Instantiate(Pose{});
        made.name += "_" + (row.groundMaterial ? row.groundMaterial->name : std::string("Default"));
        made.SetParent(&object, Keep::WorldPose);
        skidmarks[i] = made.Get<QVX_Skidmarks>();
    }
}

int QVX_SkidmarksManager::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, float width, int lastIndex,
                                      int groundIndex) {
    // Counters belong to one mesh, so a lastIndex from the former ground would point at an
    // unrelated section here. Going from ground 0 to ground 2 with lastIndex 37, the first call
    // returns -1 and the next one starts a strip in mesh 2.
    if (groundIndex != _lastGroundIndex) {
        _lastGroundIndex = groundIndex;
        return -1;
    }
    if (groundIndex < 0 || static_cast<std::size_t>(groundIndex) >= skidmarks.size()) return -1;
    QVX_Skidmarks* const mesh = skidmarks[static_cast<std::size_t>(groundIndex)];
    if (!mesh) return -1;
    const int added = mesh->AddSkidMark(pos, normal, intensity, width, lastIndex);
    skidmarksIndexes[static_cast<std::size_t>(groundIndex)] = added;
    return added;
}

void QVX_SkidmarksManager::CleanSkidmarks() {
    for (std::size_t i = 0; i < skidmarks.size(); ++i) CleanSkidmarks(static_cast<int>(i));
}

void QVX_SkidmarksManager::CleanSkidmarks(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= skidmarks.size()) return;
    if (QVX_Skidmarks* const mesh = skidmarks[static_cast<std::size_t>(index)]) {
        // With the counter at 0, BuildArrays visits no slot and the mesh comes out empty. The old
        // sections stay in the ring until overwritten, and the visible marks go at the next draw,
        // which the flag requests.
        mesh->numMarks = 0;
        mesh->updated = true;
    }
}

}  // namespace slipline
