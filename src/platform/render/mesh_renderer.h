#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/object.h"

namespace slipline {

/// Draws a mesh at its object's pose, one material for each sub-mesh. The mesh and the materials may be shared with
/// other renderers; editing either through this renderer first gives it a copy of its own.
class MeshRenderer : public Component {
public:
    /// Casts a sun shadow when shadows are on.
    bool castShadows = true;
    /// Never moves once built, so it is merged with the static renderers around it into fewer draws.
    bool isStatic = false;
    /// m; beyond this it isn't drawn. 0: as far as the camera sees.
    float cullDistance = 0;

    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, std::vector<MaterialRef> materials);
    MeshRenderer(MeshRef mesh, MaterialRef material);

    const MeshRef& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshRef mesh);
    /// The mesh to edit: a copy of the shared one when anyone else holds that. Call Mesh::Changed() afterwards.
    Mesh& EditMesh();

    std::span<const MaterialRef> SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> materials);
    void SetSharedMaterial(MaterialRef material) { SetSharedMaterials({std::move(material)}); }
    /// The material of a slot to edit: a copy of the shared one when anyone else holds that.
    Material& EditMaterial(std::size_t slot = 0);
    /// The slot's material; a sub-mesh past the last slot uses the last one.
    const Material* MaterialFor(std::size_t subMesh) const;

    /// The mesh's bounds in world space; empty without a mesh.
    Bounds WorldBounds() const;

    void CloneOnto(Object& clone) const override { clone.Add<MeshRenderer>(*this); }

    /// A clone shares the mesh and the materials until one of them is edited.
    MeshRenderer(const MeshRenderer& original);

private:
    MeshRef mesh_;
    std::vector<MaterialRef> materials_;
    /// Whether this renderer made the copy it holds; a shared one is copied before it is edited.
    bool ownMesh_ = false;
    std::vector<bool> ownMaterials_;
};

}  // namespace slipline
