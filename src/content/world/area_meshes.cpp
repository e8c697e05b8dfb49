/*
 * Merges placed parts into shared meshes, so that the scene gets few objects however many parts
 * are laid out. Draw() and Solid() pick a bucket by the area from AreaOf() and by look or surface,
 * and append the part there already transformed. Build() then makes a renderer or collider from
 * each bucket and empties both maps, so gathering comes before it.
 */
#include "content/world/area_meshes.h"

#include "content/builders/mesh_builders.h"
#include "platform/render/mesh_renderer.h"

namespace slipline::content {

void AppendPart(Mesh& into, const Mesh& part, const Mat4& placement, const Color* tint) {
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    // The inverse transpose keeps normals at right angles to faces that the placement stretches
    // unevenly. A placement that flattens a part has no inverse to take.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(placement)));
    // A negative determinant means the placement mirrors the part, as FlatOutline() does for
    // blocks by swapping two axes. The triangles below then swap two corners, or they would face
    // inward.
    const bool mirrored = glm::determinant(Mat3(placement)) < 0;
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(Vec3(placement * Vec4(part.positions[i], 1)));
        into.normals.push_back(i < part.normals.size() ? Normalized(normalMatrix * part.normals[i]) : kUp);
        into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2{});
        into.colors.push_back(tint ? *tint : i < part.colors.size() ? part.colors[i] : kWhite);
    }
    auto& list = into.SubMesh(0);
    for (const auto& source : part.subMeshes) {
        for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
            const std::uint32_t a = base + source[i], b = base + source[i + 1], c = base + source[i + 2];
            if (mirrored) {
                list.insert(list.end(), {a, c, b});
            } else {
                list.insert(list.end(), {a, b, c});
            }
        }
    }
}

void PaintStripe(AreaMeshes& statics, const MaterialRef& look, Vec2 from, Vec2 to, float width, Color color, float y) {
    const Vec2 along = to - from;
    const float length = Length(along);
    if (length <= 0 || width <= 0) return;
    const Vec2 middle = (from + to) * 0.5f;
    // The stripe's length lies along z before it is turned: from (0, 0) to (0, 9) gives yaw 0, to
    // (9, 0) gives 90 degrees.
    const float yaw = std::atan2(along.x, along.y) * kRadToDeg;
    statics.Draw(look, BuildPlane({width, length}, {1, 1}, color),
                 Placement({middle.x, y + kPaintLift, middle.y}, Yaw(yaw)), false);
}

// A part goes whole to the area under the centre of its bounds, even if it reaches over the
// border. Rounding down keeps areas equal across zero: with 100 m areas, x = -5 falls in -1 and x
// = 5 in 0.
AreaMeshes::AreaKey AreaMeshes::AreaOf(const Mesh& part, const Mat4& placement) const {
    Bounds bounds;
    for (const Vec3& position : part.positions) bounds.Include(position);
    const Vec3 centre = Vec3(placement * Vec4(bounds.Center(), 1));
    return {FloorToInt(centre.x / areaSize_), FloorToInt(centre.z / areaSize_)};
}

void AreaMeshes::Draw(const MaterialRef& look, const Mesh& part, const Mat4& placement, bool castsShadow) {
    if (!look || part.positions.empty()) return;
    const auto [x, z] = AreaOf(part, placement);
    // The bare pointer in the key tells materials apart; the reference stored beside the mesh
    // keeps that material alive until Build().
    auto& [material, mesh] = drawn_[{x, z, look.get(), castsShadow}];
    if (!mesh) {
        material = look;
        mesh = std::make_shared<Mesh>();
    }
    AppendPart(*mesh, part, placement);
}

void AreaMeshes::Solid(const Mesh& part, const Mat4& placement, const PhysicsMaterialRef& surface) {
    if (part.positions.empty()) return;
    const auto [x, z] = AreaOf(part, placement);
    auto& [material, mesh] = solid_[{x, z, surface.get()}];
    if (!mesh) {
        material = surface;
        mesh = std::make_shared<CollisionMesh>();
    }
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (const Vec3& position : part.positions) mesh->vertices.push_back(Vec3(placement * Vec4(position, 1)));
    for (const auto& list : part.subMeshes) {
        for (const std::uint32_t index : list) mesh->indices.push_back(base + index);
    }
}

void AreaMeshes::Build(Object& parent) {
    std::map<AreaKey, Object*> areas;
    const auto area = [&](int x, int z) -> Object& {
        Object*& object = areas[{x, z}];
        if (!object) object = &parent.AddChild(fmt::format("Area {} {}", x, z));
        return *object;
    };
    for (auto& [key, entry] : drawn_) {
        auto& [material, mesh] = entry;
        mesh->Changed();
        Object& holder = area(std::get<0>(key), std::get<1>(key)).AddChild(material->name);
        MeshRenderer& renderer = holder.Add<MeshRenderer>(std::move(mesh), material);
        renderer.isStatic = true;
        renderer.castShadows = std::get<3>(key);
    }
    for (auto& [key, entry] : solid_) {
        auto& [surface, mesh] = entry;
        Object& holder = area(std::get<0>(key), std::get<1>(key)).AddChild(surface ? surface->name : "Solid");
        auto& collider = holder.Add<MeshCollider>();
        collider.mesh = std::move(mesh);
        collider.material = surface;
    }
    // TriangleCount() sums drawn_, so ask it before Build(); from here on it gives 0 until more is
    // drawn.
    drawn_.clear();
    solid_.clear();
}

std::size_t AreaMeshes::TriangleCount() const {
    std::size_t count = 0;
    for (const auto& [key, entry] : drawn_) count += entry.second->TriangleCount();
    return count;
}

}  // namespace slipline::content
