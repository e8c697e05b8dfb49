#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/navigation/nav_mesh.h"
#include "platform/scene/layers.h"
#include "platform/scene/object.h"

namespace slipline {

/// Bakes a navigation mesh from the still colliders on and below its object (those of no rigid body, and no
/// triggers) and offers it to the scene's navigation queries while it is enabled. It bakes when it is created,
/// unless a builder baked it before.
class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;
    /// Colliders on other layers are left out of the bake.
    LayerMask layers = LayerMask::All();

    /// Gathers the colliders and bakes now; also in a tree that is still being built. Answers whether a mesh came of
    /// it.
    bool Bake();
    /// Null until baked, and when nothing below it is walkable.
    const std::shared_ptr<const NavMesh>& Data() const { return data_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const NavMesh> data_;
    bool baked_ = false;
};

/// The scene's navigation: queries over the meshes of the enabled surfaces. With several, a query goes to the mesh
/// that lies nearest its point (a path: its start).
namespace Navigation {

/// The mesh nearest a point within `maxDistance`; null when there is none.
std::shared_ptr<const NavMesh> MeshNear(Vec3 point, float maxDistance);
/// Whether an enabled surface still offers this mesh.
bool Offers(const NavMesh& mesh);
/// The nearest point of any mesh within `maxDistance` of `point`.
std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance);
/// The shortest way from `from` to `to`; see NavMesh::CalculatePath.
bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path);

}  // namespace Navigation

}  // namespace slipline
