/*
 * Decides what a view draws and in which order. StaticBatches::Update merges static renderers into
 * world-space meshes by area, and does so again only when a hash of its inputs changes. Add and
 * AddCasters each refill a scratch list with the sub-meshes that pass the culling tests; Group
 * then turns that list into draw items whose matrices lie side by side in one shared instance
 * array. Both append to what the queue already holds, so a new view has to start with Clear.
 */
#include "platform/render/render_queue.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/render/mesh_renderer.h"

namespace slipline {
namespace {

// Its sign tells whether a matrix mirrors: a scale of (-1, 1, 1) gives -1, but (-1, -1, 1) gives
// +1, as two flips make a rotation.
float Determinant3(const Mat4& matrix) { return glm::determinant(Mat3(matrix)); }

// The shifted copies of the old hash make order count, so the same values mixed in another order
// normally end in another hash.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

}  // namespace

// A clip-space point is inside when -w <= x <= w, and the same for y and z. Row 3 plus row 0,
// dotted with a world point, is w + x, which is at least 0 on the inner side of the left plane;
// the other five follow the same way. The matrix is indexed column first, hence m[column][row].
Frustum Frustum::FromMatrix(const Mat4& m) {
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    Frustum frustum;
    frustum.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& plane : frustum.planes) {
        const float length = Length(Vec3(plane));
        if (length > 0) plane /= length;
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.IsEmpty()) return false;
    for (const Vec4& plane : planes) {
        // The corner furthest along the plane's normal.
        const Vec3 corner{plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                          plane.z >= 0 ? box.max.z : box.min.z};
        // If even this corner lies behind the plane, the whole box does. A box near an edge of the
        // volume can miss it and still pass, so the test may keep too much but doesn't drop a
        // visible box.
        if (Dot(Vec3(plane), corner) + plane.w < 0) return false;
    }
    return true;
}

