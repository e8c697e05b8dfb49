#include "platform/render/decal_projector.h"

#include <array>

#include "platform/render/mesh_renderer.h"
#include "platform/render/triangle_grid.h"
#include "platform/scene/find.h"

namespace slipline {
namespace {

/// Marks the object that draws a decal, so that no decal lands on another.
class DecalSurface : public Component {};

/// A corner of a cut polygon: where it is and which way its surface faces, in the projector's space.
struct Corner {
    Vec3 position;
    Vec3 normal;
};

/// At most a triangle's three corners plus one for each of the box's six planes.
using Polygon = std::array<Corner, 9>;

/// Keeps the part of the polygon where `axis` of the position is on the inner side of `limit`.
int ClipAgainst(const Polygon& in, int count, int axis, float limit, float side, Polygon& out) {
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % count];
        const float da = side * (limit - a.position[axis]);
        const float db = side * (limit - b.position[axis]);
        if (da >= 0) out[made++] = a;
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            out[made++] = {Lerp(a.position, b.position, t), Lerp(a.normal, b.normal, t)};
        }
    }
    return made;
}

/// m around the box within which renderers are kept in view, and frames after which they are looked for again.
constexpr float kCandidateReach = 8;
constexpr int kCandidateFrames = 30;

}  // namespace

void DecalProjector::OnEnable() {
    cut_.clear();
    forced_ = true;
    if (drawing_) drawing_->SetActive(true);
}

void DecalProjector::OnDisable() {
    if (drawing_) drawing_->SetActive(false);
}

void DecalProjector::OnDestroy() {
    if (drawing_) drawing_->Destroy();
}

MeshRenderer& DecalProjector::Drawing() {
    if (!drawing_) {
        Object& drawing = Object::Create(object.name + " (decal)");
        drawing.Add<DecalSurface>();
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = drawing.name;
        MeshRenderer& renderer = drawing.Add<MeshRenderer>(mesh_, material);
        renderer.castShadows = false;
        drawing_ = drawing;
    }
    return *drawing_->Get<MeshRenderer>();
}

void DecalProjector::OnLateFrame() {
    MeshRenderer& renderer = Drawing();
    if (drawnMaterial_ != material) {
        renderer.SetSharedMaterial(material);
        drawnMaterial_ = material;
    }
    renderer.cullDistance = drawDistance;
    drawing_->SetPose(object.WorldPose());
    drawing_->SetLocalScale(object.WorldScale());
    if (!material) return;
    Gather();
    if (!forced_ && !Moved()) return;
    Cut();
}

void DecalProjector::Rebuild() {
    Drawing();
    forced_ = true;
    Gather();
    Cut();
}

void DecalProjector::FindCandidates(const Bounds& box) {
    candidates_.clear();
    const Bounds reach{box.min - Vec3(kCandidateReach), box.max + Vec3(kCandidateReach)};
    const auto take = [&](MeshRenderer* renderer) {
        if (renderer && renderer->SharedMesh() && !renderer->object.Get<DecalSurface>() &&
            renderer->WorldBounds().Intersects(reach)) {
            candidates_.emplace_back(renderer);
        }
    };
    if (Object* const root = receiverRoot) {
        root->ForEachInTree(
            [&](const Object& node) { node.ForEach<MeshRenderer>([&](MeshRenderer& renderer) { take(&renderer); }); },
            Inactive::Skip);
    } else {
        for (const Ref<Component>& component : detail::ComponentsOfType<MeshRenderer>()) {
            take(static_cast<MeshRenderer*>(component.Get()));
        }
    }
    candidatesAt_ = box.Center();
    candidateFrames_ = 0;
}

void DecalProjector::Gather() {
    receivers_.clear();
    const Mat4 toLocal = glm::inverse(object.Matrix());
    const Bounds box = Bounds::Around(pivot, size).Transformed(object.Matrix());
    // The renderers near the box are looked for now and then, and whenever it has gone far from where they were.
    if (forced_ || ++candidateFrames_ >= kCandidateFrames || Distance(box.Center(), candidatesAt_) > kCandidateReach)
        FindCandidates(box);
    const Object* const ignored = ignoredRoot;
    for (const Ref<MeshRenderer>& candidate : candidates_) {
        const MeshRenderer* const renderer = candidate;
        if (!renderer || !renderer->IsActiveAndEnabled() || !renderer->SharedMesh()) continue;
        if (!receiverLayers.Contains(renderer->object.Layer())) continue;
        if (!renderer->WorldBounds().Intersects(box)) continue;
        if (ignored && renderer->object.IsWithin(*ignored)) continue;
        const Mesh* const mesh = renderer->SharedMesh().get();
        receivers_.push_back({renderer, mesh, mesh->Version(), toLocal * renderer->object.Matrix()});
    }
}