bool StaticBatches::Update(const std::vector<const MeshRenderer*>& renderers) {
    std::uint64_t signature = renderers.size();
    for (const MeshRenderer* renderer : renderers) {
        signature = Mix(signature, renderer->Life().Generation());
        signature = Mix(signature, reinterpret_cast<std::uintptr_t>(renderer->SharedMesh().get()));
        // The version goes in beside the address, so a mesh that reports a change in place also
        // causes a rebuild.
        signature = Mix(signature, renderer->SharedMesh() ? renderer->SharedMesh()->Version() : 0);
        signature = Mix(signature, renderer->object.WorldPoseVersion());
        for (const MaterialRef& material : renderer->SharedMaterials()) {
            signature = Mix(signature, reinterpret_cast<std::uintptr_t>(material.get()));
        }
    }
    if (signature == signature_) return false;
    signature_ = signature;
    batches_.clear();

    // Keyed by area, material, shadow casting and layer; a std::map keeps the order the same from run to run.
    using Key = std::tuple<int, int, const Material*, bool, int>;
    std::map<Key, std::size_t> index;
    std::vector<std::shared_ptr<Mesh>> building;
    for (const MeshRenderer* renderer : renderers) {
        const Mesh* const mesh = renderer->SharedMesh().get();
        if (!mesh) continue;
        const Mat4& matrix = renderer->object.Matrix();
        const Vec3 center = renderer->WorldBounds().Center();
        // A renderer goes whole into the cell of its centre, so a batch can reach past its cell.
        // With 64 m cells a centre at x = 70 falls in cell 1 and one at -10 in cell -1; plain
        // truncation would put -10 in cell 0.
        const int cellX = FloorToInt(center.x / cellSize), cellZ = FloorToInt(center.z / cellSize);
        // The inverse transpose keeps normals at right angles to their surface under uneven scale.
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(matrix)));
        const bool mirrored = Determinant3(matrix) < 0;
        for (std::size_t sub = 0; sub < mesh->subMeshes.size(); ++sub) {
            const Material* const material = renderer->MaterialFor(sub);
            if (!material || mesh->subMeshes[sub].empty()) continue;
            const Key key{cellX, cellZ, material, renderer->castShadows, renderer->object.Layer()};
            // The stored number is a position in both building and batches_, which grow together
            // and must stay in step.
            auto [found, added] = index.try_emplace(key, batches_.size());
            if (added) {
                // Sub-meshes beyond the material list use its last entry. The list must not be
                // empty, or size() - 1 would wrap round.
                const std::size_t slot = std::min(sub, renderer->SharedMaterials().size() - 1);
                building.push_back(std::make_shared<Mesh>());
                batches_.push_back({building.back(), renderer->SharedMaterials()[slot], renderer->castShadows,
                                    renderer->object.Layer()});
            }
            Mesh& into = *building[found->second];
            std::vector<std::uint32_t>& indices = into.SubMesh(0);
            const std::uint32_t base = static_cast<std::uint32_t>(into.positions.size());
            // Only the vertices that this sub-mesh uses are copied.
            std::vector<std::uint32_t> remap(mesh->positions.size(), ~0u);
            const auto& source = mesh->subMeshes[sub];
            std::uint32_t next = base;
            for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
                std::array<std::uint32_t, 3> corners{source[i], source[i + 1], source[i + 2]};
                // A triangle with an index past the vertex list is dropped whole, before any
                // corner is copied.
                if (corners[0] >= remap.size() || corners[1] >= remap.size() || corners[2] >= remap.size()) continue;
                // Baking a mirroring matrix into the positions turns the winding round; swapping
                // two corners turns it back, so batches are queued as not mirrored.
                if (mirrored) std::swap(corners[1], corners[2]);
                for (const std::uint32_t corner : corners) {
                    // With a base of 100 the source corners 7, 9, 7 become 100, 101, 100: the
                    // first use copies the vertex and later ones share it.
                    if (remap[corner] == ~0u) {
                        remap[corner] = next++;
                        into.positions.push_back(Vec3(matrix * Vec4(mesh->positions[corner], 1)));
                        into.normals.push_back(
                            corner < mesh->normals.size() ? Normalized(normalMatrix * mesh->normals[corner]) : kUp);
                        into.uvs.push_back(corner < mesh->uvs.size() ? mesh->uvs[corner] : Vec2{});
                        into.colors.push_back(corner < mesh->colors.size() ? mesh->colors[corner] : kWhite);
                    }
                    indices.push_back(remap[corner]);
                }
            }
        }
    }
    for (const auto& mesh : building) mesh->Changed();
    return true;
}

void RenderQueue::Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    candidates_.clear();
}

// An eye inside the box is at distance 0 and passes the tests of reach and size. The distance is
// written only once the box has passed the frustum.
bool RenderQueue::Visible(const ViewSetup& view, const Bounds& bounds, float cullDistance, float& distance) const {
    if (!view.frustum.Intersects(bounds)) return false;
    distance = Distance(view.eye, bounds.ClosestPoint(view.eye));
    const float reach = cullDistance > 0 ? std::min(cullDistance, view.viewDistance) : view.viewDistance;
    if (distance > reach) return false;
    // With a detail of 0.0025, a box 400 m away needs a diagonal of at least 1 m.
    return view.detail <= 0 || Length(bounds.Size()) >= view.detail * distance;
}

void RenderQueue::Offer(const ViewSetup& view, const MeshRenderer& renderer, bool casters) {
    const MeshRef& mesh = renderer.SharedMesh();
    if (!mesh || mesh->positions.empty() || !view.mask.Contains(renderer.object.Layer())) return;
    const Bounds bounds = renderer.WorldBounds();
    float distance = 0;
    if (!Visible(view, bounds, casters ? 0 : renderer.cullDistance, distance)) return;
    const Mat4& matrix = renderer.object.Matrix();
    const bool mirrored = Determinant3(matrix) < 0;
    for (std::size_t sub = 0; sub < mesh->subMeshes.size(); ++sub) {
        const Material* const material = renderer.MaterialFor(sub);
        if (!material || mesh->subMeshes[sub].empty()) continue;
        if (casters && material->IsTransparent()) continue;
        // Casters carry no material, so that Group can merge the same sub-mesh across different
        // materials.
        candidates_.push_back(
            {mesh, static_cast<std::uint32_t>(sub), casters ? nullptr : material, mirrored, distance, bounds, matrix});
    }
}