bool DecalProjector::Moved() const {
    if (receivers_.size() != cut_.size()) return true;
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        const Receiver& now = receivers_[i];
        const Receiver& then = cut_[i];
        if (now.renderer != then.renderer || now.mesh != then.mesh || now.meshVersion != then.meshVersion) return true;
        for (int column = 0; column < 4; ++column) {
            const Vec4 change = glm::abs(now.toProjector[column] - then.toProjector[column]);
            if (glm::any(glm::greaterThan(change, Vec4(moveTolerance)))) return true;
        }
    }
    return false;
}

void DecalProjector::Cut() {
    Drawing();
    cut_ = receivers_;
    forced_ = false;
    Mesh& mesh = *mesh_;
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uvs.clear();
    mesh.colors.clear();
    // Cleared, not replaced, so that the memory of the last cut serves the next.
    mesh.subMeshes.resize(1);
    mesh.subMeshes[0].clear();
    const Vec3 low = pivot - size / 2.f, high = pivot + size / 2.f;
    for (const Receiver& receiver : receivers_) {
        const Mesh& source = *receiver.renderer->SharedMesh();
        const Mat4& m = receiver.toProjector;
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(m)));
        // A mirrored receiver winds the other way round.
        const bool mirrored = glm::determinant(Mat3(m)) < 0;
        // Most triangles lie far from the box: they are turned down in the receiver's own space, untransformed.
        const Bounds near = Bounds::Around(pivot, size).Transformed(glm::inverse(m));
        for (std::size_t slot = 0; slot < source.subMeshes.size(); ++slot) {
            const Material* const drawn = receiver.renderer->MaterialFor(slot);
            if (drawn && drawn->IsTransparent()) continue;
            const std::vector<std::uint32_t>& triangles = source.subMeshes[slot];
            const auto consider = [&](std::size_t t) {
                if (mesh.subMeshes[0].size() / 3 >= maxTriangles) return;
                const Vec3& a = source.positions[triangles[t]];
                const Vec3& b = source.positions[triangles[t + 1]];
                const Vec3& c = source.positions[triangles[t + 2]];
                if (glm::any(glm::lessThan(glm::max(a, glm::max(b, c)), near.min)) ||
                    glm::any(glm::greaterThan(glm::min(a, glm::min(b, c)), near.max)))
                    return;
                Vec3 p[3], n[3];
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t v = triangles[t + (mirrored && k > 0 ? 3 - k : k)];
                    p[k] = Vec3(m * Vec4(source.positions[v], 1));
                    n[k] = v < source.normals.size() ? Normalized(normalMatrix * source.normals[v]) : kZero;
                }
                const Vec3 lo = glm::min(p[0], glm::min(p[1], p[2])), hi = glm::max(p[0], glm::max(p[1], p[2]));
                if (glm::any(glm::lessThan(hi, low)) || glm::any(glm::greaterThan(lo, high))) return;
                CutTriangle(p, n);
            };
            // A large mesh is looked up by where its triangles lie; a small one is looked through whole.
            if (const TriangleGrid* const grid = TriangleGrid::Of(receiver.renderer->SharedMesh(), slot)) {
                grid->ForEachNear(near, consider);
            } else {
                for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) consider(t);
            }
        }
    }
    mesh.Changed();
}

void DecalProjector::CutTriangle(const Vec3 (&p)[3], const Vec3 (&n)[3]) {
    // Front faces wind clockwise seen from outside, which in this left-handed space makes this the outward side.
    const Vec3 face = Normalized(glm::cross(p[1] - p[0], p[2] - p[0]));
    // The projector looks along +z: a face takes the decal when it looks back along -z.
    if (-face.z < facingCutoff) return;
    Polygon a, b;
    int count = 3;
    for (int k = 0; k < 3; ++k) a[k] = {p[k], n[k] == kZero ? face : n[k]};
    const Vec3 low = pivot - size / 2.f, high = pivot + size / 2.f;
    for (int axis = 0; axis < 3 && count >= 3; ++axis) {
        count = ClipAgainst(a, count, axis, low[axis], -1, b);
        count = count >= 3 ? ClipAgainst(b, count, axis, high[axis], 1, a) : count;
    }
    if (count < 3) return;
    Mesh& mesh = *mesh_;
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int k = 0; k < count; ++k) {
        const Vec3 normal = Normalized(a[k].normal);
        mesh.positions.push_back(a[k].position + face * lift);
        mesh.normals.push_back(normal == kZero ? face : normal);
        const Vec3 share = (a[k].position - low) / size;
        // Texture rows run from the top.
        mesh.uvs.push_back({share.x, 1 - share.y});
    }
    std::vector<std::uint32_t>& triangles = mesh.subMeshes[0];
    for (std::uint32_t k = 1; k + 1 < static_cast<std::uint32_t>(count); ++k) {
        triangles.insert(triangles.end(), {first, first + k, first + k + 1});
    }
}

}  // namespace slipline