void RenderQueue::Add(const ViewSetup& view, const std::vector<const MeshRenderer*>& renderers,
                      const StaticBatches* batches) {
    candidates_.clear();
    for (const MeshRenderer* renderer : renderers) {
        if (batches && renderer->isStatic) continue;
        Offer(view, *renderer, false);
    }
    if (batches) {
        for (const StaticBatches::Batch& batch : batches->Batches()) {
            float distance = 0;
            if (!view.mask.Contains(batch.layer)) continue;
            if (!Visible(view, batch.mesh->LocalBounds(), 0, distance)) continue;
            // The batch's vertices are already in world space, hence the identity matrix and the
            // local bounds used as world bounds.
            candidates_.push_back(
                {batch.mesh, 0, batch.material.get(), false, distance, batch.mesh->LocalBounds(), Mat4(1)});
        }
    }
    Group();
}

void RenderQueue::AddCasters(const ViewSetup& view, const std::vector<const MeshRenderer*>& renderers,
                             const StaticBatches* batches) {
    candidates_.clear();
    for (const MeshRenderer* renderer : renderers) {
        if (!renderer->castShadows || (batches && renderer->isStatic)) continue;
        Offer(view, *renderer, true);
    }
    if (batches) {
        for (const StaticBatches::Batch& batch : batches->Batches()) {
            float distance = 0;
            if (!batch.castShadows || batch.material->IsTransparent()) continue;
            if (!Visible(view, batch.mesh->LocalBounds(), 0, distance)) continue;
            candidates_.push_back({batch.mesh, 0, nullptr, false, distance, batch.mesh->LocalBounds(), Mat4(1)});
        }
    }
    Group();
}

void RenderQueue::Group() {
    // Transparent things are drawn one by one, far to near, so that each blends over what lies behind it.
    for (const Candidate& candidate : candidates_) {
        if (!candidate.material || !candidate.material->IsTransparent()) continue;
        // The item takes the array's size as its first instance before its own matrix is pushed,
        // so the two lines must keep this order.
        transparent.push_back({candidate.mesh, candidate.subMesh, candidate.material,
                               static_cast<std::uint32_t>(instances.size()), 1, candidate.mirrored, candidate.distance,
                               candidate.bounds});
        instances.push_back(candidate.matrix);
    }
    std::erase_if(candidates_, [](const Candidate& c) { return c.material && c.material->IsTransparent(); });

    // The addresses only bring equal candidates together; the order of drawing comes from the
    // sorts at the end.
    const auto key = [](const Candidate& c) {
        return std::tuple(reinterpret_cast<std::uintptr_t>(c.mesh.get()), c.subMesh,
                          reinterpret_cast<std::uintptr_t>(c.material), c.mirrored);
    };
    std::sort(candidates_.begin(), candidates_.end(), [&](const Candidate& a, const Candidate& b) {
        // Within a run the nearest comes first, so the first candidate's distance can stand for
        // the whole item.
        return key(a) != key(b) ? key(a) < key(b) : a.distance < b.distance;
    });
    for (std::size_t run = 0; run < candidates_.size();) {
        std::size_t end = run + 1;
        while (end < candidates_.size() && key(candidates_[end]) == key(candidates_[run])) ++end;
        const Candidate& first = candidates_[run];
        DrawItem item{first.mesh,
                      first.subMesh,
                      first.material,
                      static_cast<std::uint32_t>(instances.size()),
                      static_cast<std::uint32_t>(end - run),
                      first.mirrored,
                      first.distance,
                      {}};
        for (std::size_t i = run; i < end; ++i) {
            instances.push_back(candidates_[i].matrix);
            item.bounds.Include(candidates_[i].bounds);
        }
        opaque.push_back(item);
        run = end;
    }
    // Casters have no material and count as draw order 0.
    const auto order = [](const DrawItem& item) { return item.material ? item.material->drawOrder : 0; };
    std::stable_sort(opaque.begin(), opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
        return order(a) != order(b) ? order(a) < order(b) : a.distance < b.distance;
    });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

}  // namespace slipline
